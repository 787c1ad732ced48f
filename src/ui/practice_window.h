// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The practice window "24点练习": a hand dealt by level and range (or the
// day's hand), played by pressing cards and operators or by typing an
// expression, hints, the answer, a timer and statistics kept across
// restarts. Keyboard: 1-4 pick a card, + - * / an operator, Backspace
// steps back (where no box takes the keys); Enter submits a typed
// expression; F2 deals the next hand, F3 hints, F4 shows the answer, F5
// deals the day's hand, F6 starts a timed challenge.

#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "practice_stats.h"
#include "tavimo/practice/card_play.h"
#include "tavimo/practice/challenge.h"
#include "tavimo/practice/daily.h"
#include "tavimo/practice/dealing.h"
#include "tavimo/practice/hints.h"
#include "tavimo/practice/statistics.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace tavimo::ui {

class PracticeWindow : public QWidget {
 public:
  QComboBox* LevelBox;
  QComboBox* RangeBox;
  QLineEdit* TargetEdit;
  QComboBox* ChallengeBox;  // its length: 1, 3 or 5 minutes
  QLabel* HandLabel;
  std::array<QPushButton*, 4> CardButtons;
  std::array<QPushButton*, 4> OperatorButtons;  // + - * /
  QPushButton* UndoButton;
  QPushButton* RestartButton;
  QLineEdit* AnswerEdit;
  QPushButton* SubmitButton;
  QLabel* VerdictLabel;
  QLabel* TimeLabel;
  QPushButton* NextButton;
  QPushButton* HintButton;
  QPushButton* AnswerButton;
  QPushButton* DailyButton;
  QPushButton* CopyButton;
  QPushButton* ChallengeButton;
  QLabel* ChallengeLabel;
  QPlainTextEdit* NotesMemo;
  QLabel* StatsLabel;
  QLabel* MeansLabel;
  QLabel* DailyLabel;
  QLabel* StoreLabel;

  // Reads the statistics and the choices from `store`'s file.
  explicit PracticeWindow(PracticeStore store = PracticeStore());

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
  // The timed challenge at the chosen length and level, hands of 1-13 for
  // 24 so that scores compare; F2 skips a hand, F5 or closing the window
  // ends it without a score.
  void StartChallenge();
  const practice::Challenge* CurrentChallenge() const { return challenge_ ? &*challenge_ : nullptr; }
  // Moves the challenge's clock on, for tests that do not wait minutes.
  void AdvanceChallengeClock(qint64 ms) { challengeShiftMs_ += ms; }

  // The hand on the table, if any.
  const practice::Hand* CurrentHand() const { return hand_ ? &hand_->hand : nullptr; }
  const practice::CardPlay* Play() const { return play_ ? &*play_ : nullptr; }
  const practice::Statistics& Statistics() const { return statistics_; }
  const PracticeStore& Store() const { return store_; }
  // The local date the day's hand is dealt for; tests set it.
  void SetToday(const practice::Day& day) { today_ = day; }
  practice::Day Today() const;
  // Seeds the dealer, for tests that want the same hands every run.
  void SeedDealer(std::uint64_t seed) { random_ = practice::Random(seed); }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void StartHand(practice::DealtHand dealt, const QString& title, bool counted);
  // Ends the hand in play, if any, as left.
  void LeaveHand();
  void Solved(const QString& praise);
  // Applies a change of the hand in play to the file, with the day's
  // record when the hand is the day's counted one.
  void Record(const practice::StatisticsChange& change);
  // Writes the edit and shows what the file holds now; true when the edit
  // did what it asks (the day claimed, a new best).
  bool Refresh(const practice::StoreEdit& edit);
  void ShowCards();
  void SetVerdict(const QString& text);
  void EndClock(double seconds);
  void ShowTime();
  void ShowStatistics();
  void SaveChoices();
  void FitMinimumSize();
  double ChallengeElapsed() const;
  void DealChallengeHand();
  void ChallengeTick();
  void ShowChallenge();
  void LoadChoices();

  PracticeStore store_;
  practice::Statistics statistics_;
  practice::Random random_;
  practice::Dealer dealer_;
  std::optional<practice::DealtHand> hand_;
  std::optional<practice::CardPlay> play_;
  std::unique_ptr<practice::HandHelp> help_;
  std::optional<practice::Round> round_;
  std::optional<practice::Day> daily_;  // the hand in play is this day's counted hand
  std::optional<practice::Day> today_;
  QElapsedTimer clock_;
  QTimer* ticker_;
  std::optional<practice::Challenge> challenge_;
  QElapsedTimer challengeClock_;
  qint64 challengeShiftMs_ = 0;
  int cardHeight_ = 0;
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
