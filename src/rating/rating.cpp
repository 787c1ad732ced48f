// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/rating.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>

#include "model.h"
#include "tavimo/elementary.h"
#include "tavimo/hand_engine.h"
#include "tavimo/solution_traits.h"
#include "tavimo/texts.h"

namespace tavimo {

namespace {

double Cost(const SolutionWalk& walk) { return WeighTraits(model::kTraitWeights, walk.traits); }

// exp(x) for the terms of the sum below. A hand's costs are few, and
// hands share their cheapest cost and so their terms: the last ones are
// kept for the thread, each in one of 64 slots picked by x's bits mixed by
// one multiplication. (Plain data: nothing to destroy at the thread's end.)
double ExpOfTerm(double x) {
  struct Term {
    double x = std::numeric_limits<double>::quiet_NaN();  // equal to no x
    double term = 0;
  };
  static thread_local std::array<Term, 64> terms;
  const auto bits = std::bit_cast<std::uint64_t>(x);
  Term& slot = terms[static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> 58)];
  if (!(slot.x == x)) slot = {x, Exp(x)};
  return slot.term;
}

}  // namespace

std::optional<HandRating> RateHand(const PuzzleInput& input) {
  std::vector<HandMatch> matches;
  FindHandMatches(input.NumberValues, MatchWindowOf(input.TargetValue), matches);
  return RateHand(input, matches);
}

std::optional<HandRating> RateHand(const PuzzleInput& input, std::span<const HandMatch> matches) {
  // Only each walk's cost is kept.
  std::vector<double> costs;
  costs.reserve(matches.size());
  AppendSolutionCosts(input, matches, model::kTraitWeights, costs);
  if (costs.empty()) return std::nullopt;
  // ln of the sum of exp(-cost), taken around the cheapest so that no
  // term underflows to nothing.
  double cheapest = std::numeric_limits<double>::infinity();
  for (const double cost : costs) cheapest = std::min(cheapest, cost);
  // Few traits, so few costs: the walks repeat them, and exp of one cost
  // is the same number each time; the terms are added in the walks' order.
  double ways = 0;
  for (const double cost : costs) ways += ExpOfTerm(cheapest - cost);
  double logSeconds = model::kBase - model::kWays * (Log(ways) - cheapest);
  const auto hand = HandTraits(input);
  for (std::size_t t = 0; t < hand.size(); ++t) logSeconds += model::kHandWeights[t] * hand[t];

  HandRating rating;
  rating.seconds = std::min(Exp(logSeconds), model::kLongestSeconds);
  rating.level = 1 + static_cast<int>(std::count_if(model::kLevelBounds.begin(), model::kLevelBounds.end(),
                                                    [&](double bound) { return rating.seconds > bound; }));
  return rating;
}

std::size_t EasiestSolution(const PuzzleInput& input, const HandSolutions& solutions) {
  std::size_t easiest = 0;
  double lowest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < solutions.distinct.size(); ++i) {
    const double cost = Cost(WalkSolution(input, solutions.distinct[i]));
    // The first of equal costs: the one a run lists first.
    if (cost < lowest) {
      lowest = cost;
      easiest = i;
    }
  }
  return easiest;
}

std::string_view LevelName(int level) {
  return texts::kLevelNames[static_cast<std::size_t>(std::clamp(level, 1, kLevelCount) - 1)];
}

}  // namespace tavimo
