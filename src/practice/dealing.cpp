// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/dealing.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <string>

namespace tavimo::practice {
namespace {

// Deals four-card hands that have a solution, either near a wanted level or fixed by the date. For
// a level, the hands of a range are rated along with the number of ways a deck deals them, then a
// weighted pick and a shuffle give the cards. The dealer keeps its last rated list for later
// deals. The daily hand uses no such list: it draws from a numbered deck until a hand can be
// solved.
constexpr std::array<CardBounds, kCardRangeCount> kBounds = {{{1, 13}, {1, 10}, {0, 9}}};

// Four different cards of a deck with four of each value of the range.
std::array<std::string, 4> DrawCards(const CardBounds& bounds, Random& random) {
  const auto deckSize = static_cast<std::uint64_t>(bounds.high - bounds.low + 1) * 4;
  std::array<std::uint64_t, 4> picked{};
  std::array<std::string, 4> cards;
  for (std::size_t n = 0; n < 4; ++n) {
    // Card n is the k-th of the cards still in the deck: step over the
    // ones taken, lowest first.
    std::uint64_t card = random.Below(deckSize - n);
    std::array<std::uint64_t, 4> taken = picked;
    // The stepping below needs rising order. With cards 3 and 2 taken, a draw of 2 would stop at
    // 3, which is gone; sorted, it goes 2, 3, 4.
    std::sort(taken.begin(), taken.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t earlier = 0; earlier < n; ++earlier) {
      if (taken[earlier] <= card) ++card;
    }
    picked[n] = card;
    // Four neighbouring numbers share a value: in the 52 cards of 1 to 13, numbers 0 to 3 are 1
    // and 48 to 51 are 13.
    cards[n] = std::to_string(bounds.low + static_cast<int>(card / 4));
  }
  return cards;
}

}  // namespace

// The enum's value is the index, so kBounds must keep the order of CardRange.
CardBounds BoundsOf(CardRange range) noexcept {
  return kBounds[static_cast<std::size_t>(range)];
}

// The state wraps modulo 2^64. Changing a constant or a shift changes the sequence, and with it
// the daily hands.
std::uint64_t Random::Next() noexcept {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The accepted values number an exact multiple of bound: for 3 the single top value is drawn
// again, for 4 none is. A bound of 0 would divide by zero.
std::uint64_t Random::Below(std::uint64_t bound) noexcept {
  // Rejects the top values that would favour small results.
  const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % bound + 1) % bound;
  std::uint64_t value;
  do {
    value = Next();
  } while (value > limit);
  return value % bound;
}

std::vector<RatedHand> RateRange(CardRange range, std::string_view target) {
  // A bad target fails here, before any rating.
  (void)ReadTarget(target);
  const CardBounds bounds = BoundsOf(range);
  // Ways to take k of the four cards of one value.
  constexpr std::uint64_t kChoose[5] = {1, 4, 6, 4, 1};
  std::vector<RatedHand> rated;
  const int low = bounds.low, high = bounds.high;
  // Each inner loop starts at the card before it, so a set of values comes up once, with equal
  // cards side by side for the run count.
  for (int a = low; a <= high; ++a) {
    for (int b = a; b <= high; ++b) {
      for (int c = b; c <= high; ++c) {
        for (int d = c; d <= high; ++d) {
          RatedHand hand;
          hand.cards = {a, b, c, d};
          hand.ways = 1;
          // Multiplies the choices for each run of equal cards: 3 3 3 8 gives 4 * 4 = 16 ways, 3 3
          // 8 8 gives 6 * 6 = 36.
          for (int first = 0; first < 4;) {
            int run = 1;
            while (first + run < 4 && hand.cards[static_cast<std::size_t>(first + run)] ==
                                          hand.cards[static_cast<std::size_t>(first)]) {
              ++run;
            }
            hand.ways *= kChoose[run];
            first += run;
          }
          const PuzzleInput input = ReadPuzzleInput(std::to_string(a), std::to_string(b),
                                                    std::to_string(c), std::to_string(d), target);
          if (const std::optional<HandRating> rating = RateHand(input)) hand.level = rating->level;
          rated.push_back(hand);
        }
      }
    }
  }
  return rated;
}

std::optional<int> LevelToDeal(const std::vector<RatedHand>& rated, int level) {
  // Slot 0 takes the hands without a solution; candidates below start at 1, so it is not chosen.
  std::array<bool, kLevelCount + 1> present{};
  for (const RatedHand& hand : rated) present[static_cast<std::size_t>(hand.level)] = true;
  for (int distance = 0; distance < kLevelCount; ++distance) {
    for (const int candidate : {level - distance, level + distance}) {
      if (candidate >= 1 && candidate <= kLevelCount && present[static_cast<std::size_t>(candidate)]) {
        return candidate;
      }
    }
  }
  return std::nullopt;
}

std::optional<DealtHand> Dealer::Deal(int level, CardRange range, std::string_view target,
                                      Random& random) {
  if (!ratedFor_ || ratedFor_->first != range || ratedFor_->second != target) {
    // Assigned before the key: if RateRange throws, the old list and its key still belong
    // together.
    rated_ = RateRange(range, target);
    ratedFor_.emplace(range, std::string(target));
  }
  const std::optional<int> dealtLevel = LevelToDeal(rated_, level);
  if (!dealtLevel) return std::nullopt;

  std::uint64_t total = 0;
  for (const RatedHand& hand : rated_) total += hand.level == *dealtLevel ? hand.ways : 0;
  std::uint64_t pick = random.Below(total);
  const RatedHand* chosen = nullptr;
  // With ways 16 and 36, a pick of 20 passes the first hand, leaving 4, and lands in the second.
  // Since pick is below total, chosen is set when the loop ends.
  for (const RatedHand& hand : rated_) {
    if (hand.level != *dealtLevel) continue;
    if (pick < hand.ways) {
      chosen = &hand;
      break;
    }
    pick -= hand.ways;
  }
  // The cards in the order a deal would show them.
  std::array<int, 4> cards = chosen->cards;
  // Rated hands are in rising order; without this shuffle the cards would show that way too.
  for (std::size_t n = 3; n > 0; --n) {
    std::swap(cards[n], cards[static_cast<std::size_t>(random.Below(n + 1))]);
  }
  Hand hand = MakeHand(std::to_string(cards[0]), std::to_string(cards[1]), std::to_string(cards[2]),
                       std::to_string(cards[3]), target);
  const std::optional<HandRating> rating = RateHand(hand.input);
  DealtHand dealt{std::move(hand), rating.value_or(HandRating{0, *dealtLevel}), *dealtLevel == level};
  return dealt;
}

std::optional<DealtHand> DealHand(int level, CardRange range, std::string_view target,
                                  Random& random) {
  Dealer dealer;
  return dealer.Deal(level, range, target, random);
}

DealtHand DailyHand(int year, unsigned month, unsigned day) {
  const std::chrono::sys_days date{std::chrono::year{year} / std::chrono::month{month} /
                                   std::chrono::day{day}};
  // Days since 1970-01-01, mixed with a constant of this program's own.
  Random random(static_cast<std::uint64_t>(date.time_since_epoch().count()) ^ 0x7461766D6F24ULL);
  while (true) {
    // Redraws carry on the same random sequence, so a change in how many numbers DrawCards takes
    // can change the day's hand.
    const std::array<std::string, 4> cards = DrawCards(kBounds[0], random);
    Hand hand = MakeHand(cards[0], cards[1], cards[2], cards[3], "24");
    // Three hands in four have a solution: the loop ends after a few draws.
    if (const std::optional<HandRating> rating = RateHand(hand.input)) {
      return DealtHand{std::move(hand), *rating, true};
    }
  }
}

}  // namespace tavimo::practice
