// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The solutions of one hand as data, for whoever needs more than the lines
// a run shows: the difficulty rating, the practice window's hints. Each
// distinct solution is named by the candidate that stands for its class
// (the first of the class in walking order), so its tree can be walked
// again with ComputeTree over the ordering's leaves.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tavimo/candidates.h"
#include "tavimo/hand_engine.h"

namespace tavimo {

struct DistinctSolution {
  int ordering = 0;   // 0..23, an index into kOrderings
  int tree = 0;       // TreeIndex within the ordering
  int position = 0;   // walk position of the class's first candidate, 0..16895
  std::string line;   // as a run lists it: display text, "=", value text
};

struct HandSolutions {
  std::int64_t solutionCount = 0;           // every matching candidate
  std::vector<DistinctSolution> distinct;  // one per class, in walking order
};

// Every solution of the prepared input, grouped into classes as a run with
// classes groups them. Throws std::bad_alloc when memory runs out.
HandSolutions FindSolutions(const PuzzleInput& input);

// What a fast run of the hand would end with, without a host: the number
// of solutions, the first one's line and, when asked, the number of classes.
struct HandSummary {
  std::int64_t solutionCount = 0;
  std::int64_t distinctCount = 0;  // 0 unless classes were asked for
  std::string firstSolution;       // empty without a solution
};
// From the hand's matches for its target, as FindHandMatches gives them.
// SummariseHand (hand_summary.h) reads a hand of any count and calls this
// or SummariseCards.
HandSummary SummariseMatches(const PuzzleInput& input, std::span<const HandMatch> matches, bool withClasses);

}  // namespace tavimo
