// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a player meets on the way to a solution: the three operations in
// the order they are done, and the traits the difficulty model weighs.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "tavimo/candidates.h"
#include "tavimo/hand_engine.h"
#include "tavimo/solution_list.h"

namespace tavimo {

// The traits of one solution, each a number the model multiplies by its
// weight. "On the way" are the two values before the last operation.
enum class Trait {
  Fraction,     // 1 when a value on the way is not whole
  Large,        // log2 of the largest value on the way over the target; 0 when not over
  OffFactor,    // 1 when the first value is whole but does not divide the target
  PastDeck,     // how many values on the way lie beyond the cards of a deck (above 13)
  Cancel,       // how many operations take a value from itself (x-x, x/x)
  kCount,
};
inline constexpr int kTraitCount = static_cast<int>(Trait::kCount);

inline constexpr std::array<std::string_view, kTraitCount> kTraitNames = {
    "fraction", "large", "off_factor", "past_deck", "cancel"};

// The traits of the hand as a whole.
enum class HandTrait {
  DistinctCards,  // how many different card values
  Ones,           // how many cards are 1
  kCount,
};
inline constexpr int kHandTraitCount = static_cast<int>(HandTrait::kCount);

inline constexpr std::array<std::string_view, kHandTraitCount> kHandTraitNames = {
    "distinct_cards", "ones"};

struct Step {
  Operator op = kAdd;
  Extended left = 0;
  Extended right = 0;
  Extended result = 0;
};

struct SolutionWalk {
  std::array<Step, 3> steps;  // in the order they are done; the last gives the target
  std::array<double, kTraitCount> traits{};
};

std::array<double, kHandTraitCount> HandTraits(const PuzzleInput& input);

// Walks one of the hand's distinct solutions over its ordering's cards.
SolutionWalk WalkSolution(const PuzzleInput& input, const DistinctSolution& solution);

// Every tree that hits the target, over each ordering of the cards once
// (orderings that swap equal cards are one): the ways a player can find.
std::vector<SolutionWalk> WalkAllSolutions(const PuzzleInput& input);
// The same from the hand's matches, as FindHandMatches gives them for its
// target (a batch has them already).
std::vector<SolutionWalk> WalkAllSolutions(const PuzzleInput& input, std::span<const HandMatch> matches);
// The same walks, in the same order, each handed to `visit` with `context`
// as it is made, for a caller that keeps less than the whole walk. The
// steps that trees share are performed once (WalkAllSolutions performs
// each tree's own: the reference).
using WalkVisitor = void (*)(void* context, const SolutionWalk& walk);
void VisitAllSolutions(const PuzzleInput& input, std::span<const HandMatch> matches, WalkVisitor visit,
                       void* context);
// Only the traits of each of those walks, in the same order: what a rating
// weighs.
using TraitsVisitor = void (*)(void* context, const std::array<double, kTraitCount>& traits);
void VisitAllSolutionTraits(const PuzzleInput& input, std::span<const HandMatch> matches, TraitsVisitor visit,
                            void* context);

// A walk's traits weighed: the sum of each trait times its weight, added
// in the traits' order (the same costs, to the bit, wherever they are made).
inline double WeighTraits(const std::array<double, kTraitCount>& weights,
                          const std::array<double, kTraitCount>& traits) {
  double sum = 0;
  for (std::size_t t = 0; t < traits.size(); ++t) sum += weights[t] * traits[t];
  return sum;
}

// WeighTraits of each of those walks, in the same order, appended to
// `costs`: what a rating adds up, made without a call a walk.
void AppendSolutionCosts(const PuzzleInput& input, std::span<const HandMatch> matches,
                         const std::array<double, kTraitCount>& weights, std::vector<double>& costs);

}  // namespace tavimo
