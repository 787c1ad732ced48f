// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Dealing hands: a random solvable hand of a level, and the daily hand.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <string_view>

#include "tavimo/practice/answer_check.h"
#include "tavimo/rating.h"

namespace tavimo::practice {

// The cards a deck holds: four of each value in the range.
enum class CardRange { OneToThirteen, OneToTen, ZeroToNine };
inline constexpr int kCardRangeCount = 3;

struct CardBounds {
  int low = 1;
  int high = 13;
};
CardBounds BoundsOf(CardRange range) noexcept;

// SplitMix64: a generator whose sequence is the same with every compiler
// and library (the standard distributions' are not), so a seed names the
// same hands everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) noexcept : state_(seed) {}
  std::uint64_t Next() noexcept;
  // Uniform in 0..bound-1; bound > 0.
  std::uint64_t Below(std::uint64_t bound) noexcept;

 private:
  std::uint64_t state_;
};

struct DealtHand {
  Hand hand;
  HandRating rating;
  // False when the range holds no hand of the level asked for with a
  // solution: the hand is then one of the nearest level that it holds.
  bool levelMatched = true;
};

// Every hand of a range rated once for a target: the different hands
// (cards in rising order) with the number of ways a deck of four cards of
// each value deals them.
struct RatedHand {
  std::array<int, 4> cards{};
  std::uint64_t ways = 0;
  int level = 0;  // 0: no solution
};
std::vector<RatedHand> RateRange(CardRange range, std::string_view target);

// The level dealt for `level` when the range's hands are `rated`: the one
// asked for when some hand has it, else the nearest that some hand has
// (the easier of two as near); nothing when no hand has a solution.
std::optional<int> LevelToDeal(const std::vector<RatedHand>& rated, int level);

// Deals a hand with a solution for `target` at `level` (1..kLevelCount),
// each hand of the level with its chance in a shuffled deck, the cards in
// the order drawn; when the range holds none of the level, one of the
// nearest level. Nothing when no hand of the range has a solution. Throws
// InputFailure when the target text is not a valid target.
class Dealer {
 public:
  std::optional<DealtHand> Deal(int level, CardRange range, std::string_view target, Random& random);

 private:
  // The last range and target rated: rating a range takes a few tens of
  // milliseconds, and a player deals many hands of one choice.
  std::optional<std::pair<CardRange, std::string>> ratedFor_;
  std::vector<RatedHand> rated_;
};

// One deal with a dealer of its own.
std::optional<DealtHand> DealHand(int level, CardRange range, std::string_view target,
                                  Random& random);

// The hand of a calendar day, the same for everyone: cards 1 to 13,
// target 24, drawn by a generator seeded from the date alone, the first
// draw with a solution. The level is the rating's.
DealtHand DailyHand(int year, unsigned month, unsigned day);

}  // namespace tavimo::practice
