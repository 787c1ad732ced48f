// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One hand's scoring: what each event of a hand does to the statistics.

#include <cstdint>

namespace tavimo::practice {

struct Statistics;

// What one event of a hand does to the statistics, as a change rather
// than as totals: applied to whatever the file holds when it is written,
// two windows on one file add up instead of overwriting each other.
struct StatisticsChange {
  enum class Streak { Keep, Extend, End };
  std::int64_t solved = 0;
  std::int64_t solvedWithHelp = 0;
  std::int64_t skipped = 0;
  std::int64_t hintsUsed = 0;
  std::int64_t answersShown = 0;
  int level = 0;  // 1..kLevelCount with `solved`: the level whose time grows
  double seconds = 0;
  Streak streak = Streak::Keep;

  bool Empty() const {
    return solved == 0 && solvedWithHelp == 0 && skipped == 0 && hintsUsed == 0 &&
           answersShown == 0 && streak == Streak::Keep;
  }
  bool operator==(const StatisticsChange&) const = default;
};
// Adds the change to the totals (statistics.h).
void Apply(Statistics& statistics, const StatisticsChange& change);

// One hand from the deal to its end. Only its first end counts. A hand
// that does not count (the day's hand played again) changes nothing.
class Round {
 public:
  explicit Round(int level, bool counted = true) : level_(level), counted_(counted) {}
  bool Ended() const { return ended_; }
  bool Hinted() const { return hinted_; }
  bool Counted() const { return counted_; }
  bool AnswerShown() const { return answerShown_; }
  int HintsShown() const { return hints_; }

  // A hint step was shown.
  StatisticsChange Hint();
  // The answer was shown: the hand ends unsolved.
  StatisticsChange ShowAnswer();
  // Solved after `seconds`: alone, or with help after a hint.
  StatisticsChange Solve(double seconds);
  // Left before it ended (another hand, the window closed): skipped, and
  // the streak ends.
  StatisticsChange Leave();

  // The same, applied at once.
  void Hint(Statistics& statistics) { Apply(statistics, Hint()); }
  void ShowAnswer(Statistics& statistics) { Apply(statistics, ShowAnswer()); }
  void Solve(Statistics& statistics, double seconds) { Apply(statistics, Solve(seconds)); }
  void Leave(Statistics& statistics) { Apply(statistics, Leave()); }

 private:
  StatisticsChange IfCounted(StatisticsChange change) const {
    return counted_ ? change : StatisticsChange{};
  }

  int level_;
  bool counted_;
  bool hinted_ = false;
  bool answerShown_ = false;
  bool ended_ = false;
  int hints_ = 0;
};

}  // namespace tavimo::practice
