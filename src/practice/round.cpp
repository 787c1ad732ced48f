// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/round.h"

#include <algorithm>

namespace tavimo::practice {

// Turns the events of one hand into statistics changes, each passed through IfCounted. ShowAnswer,
// Solve and Leave set ended_, so the first of them settles the hand and later ones return an empty
// change. An earlier hint makes a solve count as helped and end the streak.
StatisticsChange Round::Hint() {
  hinted_ = true;
  ++hints_;
  StatisticsChange change;
  change.hintsUsed = 1;
  return IfCounted(change);
}

StatisticsChange Round::ShowAnswer() {
  if (ended_) return {};
  ended_ = true;
  answerShown_ = true;
  StatisticsChange change;
  change.answersShown = 1;
  change.streak = StatisticsChange::Streak::End;
  return IfCounted(change);
}

StatisticsChange Round::Solve(double seconds) {
  if (ended_) return {};
  ended_ = true;
  StatisticsChange change;
  if (hinted_) {
    change.solvedWithHelp = 1;
    change.streak = StatisticsChange::Streak::End;
  } else {
    change.solved = 1;
    change.level = level_;
    // A negative time counts as zero, so it cannot lower the level's sum.
    change.seconds = std::max(0.0, seconds);
    change.streak = StatisticsChange::Streak::Extend;
  }
  return IfCounted(change);
}

StatisticsChange Round::Leave() {
  if (ended_) return {};
  ended_ = true;
  StatisticsChange change;
  change.skipped = 1;
  change.streak = StatisticsChange::Streak::End;
  return IfCounted(change);
}

}  // namespace tavimo::practice
