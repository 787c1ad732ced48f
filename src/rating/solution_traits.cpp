// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/solution_traits.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <optional>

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

// The tree over the leaves in evaluation order; nothing when it divides by
// zero or overflows on the way.
std::optional<SolutionWalk> WalkTree(const PuzzleInput& input, const std::array<Extended, 4>& leaves,
                                     int tree) {
  SolutionWalk walk;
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
                walk.steps[done++] = {op, left, right, result};
                return result;
              });
  if (failed) return std::nullopt;

  auto& traits = walk.traits;
  const Extended target = static_cast<Extended>(input.TargetValue);
  const Extended scale = std::max<Extended>(1, std::fabs(target));
  Extended largest = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    const Extended value = walk.steps[i].result;
    if (!IsWhole(value)) At(traits, Trait::Fraction) = 1;
    if (std::fabs(value) > kDeckTop) At(traits, Trait::PastDeck) += 1;
    largest = std::max(largest, std::fabs(value));
  }
  if (largest > scale) At(traits, Trait::Large) = static_cast<double>(std::log2(largest / scale));
  const Extended first = walk.steps[0].result;
  if (IsWhole(first) && first != 0 && !IsWhole(target / first)) At(traits, Trait::OffFactor) = 1;
  for (const Step& step : walk.steps) {
    if ((step.op == 1 || step.op == 3) && step.left == step.right) At(traits, Trait::Cancel) += 1;
  }
  return walk;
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
  return WalkTree(input, leaves, solution.tree).value_or(SolutionWalk{});
}

std::vector<SolutionWalk> WalkAllSolutions(const PuzzleInput& input) {
  // The search's own matches.
  std::vector<HandMatch> matches;
  FindHandMatches(input.NumberValues, MatchWindowOf(input.TargetValue), matches);
  return WalkAllSolutions(input, matches);
}

std::vector<SolutionWalk> WalkAllSolutions(const PuzzleInput& input, std::span<const HandMatch> matches) {
  // By ordering and tree, 64 trees a word.
  constexpr int kWords = (kTreesPerOrdering + 63) / 64;
  std::array<std::array<std::uint64_t, kWords>, kOrderingCount> hits{};
  for (const HandMatch& match : matches) hits[match.ordering][match.tree / 64] |= std::uint64_t{1} << (match.tree % 64);

  std::vector<SolutionWalk> walks;
  std::array<Extended, 4> leaves = input.NumberValues;
  // Sorted, next_permutation visits each ordering of equal cards once.
  std::sort(leaves.begin(), leaves.end());
  do {
    // The first ordering of the hand that lays these leaves out.
    int ordering = 0;
    while (ordering < kOrderingCount - 1) {
      const auto& order = kOrderings[static_cast<std::size_t>(ordering)];
      bool same = true;
      for (std::size_t n = 0; n < 4; ++n) same = same && input.NumberValues[order[n]] == leaves[n];
      if (same) break;
      ++ordering;
    }
    // Its matching trees in increasing order.
    const auto& words = hits[static_cast<std::size_t>(ordering)];
    for (int word = 0; word < kWords; ++word)
      for (std::uint64_t bits = words[static_cast<std::size_t>(word)]; bits != 0; bits &= bits - 1) {
        const int tree = word * 64 + std::countr_zero(bits);
        if (auto walk = WalkTree(input, leaves, tree)) walks.push_back(*walk);
      }
  } while (std::next_permutation(leaves.begin(), leaves.end()));
  return walks;
}

}  // namespace tavimo
