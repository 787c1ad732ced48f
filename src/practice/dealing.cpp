#include "tavimo/practice/dealing.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <string>

namespace tavimo::practice {
namespace {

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
    std::sort(taken.begin(), taken.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t earlier = 0; earlier < n; ++earlier) {
      if (taken[earlier] <= card) ++card;
    }
    picked[n] = card;
    cards[n] = std::to_string(bounds.low + static_cast<int>(card / 4));
  }
  return cards;
}

}  // namespace

CardBounds BoundsOf(CardRange range) noexcept {
  return kBounds[static_cast<std::size_t>(range)];
}

std::uint64_t Random::Next() noexcept {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::uint64_t Random::Below(std::uint64_t bound) noexcept {
  // Rejects the top values that would favour small results.
  const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % bound + 1) % bound;
  std::uint64_t value;
  do {
    value = Next();
  } while (value > limit);
  return value % bound;
}

std::optional<DealtHand> DealHand(int level, CardRange range, std::string_view target,
                                  Random& random) {
  // A bad target fails here, before any draw.
  (void)ReadPuzzleInput("1", "1", "1", "1", target);
  const CardBounds bounds = BoundsOf(range);
  std::optional<DealtHand> nearest;
  for (int attempt = 0; attempt < kDealAttempts; ++attempt) {
    const std::array<std::string, 4> cards = DrawCards(bounds, random);
    Hand hand = MakeHand(cards[0], cards[1], cards[2], cards[3], target);
    const std::optional<HandRating> rating = RateHand(hand.input);
    if (!rating) continue;
    if (rating->level == level) return DealtHand{std::move(hand), *rating, true};
    if (!nearest || std::abs(rating->level - level) < std::abs(nearest->rating.level - level)) {
      nearest = DealtHand{std::move(hand), *rating, false};
    }
  }
  return nearest;
}

DealtHand DailyHand(int year, unsigned month, unsigned day) {
  const std::chrono::sys_days date{std::chrono::year{year} / std::chrono::month{month} /
                                   std::chrono::day{day}};
  // Days since 1970-01-01, mixed with a constant of this program's own.
  Random random(static_cast<std::uint64_t>(date.time_since_epoch().count()) ^ 0x7461766D6F24ULL);
  while (true) {
    const std::array<std::string, 4> cards = DrawCards(kBounds[0], random);
    Hand hand = MakeHand(cards[0], cards[1], cards[2], cards[3], "24");
    // Three hands in four have a solution: the loop ends after a few draws.
    if (const std::optional<HandRating> rating = RateHand(hand.input)) {
      return DealtHand{std::move(hand), *rating, true};
    }
  }
}

}  // namespace tavimo::practice
