#pragma once

// Dealing hands: a random solvable hand of a level, and the daily hand.

#include <cstdint>
#include <optional>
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
  // False when no hand of the level asked for turned up: the hand is then
  // one of the nearest level found.
  bool levelMatched = true;
};

// Draws four cards from a shuffled deck of the range until a hand with a
// solution for `target` is rated at `level` (1..kLevelCount); after
// kDealAttempts draws, the drawn hand whose level came nearest. Nothing
// when no drawn hand had a solution. Throws InputFailure when the target
// text is not a valid target.
inline constexpr int kDealAttempts = 1000;
std::optional<DealtHand> DealHand(int level, CardRange range, std::string_view target,
                                  Random& random);

// The hand of a calendar day, the same for everyone: cards 1 to 13,
// target 24, drawn by a generator seeded from the date alone, the first
// draw with a solution. The level is the rating's.
DealtHand DailyHand(int year, unsigned month, unsigned day);

}  // namespace tavimo::practice
