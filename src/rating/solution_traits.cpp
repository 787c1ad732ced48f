// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/solution_traits.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <new>

#include "tavimo/engine.h"
#include "tavimo/hand_engine.h"
#include "tavimo/search_run.h"
#include "tavimo/shapes.h"

namespace tavimo {

namespace {

// Whole up to the rounding of the steps before: 8/3*3 counts as 8.
// (std::rint is one x87 instruction where std::round is a call into libm;
// both give a nearest whole number, so the distance is the same.)
bool IsWhole(Extended value) {
  return std::fabs(value - std::rint(value)) <= 1e-9L * std::max<Extended>(1, std::fabs(value));
}

// The highest card of a deck: values beyond it are no longer read off a card.
constexpr Extended kDeckTop = 13;

double& At(std::array<double, kTraitCount>& traits, Trait trait) {
  return traits[static_cast<std::size_t>(trait)];
}

// The walks of one hand meet the same large values again and again: the
// last one's logarithm is kept (libm's long double log2 is slow).
struct LargeMemo {
  Extended largest = 0;  // never above a scale, so never asked for
  double large = 0;

  double Of(Extended largest_, Extended scale) {
    if (!(largest_ == largest)) *this = {largest_, static_cast<double>(std::log2(largest_ / scale))};
    return large;
  }
};

// One operation as a solver performs it. A division by zero or an infinite
// result sets `failed`; the step then divides by 1 so that it stays finite.
[[gnu::always_inline]] inline Step PerformOperation(Operator op, Extended left, Extended right, bool& failed) noexcept {
  Extended result = 0;
  switch (op) {
    case kAdd: result = left + right; break;
    case kSubtract: result = left - right; break;
    case kMultiply: result = left * right; break;
    default:
      if (right == 0) {
        failed = true;
        right = 1;
      }
      result = left / right;
      break;
  }
  if (std::isinf(result)) failed = true;
  return {op, left, right, result};
}

// The tree over the leaves in evaluation order, handed to `visit`; nothing
// when it divides by zero or overflows on the way. The reference for the
// shared steps of VisitAllSolutions.

template <typename Visit>
void WalkTree(Extended target, const std::array<Extended, 4>& leaves, int tree, Visit&& visit, LargeMemo& memo) {
  std::array<Step, 3> steps;
  std::size_t done = 0;
  bool failed = false;
  ComputeTree(tree, leaves[0], leaves[1], leaves[2], leaves[3],
              [&](Operator op, Extended left, Extended right) {
                steps[done] = PerformOperation(op, left, right, failed);
                return steps[done++].result;
              });
  if (failed) return;

  std::array<double, kTraitCount> traits{};
  const Extended scale = std::max<Extended>(1, std::fabs(target));
  Extended largest = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    const Extended value = steps[i].result;
    if (!IsWhole(value)) At(traits, Trait::Fraction) = 1;
    if (std::fabs(value) > kDeckTop) At(traits, Trait::PastDeck) += 1;
    largest = std::max(largest, std::fabs(value));
  }
  if (largest > scale) At(traits, Trait::Large) = memo.Of(largest, scale);
  const Extended first = steps[0].result;
  if (IsWhole(first) && first != 0 && !IsWhole(target / first)) At(traits, Trait::OffFactor) = 1;
  for (const Step& step : steps) {
    if (IsInverse(step.op) && step.left == step.right) At(traits, Trait::Cancel) += 1;
  }
  visit(SolutionWalk{steps, traits});
}

// One step as WalkTree performs it, with what the traits read of it.
struct StepTraits {
  Step step;
  Extended magnitude = 0;
  bool failed = false;
  bool whole = false;
  bool past = false;       // beyond the deck's top card
  bool cancel = false;     // x-x or x/x
  bool offFactor = false;  // as a first step: whole but not dividing the target
};

// `last`: only what the last step's traits read (it needs no rounding
// test). Each field is written once, as the walks are many.
[[gnu::always_inline]] inline StepTraits PerformStep(Operator op, Extended left, Extended right, bool last = false) {
  bool failed = false;
  const Step step = PerformOperation(op, left, right, failed);
  const bool cancel = !failed && IsInverse(op) && left == right;
  if (failed || last) return {step, 0, failed, false, false, cancel, false};
  const Extended magnitude = std::fabs(step.result);
  return {step, magnitude, false, IsWhole(step.result), magnitude > kDeckTop, cancel, false};
}

// Slots made only when first asked for (a permutation walks a few trees,
// and clearing them all would cost more than the walks).
template <int N>
union StepSlots {
  StepSlots() noexcept {}
  StepTraits slot[N];
};

// The steps of two cards, by the cards (input positions) and operator: the
// same in every permutation that puts the two side by side.
struct HandPairs {
  StepSlots<4 * 4 * 4> pairs;
  std::uint64_t done = 0;
};

// The walks of one permutation of the leaves. Its trees share their first
// two steps often: each step of two leaves (with the other permutations
// too), and each second step made from one and a leaf, is performed once
// for all the trees that take it.
class PermutationWalks {
 public:
  PermutationWalks(const std::array<Extended, 4>& leaves, const std::array<std::uint8_t, 4>& cards,
                   HandPairs& pairs, Extended target, LargeMemo& memo)
      : leaves_(leaves),
        cards_(cards),
        pairs_(pairs),
        target_(target),
        scale_(std::max<Extended>(1, std::fabs(target))),
        memo_(memo) {}

  // Calls visit(first, second, last, traits) with the walk of the tree.
  template <typename Visit>
  void Walk(int tree, Visit&& visit) {
    const Operator o1 = OperatorOfTree(tree, 0), o2 = OperatorOfTree(tree, 1), o3 = OperatorOfTree(tree, 2);
    const StepTraits* first = nullptr;
    const StepTraits* second = nullptr;
    StepTraits last;
    switch (KindOfTree(tree)) {
      case TreeKind::LeftLeft:
        if ((first = &Pair(0, o1))->failed) return;
        second = &Second(0, o1, o2, [&] { return PerformStep(o2, first->step.result, leaves_[2]); });
        if (second->failed) return;
        last = PerformStep(o3, second->step.result, leaves_[3], true);
        break;
      case TreeKind::LeftRight:
        if ((first = &Pair(1, o2))->failed) return;
        second = &Second(1, o2, o1, [&] { return PerformStep(o1, leaves_[0], first->step.result); });
        if (second->failed) return;
        last = PerformStep(o3, second->step.result, leaves_[3], true);
        break;
      case TreeKind::Balanced:
        if ((first = &Pair(0, o1))->failed) return;
        if ((second = &Pair(2, o3))->failed) return;
        last = PerformStep(o2, first->step.result, second->step.result, true);
        break;
      case TreeKind::RightLeft:
        if ((first = &Pair(1, o2))->failed) return;
        second = &Second(2, o2, o3, [&] { return PerformStep(o3, first->step.result, leaves_[3]); });
        if (second->failed) return;
        last = PerformStep(o1, leaves_[0], second->step.result, true);
        break;
      case TreeKind::RightRight:
        if ((first = &Pair(2, o3))->failed) return;
        second = &Second(3, o3, o2, [&] { return PerformStep(o2, leaves_[1], first->step.result); });
        if (second->failed) return;
        last = PerformStep(o1, leaves_[0], second->step.result, true);
        break;
    }
    if (last.failed) return;
    // The traits as WalkTree sets them.
    std::array<double, kTraitCount> traits{};
    if (!first->whole || !second->whole) At(traits, Trait::Fraction) = 1;
    At(traits, Trait::PastDeck) = (first->past ? 1 : 0) + (second->past ? 1 : 0);
    const Extended largest = std::max(std::max<Extended>(0, first->magnitude), second->magnitude);
    if (largest > scale_) At(traits, Trait::Large) = memo_.Of(largest, scale_);
    if (first->offFactor) At(traits, Trait::OffFactor) = 1;
    At(traits, Trait::Cancel) = (first->cancel ? 1 : 0) + (second->cancel ? 1 : 0) + (last.cancel ? 1 : 0);
    visit(first->step, second->step, last.step, traits);
  }

 private:
  // The step of the leaves at gap and gap + 1.
  const StepTraits& Pair(int gap, Operator op) {
    const int slot = (cards_[static_cast<std::size_t>(gap)] * 4 + cards_[static_cast<std::size_t>(gap + 1)]) * 4 + op;
    StepTraits* s = &pairs_.pairs.slot[slot];
    if ((pairs_.done >> slot & 1) == 0) {
      pairs_.done |= std::uint64_t{1} << slot;
      s = new (s) StepTraits(
          PerformStep(op, leaves_[static_cast<std::size_t>(gap)], leaves_[static_cast<std::size_t>(gap + 1)]));
      s->offFactor = !s->failed && s->whole && s->step.result != 0 && !IsWhole(target_ / s->step.result);
    }
    return *s;
  }
  // A second step: `shape` 0..3 says which first step and leaf it takes.
  template <typename Perform>
  const StepTraits& Second(int shape, int firstOp, int op, Perform&& perform) {
    const int slot = (shape * 4 + firstOp) * 4 + op;
    StepTraits* s = &seconds_.slot[slot];
    if ((secondDone_ >> slot & 1) == 0) {
      secondDone_ |= std::uint64_t{1} << slot;
      s = new (s) StepTraits(perform());
    }
    return *s;
  }

  const std::array<Extended, 4>& leaves_;
  const std::array<std::uint8_t, 4>& cards_;
  HandPairs& pairs_;
  Extended target_;
  Extended scale_;
  LargeMemo& memo_;
  StepSlots<64> seconds_;
  std::uint64_t secondDone_ = 0;
};

// Calls visit(leaves, cards, trees) for each permutation of the hand's
// cards (the leaves and their input positions) that has matching trees,
// with those trees (bit t of word t/64) of the first ordering that lays the
// leaves out.
template <typename Visit>
void ForEachPermutation(const PuzzleInput& input, std::span<const HandMatch> matches, Visit&& visit) {
  // By ordering and tree, 64 trees a word.
  constexpr int kWords = (kTreesPerOrdering + 63) / 64;
  std::array<std::array<std::uint64_t, kWords>, kOrderingCount> hits{};
  for (const HandMatch& match : matches) hits[match.ordering][match.tree / 64] |= std::uint64_t{1} << (match.tree % 64);

  // Each card by the first card equal to it: an ordering lays out a
  // permutation of the sorted leaves when its cards' classes are theirs.
  struct Leaf {
    std::uint8_t rank;
    std::uint8_t card;
  };
  std::array<std::uint8_t, 4> classOf{};
  for (std::uint8_t card = 0; card < 4; ++card) {
    classOf[card] = card;
    for (std::uint8_t earlier = 0; earlier < card; ++earlier) {
      if (input.NumberValues[earlier] == input.NumberValues[card]) {
        classOf[card] = classOf[earlier];
        break;
      }
    }
  }
  const auto code = [](auto classAt) {
    unsigned c = 0;
    for (std::size_t n = 0; n < 4; ++n) c |= static_cast<unsigned>(classAt(n)) << (2 * n);
    return c;
  };
  // The first ordering of each layout of classes (later ones are written first).
  std::array<std::uint8_t, 256> firstOrdering{};
  for (int ordering = kOrderingCount - 1; ordering >= 0; --ordering) {
    const auto& order = kOrderings[static_cast<std::size_t>(ordering)];
    firstOrdering[code([&](std::size_t n) { return classOf[order[n]]; })] = static_cast<std::uint8_t>(ordering);
  }

  // The cards by rank, equal values one rank: comparing ranks gives what
  // comparing the values gives, so next_permutation takes the same steps
  // over the cards, in whole numbers rather than long doubles.
  std::array<std::uint8_t, 4> rank{};
  for (std::size_t card = 0; card < 4; ++card)
    for (std::size_t other = 0; other < 4; ++other) {
      if (input.NumberValues[other] < input.NumberValues[card]) ++rank[card];
    }
  std::array<Leaf, 4> sorted{};
  for (std::uint8_t card = 0; card < 4; ++card) sorted[card] = {rank[card], card};
  // Sorted, next_permutation visits each ordering of equal cards once.
  const auto less = [](const Leaf& a, const Leaf& b) { return a.rank < b.rank; };
  std::sort(sorted.begin(), sorted.end(), less);
  do {
    const int ordering = firstOrdering[code([&](std::size_t n) { return classOf[sorted[n].card]; })];
    const auto& trees = hits[static_cast<std::size_t>(ordering)];
    bool any = false;
    for (const std::uint64_t word : trees) any = any || word != 0;
    if (!any) continue;
    const std::array<Extended, 4> leaves = {input.NumberValues[sorted[0].card], input.NumberValues[sorted[1].card],
                                            input.NumberValues[sorted[2].card], input.NumberValues[sorted[3].card]};
    const std::array<std::uint8_t, 4> cards = {sorted[0].card, sorted[1].card, sorted[2].card, sorted[3].card};
    visit(leaves, cards, trees);
  } while (std::next_permutation(sorted.begin(), sorted.end(), less));
}

// Calls visit(tree) for each tree set in `words`, in increasing order.
template <std::size_t Words, typename Visit>
void ForEachTree(const std::array<std::uint64_t, Words>& words, Visit&& visit) {
  for (std::size_t word = 0; word < Words; ++word)
    for (std::uint64_t bits = words[word]; bits != 0; bits &= bits - 1) {
      visit(static_cast<int>(word * 64) + std::countr_zero(bits));
    }
}

}  // namespace

std::array<double, kHandTraitCount> HandTraits(const PuzzleInput& input) {
  std::array<double, kHandTraitCount> traits{};
  std::array<Extended, 4> cards = input.NumberValues;
  traits[static_cast<std::size_t>(HandTrait::Ones)] =
      static_cast<double>(std::count(cards.begin(), cards.end(), Extended{1}));
  std::sort(cards.begin(), cards.end());
  traits[static_cast<std::size_t>(HandTrait::DistinctCards)] =
      static_cast<double>(std::unique(cards.begin(), cards.end()) - cards.begin());
  return traits;
}

SolutionWalk WalkSolution(const PuzzleInput& input, const DistinctSolution& solution) {
  const auto& order = kOrderings[static_cast<std::size_t>(solution.ordering)];
  std::array<Extended, 4> leaves{};
  for (std::size_t n = 0; n < 4; ++n) leaves[n] = input.NumberValues[order[n]];
  // A solution's tree evaluates: the search found it.
  SolutionWalk walk;
  LargeMemo memo;
  WalkTree(static_cast<Extended>(input.TargetValue), leaves, solution.tree,
           [&](const SolutionWalk& done) { walk = done; }, memo);
  return walk;
}

std::vector<SolutionWalk> WalkAllSolutions(const PuzzleInput& input) {
  // The search's own matches.
  std::vector<HandMatch> matches;
  FindHandMatches(input.NumberValues, MatchWindowOf(input.TargetValue), matches);
  return WalkAllSolutions(input, matches);
}

std::vector<SolutionWalk> WalkAllSolutions(const PuzzleInput& input, std::span<const HandMatch> matches) {
  // Each tree walked on its own.
  const Extended target = static_cast<Extended>(input.TargetValue);
  std::vector<SolutionWalk> walks;
  walks.reserve(matches.size());
  LargeMemo memo;
  ForEachPermutation(input, matches, [&](const std::array<Extended, 4>& leaves, const auto&, const auto& trees) {
    ForEachTree(trees, [&](int tree) {
      WalkTree(target, leaves, tree, [&](const SolutionWalk& walk) { walks.push_back(walk); }, memo);
    });
  });
  return walks;
}

// Every walk of the shared steps, as Walk hands it over: the three steps
// and the traits.
template <typename OnWalk>
void ForEachSharedWalk(const PuzzleInput& input, std::span<const HandMatch> matches, OnWalk&& onWalk) {
  const Extended target = static_cast<Extended>(input.TargetValue);
  LargeMemo memo;
  HandPairs pairs;
  ForEachPermutation(input, matches, [&](const std::array<Extended, 4>& leaves, const auto& cards, const auto& trees) {
    PermutationWalks walks(leaves, cards, pairs, target, memo);
    ForEachTree(trees, [&](int tree) { walks.Walk(tree, onWalk); });
  });
}

void VisitAllSolutions(const PuzzleInput& input, std::span<const HandMatch> matches, WalkVisitor visit,
                       void* context) {
  ForEachSharedWalk(input, matches, [&](const Step& first, const Step& second, const Step& last,
                                        const std::array<double, kTraitCount>& traits) {
    visit(context, SolutionWalk{{first, second, last}, traits});
  });
}

void VisitAllSolutionTraits(const PuzzleInput& input, std::span<const HandMatch> matches, TraitsVisitor visit,
                            void* context) {
  ForEachSharedWalk(input, matches,
                    [&](const Step&, const Step&, const Step&, const std::array<double, kTraitCount>& traits) {
                      visit(context, traits);
                    });
}

}  // namespace tavimo
