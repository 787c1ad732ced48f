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
#include <QListWidget>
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
#include <algorithm>

#include "announcer.h"
#include "dialogs.h"
#include "past_days_dialog.h"
#include "play_button.h"
#include "tavimo/texts.h"
#include "widgets.h"

namespace tavimo::ui {
namespace {

// OpenPracticeWindow creates the window on first use and DestroyPracticeWindow deletes it. Closing
// the window leaves this pointer set, so a later opening shows the same object, with its store and
// last hand, and does not load the file again.
PracticeWindow* gPractice = nullptr;
// Asked in closeEvent whether another window is still on screen. An empty function counts as "no",
// and closing the practice window then quits the program.
std::function<bool()> gOtherWindowShown;

// The order matters: the index into this array also selects the button in OperatorButtons and its
// texts in kPracticeOperatorCaptions and kPracticeOperatorNames. A change here must be made in
// those lists and in the constructor's operatorNames too.
constexpr char kOperators[] = {'+', '-', '*', '/'};

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// A label whose text changes: its name stays, the text is also its
// description, which a screen reader reads with the name.
void ShowText(QLabel* label, const QString& text) {
  if (label->text() == text) return;
  label->setText(text);
  if (label->accessibleDescription() != text) label->setAccessibleDescription(text);
}

// Names and descriptions set only when they change: each set is an event
// that a screen reader may read out.
void SetName(QWidget* widget, const QString& name) {
  if (widget->accessibleName() != name) widget->setAccessibleName(name);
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

PracticeWindow::PracticeWindow(PracticeFile file)
    : QWidget(nullptr),
      store_(std::move(file).Loaded()),
      session_(std::make_unique<practice::Session>(store_, QRandomGenerator::system()->generate64())) {
  steady_.start();
  setObjectName("PracticeWindow");
  setWindowTitle(Text(texts::kPracticeCaption));
  setWindowIcon(ProgramIcon());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setAccessibleName(Text(texts::kPracticeCaption));

  BuildPracticeLayout(*this, *this);
  announcer_ = new Announcer(this);
  // The focus may rest on the window itself while no card can take it
  // (a finished hand, the end of a challenge): the keys then reach no box.
  setFocusPolicy(Qt::ClickFocus);
  for (QWidget* grows : {static_cast<QWidget*>(NotesMemo), static_cast<QWidget*>(StatsLabel),
                         static_cast<QWidget*>(MeansLabel), static_cast<QWidget*>(DailyLabel),
                         static_cast<QWidget*>(ChallengeLabel)}) {
    growing_.emplace_back(grows, QFontInfo(grows->font()).pixelSize());
  }
  for (std::size_t n = 0; n < 4; ++n) {
    connect(CardButtons[n], &QPushButton::clicked, this, [this, n] { PressCard(static_cast<int>(n)); });
    connect(OperatorButtons[n], &QPushButton::clicked, this, [this, n] { PressOperator(kOperators[n]); });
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
  connect(PastButton, &QPushButton::clicked, this, &PracticeWindow::ShowPastDays);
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
      {practice::ActionKind::StartChallenge, ChallengeButton}, {practice::ActionKind::Help, HelpButton},
      {practice::ActionKind::DealPastDay, PastButton}};
  for (const practice::KeyBinding& key : practice::KeyBindings()) {
    if (!key.global || key.front == practice::KeyFront::Browser) continue;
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
  // A hand back from the last close is played at once; else the typed
  // box has the focus, as it had before any hand.
  if (session_->Act(practice::act::Tick{}, Now()).resumed) {
    ShowState();
    FocusPlay();
  } else {
    ShowState();
    AnswerEdit->setFocus();
  }
  // As wide as the controls want, as tall as they need: the window fits
  // small screens (at 240 DPI a 1280x1024 screen is 640x512 to Qt).
  const int width = std::max(sizeHint().width(), layout()->totalMinimumSize().width());
  resize(width, layout()->totalMinimumHeightForWidth(width));
  FitMinimumSize();
  startSize_ = size();
}

void PracticeWindow::FocusPlay() {
  for (QPushButton* card : CardButtons) {
    if (card->isVisible() && card->isEnabled()) {
      card->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  setFocus(Qt::OtherFocusReason);
}

void PracticeWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The hints and the statistics grow with the window as the cards do, up
  // to twice their size.
  if (!startSize_.isValid()) return;
  const double grow = std::clamp(std::min(static_cast<double>(width()) / startSize_.width(),
                                          static_cast<double>(height()) / startSize_.height()),
                                 1.0, 2.0);
  for (const auto& [widget, pixels] : growing_) {
    const int size = static_cast<int>(pixels * (1.0 + (grow - 1.0) * 0.6));
    if (widget->font().pixelSize() == size) continue;
    QFont font = widget->font();
    font.setPixelSize(size);
    widget->setFont(font);
  }
}

void PracticeWindow::FitMinimumSize() { FitPracticeMinimum(*this, *this); }

bool PracticeWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // Fonts change with a style sheet once the window is polished, wrapped
  // lines with the width: the minimum follows both.
  if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize ||
      event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
    FitMinimumSize();
    if (event->type() == QEvent::LayoutRequest && restoreSize_.isValid()) {
      resize(std::exchange(restoreSize_, QSize()).expandedTo(minimumSize()));
    }
  }
  return handled;
}

PracticeWindow::~PracticeWindow() = default;

practice::Day PracticeWindow::Today() const {
  // A date set in today_ takes the place of the system's, for the daily hand, the row of days and
  // the copied result alike.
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
  // The end of a challenge disables the cards: the focus leaves the typed
  // box all the same, so that the next keys are not typed there.
  if (outcome.challengeEnded) FocusPlay();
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
  FocusPlay();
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

void PracticeWindow::Submit() {
  Act(practice::act::Submit{AnswerEdit->text().toUtf8().toStdString()});
  // A right answer hands the keys back to the cards; a wrong one stays in
  // the box to be mended.
  if (session_->View(Now()).verdictKind == practice::VerdictKind::Right) FocusPlay();
}

void PracticeWindow::Hint() { Act(practice::act::Hint{}); }

void PracticeWindow::ShowAnswer() { Act(practice::act::ShowAnswer{}); }

void PracticeWindow::CopyDailyResult() {
  if (const practice::Outcome outcome = Act(practice::act::CopyResult{}); outcome.copied) {
    QGuiApplication::clipboard()->setText(FromStd(*outcome.copied));
  }
}

void PracticeWindow::ShowPastDays() {
  if (!past_) {
    past_ = new PastDaysDialog(this);
    connect(past_, &QDialog::finished, this, [this](int result) {
      const std::optional<practice::Day> day = past_->Chosen();
      if (result == QDialog::Accepted && day) NewHand(practice::act::DealPastDay{*day});
      // The keys come back to the game, where the dialog took them from.
      activateWindow();
      FocusPlay();
    });
  }
  session_->SetToday(Today());
  past_->SetDays(session_->PastDays());
  past_->open();
  past_->List()->setFocus();
}

void PracticeWindow::ShowHelp() {
  if (!help_) {
    help_ = new QDialog(this);
    help_->setObjectName("HelpDialog");
    help_->setWindowTitle(Text(texts::kPracticeHelpTitle));
    help_->setAccessibleName(Text(texts::kPracticeHelpTitle));
    auto* layout = new QVBoxLayout(help_);
    auto* const text = new QLabel(Text(texts::kPracticeHowToPlay), help_);
    text->setObjectName("HowToPlay");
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
    connect(help_, &QDialog::finished, this, [this] { FocusPlay(); });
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
  if (ended != ChallengeEndPanel->isVisible()) {
    // The panel takes room while it shows; the window goes back to the
    // size it had before, so that it never stays larger for it.
    if (ended) {
      sizeBeforePanel_ = size();
    } else if (sizeBeforePanel_.isValid()) {
      // Once the layout has let the panel go (event()).
      restoreSize_ = std::exchange(sizeBeforePanel_, QSize());
    }
    ChallengeEndPanel->setVisible(ended);
  }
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
    if (button->text() != text) button->setText(text);
    // An empty place says no value, though a screen reader may still list it.
    SetName(button, FromStd(view.hasHand && card.present && !view.covered
                                ? texts::Format(texts::kPracticeCardValue, {place, card.text})
                                : texts::Format(texts::kPracticeCardPlace, {place})));
    button->SetChosen(card.chosen && !view.covered);
    // A finished hand looks finished: its cards take no more presses.
    button->setEnabled(!view.ended && !view.covered);
    button->setVisible(card.present);
  }
  for (std::size_t n = 0; n < 4; ++n) {
    OperatorButtons[n]->SetChosen(view.playable && view.chosenOperator == kOperators[n]);
    OperatorButtons[n]->setEnabled(view.playable && !view.covered);
  }
  UndoButton->setEnabled(view.canUndo && !view.covered);
  RestartButton->setEnabled(view.canRestart && !view.covered);
  HintButton->setEnabled(!view.ended);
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
      announcer_->Say(FromStd(view.verdict));
    }
  }
  // A new hint is said too: the newest line.
  if (view.notesSerial != notesSerial_) {
    notesSerial_ = view.notesSerial;
    if (!view.notes.empty() && !view.notesAreAnswers) announcer_->Say(FromStd(view.notes.back()));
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
      announcer_->Say(said);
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
    // Back from the taskbar: the keys play the cards, whatever box had
    // the focus when the window went.
    FocusPlay();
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
  if (const practice::KeyBinding* key = practice::FindKey(std::string_view(name.data(), static_cast<std::size_t>(name.size())), practice::KeyFront::Desktop)) {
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
    gPractice->FocusPlay();
  }
  return gPractice;
}

// Null until the window has been opened, and again after DestroyPracticeWindow; unlike
// OpenPracticeWindow it creates nothing.
PracticeWindow* ExistingPracticeWindow() { return gPractice; }

void SetOtherWindowShown(std::function<bool()> shown) { gOtherWindowShown = std::move(shown); }

// Must be called while the QApplication still exists, as widgets cannot outlive it. Calling it
// without a window, or twice, does nothing, and a later OpenPracticeWindow would build a new one.
void DestroyPracticeWindow() {
  delete gPractice;
  gPractice = nullptr;
}

}  // namespace tavimo::ui
