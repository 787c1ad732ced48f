#pragma once

// The practice window "24点练习": a hand dealt by level and range (or the
// day's hand), the player's expression checked, hints, the answer, a timer
// and statistics kept across restarts. Keyboard: Enter submits, F2 deals
// the next hand, F3 hints, F4 shows the answer, F5 deals the day's hand.

#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "practice_stats.h"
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
  QLabel* HandLabel;
  std::array<QLabel*, 4> CardLabels;
  QLineEdit* AnswerEdit;
  QPushButton* SubmitButton;
  QLabel* VerdictLabel;
  QLabel* TimeLabel;
  QPushButton* NextButton;
  QPushButton* HintButton;
  QPushButton* AnswerButton;
  QPushButton* DailyButton;
  QPlainTextEdit* NotesMemo;
  QLabel* StatsLabel;
  QLabel* MeansLabel;

  // Reads the statistics from `store`'s file.
  explicit PracticeWindow(PracticeStore store = PracticeStore());

  void DealNext();
  void DealDaily();
  void Submit();
  void Hint();
  void ShowAnswer();

  // The hand on the table, if any.
  const practice::Hand* CurrentHand() const { return hand_ ? &hand_->hand : nullptr; }
  const practice::Statistics& Statistics() const { return statistics_; }
  const PracticeStore& Store() const { return store_; }
  // Seeds the dealer, for tests that want the same hands every run.
  void SeedDealer(std::uint64_t seed) { random_ = practice::Random(seed); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void StartHand(practice::DealtHand dealt, const QString& title);
  void EndClock();
  void ShowTime();
  void ShowStatistics();
  void Save();

  PracticeStore store_;
  practice::Statistics statistics_;
  practice::Random random_;
  std::optional<practice::DealtHand> hand_;
  std::unique_ptr<practice::HandHelp> help_;
  std::optional<practice::Round> round_;
  QElapsedTimer clock_;
  QTimer* ticker_;
};

// The one practice window: created on the first call, then shown, raised
// and activated; a damaged statistics file is reported once, then.
PracticeWindow* OpenPracticeWindow();
// The window if it exists.
PracticeWindow* ExistingPracticeWindow();
void DestroyPracticeWindow();

}  // namespace tavimo::ui
