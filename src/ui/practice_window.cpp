#include "practice_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include "dialogs.h"
#include "tavimo/number_text.h"
#include "tavimo/texts.h"
#include "udocalc.h"
#include "widgets.h"

namespace tavimo::ui {
namespace {

PracticeWindow* gPractice = nullptr;

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

QString TargetText(const practice::Hand& hand) {
  return FromStd(FormatGeneral(hand.input.TargetValue, 7, 3));
}

}  // namespace

PracticeWindow::PracticeWindow(PracticeStore store)
    : QWidget(nullptr),
      store_(std::move(store)),
      random_(QRandomGenerator::system()->generate64()) {
  setObjectName("PracticeWindow");
  setWindowTitle(Text(texts::kPracticeCaption));
  setWindowIcon(ProgramIcon());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setAccessibleName(Text(texts::kPracticeCaption));

  const LayoutScale s(*this);
  setFont(SansFont(s(13)));

  // The choice of hands, in one panel across the top.
  QFrame* panel = MakePanel(this, "ChoicePanel", s.Rect(0, 0, 609, 41));
  QLabel* const levelLabel = MakeLabel(panel, "LevelLabel", s.Rect(16, 12, 33, 16), texts::kPracticeLevel);
  LevelBox = new QComboBox(panel);
  LevelBox->setObjectName("LevelBox");
  for (int level = 1; level <= kLevelCount; ++level) LevelBox->addItem(Text(LevelName(level)));
  LevelBox->setCurrentIndex(1);
  LevelBox->setGeometry(s.Rect(56, 8, 89, 25));
  QLabel* const rangeLabel = MakeLabel(panel, "RangeLabel", s.Rect(168, 12, 33, 16), texts::kPracticeRange);
  RangeBox = new QComboBox(panel);
  RangeBox->setObjectName("RangeBox");
  for (std::string_view range : texts::kPracticeRanges) RangeBox->addItem(Text(range));
  RangeBox->setGeometry(s.Rect(208, 8, 81, 25));
  QLabel* const targetLabel = MakeLabel(panel, "TargetLabel", s.Rect(312, 12, 33, 16), texts::kPracticeTarget);
  TargetEdit = MakeEdit(panel, "TargetEdit", s.Rect(352, 8, 57, 24), "24");

  HandLabel = MakeLabel(this, "HandLabel", s.Rect(24, 52, 561, 16), texts::kPracticeNoHand);
  const QStringList cardNames = {"Card1", "Card2", "Card3", "Card4"};
  for (std::size_t n = 0; n < 4; ++n) {
    QLabel* card = MakeLabel(this, cardNames[static_cast<qsizetype>(n)].toLatin1().constData(),
                             s.Rect(24 + static_cast<int>(n) * 145, 76, 129, 81), "?");
    card->setFrameStyle(QFrame::Panel | QFrame::Raised);
    card->setAlignment(Qt::AlignCenter);
    card->setBackgroundRole(QPalette::Base);
    card->setAutoFillBackground(true);
    QFont big = SansFont(s(40));
    big.setBold(true);
    card->setFont(big);
    CardLabels[n] = card;
  }

  QLabel* const answerLabel = MakeLabel(this, "AnswerLabel", s.Rect(24, 172, 89, 16), texts::kPracticeAnswerLabel);
  TimeLabel = MakeLabel(this, "TimeLabel", s.Rect(456, 172, 129, 16), "");
  TimeLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
  AnswerEdit = MakeEdit(this, "AnswerEdit", s.Rect(24, 192, 457, 28), "");
  AnswerEdit->setFont(SansFont(s(17)));
  SubmitButton = MakeButton(this, "SubmitButton", s.Rect(496, 192, 89, 28), texts::kPracticeSubmit);
  MakeLabel(this, "AnswerHelp", s.Rect(24, 226, 561, 16), texts::kPracticeAnswerHelp);
  VerdictLabel = MakeLabel(this, "VerdictLabel", s.Rect(24, 250, 561, 18), "");
  QPalette maroon = VerdictLabel->palette();
  maroon.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
  VerdictLabel->setPalette(maroon);

  NextButton = MakeButton(this, "NextButton", s.Rect(24, 276, 129, 33), texts::kPracticeNext);
  HintButton = MakeButton(this, "HintButton", s.Rect(168, 276, 129, 33), texts::kPracticeHint);
  AnswerButton =
      MakeButton(this, "AnswerButton", s.Rect(312, 276, 129, 33), texts::kPracticeShowAnswer);
  DailyButton = MakeButton(this, "DailyButton", s.Rect(456, 276, 129, 33), texts::kPracticeDaily);

  NotesMemo = MakeMemo(this, "NotesMemo", s.Rect(24, 320, 561, 97), "");
  NotesMemo->setReadOnly(true);
  StatsLabel = MakeLabel(this, "StatsLabel", s.Rect(24, 424, 561, 16), "");
  MeansLabel = MakeLabel(this, "MeansLabel", s.Rect(24, 444, 561, 16), "");

  // Names for assistive technology. The boxes, the list and the labels
  // whose text changes get a fixed name; every other label and button is
  // named by its caption.
  LevelBox->setAccessibleName(Text(texts::kPracticeLevel));
  RangeBox->setAccessibleName(Text(texts::kPracticeRange));
  TargetEdit->setAccessibleName(Text(texts::kPracticeTarget));
  AnswerEdit->setAccessibleName(Text(texts::kPracticeAnswerLabel));
  AnswerEdit->setAccessibleDescription(Text(texts::kPracticeAnswerHelp));
  NotesMemo->setAccessibleName(Text(texts::kPracticeNotes));
  StatsLabel->setAccessibleName(Text(texts::kPracticeStatistics));
  MeansLabel->setAccessibleName(Text(texts::kPracticeMeanTime));
  TimeLabel->setAccessibleName(Text(texts::kPracticeTime));
  VerdictLabel->setAccessibleName(Text(texts::kPracticeVerdict));
  HandLabel->setAccessibleName(Text(texts::kPracticeCards));
  for (std::size_t n = 0; n < 4; ++n) {
    CardLabels[n]->setAccessibleName(Text(texts::kPracticeCardName) + QString::number(n + 1));
  }
  for (QWidget* child : findChildren<QWidget*>()) {
    if (!child->accessibleName().isEmpty()) continue;
    if (auto* label = qobject_cast<QLabel*>(child)) child->setAccessibleName(label->text());
    if (auto* button = qobject_cast<QPushButton*>(child)) child->setAccessibleName(button->text());
  }
  levelLabel->setBuddy(LevelBox);
  rangeLabel->setBuddy(RangeBox);
  targetLabel->setBuddy(TargetEdit);
  answerLabel->setBuddy(AnswerEdit);

  QWidget* const tabOrder[] = {AnswerEdit, SubmitButton, NextButton, HintButton, AnswerButton,
                               DailyButton, LevelBox,   RangeBox,   TargetEdit, NotesMemo};
  for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) {
    QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
  }

  setFixedSize(s(609), s(468));
  FitCaptions(*this);

  ticker_ = new QTimer(this);
  ticker_->setInterval(1000);
  connect(ticker_, &QTimer::timeout, this, [this] { ShowTime(); });

  connect(AnswerEdit, &QLineEdit::returnPressed, this, &PracticeWindow::Submit);
  connect(SubmitButton, &QPushButton::clicked, this, &PracticeWindow::Submit);
  connect(NextButton, &QPushButton::clicked, this, &PracticeWindow::DealNext);
  connect(HintButton, &QPushButton::clicked, this, &PracticeWindow::Hint);
  connect(AnswerButton, &QPushButton::clicked, this, &PracticeWindow::ShowAnswer);
  connect(DailyButton, &QPushButton::clicked, this, &PracticeWindow::DealDaily);
  const std::pair<Qt::Key, QPushButton*> keys[] = {
      {Qt::Key_F2, NextButton}, {Qt::Key_F3, HintButton}, {Qt::Key_F4, AnswerButton},
      {Qt::Key_F5, DailyButton}};
  for (const auto& [key, button] : keys) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
  }

  statistics_ = store_.Load();
  ShowStatistics();
  AnswerEdit->setFocus();
}

void PracticeWindow::DealNext() {
  const int level = LevelBox->currentIndex() + 1;
  const auto range = static_cast<practice::CardRange>(RangeBox->currentIndex());
  const QByteArray target = TargetEdit->text().trimmed().toUtf8();
  std::optional<practice::DealtHand> dealt;
  try {
    dealt = practice::DealHand(level, range, target.toStdString(), random_);
  } catch (const InputFailure&) {
    VerdictLabel->setText(Text(texts::kPracticeTargetInvalid));
    TargetEdit->setFocus();
    return;
  }
  if (!dealt) {
    VerdictLabel->setText(Text(texts::kPracticeNoHandFound));
    return;
  }
  QString note;
  if (!dealt->levelMatched) {
    note = Text(texts::kPracticeNoSuchLevelBefore) + Text(LevelName(level)) +
           Text(texts::kPracticeNoSuchLevelMiddle) + Text(LevelName(dealt->rating.level)) +
           Text(texts::kPracticeNoSuchLevelAfter);
  }
  StartHand(std::move(*dealt), QString());
  VerdictLabel->setText(note);
}

void PracticeWindow::DealDaily() {
  const QDate today = QDate::currentDate();
  StartHand(practice::DailyHand(today.year(), static_cast<unsigned>(today.month()),
                                static_cast<unsigned>(today.day())),
            Text(texts::kPracticeDailyTitle) + today.toString(Qt::ISODate) +
                QStringLiteral("    "));
}

void PracticeWindow::StartHand(practice::DealtHand dealt, const QString& title) {
  // A hand left before it ended ends the streak.
  if (round_) round_->Leave(statistics_);
  help_ = std::make_unique<practice::HandHelp>(dealt.hand);
  round_.emplace(dealt.rating.level);
  hand_ = std::move(dealt);
  for (std::size_t n = 0; n < 4; ++n) {
    const QString card = FromStd(hand_->hand.cards[n]);
    CardLabels[n]->setText(card);
    CardLabels[n]->setAccessibleName(Text(texts::kPracticeCardName) + QString::number(n + 1) +
                                     QStringLiteral(": ") + card);
  }
  HandLabel->setText(title + Text(texts::kPracticeHandLevel) +
                     Text(LevelName(hand_->rating.level)) + QStringLiteral("    ") +
                     Text(texts::kPracticeTarget) + QLatin1Char(' ') + TargetText(hand_->hand));
  AnswerEdit->clear();
  AnswerEdit->setFocus();
  NotesMemo->clear();
  VerdictLabel->clear();
  clock_.start();
  ticker_->start();
  ShowTime();
  Save();
}

void PracticeWindow::Submit() {
  if (!hand_) {
    VerdictLabel->setText(Text(texts::kPracticeNoHand));
    return;
  }
  const QByteArray answer = AnswerEdit->text().toUtf8();
  const practice::AnswerCheck check = practice::CheckAnswer(answer.toStdString(), hand_->hand);
  if (check.kind != practice::AnswerKind::Right) {
    VerdictLabel->setText(FromStd(check.message));
    return;
  }
  if (round_->Ended()) {
    VerdictLabel->setText(FromStd(check.message) + Text(texts::kPracticeAlreadyDone));
    return;
  }
  const double seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
  round_->Solve(statistics_, seconds);
  EndClock();
  VerdictLabel->setText(Text(texts::kPracticeSolvedBefore) +
                        FromStd(practice::SecondsText(seconds)) +
                        Text(texts::kPracticeSolvedAfter));
  Save();
}

void PracticeWindow::Hint() {
  if (!hand_) {
    VerdictLabel->setText(Text(texts::kPracticeNoHand));
    return;
  }
  if (!help_->NextHint()) {
    VerdictLabel->setText(Text(texts::kPracticeNoMoreHints));
    return;
  }
  if (!round_->Ended()) round_->Hint(statistics_);
  QStringList lines;
  for (const std::string& line : help_->Hints()) lines << FromStd(line);
  NotesMemo->setPlainText(lines.join(QLatin1Char('\n')));
  Save();
}

void PracticeWindow::ShowAnswer() {
  if (!hand_) {
    VerdictLabel->setText(Text(texts::kPracticeNoHand));
    return;
  }
  round_->ShowAnswer(statistics_);
  EndClock();
  const std::vector<std::string> answers = help_->Answers();
  QStringList lines;
  lines << Text(texts::kPracticeAnswersBefore) + QString::number(answers.size()) +
               Text(texts::kPracticeAnswersAfter);
  for (const std::string& line : answers) lines << FromStd(line);
  NotesMemo->setPlainText(lines.join(QLatin1Char('\n')));
  Save();
}

void PracticeWindow::EndClock() {
  ShowTime();
  ticker_->stop();
}

void PracticeWindow::ShowTime() {
  if (!clock_.isValid()) return;
  TimeLabel->setText(Text(texts::kPracticeTime) + QLatin1Char(' ') +
                     QString::number(clock_.elapsed() / 1000) + QLatin1Char(' ') +
                     Text(texts::kPracticeSeconds));
}

void PracticeWindow::ShowStatistics() {
  StatsLabel->setText(FromStd(practice::SummaryText(statistics_)));
  MeansLabel->setText(FromStd(practice::MeanTimesText(statistics_)));
}

void PracticeWindow::Save() {
  ShowStatistics();
  store_.Save(statistics_);
}

void PracticeWindow::closeEvent(QCloseEvent* event) {
  Save();
  event->accept();
  // Opened alone (tavimo --practice), the window is the program.
  if (!Form1 || !Form1->isVisible()) Quit();
}

PracticeWindow* OpenPracticeWindow() {
  const bool first = gPractice == nullptr;
  if (first) gPractice = new PracticeWindow;
  if (first) {
    const QRect area = gPractice->screen() ? gPractice->screen()->availableGeometry() : QRect();
    if (area.isValid()) gPractice->move(CentredIn(area, gPractice->frameGeometry().size()));
  }
  gPractice->show();
  gPractice->raise();
  gPractice->activateWindow();
  if (first && !gPractice->Store().Problem().isEmpty()) ShowMessage(gPractice->Store().Problem());
  return gPractice;
}

PracticeWindow* ExistingPracticeWindow() { return gPractice; }

void DestroyPracticeWindow() {
  delete gPractice;
  gPractice = nullptr;
}

}  // namespace tavimo::ui
