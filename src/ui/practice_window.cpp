// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice_window.h"

#include <QAccessible>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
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
#include "widgets.h"

namespace tavimo::ui {
namespace {

PracticeWindow* gPractice = nullptr;
std::function<bool()> gOtherWindowShown;

constexpr char kOperators[] = {'+', '-', '*', '/'};

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

QString TargetText(const practice::Hand& hand) {
  return FromStd(ValueText(hand.input.TargetValue));
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

QPushButton* NewButton(QWidget* parent, const char* name, std::string_view caption) {
  auto* button = new PushButton(parent);
  button->setObjectName(name);
  button->setText(Text(caption));
  button->setAccessibleName(Text(caption));
  return button;
}

// Marks the chosen card or operator in the selection's colours, and says
// so to a screen reader. Plain buttons rather than checkable ones: a
// screen reader would call those check boxes.
void ShowChosen(QPushButton* button, bool chosen) {
  QPalette palette = button->parentWidget()->palette();
  if (chosen) {
    palette.setColor(QPalette::Button, palette.color(QPalette::Highlight));
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::HighlightedText));
  }
  button->setPalette(palette);
  button->setAccessibleDescription(chosen ? Text(texts::kPracticeChosen) : QString());
}

// A label whose text changes: its name stays, the text is also its
// description, which a screen reader reads with the name.
void ShowText(QLabel* label, const QString& text) {
  label->setText(text);
  label->setAccessibleDescription(text);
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

  // Laid out by Qt's layouts, so that every box and button grows with its
  // font: the screen's resolution and a user's style sheet both change it.
  const LayoutScale s(*this);
  setFont(SansFont(s(13)));
  cardHeight_ = s(60);
  auto* page = new QVBoxLayout(this);
  // The window's minimum size is kept by FitMinimumSize: Qt's own
  // constraint leaves out the height wrapped lines need.
  page->setSizeConstraint(QLayout::SetNoConstraint);
  page->setContentsMargins(s(16), s(8), s(16), s(12));
  page->setSpacing(s(5));

  // The choice of hands, in one panel across the top.
  auto* panel = new QFrame(this);
  panel->setObjectName("ChoicePanel");
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* choices = new QHBoxLayout(panel);
  choices->setContentsMargins(s(12), s(6), s(12), s(6));
  QLabel* const levelLabel = NewLabel(panel, "LevelLabel", Text(texts::kPracticeLevelCaption));
  LevelBox = new QComboBox(panel);
  LevelBox->setObjectName("LevelBox");
  for (int level = 1; level <= kLevelCount; ++level) LevelBox->addItem(Text(LevelName(level)));
  LevelBox->setCurrentIndex(1);
  QLabel* const rangeLabel = NewLabel(panel, "RangeLabel", Text(texts::kPracticeRangeCaption));
  RangeBox = new QComboBox(panel);
  RangeBox->setObjectName("RangeBox");
  for (std::string_view range : texts::kPracticeRanges) RangeBox->addItem(Text(range));
  QLabel* const targetLabel = NewLabel(panel, "TargetLabel", Text(texts::kPracticeTargetCaption));
  TargetEdit = new EditBox(panel);
  TargetEdit->setObjectName("TargetEdit");
  // A target is one line: a pasted line break or control character is dropped.
  TargetEdit->setValidator(new SingleLineValidator(TargetEdit));
  TargetEdit->setText(QStringLiteral("24"));
  TargetEdit->setMaximumWidth(s(90));
  QLabel* const challengeLabel = NewLabel(panel, "ChallengeLengthLabel", Text(texts::kPracticeChallengeCaption));
  ChallengeBox = new QComboBox(panel);
  ChallengeBox->setObjectName("ChallengeBox");
  for (std::string_view length : texts::kPracticeChallengeLengths) ChallengeBox->addItem(Text(length));
  for (QWidget* widget : {static_cast<QWidget*>(levelLabel), static_cast<QWidget*>(LevelBox),
                          static_cast<QWidget*>(rangeLabel), static_cast<QWidget*>(RangeBox),
                          static_cast<QWidget*>(targetLabel), static_cast<QWidget*>(TargetEdit),
                          static_cast<QWidget*>(challengeLabel), static_cast<QWidget*>(ChallengeBox)}) {
    choices->addWidget(widget);
  }
  choices->addStretch(1);
  page->addWidget(panel);

  auto* handRow = new QHBoxLayout;
  HandLabel = NewLabel(this, "HandLabel", Text(texts::kPracticeNoHand));
  TimeLabel = NewLabel(this, "TimeLabel", QString());
  TimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  handRow->addWidget(HandLabel, 1);
  handRow->addWidget(TimeLabel);
  page->addLayout(handRow);

  // The cards, then the operators and the steps back.
  auto* cards = new QHBoxLayout;
  cards->setSpacing(s(16));
  const char* const cardNames[] = {"Card1", "Card2", "Card3", "Card4"};
  for (std::size_t n = 0; n < 4; ++n) {
    auto* card = new QPushButton(QStringLiteral("?"), this);
    card->setObjectName(cardNames[n]);
    card->setFocusPolicy(Qt::StrongFocus);
    QFont big = SansFont(s(36));
    big.setBold(true);
    card->setFont(big);
    card->setMinimumWidth(s(110));
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // An empty place keeps its room, so the other cards stay where they are.
    QSizePolicy policy = card->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    card->setSizePolicy(policy);
    card->setAccessibleName(Text(texts::kPracticeCardName) + QString::number(n + 1));
    connect(card, &QPushButton::clicked, this, [this, n] { PressCard(static_cast<int>(n)); });
    CardButtons[n] = card;
    cards->addWidget(card);
  }
  page->addLayout(cards);

  auto* operators = new QHBoxLayout;
  const char* const operatorNames[] = {"Add", "Subtract", "Multiply", "Divide"};
  for (std::size_t n = 0; n < 4; ++n) {
    auto* button = NewButton(this, operatorNames[n], texts::kPracticeOperatorCaptions[n]);
    button->setAccessibleName(Text(texts::kPracticeOperatorNames[n]));
    QFont font = SansFont(s(20));
    font.setBold(true);
    button->setFont(font);
    button->setMinimumWidth(s(56));
    connect(button, &QPushButton::clicked, this, [this, n] { PressOperator(kOperators[n]); });
    OperatorButtons[n] = button;
    operators->addWidget(button);
  }
  operators->addSpacing(s(24));
  UndoButton = NewButton(this, "UndoButton", texts::kPracticeUndo);
  RestartButton = NewButton(this, "RestartButton", texts::kPracticeRestart);
  operators->addWidget(UndoButton);
  operators->addWidget(RestartButton);
  operators->addStretch(1);
  page->addLayout(operators);
  QLabel* const playHelp = NewLabel(this, "PlayHelp", Text(texts::kPracticePlayHelp));
  playHelp->setWordWrap(true);
  page->addWidget(playHelp);

  // The typed answer.
  auto* answerRow = new QHBoxLayout;
  QLabel* const answerLabel = NewLabel(this, "AnswerLabel", Text(texts::kPracticeAnswerCaption));
  answerRow->addWidget(answerLabel);
  AnswerEdit = new EditBox(this);
  AnswerEdit->setObjectName("AnswerEdit");
  AnswerEdit->setFont(SansFont(s(17)));
  SubmitButton = NewButton(this, "SubmitButton", texts::kPracticeSubmit);
  answerRow->addWidget(AnswerEdit, 1);
  answerRow->addWidget(SubmitButton);
  page->addLayout(answerRow);
  QLabel* const answerHelp = NewLabel(this, "AnswerHelp", Text(texts::kPracticeAnswerHelp));
  answerHelp->setWordWrap(true);
  page->addWidget(answerHelp);
  VerdictLabel = NewLabel(this, "VerdictLabel", QString());
  VerdictLabel->setWordWrap(true);
  QPalette maroon = VerdictLabel->palette();
  maroon.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
  VerdictLabel->setPalette(maroon);
  // A line kept for the verdict, so the window does not jump when it comes.
  VerdictLabel->setMinimumHeight(VerdictLabel->fontMetrics().lineSpacing());
  page->addWidget(VerdictLabel);

  auto* actions = new QHBoxLayout;
  NextButton = NewButton(this, "NextButton", texts::kPracticeNext);
  HintButton = NewButton(this, "HintButton", texts::kPracticeHint);
  AnswerButton = NewButton(this, "AnswerButton", texts::kPracticeShowAnswer);
  DailyButton = NewButton(this, "DailyButton", texts::kPracticeDaily);
  CopyButton = NewButton(this, "CopyButton", texts::kPracticeCopy);
  ChallengeButton = NewButton(this, "ChallengeButton", texts::kPracticeChallenge);
  for (QPushButton* button : {NextButton, HintButton, AnswerButton, DailyButton, CopyButton, ChallengeButton}) {
    actions->addWidget(button);
  }
  page->addLayout(actions);
  ChallengeLabel = NewLabel(this, "ChallengeLabel", QString());
  QFont countdown = ChallengeLabel->font();
  countdown.setBold(true);
  ChallengeLabel->setFont(countdown);
  ChallengeLabel->hide();  // until the first challenge
  page->addWidget(ChallengeLabel);

  NotesMemo = new QPlainTextEdit(this);
  NotesMemo->setObjectName("NotesMemo");
  NotesMemo->setReadOnly(true);
  NotesMemo->setMinimumHeight(s(44));
  page->addWidget(NotesMemo, 1);
  StatsLabel = NewLabel(this, "StatsLabel", QString());
  StatsLabel->setWordWrap(true);
  page->addWidget(StatsLabel);
  auto* lastRow = new QHBoxLayout;
  MeansLabel = NewLabel(this, "MeansLabel", QString());
  DailyLabel = NewLabel(this, "DailyLabel", QString());
  MeansLabel->setWordWrap(true);
  lastRow->addWidget(MeansLabel, 1);
  lastRow->addWidget(DailyLabel, 0, Qt::AlignRight | Qt::AlignTop);
  page->addLayout(lastRow);
  StoreLabel = NewLabel(this, "StoreLabel", QString());
  StoreLabel->setPalette(maroon);
  StoreLabel->setWordWrap(true);
  StoreLabel->hide();  // until there is something to say
  page->addWidget(StoreLabel);

  // Names for assistive technology. The boxes, the list and the labels
  // whose text changes get a fixed name; every other label is named by its
  // caption without the mnemonic's marks.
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
  DailyLabel->setAccessibleName(Text(texts::kPracticeDailyName));
  StoreLabel->setAccessibleName(Text(texts::kPracticeStoreName));
  ChallengeBox->setAccessibleName(Text(texts::kPracticeChallengeName));
  challengeLabel->setAccessibleName(Text(texts::kPracticeChallengeName));
  ChallengeLabel->setAccessibleName(Text(texts::kPracticeChallengeTitle).trimmed());
  challengeLabel->setBuddy(ChallengeBox);
  levelLabel->setAccessibleName(Text(texts::kPracticeLevel));
  rangeLabel->setAccessibleName(Text(texts::kPracticeRange));
  targetLabel->setAccessibleName(Text(texts::kPracticeTarget));
  answerLabel->setAccessibleName(Text(texts::kPracticeAnswerLabel));
  playHelp->setAccessibleName(playHelp->text());
  answerHelp->setAccessibleName(answerHelp->text());
  levelLabel->setBuddy(LevelBox);
  rangeLabel->setBuddy(RangeBox);
  targetLabel->setBuddy(TargetEdit);
  answerLabel->setBuddy(AnswerEdit);

  QWidget* const tabOrder[] = {CardButtons[0], CardButtons[1], CardButtons[2], CardButtons[3],
                               OperatorButtons[0], OperatorButtons[1], OperatorButtons[2],
                               OperatorButtons[3], UndoButton, RestartButton, AnswerEdit,
                               SubmitButton, NextButton, HintButton, AnswerButton, DailyButton,
                               CopyButton, ChallengeButton, LevelBox, RangeBox, TargetEdit,
                               ChallengeBox, NotesMemo};
  for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) {
    QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
  }

  ticker_ = new QTimer(this);
  ticker_->setInterval(1000);
  ticker_->setInterval(250);
  connect(ticker_, &QTimer::timeout, this, [this] {
    ShowTime();
    ChallengeTick();
  });

  connect(AnswerEdit, &QLineEdit::returnPressed, this, &PracticeWindow::Submit);
  connect(SubmitButton, &QPushButton::clicked, this, &PracticeWindow::Submit);
  connect(NextButton, &QPushButton::clicked, this, &PracticeWindow::DealNext);
  connect(HintButton, &QPushButton::clicked, this, &PracticeWindow::Hint);
  connect(AnswerButton, &QPushButton::clicked, this, &PracticeWindow::ShowAnswer);
  connect(DailyButton, &QPushButton::clicked, this, &PracticeWindow::DealDaily);
  connect(CopyButton, &QPushButton::clicked, this, &PracticeWindow::CopyDailyResult);
  connect(ChallengeButton, &QPushButton::clicked, this, &PracticeWindow::StartChallenge);
  connect(UndoButton, &QPushButton::clicked, this, &PracticeWindow::Undo);
  connect(RestartButton, &QPushButton::clicked, this, &PracticeWindow::Restart);
  connect(TargetEdit, &QLineEdit::textEdited, this, [this] {
    if (hand_) SetVerdict(Text(texts::kPracticeTargetNext));
  });
  const std::pair<Qt::Key, QPushButton*> keys[] = {
      {Qt::Key_F2, NextButton}, {Qt::Key_F3, HintButton}, {Qt::Key_F4, AnswerButton},
      {Qt::Key_F5, DailyButton}, {Qt::Key_F6, ChallengeButton}};
  for (const auto& [key, button] : keys) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
  }

  store_.Load();
  statistics_ = store_.Statistics();
  if (!store_.Notice().isEmpty()) {
    ShowText(StoreLabel, store_.Notice());
    StoreLabel->show();
  }
  LoadChoices();
  ShowStatistics();
  ShowCards();
  AnswerEdit->setFocus();
  // As wide as the controls want, as tall as they need: the window fits
  // small screens (at 240 DPI a 1280x1024 screen is 640x512 to Qt).
  const int width = std::max(sizeHint().width(), page->totalMinimumSize().width());
  resize(width, page->totalMinimumHeightForWidth(width));
  FitMinimumSize();
}

void PracticeWindow::FitMinimumSize() {
  // Cards are tall enough to read from afar, and never shorter than their
  // font (which a style sheet may change) needs.
  for (QPushButton* card : CardButtons) {
    const int height = std::max(cardHeight_, card->sizeHint().height());
    if (card->minimumHeight() != height) card->setMinimumHeight(height);
  }
  QLayout* const page = layout();
  const int width = page->totalMinimumSize().width();
  const QSize need(width, page->totalMinimumHeightForWidth(std::max(width, this->width())));
  if (minimumSize() != need) setMinimumSize(need);
}

bool PracticeWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // Fonts change with a style sheet once the window is polished, wrapped
  // lines with the width: the minimum follows both.
  if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize ||
      event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
    FitMinimumSize();
  }
  return handled;
}

practice::Day PracticeWindow::Today() const {
  if (today_) return *today_;
  const QDate today = QDate::currentDate();
  return {today.year(), static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day())};
}

void PracticeWindow::LoadChoices() {
  const practice::SettingsMap& entries = store_.Entries();
  const auto number = [&](const char* key, int low, int high) -> std::optional<int> {
    const auto found = entries.find(key);
    if (found == entries.end()) return std::nullopt;
    bool ok = false;
    const int value = QString::fromStdString(found->second).toInt(&ok);
    if (!ok || value < low || value > high) return std::nullopt;
    return value;
  };
  if (const auto level = number("choices/level", 1, kLevelCount)) LevelBox->setCurrentIndex(*level - 1);
  if (const auto range = number("choices/range", 0, practice::kCardRangeCount - 1)) RangeBox->setCurrentIndex(*range);
  if (const auto length = number("choices/challenge", 0, static_cast<int>(std::size(practice::kChallengeMinutes)) - 1)) {
    ChallengeBox->setCurrentIndex(*length);
  }
  if (const auto target = entries.find("choices/target"); target != entries.end()) {
    TargetEdit->setText(QString::fromStdString(target->second));
  }
}

void PracticeWindow::SaveChoices() {
  const std::string level = std::to_string(LevelBox->currentIndex() + 1);
  const std::string range = std::to_string(RangeBox->currentIndex());
  const std::string challenge = std::to_string(ChallengeBox->currentIndex());
  practice::SetEntries choices{{{"choices/level", level}, {"choices/range", range}, {"choices/challenge", challenge}}};
  // Only a target that deals is remembered; the box may hold anything.
  const std::string target = TargetEdit->text().trimmed().toStdString();
  try {
    ReadTarget(target);
    choices.entries.emplace_back("choices/target", target);
  } catch (const InputFailure&) {
  }
  const practice::SettingsMap& entries = store_.Entries();
  const bool same = std::all_of(choices.entries.begin(), choices.entries.end(), [&](const auto& entry) {
    const auto found = entries.find(entry.first);
    return found != entries.end() && found->second == entry.second;
  });
  if (!same) Refresh(choices);
}

void PracticeWindow::DealNext() {
  if (challenge_) {
    // In a challenge the next hand follows at once; one left unsolved is lost.
    const bool skipped = round_ && !round_->Ended();
    if (skipped) challenge_->Skip();
    DealChallengeHand();
    if (skipped) SetVerdict(Text(texts::kPracticeChallengeSkip));
    return;
  }
  const int level = LevelBox->currentIndex() + 1;
  const auto range = static_cast<practice::CardRange>(RangeBox->currentIndex());
  const QByteArray target = TargetEdit->text().trimmed().toUtf8();
  std::optional<practice::DealtHand> dealt;
  try {
    dealt = dealer_.Deal(level, range, target.toStdString(), random_);
  } catch (const InputFailure&) {
    SetVerdict(Text(texts::kPracticeTargetInvalid));
    TargetEdit->setFocus();
    return;
  }
  if (!dealt) {
    SetVerdict(Text(texts::kPracticeNoHandFound));
    return;
  }
  QString note;
  if (!dealt->levelMatched) {
    note = Text(texts::kPracticeNoSuchLevelBefore) + Text(LevelName(level)) +
           Text(texts::kPracticeNoSuchLevelMiddle) + Text(LevelName(dealt->rating.level)) +
           Text(texts::kPracticeNoSuchLevelAfter);
  }
  LeaveHand();
  SaveChoices();
  StartHand(std::move(*dealt), QString(), true);
  SetVerdict(note);
}

void PracticeWindow::DealDaily() {
  challenge_.reset();
  ShowChallenge();
  LeaveHand();
  const practice::Day day = Today();
  // The first deal of the date claims its counted attempt in the file, so
  // a second window or a restart plays it again without counting it.
  const bool claimed = Refresh(practice::ClaimDay{day});
  StartHand(practice::DailyHand(day.year, day.month, day.day),
            Text(texts::kPracticeDailyTitle) + FromStd(practice::DayText(day)) + QStringLiteral("    "),
            claimed);
  if (claimed) {
    daily_ = day;
  } else {
    SetVerdict(Text(texts::kPracticeDailyReplay));
  }
}

void PracticeWindow::StartHand(practice::DealtHand dealt, const QString& title, bool counted) {
  help_ = std::make_unique<practice::HandHelp>(dealt.hand);
  round_.emplace(dealt.rating.level, counted);
  daily_.reset();
  hand_ = std::move(dealt);
  play_.reset();
  if (practice::CardPlay::Playable(hand_->hand)) play_.emplace(hand_->hand);
  HandLabel->setText(title + Text(texts::kPracticeHandLevel) +
                     Text(LevelName(hand_->rating.level)) + QStringLiteral("    ") +
                     Text(texts::kPracticeTarget) + QLatin1Char(' ') + TargetText(hand_->hand));
  HandLabel->setAccessibleDescription(HandLabel->text());
  ShowCards();
  AnswerEdit->clear();
  CardButtons[0]->setFocus();
  NotesMemo->clear();
  SetVerdict(QString());
  clock_.start();
  ticker_->start();
  ShowTime();
}

void PracticeWindow::LeaveHand() {
  if (!round_ || round_->Ended()) return;
  Record(round_->Leave());
  ticker_->stop();
}

void PracticeWindow::Record(const practice::StatisticsChange& change) {
  std::optional<practice::DailyRecord> record;
  if (daily_ && round_ && round_->Counted()) {
    record.emplace();
    record->ended = round_->Ended();
    record->solved = change.solved + change.solvedWithHelp > 0;
    record->answerShown = round_->AnswerShown();
    record->seconds = change.solved > 0 ? change.seconds : 0;
    record->hints = round_->HintsShown();
  }
  if (change.Empty() && !record) return;
  const std::optional<practice::Day> day = daily_;
  if (record && record->solved && change.solved == 0) {
    // Solved with help: the time is kept for the day's line all the same.
    record->seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
  }
  practice::RecordHand edit{change, std::nullopt};
  if (record) edit.daily.emplace(*day, *record);
  Refresh(edit);
}

bool PracticeWindow::Refresh(const practice::StoreEdit& edit) {
  const StoreResult result = store_.Update(edit);
  const StoreProblem& problem = result.problem;
  statistics_ = store_.Statistics();
  ShowStatistics();
  const QString said = problem ? problem.message : QString();
  if (StoreLabel->text() != said) {
    ShowText(StoreLabel, said);
    StoreLabel->setVisible(!said.isEmpty());
    if (problem) {
      QAccessibleEvent alert(StoreLabel, QAccessible::Alert);
      QAccessible::updateAccessibility(&alert);
    }
  }
  return result.done;
}

void PracticeWindow::ShowCards() {
  const bool playing = play_.has_value();
  for (std::size_t n = 0; n < 4; ++n) {
    QPushButton* button = CardButtons[n];
    const QString name = Text(texts::kPracticeCardName) + QString::number(n + 1);
    if (!playing) {
      button->setText(hand_ ? FromStd(hand_->hand.cards[n]) : QStringLiteral("?"));
      ShowChosen(button, false);
      button->setVisible(true);
      button->setAccessibleName(hand_ ? name + QStringLiteral(": ") + button->text() : name);
      continue;
    }
    const practice::CardPlay::Card& card = play_->Cards()[n];
    // A dealt card keeps its text as dealt ("3.50"); a result shows its
    // exact value ("8/3").
    const QString text = play_->AtStart() ? FromStd(hand_->hand.cards[n])
                                          : FromStd(practice::FractionText(card.value));
    button->setText(text);
    // An empty place says no value, though a screen reader may still list it.
    button->setAccessibleName(card.present ? name + QStringLiteral(": ") + text : name);
    ShowChosen(button, play_->Picked() == static_cast<int>(n));
    const bool wasFocused = button->hasFocus();
    button->setVisible(card.present);
    if (wasFocused && !card.present) {
      for (QPushButton* other : CardButtons) {
        if (other->isVisible()) {
          other->setFocus();
          break;
        }
      }
    }
  }
  for (std::size_t n = 0; n < 4; ++n) {
    ShowChosen(OperatorButtons[n], playing && play_->Operator() == kOperators[n]);
    OperatorButtons[n]->setEnabled(playing);
  }
  UndoButton->setEnabled(playing && (!play_->AtStart() || play_->Picked()));
  RestartButton->setEnabled(playing && !play_->AtStart());
}

void PracticeWindow::PressCard(int slot) {
  if (!play_) {
    ShowCards();
    SetVerdict(Text(texts::kPracticeNoHand));
    return;
  }
  const practice::PlayOutcome outcome = play_->PressCard(slot);
  ShowCards();
  if (outcome.kind == practice::PlayKind::Finished) {
    if (outcome.check.kind == practice::AnswerKind::Right) {
      Solved(FromStd(outcome.check.message));
    } else {
      SetVerdict(FromStd(outcome.message));
    }
    return;
  }
  if (outcome.kind != practice::PlayKind::Ignored) SetVerdict(FromStd(outcome.message));
}

void PracticeWindow::PressOperator(char op) {
  if (!play_) {
    SetVerdict(Text(texts::kPracticeNoHand));
    return;
  }
  const practice::PlayOutcome outcome = play_->PressOperator(op);
  ShowCards();
  if (outcome.kind != practice::PlayKind::Ignored) SetVerdict(FromStd(outcome.message));
}

void PracticeWindow::Undo() {
  if (play_ && play_->Undo()) {
    ShowCards();
    SetVerdict(QString());
  }
}

void PracticeWindow::Restart() {
  if (!play_) return;
  play_->Restart();
  ShowCards();
  SetVerdict(QString());
}

void PracticeWindow::Submit() {
  if (!hand_) {
    SetVerdict(Text(texts::kPracticeNoHand));
    return;
  }
  const QByteArray answer = AnswerEdit->text().toUtf8();
  const practice::AnswerCheck check = practice::CheckAnswer(answer.toStdString(), hand_->hand);
  if (check.kind != practice::AnswerKind::Right) {
    SetVerdict(FromStd(check.message));
    return;
  }
  Solved(FromStd(check.message));
}

void PracticeWindow::Solved(const QString& praise) {
  if (round_->Ended()) {
    SetVerdict(praise + Text(texts::kPracticeAlreadyDone));
    return;
  }
  if (challenge_) {
    round_->Solve(0);  // outside the statistics
    if (challenge_->Solve(ChallengeElapsed())) {
      DealChallengeHand();
      SetVerdict(Text(texts::kPracticeChallengeRight) + QString::number(challenge_->Score()));
    } else {
      ChallengeTick();
    }
    return;
  }
  const double seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
  Record(round_->Solve(seconds));
  EndClock(seconds);
  QString verdict = Text(texts::kPracticeSolvedBefore) + FromStd(practice::SecondsText(seconds)) +
                    Text(texts::kPracticeSolvedAfter);
  if (!round_->Counted()) verdict += Text(texts::kPracticeNotCounted);
  SetVerdict(verdict);
}

void PracticeWindow::Hint() {
  if (challenge_) {
    SetVerdict(Text(texts::kPracticeChallengeNoHelp));
    return;
  }
  if (!hand_) {
    SetVerdict(Text(texts::kPracticeNoHand));
    return;
  }
  if (!help_->NextHint()) {
    SetVerdict(Text(texts::kPracticeNoMoreHints));
    return;
  }
  if (!round_->Ended()) Record(round_->Hint());
  QStringList lines;
  for (const std::string& line : help_->Hints()) lines << FromStd(line);
  NotesMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

void PracticeWindow::ShowAnswer() {
  if (challenge_) {
    SetVerdict(Text(texts::kPracticeChallengeNoHelp));
    return;
  }
  if (!hand_) {
    SetVerdict(Text(texts::kPracticeNoHand));
    return;
  }
  if (!round_->Ended()) {
    const double seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
    Record(round_->ShowAnswer());
    EndClock(seconds);
  }
  const std::vector<std::string> answers = help_->Answers();
  QStringList lines;
  lines << Text(texts::kPracticeAnswersBefore) + QString::number(answers.size()) +
               Text(texts::kPracticeAnswersAfter);
  for (const std::string& line : answers) lines << FromStd(line);
  NotesMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

void PracticeWindow::CopyDailyResult() {
  const practice::Day day = Today();
  const std::optional<practice::DailyRecord> record = practice::DailyRecordIn(store_.Entries(), day);
  if (!record) {
    SetVerdict(Text(texts::kPracticeNoDailyYet));
    return;
  }
  const QString line = FromStd(practice::DailyResultLine(day, *record));
  QGuiApplication::clipboard()->setText(line);
  SetVerdict(Text(texts::kPracticeCopied) + line);
}

void PracticeWindow::SetVerdict(const QString& text) {
  if (VerdictLabel->text() == text) return;
  ShowText(VerdictLabel, text);
  // Said as it changes: a screen reader hears the verdict without having
  // to look for it.
  if (!text.isEmpty()) {
    QAccessibleEvent alert(VerdictLabel, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
  }
}

void PracticeWindow::EndClock(double seconds) {
  ticker_->stop();
  // The same figure as the verdict's.
  ShowText(TimeLabel, Text(texts::kPracticeTime) + QLatin1Char(' ') +
                          FromStd(practice::SecondsText(seconds)) + QLatin1Char(' ') +
                          Text(texts::kPracticeSeconds));
}

void PracticeWindow::ShowTime() {
  if (!clock_.isValid()) return;
  ShowText(TimeLabel, Text(texts::kPracticeTime) + QLatin1Char(' ') +
                          QString::number(clock_.elapsed() / 1000) + QLatin1Char(' ') +
                          Text(texts::kPracticeSeconds));
}

void PracticeWindow::ShowStatistics() {
  ShowText(StatsLabel, FromStd(practice::SummaryText(statistics_)));
  ShowText(MeansLabel, FromStd(practice::MeanTimesText(statistics_)));
  ShowText(DailyLabel, Text(texts::kPracticeDaysBefore) +
                           QString::number(practice::DaysInARow(store_.Entries(), Today())) +
                           Text(texts::kPracticeDaysAfter));
}

void PracticeWindow::StartChallenge() {
  LeaveHand();
  SaveChoices();
  const int minutes = practice::kChallengeMinutes[ChallengeBox->currentIndex()];
  challenge_.emplace(minutes, LevelBox->currentIndex() + 1);
  challengeClock_.start();
  challengeShiftMs_ = 0;
  DealChallengeHand();
  ShowChallenge();
}

double PracticeWindow::ChallengeElapsed() const {
  return static_cast<double>(challengeClock_.elapsed() + challengeShiftMs_) / 1000.0;
}

void PracticeWindow::DealChallengeHand() {
  std::optional<practice::DealtHand> dealt =
      dealer_.Deal(challenge_->Level(), practice::CardRange::OneToThirteen, "24", random_);
  // Every level has hands of 1-13 for 24.
  if (!dealt) return;
  StartHand(std::move(*dealt), Text(texts::kPracticeChallengeTitle), false);
}

void PracticeWindow::ChallengeTick() {
  if (!challenge_) return;
  if (!challenge_->Over(ChallengeElapsed())) {
    ShowChallenge();
    return;
  }
  // Time is up: the hand on the table ends, the score is kept if it is
  // the best of its length and level.
  if (round_) round_->Leave();
  ticker_->stop();
  const int minutes = challenge_->Minutes(), level = challenge_->Level(), score = challenge_->Score();
  const bool best = Refresh(practice::RecordBest{minutes, level, score});
  ShowChallenge();
  challenge_.reset();
  SetVerdict(Text(texts::kPracticeChallengeOver) + QString::number(score) +
             (best ? Text(texts::kPracticeChallengeNewBest) : QString()) +
             Text(texts::kPracticeChallengeEnd));
}

void PracticeWindow::ShowChallenge() {
  if (!challenge_) return;
  const std::optional<int> best =
      practice::BestScore(store_.Entries(), challenge_->Minutes(), challenge_->Level());
  QString length;
  for (std::size_t n = 0; n < std::size(practice::kChallengeMinutes); ++n) {
    if (practice::kChallengeMinutes[n] == challenge_->Minutes()) length = Text(texts::kPracticeChallengeLengths[n]);
  }
  QString text = Text(texts::kPracticeChallengeTitle) + length + QStringLiteral(" ") +
                 Text(LevelName(challenge_->Level())) + QStringLiteral("    ") +
                 Text(texts::kPracticeChallengeLeft) +
                 FromStd(practice::CountdownText(challenge_->SecondsLeft(ChallengeElapsed()))) +
                 Text(texts::kPracticeChallengeScore) + QString::number(challenge_->Score());
  if (best) text += Text(texts::kPracticeChallengeBest) + QString::number(std::max(*best, challenge_->Score()));
  if (ChallengeLabel->text() != text) ShowText(ChallengeLabel, text);
  ChallengeLabel->show();
}

void PracticeWindow::keyPressEvent(QKeyEvent* event) {
  // Keys that reach the window: no box or list took them.
  const QString text = event->text();
  if (event->key() == Qt::Key_Backspace) {
    Undo();
    return;
  }
  if (text.size() == 1) {
    const QChar c = text.front();
    if (c >= QLatin1Char('1') && c <= QLatin1Char('4')) {
      PressCard(c.unicode() - '1');
      return;
    }
    const QString operatorKeys = QStringLiteral("+-*/×÷−");
    const qsizetype index = operatorKeys.indexOf(c);
    if (index >= 0) {
      const char ops[] = {'+', '-', '*', '/', '*', '/', '-'};
      PressOperator(ops[index]);
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

void PracticeWindow::closeEvent(QCloseEvent* event) {
  // Closing the window leaves the hand in play like any other route, and
  // ends a challenge without a score.
  challenge_.reset();
  store_.BeginClose();
  LeaveHand();
  SaveChoices();
  // What could not be written waits beside the file for the next start;
  // the user hears where, or that it could not be kept.
  switch (store_.Close()) {
    case CloseOutcome::Written: break;
    case CloseOutcome::Journaled:
      ShowMessage(Text(texts::kPracticeCloseJournaled) + store_.ClosePath(), Text(texts::kPracticeOk));
      break;
    case CloseOutcome::Lost:
      ShowMessage(Text(texts::kPracticeCloseLost) + store_.ClosePath(), Text(texts::kPracticeOk));
      break;
  }
  event->accept();
  // Opened alone (tavimo --practice), the window is the program.
  if (!gOtherWindowShown || !gOtherWindowShown()) Quit();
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
  if (first && !gPractice->Store().Problem().isEmpty()) {
    ShowMessage(gPractice->Store().Problem(), Text(texts::kPracticeOk));
  }
  return gPractice;
}

PracticeWindow* ExistingPracticeWindow() { return gPractice; }

void SetOtherWindowShown(std::function<bool()> shown) { gOtherWindowShown = std::move(shown); }

void DestroyPracticeWindow() {
  delete gPractice;
  gPractice = nullptr;
}

}  // namespace tavimo::ui
