// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/solution_traits.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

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

// The tree over the leaves in evaluation order, handed to `visit`; nothing
// when it divides by zero or overflows on the way. Every field is written
// once: a walk is made for each matching tree of a rated hand.
// The walks of one hand meet the same large values again and again: the
// last one's logarithm is kept (libm's long double log2 is slow).
struct LargeMemo {
  Extended largest = 0;  // never above a scale, so never asked for
  double large = 0;
};

template <typename Visit>
void WalkTree(Extended target, const std::array<Extended, 4>& leaves, int tree, Visit&& visit, LargeMemo& memo) {
  std::array<Step, 3> steps;
  std::size_t done = 0;
  bool failed = false;
  ComputeTree(tree, leaves[0], leaves[1], leaves[2], leaves[3],
              [&](int op, Extended left, Extended right) {
                Extended result = 0;
                switch (op) {
                  case 0: result = left + right; break;
                  case 1: result = left - right; break;
                  case 2: result = left * right; break;
                  default:
                    if (right == 0) {
                      failed = true;
                      right = 1;
                    }
                    result = left / right;
                    break;
                }
                if (std::isinf(result)) failed = true;
                steps[done++] = {op, left, right, result};
                return result;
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
  if (largest > scale) {
    if (!(largest == memo.largest)) memo = {largest, static_cast<double>(std::log2(largest / scale))};
    At(traits, Trait::Large) = memo.large;
  }
  const Extended first = steps[0].result;
  if (IsWhole(first) && first != 0 && !IsWhole(target / first)) At(traits, Trait::OffFactor) = 1;
  for (const Step& step : steps) {
    if ((step.op == 1 || step.op == 3) && step.left == step.right) At(traits, Trait::Cancel) += 1;
  }
  visit(SolutionWalk{steps, traits});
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
  std::vector<SolutionWalk> walks;
  walks.reserve(matches.size());
  VisitAllSolutions(
      input, matches,
      [](void* context, const SolutionWalk& walk) { static_cast<std::vector<SolutionWalk>*>(context)->push_back(walk); },
      &walks);
  return walks;
}

void VisitAllSolutions(const PuzzleInput& input, std::span<const HandMatch> matches, WalkVisitor visit,
                       void* context) {
  // By ordering and tree, 64 trees a word.
  constexpr int kWords = (kTreesPerOrdering + 63) / 64;
  std::array<std::array<std::uint64_t, kWords>, kOrderingCount> hits{};
  for (const HandMatch& match : matches) hits[match.ordering][match.tree / 64] |= std::uint64_t{1} << (match.tree % 64);

  // Each card by the first card equal to it: an ordering lays out a
  // permutation of the sorted leaves when its cards' classes are theirs.
  struct Leaf {
    Extended value;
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

  const Extended target = static_cast<Extended>(input.TargetValue);
  const auto each = [visit, context](const SolutionWalk& walk) { visit(context, walk); };
  LargeMemo memo;
  std::array<Leaf, 4> sorted{};
  for (std::uint8_t card = 0; card < 4; ++card) sorted[card] = {input.NumberValues[card], card};
  // Sorted, next_permutation visits each ordering of equal cards once.
  const auto less = [](const Leaf& a, const Leaf& b) { return a.value < b.value; };
  std::sort(sorted.begin(), sorted.end(), less);
  do {
    const std::array<Extended, 4> leaves = {sorted[0].value, sorted[1].value, sorted[2].value, sorted[3].value};
    // The first ordering of the hand that lays these leaves out.
    const int ordering = firstOrdering[code([&](std::size_t n) { return classOf[sorted[n].card]; })];
    // Its matching trees in increasing order.
    const auto& words = hits[static_cast<std::size_t>(ordering)];
    for (int word = 0; word < kWords; ++word)
      for (std::uint64_t bits = words[static_cast<std::size_t>(word)]; bits != 0; bits &= bits - 1) {
        const int tree = word * 64 + std::countr_zero(bits);
        WalkTree(target, leaves, tree, each, memo);
      }
  } while (std::next_permutation(sorted.begin(), sorted.end(), less));
}

}  // namespace tavimo
