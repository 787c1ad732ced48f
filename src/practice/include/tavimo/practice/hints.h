// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Help with a hand: its distinct solutions, and hints that reveal the
// easiest one an operation at a time.

#include <string>
#include <vector>

#include "tavimo/practice/answer_check.h"
#include "tavimo/solution_list.h"

namespace tavimo::practice {

// The operations of one solution in the order they are computed, e.g.
// "8/3=2.666667", "3-2.666667=0.3333333", "8/0.3333333=24". A card keeps
// its text, a negative operand is bracketed: "(-7)".
std::vector<std::string> SolutionSteps(const Hand& hand, const DistinctSolution& solution);

class HandHelp {
 public:
  // Searches the hand's solutions; throws std::bad_alloc when memory runs out.
  explicit HandHelp(const Hand& hand);

  bool HasSolution() const { return !solutions_.distinct.empty(); }
  // The hint steps shown so far, each "第n步：..."; one more on each call
  // until the easiest solution is complete. False when none was left.
  bool NextHint();
  const std::vector<std::string>& Hints() const { return shown_; }
  bool HintsLeft() const { return shown_.size() < steps_.size(); }
  // The distinct solutions as the listing writes them.
  std::vector<std::string> Answers() const;

 private:
  HandSolutions solutions_;
  std::vector<std::string> steps_;
  std::vector<std::string> shown_;
};

}  // namespace tavimo::practice
