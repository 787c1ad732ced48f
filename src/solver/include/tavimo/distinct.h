// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Distinct solutions: which solutions of one run are really one formula.
// Two solutions are the same when their expressions are the same rational
// function of the card values, where cards of equal value are one variable.
// The test is Schwartz-Zippel: every variable gets fixed pseudo-random
// residues modulo the prime 2^61-1, each solution's tree is evaluated on
// them at three points with the same three operations the search performs,
// and equal functions give equal residues at every point. Two different
// functions agree at all three points with a probability below 10^-50.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

#include "tavimo/extended.h"

namespace tavimo {

struct HandMatch;

class DistinctSolutions {
 public:
  static constexpr int kPoints = 3;

  // The four card values, as the candidates use them (PuzzleInput's
  // NumberValues), in input order.
  explicit DistinctSolutions(const std::array<Extended, 4>& cardValues);
  // Any number of cards up to six, for the postfix form below.
  explicit DistinctSolutions(std::span<const Extended> cardValues);

  // The solution that is tree `tree` (TreeIndex) of ordering `ordering`
  // (0..23, walking order). True when it opens a new class, so that the
  // first solution of each class in walking order is its representative.
  bool Add(int ordering, int tree);

  // Many solutions at once, when only the number of classes matters: each
  // tree of an ordering, added `times` times (once for each of its
  // candidates). One inversion serves them all.
  struct TreeOfOrdering {
    std::uint8_t ordering = 0;
    std::uint16_t tree = 0;
    std::uint8_t times = 1;
  };
  void AddAll(std::span<const TreeOfOrdering> trees);

  // The number of classes of a four-card hand's matches (FindHandMatches),
  // each added once for each of its candidates, those of the orderings
  // whose bits are set in `orderings` (bit n: ordering n) only: what
  // AddAll gives on a new object. Each tree's key depends only on which
  // cards are equal, so the keys are kept for the process, and a batch
  // works each one out once. Safe from any number of threads.
  static std::size_t CountClasses(const std::array<Extended, 4>& cardValues, std::span<const HandMatch> matches,
                                  std::uint32_t orderings);

  // The solution written in postfix: a token of 0 or more is a card (its
  // index), -1 - op an operation on the two values before it.
  bool AddPostfix(std::span<const std::int8_t> tokens);

  // Classes opened so far.
  std::size_t size() const noexcept { return classes_ + undefined_; }

 private:
  struct Key {
    std::array<std::uint64_t, kPoints> residues;
    // Written out: the defaulted one calls memcmp for 24 bytes.
    bool operator==(const Key& other) const noexcept {
      return residues[0] == other.residues[0] && residues[1] == other.residues[1] &&
             residues[2] == other.residues[2];
    }
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept;
  };

  // How many trees a hand's work keeps on the stack; more go to the heap.
  static constexpr std::size_t kHandTrees = 256;
  // Residues of each card (input order) at each point.
  static constexpr int kMaxCards = 6;
  std::array<std::array<std::uint64_t, kPoints>, kMaxCards> cards_{};
  // Each card's variable: the number of the first card equal to it among
  // the distinct values, in input order.
  static void VariablesOf(std::span<const Extended> cardValues, int* variableOf);
  struct Value;
  // The key of each tree, in order; defined[n] is false where the tree
  // has no value at the points (a vanishing denominator), keys[n] then unset.
  void TreeKeys(std::span<const TreeOfOrdering> trees, Key* keys, bool* defined) const;
  Value TreeValue(int ordering, int tree) const;
  bool AddValues(const Value* values);
  bool AddKey(const Value& value, const std::uint64_t* inverses);
  void MoveSortedToSet();
  // Drops the repeated keys, keeping the first of each; returns how many stay.
  static std::size_t UniqueKeys(Key* keys, std::size_t count);
  std::unordered_set<Key, KeyHash> seen_;
  std::vector<Key> sorted_;  // the classes of a first AddAll, not yet in seen_ (no order)
  std::size_t classes_ = 0;
  std::size_t undefined_ = 0;
};

}  // namespace tavimo
