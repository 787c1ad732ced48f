// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Hands of one to six cards (four cards have their fixed walk of 16896
// candidates; this is the general puzzle). A candidate is a binary tree
// whose leaves are the cards, each used once, with + - * / inside; a+b and
// b+a are two candidates, but trees that differ only by exchanging cards of
// the same text are one, since they are written the same.
//
// The candidates come in a fixed order: by the cards on the left of the
// last operation (as the set of their positions, read as a binary number,
// smallest first), then that operation (+ - * /), then the left side's
// candidates, then the right side's, each in this same order.
//
// A candidate is written with the fewest brackets that the evaluator reads
// back as the same tree: operations of one level group to the left, * and /
// before + and -. So a left operand is bracketed when its operation binds
// less tightly, a right operand when it does not bind more tightly.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tavimo/extended.h"
#include "tavimo/hand_engine.h"
#include "tavimo/solution_list.h"

namespace tavimo {

inline constexpr int kMaxCards = kMaxLeaves;

struct CardHand {
  std::vector<std::string> texts;  // each card as a solution writes it: "(-7)" for a typed -7
  std::vector<Extended> values;    // each card's value, as the evaluator reads it
  Single target = 0;
};

// Reads one to six card texts and the target, in this order, as the four
// number boxes are read. Throws InputFailure: the kind names the card (its
// index, for cards after the fourth too) or the target.
CardHand ReadCardHand(std::span<const std::string_view> cards, std::string_view target);

struct CardSolution {
  std::int64_t tree = 0;  // the candidate's canonical index; its place in the order
  Single value = 0;       // rounded to single precision
};

// One hand's candidates and what a search of them finds. Every tree over a
// part of the cards is computed once, when the search is made.
class CardSearch {
 public:
  explicit CardSearch(const CardHand& hand);

  // How many candidates the hand has: trees of equal-text cards count once.
  std::int64_t CandidateCount() const noexcept { return candidates_; }

  // How far Solutions() has come: `done` of `total` trees (candidates and
  // the trees that exchange equal cards), told after each split of the
  // cards, so that a front end can move a bar while a long list is built.
  using BuildProgress = std::function<void(std::int64_t done, std::int64_t total)>;

  // The matching candidates, in the candidates' order.
  std::vector<CardSolution> Solutions(const BuildProgress& progress = {}) const;

  // Every candidate in order: `visit(tree, value)` with the value rounded to
  // single precision, or nothing when it fails (the evaluator fails, or the
  // value is too large for single precision). Stops when visit returns false.
  template <typename Visit>
  void ForEachCandidate(Visit&& visit) const;

  // The candidate written with the fewest brackets.
  std::string Text(std::int64_t tree) const;
  // The candidate in postfix, for the distinct classes: a card index, or
  // -1 - op for an operation on the two values before it.
  std::vector<std::int8_t> Postfix(std::int64_t tree) const;

  int cardCount() const noexcept { return cards_; }

 private:
  unsigned FullMask() const noexcept { return (1u << cards_) - 1; }
  bool Canonical(unsigned mask, std::int64_t tree) const noexcept {
    return allCanonical_ || canonical_[offsets_[mask] + static_cast<std::size_t>(tree)] != 0;
  }
  // The value of a tree of the full mask, NaN when it fails.
  Extended RootValue(unsigned left, int op, std::int64_t leftTree, std::int64_t rightTree) const noexcept;
  std::int64_t RootIndex(unsigned left, int op, std::int64_t leftTree, std::int64_t rightTree) const noexcept;

  const CardHand& hand_;
  int cards_ = 0;
  std::int64_t candidates_ = 0;
  SubsetValues values_;
  // For every tree of every mask below the full one: whether it is the one
  // tree written so (cards of equal text from left to right in input order).
  std::vector<std::uint8_t> canonical_;
  bool allCanonical_ = true;  // no two cards of one text: every tree is a candidate
  std::vector<std::size_t> offsets_;
  std::vector<std::uint8_t> splitInOrder_;  // by left mask: equal-text cards of the left stand before the right's
  std::vector<std::int64_t> rootBase_;      // by left mask: where its trees start among the full mask's
};

// The number of solutions and the first of them, found from the values each
// part of the cards takes instead of from its trees: many trees of a part
// share a value to the bit, and they match or miss together. The same
// answer as Solutions() (its size and its front), at a fraction of the work.
struct CardCount {
  std::int64_t solutions = 0;
  std::optional<CardSolution> first;
};
CardCount CountCardSolutions(const CardHand& hand);

// A candidate of the hand written with the fewest brackets, as
// CardSearch::Text writes it.
std::string CardText(const CardHand& hand, std::int64_t tree);

// What a search of the hand ends with, as for four cards: the number of
// solutions, the first one's line and, when asked, the number of classes.
HandSummary SummariseCards(const CardHand& hand, bool withClasses);

template <typename Visit>
void CardSearch::ForEachCandidate(Visit&& visit) const {
  const unsigned full = FullMask();
  if (cards_ == 1) {
    const Single value = static_cast<Single>(values_.Trees(1)[0]);
    visit(std::int64_t{0}, std::isinf(value) ? std::optional<Single>() : std::optional<Single>(value));
    return;
  }
  for (unsigned left = 1; left < full; ++left) {
    if (!splitInOrder_[left]) continue;
    const unsigned right = full ^ left;
    const std::int64_t leftCount = values_.TreesOf(left), rightCount = values_.TreesOf(right);
    for (const Operator op : kOperators)
      for (std::int64_t i = 0; i < leftCount; ++i) {
        if (!Canonical(left, i)) continue;
        for (std::int64_t j = 0; j < rightCount; ++j) {
          if (!Canonical(right, j)) continue;
          const Extended value = RootValue(left, op, i, j);
          const Single rounded = static_cast<Single>(value);
          const bool failed = IsNaN(value) || std::isinf(rounded);
          if (!visit(RootIndex(left, op, i, j), failed ? std::optional<Single>() : std::optional<Single>(rounded))) {
            return;
          }
        }
      }
  }
}

}  // namespace tavimo
