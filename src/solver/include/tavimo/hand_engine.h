// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The hand-level engine. A candidate's value is a binary tree over the
// hand's leaves; every tree over a subset of the leaves is computed once per
// hand, whichever orderings and candidates share it, and the last operation
// of a candidate is only tested, not performed, wherever a filter can tell
// that it misses the target. Leaves are indexed by subset masks, so the same
// tables serve any number of leaves up to kMaxLeaves.
//
// Every outcome is, bit for bit, what the per-ordering engine (engine.h) and
// the text evaluator give: the same checked operations on the same operands.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "tavimo/engine.h"
#include "tavimo/extended.h"
#include "tavimo/match_rule.h"

namespace tavimo {

inline constexpr int kMaxLeaves = 6;

// The number of leaves in a subset mask (every mask here is below 64). A
// table rather than std::popcount: without a -mpopcnt build the latter is a
// call into libgcc's software count, and the engine counts in its inner
// loops. The .deb runs on every x86-64, so the instruction cannot be assumed.
inline constexpr std::array<std::uint8_t, 1u << kMaxLeaves> kLeafCounts = [] {
  std::array<std::uint8_t, 1u << kMaxLeaves> counts{};
  for (unsigned mask = 1; mask < counts.size(); ++mask) {
    counts[mask] = static_cast<std::uint8_t>(counts[mask >> 1] + (mask & 1));
  }
  return counts;
}();
constexpr int LeafCount(unsigned mask) noexcept { return kLeafCounts[mask & ((1u << kMaxLeaves) - 1)]; }

// Ordered binary trees with operators over k distinct leaves: 1, 8, 192,
// 7680, 430080, 30965760 for k = 1..6.
inline constexpr std::array<std::int64_t, kMaxLeaves + 1> kTreeCounts = [] {
  std::array<std::int64_t, kMaxLeaves + 1> count{0, 1};
  std::int64_t binomial[kMaxLeaves + 1][kMaxLeaves + 1] = {};
  for (int n = 0; n <= kMaxLeaves; ++n) {
    binomial[n][0] = 1;
    for (int k = 1; k <= n; ++k) binomial[n][k] = binomial[n - 1][k - 1] + (k < n ? binomial[n - 1][k] : 0);
  }
  for (int k = 2; k <= kMaxLeaves; ++k) {
    for (int left = 1; left < k; ++left) {
      count[static_cast<std::size_t>(k)] += 4 * binomial[k][left] * count[static_cast<std::size_t>(left)] *
                                            count[static_cast<std::size_t>(k - left)];
    }
  }
  return count;
}();
constexpr std::int64_t TreeCount(int leaves) noexcept {
  return leaves >= 1 && leaves <= kMaxLeaves ? kTreeCounts[static_cast<std::size_t>(leaves)] : 0;
}

// The trees over every subset of a hand's leaves, in canonical order. Within
// a mask: for each split into a left part A and a right part B (A running
// over the nonempty proper submasks in increasing order), each operator,
// each tree over A, each tree over B. Values that failed (overflow, a
// division by zero, 0/0) are NaN, so that nothing built on them matches.
class SubsetValues {
 public:
  // Computes the trees of every mask with at most `maxSize` leaves.
  void Compute(const Extended* leaves, int leafCount, int maxSize);

  int leafCount() const noexcept { return leafCount_; }
  const Extended* Trees(unsigned mask) const noexcept { return values_ + offset_[mask]; }
  std::int64_t TreesOf(unsigned mask) const noexcept;

 private:
  int leafCount_ = 0;
  std::array<std::uint32_t, 1u << kMaxLeaves> offset_{};
  // Four leaves need 820 values: they stay in place, without allocation.
  static constexpr std::size_t kInPlace = 1024;
  Extended inPlace_[kInPlace];
  std::unique_ptr<Extended[]> large_;  // every value is written before it is read
  std::size_t largeSize_ = 0;
  Extended* values_ = inPlace_;
};

// Decoding a canonical tree index of a mask: the split, operator and the
// two sub-trees' indexes.
struct TreeSplit {
  unsigned left = 0;   // mask A
  unsigned right = 0;  // mask B
  Operator op = kAdd;
  std::int64_t leftTree = 0;
  std::int64_t rightTree = 0;
};
TreeSplit SplitOfTree(unsigned mask, std::int64_t tree) noexcept;

// A canonical tree laid out: its leaves from left to right, the operator at
// each gap between two neighbouring leaves, and the gaps in the order the
// evaluator performs their operations.
struct TreeLayout {
  int leaves[kMaxLeaves] = {};
  int leafCount = 0;
  int ops[kMaxLeaves - 1] = {};
  int order[kMaxLeaves - 1] = {};
  int done = 0;
};
void LayOutTree(unsigned mask, std::int64_t tree, TreeLayout& layout) noexcept;

// A matching candidate tree of a four-card hand.
struct HandMatch {
  std::uint8_t ordering = 0;  // index into kOrderings
  std::uint16_t tree = 0;     // TreeIndex within the ordering
  Single value = 0;           // its value, rounded to single precision
};

// Every candidate tree of four leaves whose value matches the window, in no
// particular order. A filter in double precision skips the trees that cannot
// match; every tree it lets through is tested exactly.
void FindHandMatches(const std::array<Extended, 4>& leaves, const MatchWindow& window,
                     std::vector<HandMatch>& out);

// The same, every tree computed and tested exactly: the reference for the
// filter, and the path for targets whose window contains zero.
void FindHandMatchesExactly(const std::array<Extended, 4>& leaves, const MatchWindow& window,
                            std::vector<HandMatch>& out);

// Every tree of every ordering, failures with their kind, from sub-results
// shared across the hand: what a slow run shows.
using HandOutcomes = std::array<OrderingOutcomes, kOrderingCount>;
void EvaluateHand(const std::array<Extended, 4>& leaves, HandOutcomes& out) noexcept;

// For each ordering, the first ordering whose leaves are the same bit for
// bit (equal cards): it repeats that one's outcomes and formulas.
std::array<int, kOrderingCount> FirstOrderingsWithSameLeaves(const std::array<Extended, 4>& leaves) noexcept;

// The shapes of an ordering that are each tree: kShapesByTree[begin] to
// kShapesByTree[begin + count - 1], in walking order.
struct TreeShapes {
  std::uint16_t begin = 0;
  std::uint8_t count = 0;
  std::uint16_t first = 0;  // the first of them
};
extern const std::array<TreeShapes, kTreesPerOrdering> kTreeShapes;
extern const std::array<std::uint16_t, kShapesPerOrdering> kShapesByTree;

}  // namespace tavimo
