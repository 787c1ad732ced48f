// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The practice window "24点练习": a hand dealt by level and range (or the
// day's hand), played by pressing cards and operators or by typing an
// expression, hints, the answer, a timer and statistics kept across
// restarts. Keyboard: 1-4 pick a card, + - * / an operator, Backspace
// steps back (where no box takes the keys); Enter submits a typed
// expression; F2 deals the next hand, F3 hints, F4 shows the answer, F5
// deals the day's hand, F6 starts a timed challenge, F1 tells how to play.

#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "announcer.h"
#include "play_button.h"
#include "practice_file.h"
#include "practice_layout.h"
#include "tavimo/practice/session.h"

class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace tavimo::ui {

// The window shows a practice::Session and forwards the player's input to
// it; the game's rules are the session's.
class PracticeWindow : public QWidget, public PracticeWidgets {
 public:
  // Reads the statistics and the choices from `store`'s file.
  explicit PracticeWindow(PracticeFile file = PracticeFile());
  ~PracticeWindow() override;

  void DealNext();
  void DealDaily();
  void Submit();
  void Hint();
  void ShowAnswer();
  void PressCard(int slot);
  void PressOperator(char op);
  void Undo();
  void Restart();
  void CopyDailyResult();
  // The timed challenge at the chosen length and level; F2 skips a hand,
  // F5 or closing the window ends it without a score.
  void StartChallenge();
  // F1: how to play.
  void ShowHelp();
  QDialog* HelpDialog() const { return help_; }
  // The keys to the cards: the first that takes a press, else the window
  // itself; after a deal, a restore, a dialog or a right answer.
  void FocusPlay();
  const practice::Challenge* CurrentChallenge() const { return session_->CurrentChallenge(); }
  // Moves the challenge's clock on, for tests that do not wait minutes.
  void AdvanceChallengeClock(qint64 ms);
  // Moves every clock of the window on, for tests of the hand's time.
  void AdvanceClock(qint64 ms) { shiftMs_ += ms; }

  // The hand on the table, if any.
  const practice::Hand* CurrentHand() const { return session_->CurrentHand(); }
  const practice::CardPlay* Play() const { return session_->Play(); }
  practice::Statistics Statistics() const { return session_->CurrentStatistics(); }
  const PracticeFile& Store() const { return store_; }
  const practice::Session& Session() const { return *session_; }
  // The local date the day's hand is dealt for; tests set it.
  void SetToday(const practice::Day& day) { today_ = day; }
  practice::Day Today() const;
  // Seeds the dealer, for tests that want the same hands every run.
  void SeedDealer(std::uint64_t seed) { session_->Seed(seed); }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Seconds on the window's steady clock, for the session; sets the date.
  double Now();
  // Runs an action and shows what it left.
  practice::Outcome Act(const practice::Action& action);
  // Runs a card-play action and keeps the keys on the cards.
  void PlayAction(const practice::Action& action);
  // A deal, the day's hand or a challenge: the focus goes to the cards.
  void NewHand(const practice::Action& action);
  // The choices of the boxes, for the session.
  void PassChoices();
  void ShowState();
  void ShowCards(const practice::SessionView& view);
  void ShowVerdict(const practice::SessionView& view);
  void ShowStore();
  void FitMinimumSize();
  void LoadChoices();
  void PauseOrResume();

  PracticeFile store_;
  std::unique_ptr<practice::Session> session_;
  std::optional<practice::Day> today_;
  QElapsedTimer steady_;
  qint64 shiftMs_ = 0;
  QTimer* ticker_;
  QDialog* help_ = nullptr;
  Announcer* announcer_ = nullptr;
  std::uint64_t notesSerial_ = 0;
  QSize startSize_;        // the fonts that grow are their own size at this size
  QSize sizeBeforePanel_;  // the size before the challenge's end panel showed
  QSize restoreSize_;      // to go back to once the panel has gone
  std::vector<std::pair<QWidget*, int>> growing_;  // and its pixel size at the start
  QString startNotice_;  // what the start found in the file (journals taken in)
  std::uint64_t verdictSerial_ = 0;
};

// The one practice window: created on the first call, then shown, raised
// and activated; a damaged statistics file is reported once, then.
PracticeWindow* OpenPracticeWindow();
// Tells the practice window whether another of the program's windows is
// still shown: closed as the last one, it ends the program. Unset, it is
// the only window (tavimo --practice).
void SetOtherWindowShown(std::function<bool()> shown);
// The window if it exists.
PracticeWindow* ExistingPracticeWindow();
void DestroyPracticeWindow();

}  // namespace tavimo::ui
