// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How hard a hand is for a practised player: a predicted mean solving time
// and a level from 1 (easiest) to 5. Every tree that solves the hand is a
// way to find it, costed by its traits (solution_traits.h); the more cheap
// ways, the sooner one is found. The constants are in src/rating/model.h.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "tavimo/candidates.h"
#include "tavimo/hand_engine.h"
#include "tavimo/solution_list.h"

namespace tavimo {

inline constexpr int kLevelCount = 5;

struct HandRating {
  double seconds = 0;  // predicted mean solving time
  int level = 1;       // 1..kLevelCount
};

// The rating of a prepared hand; nothing when it has no solution. Throws
// std::bad_alloc when memory runs out.
std::optional<HandRating> RateHand(const PuzzleInput& input);
// The same from the hand's matches for its target, as FindHandMatches gives
// them: a batch that has solved the hand rates it without a second search.
std::optional<HandRating> RateHand(const PuzzleInput& input, std::span<const HandMatch> matches);

// Which of the hand's distinct solutions a player would find first, the
// cheapest by the same costs (the first of equal ones): an index into
// solutions.distinct, which must not be empty.
std::size_t EasiestSolution(const PuzzleInput& input, const HandSolutions& solutions);

// The level's short name, 1..kLevelCount.
std::string_view LevelName(int level);

}  // namespace tavimo
