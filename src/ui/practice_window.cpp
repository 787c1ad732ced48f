// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice_window.h"

#include <QAccessible>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>

#include "dialogs.h"
#include "play_button.h"
#include "tavimo/texts.h"
#include "widgets.h"

namespace tavimo::ui {
namespace {

PracticeWindow* gPractice = nullptr;
std::function<bool()> gOtherWindowShown;

constexpr char kOperators[] = {'+', '-', '*', '/'};

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

QPushButton* NewButton(QWidget* parent, const char* name, std::string_view caption) {
  // Its caption grows a little with a larger window, less than a card's.
  auto* button = new PlayButton(parent, 0.36, true);
  button->setObjectName(name);
  button->setText(Text(caption));
  button->setAccessibleName(Text(caption));
  return button;
}

// A label whose text changes: its name stays, the text is also its
// description, which a screen reader reads with the name.
void ShowText(QLabel* label, const QString& text) {
  if (label->text() == text) return;
  label->setText(text);
  label->setAccessibleDescription(text);
}

// Right in green, wrong in red, each dark on a light window and light on
// a dark one, so that it reads under any palette; a notice in the
// palette's own text colour.
QColor VerdictColour(practice::VerdictKind kind, const QPalette& palette, QPalette::ColorRole background) {
  const QColor text = palette.color(QPalette::WindowText);
  const bool dark = palette.color(background).lightness() < 128;
  switch (kind) {
    case practice::VerdictKind::Right: return dark ? QColor(0x7c, 0xdc, 0x7c) : QColor(0x0b, 0x6e, 0x1e);
    case practice::VerdictKind::Wrong: return dark ? QColor(0xff, 0x8a, 0x80) : QColor(0xb0, 0x10, 0x10);
    case practice::VerdictKind::Notice:
    case practice::VerdictKind::None: break;
  }
  return text;
}

}  // namespace

PracticeWindow::PracticeWindow(PracticeStore store)
    : QWidget(nullptr),
      store_(std::move(store)),
      session_(std::make_unique<practice::Session>(store_, QRandomGenerator::system()->generate64())) {
  steady_.start();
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
    auto* card = new PlayButton(this, 0.55, false);
    card->setText(QStringLiteral("?"));
    card->setObjectName(cardNames[n]);
    card->setFocusPolicy(Qt::StrongFocus);
    QFont big = SansFont(s(36));
    big.setBold(true);
    card->setFont(big);
    card->setMinimumWidth(s(110));
    // The window's room goes to the cards first.
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // An empty place keeps its room, so the other cards stay where they are.
    QSizePolicy policy = card->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    card->setSizePolicy(policy);
    card->setAccessibleName(FromStd(texts::Format(texts::kPracticeCardPlace, {std::to_string(n + 1)})));
    connect(card, &QPushButton::clicked, this, [this, n] { PressCard(static_cast<int>(n)); });
    CardButtons[n] = card;
    cards->addWidget(card);
  }
  page->addLayout(cards, 3);

  // The end of a challenge, in place of the play while it shows.
  ChallengeEndPanel = new QFrame(this);
  ChallengeEndPanel->setObjectName("ChallengeEndPanel");
  ChallengeEndPanel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  auto* endLayout = new QVBoxLayout(ChallengeEndPanel);
  ChallengeEndLabel = NewLabel(ChallengeEndPanel, "ChallengeEndLabel", QString());
  ChallengeEndLabel->setAlignment(Qt::AlignCenter);
  ChallengeEndLabel->setWordWrap(true);
  QFont endFont = SansFont(s(20));
  endFont.setBold(true);
  ChallengeEndLabel->setFont(endFont);
  ChallengeEndLabel->setAccessibleName(Text(texts::kPracticeEndTitle));
  endLayout->addWidget(ChallengeEndLabel);
  ChallengeEndPanel->hide();
  page->addWidget(ChallengeEndPanel);

  auto* operators = new QHBoxLayout;
  const char* const operatorNames[] = {"Add", "Subtract", "Multiply", "Divide"};
  for (std::size_t n = 0; n < 4; ++n) {
    auto* button = new PlayButton(this, 0.6, true);
    button->setObjectName(operatorNames[n]);
    button->setText(Text(texts::kPracticeOperatorCaptions[n]));
    button->setAccessibleName(Text(texts::kPracticeOperatorNames[n]));
    button->setAutoDefault(false);
    QFont font = SansFont(s(20));
    font.setBold(true);
    button->setFont(font);
    button->setMinimumWidth(s(56));
    buttonHeights_.emplace_back(button, s(44));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(button, &QPushButton::clicked, this, [this, n] { PressOperator(kOperators[n]); });
    OperatorButtons[n] = button;
    operators->addWidget(button);
  }
  operators->addSpacing(s(24));
  UndoButton = NewButton(this, "UndoButton", texts::kPracticeUndo);
  RestartButton = NewButton(this, "RestartButton", texts::kPracticeRestart);
  operators->addWidget(UndoButton);
  operators->addWidget(RestartButton);
  page->addLayout(operators, 1);
  ExpressionLabel = NewLabel(this, "ExpressionLabel", QString());
  QFont built = SansFont(s(17));
  built.setBold(true);
  ExpressionLabel->setFont(built);
  page->addWidget(ExpressionLabel);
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
  buttonHeights_.emplace_back(SubmitButton, s(40));
  page->addLayout(answerRow);
  QLabel* const answerHelp = NewLabel(this, "AnswerHelp", Text(texts::kPracticeAnswerHelp));
  answerHelp->setWordWrap(true);
  page->addWidget(answerHelp);
  VerdictLabel = NewLabel(this, "VerdictLabel", QString());
  VerdictLabel->setWordWrap(true);
  QFont verdictFont = VerdictLabel->font();
  verdictFont.setPixelSize(s(16));
  verdictFont.setBold(true);
  VerdictLabel->setFont(verdictFont);
  QPalette maroon = VerdictLabel->palette();
  maroon.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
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
  HelpButton = NewButton(this, "HelpButton", texts::kPracticeHelp);
  for (QPushButton* button :
       {NextButton, HintButton, AnswerButton, DailyButton, CopyButton, ChallengeButton, HelpButton}) {
    // A comfortable click at any resolution.
    buttonHeights_.emplace_back(button, s(40));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    actions->addWidget(button);
  }
  // Each row's captions grow together.
  const auto row = [](std::initializer_list<QPushButton*> buttons) {
    std::vector<const PlayButton*> members;
    for (QPushButton* button : buttons) members.push_back(static_cast<PlayButton*>(button));
    for (QPushButton* button : buttons) static_cast<PlayButton*>(button)->SetRow(members);
  };
  row({NextButton, HintButton, AnswerButton, DailyButton, CopyButton, ChallengeButton, HelpButton});
  row({UndoButton, RestartButton});
  for (QPushButton* button : {UndoButton, RestartButton}) {
    buttonHeights_.emplace_back(button, s(44));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  }
  page->addLayout(actions, 1);
  ChallengeLabel = NewLabel(this, "ChallengeLabel", QString());
  QFont countdown = ChallengeLabel->font();
  countdown.setBold(true);
  ChallengeLabel->setFont(countdown);
  page->addWidget(ChallengeLabel);

  NotesMemo = new QPlainTextEdit(this);
  NotesMemo->setObjectName("NotesMemo");
  NotesMemo->setReadOnly(true);
  // Room for a hint's three steps or the start of the answers' list.
  NotesMemo->setMinimumHeight(NotesMemo->fontMetrics().lineSpacing() * 4 + s(12));
  page->addWidget(NotesMemo, 2);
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
  ExpressionLabel->setAccessibleName(Text(texts::kPracticeBuilt));
  VerdictLabel->setAccessibleName(Text(texts::kPracticeVerdict));
  HandLabel->setAccessibleName(Text(texts::kPracticeCards));
  DailyLabel->setAccessibleName(Text(texts::kPracticeDailyName));
  StoreLabel->setAccessibleName(Text(texts::kPracticeStoreName));
  ChallengeBox->setAccessibleName(Text(texts::kPracticeChallengeName));
  challengeLabel->setAccessibleName(Text(texts::kPracticeChallengeName));
  ChallengeLabel->setAccessibleName(Text(texts::kPracticeChallengeLineName));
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
                               CopyButton, ChallengeButton, HelpButton, LevelBox, RangeBox, TargetEdit,
                               ChallengeBox, NotesMemo};
  for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) {
    QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
  }

  ticker_ = new QTimer(this);
  ticker_->setInterval(250);
  connect(ticker_, &QTimer::timeout, this, [this] { Act(practice::act::Tick{}); });

  connect(AnswerEdit, &QLineEdit::returnPressed, this, &PracticeWindow::Submit);
  connect(SubmitButton, &QPushButton::clicked, this, &PracticeWindow::Submit);
  connect(NextButton, &QPushButton::clicked, this, &PracticeWindow::DealNext);
  connect(HintButton, &QPushButton::clicked, this, &PracticeWindow::Hint);
  connect(AnswerButton, &QPushButton::clicked, this, &PracticeWindow::ShowAnswer);
  connect(DailyButton, &QPushButton::clicked, this, &PracticeWindow::DealDaily);
  connect(CopyButton, &QPushButton::clicked, this, &PracticeWindow::CopyDailyResult);
  connect(ChallengeButton, &QPushButton::clicked, this, &PracticeWindow::StartChallenge);
  connect(HelpButton, &QPushButton::clicked, this, &PracticeWindow::ShowHelp);
  connect(UndoButton, &QPushButton::clicked, this, &PracticeWindow::Undo);
  connect(RestartButton, &QPushButton::clicked, this, &PracticeWindow::Restart);
  connect(TargetEdit, &QLineEdit::textEdited, this, [this] {
    Act(practice::act::EditTarget{TargetEdit->text().trimmed().toStdString()});
  });
  // The best scores shown follow the chosen length and level.
  for (QComboBox* box : {LevelBox, ChallengeBox}) {
    connect(box, &QComboBox::currentIndexChanged, this, [this] {
      if (session_->CurrentChallenge()) return;
      PassChoices();
      ShowState();
    });
  }
  // The keys that act wherever the focus is, from the game's one table.
  const std::pair<practice::ActionKind, QPushButton*> buttons[] = {
      {practice::ActionKind::Deal, NextButton},       {practice::ActionKind::Hint, HintButton},
      {practice::ActionKind::ShowAnswer, AnswerButton}, {practice::ActionKind::DealDaily, DailyButton},
      {practice::ActionKind::StartChallenge, ChallengeButton}, {practice::ActionKind::Help, HelpButton}};
  for (const practice::KeyBinding& key : practice::KeyBindings()) {
    if (!key.global) continue;
    for (const auto& [kind, button] : buttons) {
      if (kind != key.kind) continue;
      auto* shortcut = new QShortcut(QKeySequence(QString::fromUtf8(key.key.data(), static_cast<qsizetype>(key.key.size()))), this);
      connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
  }

  session_->SetToday(Today());
  LoadChoices();
  // The first action takes back a hand kept at the last close.
  startNotice_ = store_.Said();
  Act(practice::act::Tick{});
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
  // A line kept for what the presses built, in the font it ends up with.
  const int line = ExpressionLabel->fontMetrics().lineSpacing();
  if (ExpressionLabel->minimumHeight() != line) ExpressionLabel->setMinimumHeight(line);
  // Every button a comfortable click, and never shorter than its caption.
  for (const auto& [button, least] : buttonHeights_) {
    const int height = std::max(least, button->sizeHint().height());
    if (button->minimumHeight() != height) button->setMinimumHeight(height);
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

PracticeWindow::~PracticeWindow() = default;

practice::Day PracticeWindow::Today() const {
  if (today_) return *today_;
  const QDate today = QDate::currentDate();
  return {today.year(), static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day())};
}

double PracticeWindow::Now() {
  session_->SetToday(Today());
  return static_cast<double>(steady_.elapsed() + shiftMs_) / 1000.0;
}

void PracticeWindow::AdvanceChallengeClock(qint64 ms) {
  session_->AdvanceChallengeClock(static_cast<double>(ms) / 1000.0);
}

void PracticeWindow::LoadChoices() {
  const practice::Choices choices = session_->CurrentChoices();
  const QSignalBlocker level(LevelBox), length(ChallengeBox);
  LevelBox->setCurrentIndex(choices.level - 1);
  RangeBox->setCurrentIndex(static_cast<int>(choices.range));
  ChallengeBox->setCurrentIndex(choices.challengeLength);
  TargetEdit->setText(FromStd(choices.target));
}

void PracticeWindow::PassChoices() {
  practice::Choices choices;
  choices.level = LevelBox->currentIndex() + 1;
  choices.range = static_cast<practice::CardRange>(RangeBox->currentIndex());
  choices.target = TargetEdit->text().trimmed().toStdString();
  choices.challengeLength = ChallengeBox->currentIndex();
  session_->Act(practice::act::Choose{choices}, Now());
}

practice::Outcome PracticeWindow::Act(const practice::Action& action) {
  const practice::Outcome outcome = session_->Act(action, Now());
  // What the start found stands until the player's first write; taking
  // back the kept hand is none.
  if (!outcome.edits.empty() && !outcome.resumed) startNotice_.clear();
  ShowState();
  return outcome;
}

void PracticeWindow::PlayAction(const practice::Action& action) {
  const auto onPlay = [this](const QWidget* widget) {
    return widget == this ||
           std::find(CardButtons.begin(), CardButtons.end(), widget) != CardButtons.end() ||
           std::find(OperatorButtons.begin(), OperatorButtons.end(), widget) != OperatorButtons.end() ||
           widget == UndoButton || widget == RestartButton;
  };
  QWidget* const before = QApplication::focusWidget();
  Act(action);
  // The keys keep playing the cards: a press, a step back or a merge may
  // hide or disable the control that had the focus, and Qt would hand it
  // to the typed box next in line. Only the player's own move takes it
  // there (Alt+E, a click), and then it stays.
  if (before && !onPlay(before)) return;
  QWidget* const focus = QApplication::focusWidget();
  if (focus && onPlay(focus) && focus != this && focus->isVisible() && focus->isEnabled()) return;
  for (QPushButton* card : CardButtons) {
    if (card->isVisible() && card->isEnabled()) {
      card->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

void PracticeWindow::NewHand(const practice::Action& action) {
  PassChoices();
  const practice::Outcome outcome = Act(action);
  if (outcome.dealt) {
    AnswerEdit->clear();
    CardButtons[0]->setFocus();
  } else if (outcome.targetRejected) {
    TargetEdit->setFocus();
  }
}

void PracticeWindow::DealNext() { NewHand(practice::act::Deal{}); }

void PracticeWindow::DealDaily() { NewHand(practice::act::DealDaily{}); }

void PracticeWindow::StartChallenge() { NewHand(practice::act::StartChallenge{}); }

void PracticeWindow::PressCard(int slot) { PlayAction(practice::act::PressCard{slot}); }

void PracticeWindow::PressOperator(char op) { PlayAction(practice::act::PressOperator{op}); }

void PracticeWindow::Undo() { PlayAction(practice::act::Undo{}); }

void PracticeWindow::Restart() { PlayAction(practice::act::Restart{}); }

void PracticeWindow::Submit() { Act(practice::act::Submit{AnswerEdit->text().toUtf8().toStdString()}); }

void PracticeWindow::Hint() { Act(practice::act::Hint{}); }

void PracticeWindow::ShowAnswer() { Act(practice::act::ShowAnswer{}); }

void PracticeWindow::CopyDailyResult() {
  if (const practice::Outcome outcome = Act(practice::act::CopyResult{}); outcome.copied) {
    QGuiApplication::clipboard()->setText(FromStd(*outcome.copied));
  }
}

void PracticeWindow::ShowHelp() {
  if (!help_) {
    help_ = new QDialog(this);
    help_->setObjectName("HelpDialog");
    help_->setWindowTitle(Text(texts::kPracticeHelpTitle));
    help_->setAccessibleName(Text(texts::kPracticeHelpTitle));
    auto* layout = new QVBoxLayout(help_);
    QLabel* const text = NewLabel(help_, "HowToPlay", Text(texts::kPracticeHowToPlay));
    text->setWordWrap(true);
    text->setAccessibleName(Text(texts::kPracticeHelpTitle));
    text->setAccessibleDescription(text->text());
    text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    const LayoutScale s(*this);
    text->setMinimumWidth(s(520));
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(help_);
    QPushButton* const close = buttons->addButton(Text(texts::kPracticeOk), QDialogButtonBox::AcceptRole);
    close->setObjectName("HelpClose");
    close->setAccessibleName(Text(texts::kPracticeOk));
    connect(buttons, &QDialogButtonBox::accepted, help_, &QDialog::accept);
    layout->addWidget(buttons);
  }
  help_->show();
  help_->raise();
  help_->activateWindow();
}

void PracticeWindow::ShowState() {
  const practice::SessionView view = session_->View(Now());
  ShowCards(view);
  ShowText(HandLabel, FromStd(view.covered ? std::string(texts::kPracticePaused) : view.handLine));
  ShowText(ExpressionLabel, FromStd(view.expression));
  ShowText(TimeLabel, FromStd(view.time));
  ShowVerdict(view);
  QStringList notes;
  for (const std::string& line : view.notes) notes << FromStd(line);
  const QString memo = notes.join(QLatin1Char('\n'));
  if (NotesMemo->toPlainText() != memo) {
    NotesMemo->setPlainText(memo);
    // The newest hint in sight, whole; the answers from their heading.
    QScrollBar* const bar = NotesMemo->verticalScrollBar();
    if (view.notesAreAnswers) {
      bar->setValue(bar->minimum());
    } else {
      NotesMemo->moveCursor(QTextCursor::End);
      NotesMemo->ensureCursorVisible();
      bar->setValue(bar->maximum());
    }
  }
  ShowText(StatsLabel, FromStd(view.summary));
  ShowText(MeansLabel, FromStd(view.means));
  ShowText(DailyLabel, FromStd(view.days));
  ShowText(ChallengeLabel, FromStd(view.challenge));
  if (ChallengeLabel->font().bold() != view.challengeRunning) {
    QFont countdown = ChallengeLabel->font();
    countdown.setBold(view.challengeRunning);
    ChallengeLabel->setFont(countdown);
  }
  const bool ended = view.challengeEnd && view.closed;
  if (ended) {
    const practice::ChallengeEnd& end = *view.challengeEnd;
    QString text = Text(texts::kPracticeEndTitle) + QLatin1Char('\n') +
                   FromStd(texts::Format(texts::kPracticeEndScore, {std::to_string(end.score)}));
    if (end.best) text += QStringLiteral("    ") + FromStd(texts::Format(texts::kPracticeEndBest, {std::to_string(*end.best)}));
    if (end.newBest) text += QStringLiteral("    ") + Text(texts::kPracticeEndNewBest);
    text += QLatin1Char('\n') + Text(texts::kPracticeEndAgain);
    ShowText(ChallengeEndLabel, text);
  }
  ChallengeEndPanel->setVisible(ended);
  ShowStore();
  if (view.challengeRunning || view.hasHand) {
    if (!ticker_->isActive()) ticker_->start();
  } else {
    ticker_->stop();
  }
}

void PracticeWindow::ShowCards(const practice::SessionView& view) {
  for (std::size_t n = 0; n < 4; ++n) {
    PlayButton* button = CardButtons[n];
    const practice::CardView& card = view.cards[n];
    const std::string place = std::to_string(n + 1);
    // Covered while the clock stands: the cards are not studied for free.
    const QString text = view.covered ? QString() : FromStd(card.text);
    button->setText(text);
    // An empty place says no value, though a screen reader may still list it.
    button->setAccessibleName(FromStd(view.hasHand && card.present && !view.covered
                                          ? texts::Format(texts::kPracticeCardValue, {place, card.text})
                                          : texts::Format(texts::kPracticeCardPlace, {place})));
    button->SetChosen(card.chosen && !view.covered);
    button->setEnabled(!view.closed && !view.covered);
    button->setVisible(card.present);
  }
  for (std::size_t n = 0; n < 4; ++n) {
    OperatorButtons[n]->SetChosen(view.playable && view.chosenOperator == kOperators[n]);
    OperatorButtons[n]->setEnabled(view.playable && !view.covered);
  }
  UndoButton->setEnabled(view.canUndo && !view.covered);
  RestartButton->setEnabled(view.canRestart && !view.covered);
}

void PracticeWindow::ShowVerdict(const practice::SessionView& view) {
  QPalette palette = this->palette();
  // The label's text takes the colour that goes with the window's
  // background role (ButtonText on the window's Button): both are set.
  const QColor colour = VerdictColour(view.verdictKind, palette, backgroundRole());
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::ButtonText, colour);
  if (VerdictLabel->palette() != palette) VerdictLabel->setPalette(palette);
  ShowText(VerdictLabel, FromStd(view.verdict));
  // Said as it comes: a screen reader hears the verdict without having to
  // look for it, a repeated one too.
  if (view.verdictSerial != verdictSerial_) {
    verdictSerial_ = view.verdictSerial;
    if (!view.verdict.empty()) {
      QAccessibleEvent alert(VerdictLabel, QAccessible::Alert);
      QAccessible::updateAccessibility(&alert);
    }
  }
}

void PracticeWindow::ShowStore() {
  const QString said = store_.LastProblem() || startNotice_.isEmpty() ? store_.Said() : startNotice_;
  if (StoreLabel->text() != said) {
    ShowText(StoreLabel, said);
    StoreLabel->setVisible(!said.isEmpty());
    if (store_.LastProblem()) {
      QAccessibleEvent alert(StoreLabel, QAccessible::Alert);
      QAccessible::updateAccessibility(&alert);
    }
  }
}

void PracticeWindow::PauseOrResume() {
  if (!session_) return;
  // The clock stands while the window cannot be seen.
  const bool away = !isVisible() || isMinimized();
  if (away == session_->Paused()) return;
  if (away) {
    Act(practice::act::Pause{});
  } else {
    Act(practice::act::Resume{});
  }
}

void PracticeWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  PauseOrResume();
}

void PracticeWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  PauseOrResume();
}

void PracticeWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) PauseOrResume();
}

void PracticeWindow::keyPressEvent(QKeyEvent* event) {
  // Keys that reach the window: no box or list took them. The game's
  // table names them as a browser does: Backspace by name, the others by
  // the character they type.
  const QByteArray name = event->key() == Qt::Key_Backspace ? QByteArray("Backspace") : event->text().toUtf8();
  if (const practice::KeyBinding* key = practice::FindKey(std::string_view(name.data(), static_cast<std::size_t>(name.size())))) {
    if (key->kind == practice::ActionKind::PressCard) {
      PressCard(key->slot);
      return;
    }
    if (key->kind == practice::ActionKind::PressOperator) {
      PressOperator(key->op);
      return;
    }
    if (key->kind == practice::ActionKind::Undo) {
      Undo();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

void PracticeWindow::closeEvent(QCloseEvent* event) {
  // A hand in play is kept for the next start, the streak untouched; a
  // challenge ends without a score.
  PassChoices();
  store_.BeginClose();
  Act(practice::act::Close{});
  // What could not be written waits beside the file for the next start;
  // the user hears where, or that it could not be kept.
  switch (store_.Close()) {
    case CloseOutcome::Written: break;
    case CloseOutcome::Journaled:
      ShowMessage(Text(texts::kPracticeCloseJournaled) + store_.File().ClosePath(), Text(texts::kPracticeOk));
      break;
    case CloseOutcome::Lost:
      ShowMessage(Text(texts::kPracticeCloseLost) + store_.File().ClosePath(), Text(texts::kPracticeOk));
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
