// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The difficulty model's constants, fitted by scripts/rating/calibrate.py
// on the players' times of the given half of the deck's solvable hands.
//
// A solution's cost is the weighted sum of its traits; the easier ways a
// hand offers, the sooner a player hits one:
//   ln(seconds) = base + hand weights . hand traits
//                 - ways * ln(sum over solving trees of exp(-cost))

#include <array>

#include "tavimo/rating.h"
#include "tavimo/solution_traits.h"

namespace tavimo::model {

inline constexpr double kBase = 1.821;
// Fraction, Large, OffFactor, PastDeck, Cancel (the order of Trait).
inline constexpr std::array<double, kTraitCount> kTraitWeights = {8.438, 0.845, 2.070, 0.958, -1.281};
// DistinctCards, Ones (the order of HandTrait).
inline constexpr std::array<double, kHandTraitCount> kHandWeights = {0.274, -0.171};
inline constexpr double kWays = 0.227;

// Predictions stop here: a hand whose values run to thousands of digits
// would otherwise be rated at an infinite time.
inline constexpr double kLongestSeconds = 3600;

// Upper bounds in seconds of levels 1..4; level 5 lies beyond.
inline constexpr std::array<double, kLevelCount - 1> kLevelBounds = {6.9, 8.3, 9.7, 13.5};

}  // namespace tavimo::model
