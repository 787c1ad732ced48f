// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/solution_traits.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

#include "tavimo/elementary.h"
#include "tavimo/engine.h"
#include "tavimo/hand_engine.h"
#include "tavimo/search_run.h"
#include "tavimo/shapes.h"

namespace tavimo {

namespace {

// Whole up to the rounding of the steps before: 8/3*3 counts as 8.
// (RoundToInteger is one x87 instruction where std::round is a call into
// libm; both give a nearest whole number, so the distance is the same.)
bool IsWhole(Extended value) {
  constexpr Extended kTolerance = Extended(1) / 1000000000;  // 1e-9 correctly rounded
  return Abs(value - RoundToInteger(value)) <= kTolerance * std::max<Extended>(1, Abs(value));
}

// The highest card of a deck: values beyond it are no longer read off a card.
constexpr Extended kDeckTop = 13;

double& At(std::array<double, kTraitCount>& traits, Trait trait) {
  return traits[static_cast<std::size_t>(trait)];
}

// The walks meet the same few large values again and again, hand after
// hand (a logarithm is slow): their logarithms are kept, each
// in a slot picked by the value's mantissa, for the thread's hands.
class LargeMemo {
 public:
  static double Of(Extended largest, Extended scale) {
    const std::uint64_t mantissa = BitsOf(largest).significand;
    Slot& slot = slots_[(mantissa * 0x9E3779B97F4A7C15ULL) >> 60];
    if (!(slot.largest == largest && slot.scale == scale)) {
      slot = {largest, scale, Log2(largest / scale)};
    }
    return slot.large;
  }

 private:
  struct Slot {
    Extended largest = 0;  // never above a scale, so never asked for
    Extended scale = 1;
    double large = 0;
  };
  static thread_local std::array<Slot, 16> slots_;
};
thread_local std::array<LargeMemo::Slot, 16> LargeMemo::slots_{};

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
  if (IsInf(result)) failed = true;
  return {op, left, right, result};
}

// The tree over the leaves in evaluation order, handed to `visit`; nothing
// when it divides by zero or overflows on the way. The reference for the
// shared steps of VisitAllSolutions.

template <typename Visit>
void WalkTree(Extended target, const std::array<Extended, 4>& leaves, int tree, Visit&& visit) {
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
  const Extended scale = std::max<Extended>(1, Abs(target));
  Extended largest = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    const Extended value = steps[i].result;
    if (!IsWhole(value)) At(traits, Trait::Fraction) = 1;
    if (Abs(value) > kDeckTop) At(traits, Trait::PastDeck) += 1;
    largest = std::max(largest, Abs(value));
  }
  if (largest > scale) At(traits, Trait::Large) = LargeMemo::Of(largest, scale);
  const Extended first = steps[0].result;
  if (IsWhole(first) && first != 0 && !IsWhole(target / first)) At(traits, Trait::OffFactor) = 1;
  for (const Step& step : steps) {
    if (IsInverse(step.op) && step.left == step.right) At(traits, Trait::Cancel) += 1;
  }
  visit(SolutionWalk{steps, traits});
}

// One step as WalkTree performs it, with what the traits read of it:
// the whole step where the caller keeps the steps, else its result alone.
template <bool kSteps>
struct StepTraits {
  std::conditional_t<kSteps, Step, Extended> step;
  bool failed = false;
  bool over = false;       // larger in magnitude than the target's scale
  bool whole = false;
  bool past = false;       // beyond the deck's top card
  bool cancel = false;     // x-x or x/x
  bool offFactor = false;  // as a first step: whole but not dividing the target

  Extended Result() const {
    if constexpr (kSteps) {
      return step.result;
    } else {
      return step;
    }
  }
};

// `last`: only what the last step's traits read (it needs no rounding
// test). Each field is written once, as the walks are many.
template <bool kSteps>
[[gnu::always_inline]] inline StepTraits<kSteps> PerformStep(Operator op, Extended left, Extended right,
                                                             Extended scale, bool last = false) {
  bool failed = false;
  const Step step = PerformOperation(op, left, right, failed);
  const auto kept = [&] {
    if constexpr (kSteps) {
      return step;
    } else {
      return step.result;
    }
  };
  const bool cancel = !failed && IsInverse(op) && left == right;
  if (failed || last) return {kept(), failed, false, false, false, cancel, false};
  const Extended magnitude = Abs(step.result);
  return {kept(), false, magnitude > scale, IsWhole(step.result), magnitude > kDeckTop, cancel, false};
}

// Slots made only when first asked for (a permutation walks a few trees,
// and clearing them all would cost more than the walks).
template <typename Slot, int N>
union StepSlots {
  StepSlots() noexcept {}
  Slot slot[N];
};

// What the walks of one hand share: its values and target, and the steps
// of two cards, by the cards (input positions) and operator, the same in
// every permutation that puts the two side by side.
template <bool kSteps>
struct HandWalks {
  HandWalks(const std::array<Extended, 4>& values_, Extended target_)
      : values(values_),
        target(target_),
        scale(std::max<Extended>(1, Abs(target_))),
        lastMayFail(kSteps || !IsFinite(target_)) {}

  const std::array<Extended, 4>& values;
  Extended target;
  Extended scale;
  bool lastMayFail;
  StepSlots<StepTraits<kSteps>, 4 * 4 * 4> pairs;
  std::uint64_t pairsDone = 0;
};

// The walks of one permutation of the leaves. Its trees share their first
// two steps often: each step of two leaves (with the other permutations
// too), and each second step made from one and a leaf, is performed once
// for all the trees that take it.
//
// `kSteps`: the caller keeps the steps. Without them only the traits are
// made, and the last step is not performed where the target is finite: a
// match's value lies in the target's window, so the step neither divides
// by zero nor overflows, and of its traits only "cancels" is read.
template <bool kSteps>
class PermutationWalks {
 public:
  // `cards`: the input positions of the leaves, left to right.
  PermutationWalks(HandWalks<kSteps>& hand, const std::array<std::uint8_t, 4>& cards)
      : hand_(hand), cards_(cards) {}

  // Calls visit(first, second, last, traits) with the walk of the tree, or
  // visit(traits) without `kSteps`.
  template <typename Visit>
  void Walk(int tree, Visit&& visit) {
    const Operator o1 = OperatorOfTree(tree, 0), o2 = OperatorOfTree(tree, 1), o3 = OperatorOfTree(tree, 2);
    using Traits = StepTraits<kSteps>;
    const Traits* first = nullptr;
    const Traits* second = nullptr;
    Traits last;
    // The last step of lastOp on these operands; false when it fails.
    const auto finish = [&](Operator lastOp, Extended left, Extended right) {
      if (hand_.lastMayFail) {
        last = PerformStep<kSteps>(lastOp, left, right, hand_.scale, true);
        return !last.failed;
      }
      last.cancel = IsInverse(lastOp) && left == right;
      return true;
    };
    switch (KindOfTree(tree)) {
      case TreeKind::LeftLeft:
        if ((first = &Pair(0, o1))->failed) return;
        second = &Second(0, o1, o2, [&] { return PerformStep<kSteps>(o2, first->Result(), Leaf(2), hand_.scale); });
        if (second->failed || !finish(o3, second->Result(), Leaf(3))) return;
        break;
      case TreeKind::LeftRight:
        if ((first = &Pair(1, o2))->failed) return;
        second = &Second(1, o2, o1, [&] { return PerformStep<kSteps>(o1, Leaf(0), first->Result(), hand_.scale); });
        if (second->failed || !finish(o3, second->Result(), Leaf(3))) return;
        break;
      case TreeKind::Balanced:
        if ((first = &Pair(0, o1))->failed) return;
        if ((second = &Pair(2, o3))->failed) return;
        if (!finish(o2, first->Result(), second->Result())) return;
        break;
      case TreeKind::RightLeft:
        if ((first = &Pair(1, o2))->failed) return;
        second = &Second(2, o2, o3, [&] { return PerformStep<kSteps>(o3, first->Result(), Leaf(3), hand_.scale); });
        if (second->failed || !finish(o1, Leaf(0), second->Result())) return;
        break;
      case TreeKind::RightRight:
        if ((first = &Pair(2, o3))->failed) return;
        second = &Second(3, o3, o2, [&] { return PerformStep<kSteps>(o2, Leaf(1), first->Result(), hand_.scale); });
        if (second->failed || !finish(o1, Leaf(0), second->Result())) return;
        break;
    }
    // The traits as WalkTree sets them.
    std::array<double, kTraitCount> traits{};
    if (!first->whole || !second->whole) At(traits, Trait::Fraction) = 1;
    At(traits, Trait::PastDeck) = (first->past ? 1 : 0) + (second->past ? 1 : 0);
    if (first->over || second->over) {
      // The larger of the two: the other lies within the scale.
      const Extended largest =
          std::max(first->over ? Abs(first->Result()) : 0, second->over ? Abs(second->Result()) : 0);
      At(traits, Trait::Large) = LargeMemo::Of(largest, hand_.scale);
    }
    if (first->offFactor) At(traits, Trait::OffFactor) = 1;
    At(traits, Trait::Cancel) = (first->cancel ? 1 : 0) + (second->cancel ? 1 : 0) + (last.cancel ? 1 : 0);
    if constexpr (kSteps) {
      visit(first->step, second->step, last.step, traits);
    } else {
      visit(traits);
    }
  }

 private:
  // The step of the leaves at gap and gap + 1.
  const StepTraits<kSteps>& Pair(int gap, Operator op) {
    const int slot = (cards_[static_cast<std::size_t>(gap)] * 4 + cards_[static_cast<std::size_t>(gap + 1)]) * 4 + op;
    StepTraits<kSteps>* s = &hand_.pairs.slot[slot];
    if ((hand_.pairsDone >> slot & 1) == 0) {
      hand_.pairsDone |= std::uint64_t{1} << slot;
      s = new (s) StepTraits<kSteps>(PerformStep<kSteps>(op, Leaf(gap), Leaf(gap + 1), hand_.scale));
      s->offFactor = !s->failed && s->whole && s->Result() != 0 && !IsWhole(hand_.target / s->Result());
    }
    return *s;
  }
  // A second step: `shape` 0..3 says which first step and leaf it takes.
  template <typename Perform>
  const StepTraits<kSteps>& Second(int shape, int firstOp, int op, Perform&& perform) {
    const int slot = (shape * 4 + firstOp) * 4 + op;
    StepTraits<kSteps>* s = &seconds_.slot[slot];
    if ((secondDone_ >> slot & 1) == 0) {
      secondDone_ |= std::uint64_t{1} << slot;
      s = new (s) StepTraits<kSteps>(perform());
    }
    return *s;
  }

  Extended Leaf(int n) const { return hand_.values[cards_[static_cast<std::size_t>(n)]]; }

  HandWalks<kSteps>& hand_;
  const std::array<std::uint8_t, 4>& cards_;
  StepSlots<StepTraits<kSteps>, 64> seconds_;
  std::uint64_t secondDone_ = 0;
};

// The permutations of a hand's cards that a rating walks, in its order:
// each ordering of equal cards once, as next_permutation gives them over
// the cards sorted by value, with the first ordering that lays the same
// values out (whose matches stand for them). They depend only on how the
// cards compare, which the cards' ranks say: rank[card] is how many cards
// are smaller, so equal values share a rank.
struct PermutationPlan {
  struct Step {
    std::uint8_t ordering = 0;
    std::array<std::uint8_t, 4> cards{};  // input positions, left to right
  };
  int count = 0;
  std::array<Step, kOrderingCount> steps{};
};

constexpr PermutationPlan MakePlan(const std::array<std::uint8_t, 4>& rank) {
  PermutationPlan plan;
  // Each card by the first card equal to it: an ordering lays out a
  // permutation of the sorted leaves when its cards' classes are theirs.
  std::array<std::uint8_t, 4> classOf{};
  for (std::uint8_t card = 0; card < 4; ++card) {
    classOf[card] = card;
    for (std::uint8_t earlier = 0; earlier < card; ++earlier) {
      if (rank[earlier] == rank[card]) {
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
  struct Leaf {
    std::uint8_t rank;
    std::uint8_t card;
  };
  std::array<Leaf, 4> sorted{};
  for (std::uint8_t card = 0; card < 4; ++card) sorted[card] = {rank[card], card};
  // Sorted, next_permutation visits each ordering of equal cards once.
  const auto less = [](const Leaf& a, const Leaf& b) { return a.rank < b.rank; };
  std::sort(sorted.begin(), sorted.end(), less);
  do {
    plan.steps[static_cast<std::size_t>(plan.count++)] = {
        firstOrdering[code([&](std::size_t n) { return classOf[sorted[n].card]; })],
        {sorted[0].card, sorted[1].card, sorted[2].card, sorted[3].card}};
  } while (std::next_permutation(sorted.begin(), sorted.end(), less));
  return plan;
}

// The plan of every way four cards can compare, by their ranks (two bits a
// card, the first card lowest), made as the program is built.
constexpr auto kPlans = [] {
  std::array<PermutationPlan, 256> plans{};
  for (unsigned code = 0; code < plans.size(); ++code) {
    plans[code] = MakePlan({static_cast<std::uint8_t>(code & 3), static_cast<std::uint8_t>(code >> 2 & 3),
                            static_cast<std::uint8_t>(code >> 4 & 3), static_cast<std::uint8_t>(code >> 6 & 3)});
  }
  return plans;
}();

// Calls visit(cards, trees) for each permutation of the hand's cards (the
// input positions of the leaves, left to right) that has matching trees,
// with those trees (bit t of word t/64) of the first ordering that lays the
// leaves out.
template <typename Visit>
void ForEachPermutation(const PuzzleInput& input, std::span<const HandMatch> matches, Visit&& visit) {
  // By ordering and tree, 64 trees a word.
  constexpr int kWords = (kTreesPerOrdering + 63) / 64;
  std::array<std::array<std::uint64_t, kWords>, kOrderingCount> hits{};
  std::uint32_t orderingsHit = 0;
  for (const HandMatch& match : matches) {
    hits[match.ordering][match.tree / 64] |= std::uint64_t{1} << (match.tree % 64);
    orderingsHit |= std::uint32_t{1} << match.ordering;
  }

  // Comparing ranks gives what comparing the values gives, in whole numbers
  // rather than long doubles.
  std::array<std::uint8_t, 4> rank{};
  for (std::size_t card = 0; card < 4; ++card)
    for (std::size_t other = 0; other < 4; ++other) {
      if (input.NumberValues[other] < input.NumberValues[card]) ++rank[card];
    }
  const PermutationPlan& plan = kPlans[rank[0] | rank[1] << 2 | rank[2] << 4 | static_cast<unsigned>(rank[3]) << 6];
  for (int step = 0; step < plan.count; ++step) {
    const PermutationPlan::Step& s = plan.steps[static_cast<std::size_t>(step)];
    if ((orderingsHit >> s.ordering & 1) != 0) visit(s.cards, hits[s.ordering]);
  }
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
  WalkTree(static_cast<Extended>(input.TargetValue), leaves, solution.tree,
           [&](const SolutionWalk& done) { walk = done; });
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
  ForEachPermutation(input, matches, [&](const std::array<std::uint8_t, 4>& cards, const auto& trees) {
    const std::array<Extended, 4> leaves = {input.NumberValues[cards[0]], input.NumberValues[cards[1]],
                                            input.NumberValues[cards[2]], input.NumberValues[cards[3]]};
    ForEachTree(trees, [&](int tree) {
      WalkTree(target, leaves, tree, [&](const SolutionWalk& walk) { walks.push_back(walk); });
    });
  });
  return walks;
}

// Every walk of the shared steps, as Walk hands it over: the three steps
// and the traits.
template <bool kSteps, typename OnWalk>
void ForEachSharedWalk(const PuzzleInput& input, std::span<const HandMatch> matches, OnWalk&& onWalk) {
  HandWalks<kSteps> hand(input.NumberValues, static_cast<Extended>(input.TargetValue));
  ForEachPermutation(input, matches, [&](const std::array<std::uint8_t, 4>& cards, const auto& trees) {
    PermutationWalks<kSteps> walks(hand, cards);
    ForEachTree(trees, [&](int tree) { walks.Walk(tree, onWalk); });
  });
}

void VisitAllSolutions(const PuzzleInput& input, std::span<const HandMatch> matches, WalkVisitor visit,
                       void* context) {
  ForEachSharedWalk<true>(input, matches, [&](const Step& first, const Step& second, const Step& last,
                                        const std::array<double, kTraitCount>& traits) {
    visit(context, SolutionWalk{{first, second, last}, traits});
  });
}

void VisitAllSolutionTraits(const PuzzleInput& input, std::span<const HandMatch> matches, TraitsVisitor visit,
                            void* context) {
  ForEachSharedWalk<false>(input, matches,
                           [&](const std::array<double, kTraitCount>& traits) { visit(context, traits); });
}

void AppendSolutionCosts(const PuzzleInput& input, std::span<const HandMatch> matches,
                         const std::array<double, kTraitCount>& weights, std::vector<double>& costs) {
  ForEachSharedWalk<false>(input, matches, [&](const std::array<double, kTraitCount>& traits) {
    costs.push_back(WeighTraits(weights, traits));
  });
}

}  // namespace tavimo
