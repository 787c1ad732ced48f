// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/dealing.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace tavimo::practice {
namespace {

std::string CardsOf(const Hand& hand) {
  return hand.cards[0] + " " + hand.cards[1] + " " + hand.cards[2] + " " + hand.cards[3];
}

struct DealCase {
  CardRange range;
  int level;
};

class DealTest : public ::testing::TestWithParam<DealCase> {};

// Whatever the rating model says, a dealt hand is one of the range, has a
// solution, and carries the level the rating gives it: the one asked for,
// or, when the range holds none, the nearest one found.
TEST_P(DealTest, DealsASolvableHandOfTheRangeAtItsLevel) {
  const DealCase c = GetParam();
  const CardBounds bounds = BoundsOf(c.range);
  Random random(static_cast<std::uint64_t>(c.level) * 31 + static_cast<std::uint64_t>(c.range));
  const std::optional<DealtHand> dealt = DealHand(c.level, c.range, "24", random);
  ASSERT_TRUE(dealt.has_value());
  std::map<int, int> counts;
  for (const std::string& card : dealt->hand.cards) {
    const int value = std::stoi(card);
    EXPECT_GE(value, bounds.low) << card;
    EXPECT_LE(value, bounds.high) << card;
    EXPECT_LE(++counts[value], 4) << "a deck holds four of each value";
  }
  const std::optional<HandRating> rating = RateHand(dealt->hand.input);
  ASSERT_TRUE(rating.has_value()) << CardsOf(dealt->hand);
  EXPECT_EQ(rating->level, dealt->rating.level);
  EXPECT_EQ(dealt->levelMatched, dealt->rating.level == c.level);
}

INSTANTIATE_TEST_SUITE_P(
    RangesAndLevels, DealTest,
    ::testing::Values(DealCase{CardRange::OneToThirteen, 1}, DealCase{CardRange::OneToThirteen, 3},
                      DealCase{CardRange::OneToThirteen, 5}, DealCase{CardRange::OneToTen, 2},
                      DealCase{CardRange::OneToTen, 4}, DealCase{CardRange::ZeroToNine, 1},
                      DealCase{CardRange::ZeroToNine, 5}));

TEST(DealHandTest, SameSeedSameHand) {
  Random first(7), second(7);
  const auto a = DealHand(2, CardRange::OneToThirteen, "24", first);
  const auto b = DealHand(2, CardRange::OneToThirteen, "24", second);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->hand.cards, b->hand.cards);
}

TEST(DealHandTest, ZeroToNineDealsZeros) {
  Random random(3);
  Dealer dealer;
  bool zero = false;
  for (int n = 0; n < 40 && !zero; ++n) {
    const auto dealt = dealer.Deal(1, CardRange::ZeroToNine, "24", random);
    ASSERT_TRUE(dealt);
    for (const std::string& card : dealt->hand.cards) zero = zero || card == "0";
  }
  EXPECT_TRUE(zero) << "0 is a card of the range 0-9";
}

TEST(DealHandTest, OtherTargetAndTargetWithoutHands) {
  Random random(11);
  const auto ten = DealHand(1, CardRange::OneToTen, "10", random);
  ASSERT_TRUE(ten);
  EXPECT_EQ(ten->hand.input.TargetValue, 10.0f);
  // 9*9*9*9 = 6561 is the largest value four cards of 0-9 reach.
  EXPECT_FALSE(DealHand(1, CardRange::ZeroToNine, "100000", random).has_value());
  EXPECT_THROW(DealHand(1, CardRange::OneToThirteen, "abc", random), InputFailure);
}

// Every hand of the range once, with its chance in a deck: the ways add
// up to the number of four-card draws from the deck.
TEST(RateRangeTest, EveryHandOnceWithItsWays) {
  const std::vector<RatedHand> deck = RateRange(CardRange::OneToThirteen, "24");
  EXPECT_EQ(deck.size(), 1820u);
  std::uint64_t ways = 0;
  for (const RatedHand& hand : deck) ways += hand.ways;
  EXPECT_EQ(ways, 270725u);  // 52 choose 4
  const std::vector<RatedHand> small = RateRange(CardRange::ZeroToNine, "24");
  EXPECT_EQ(small.size(), 715u);
  ways = 0;
  for (const RatedHand& hand : small) {
    ways += hand.ways;
    if (hand.cards == std::array<int, 4>{0, 0, 0, 0}) {
      EXPECT_EQ(hand.level, 0);
    }
    if (hand.cards == std::array<int, 4>{3, 3, 8, 8}) {
      EXPECT_EQ(hand.ways, 36u);
    }
  }
  EXPECT_EQ(ways, 91390u);  // 40 choose 4
}

TEST(LevelToDealTest, TheLevelOrTheTrulyNearest) {
  const auto hands = [](std::initializer_list<int> levels) {
    std::vector<RatedHand> rated;
    for (const int level : levels) rated.push_back(RatedHand{{1, 1, 1, 1}, 1, level});
    return rated;
  };
  EXPECT_EQ(LevelToDeal(hands({0, 2, 4}), 2), 2);
  EXPECT_EQ(LevelToDeal(hands({0, 2, 4}), 3), 2);  // two as near: the easier
  EXPECT_EQ(LevelToDeal(hands({0, 2, 4}), 5), 4);
  EXPECT_EQ(LevelToDeal(hands({5}), 1), 5);
  EXPECT_EQ(LevelToDeal(hands({0, 0}), 3), std::nullopt);
}

// A target few hands reach: a hand of the level when the range holds one,
// found by rating every hand rather than by luck in a number of draws.
TEST(DealHandTest, RareTargets) {
  Random random(5);
  const auto zeroToNine = DealHand(1, CardRange::ZeroToNine, "1000", random);
  ASSERT_TRUE(zeroToNine);  // 5 5 5 8 reaches it
  const std::vector<RatedHand> deck = RateRange(CardRange::OneToThirteen, "1000");
  const std::optional<int> easiest = LevelToDeal(deck, 1);
  ASSERT_TRUE(easiest);
  Dealer dealer;
  for (int n = 0; n < 5; ++n) {
    const auto dealt = dealer.Deal(1, CardRange::OneToThirteen, "1000", random);
    ASSERT_TRUE(dealt);
    EXPECT_EQ(dealt->rating.level, *easiest);
    EXPECT_EQ(dealt->levelMatched, *easiest == 1);
  }
}

TEST(DailyHandTest, TheSameHandForADateEverywhere) {
  // The daily hand is part of what players share: a change of the
  // generator or the draw would give them different hands on one day.
  const DealtHand day = DailyHand(2026, 12, 15);
  EXPECT_EQ(CardsOf(day.hand), "12 4 1 9");
  EXPECT_EQ(CardsOf(DailyHand(2026, 12, 15).hand), "12 4 1 9");
  EXPECT_EQ(day.hand.input.TargetValue, 24.0f);
  EXPECT_TRUE(RateHand(day.hand.input).has_value());
}

TEST(DailyHandTest, DaysDifferAcrossMonthsAndYears) {
  std::set<std::string> hands;
  const int dates[][3] = {{2026, 12, 30}, {2026, 12, 31}, {2027, 1, 1},  {2027, 1, 2},
                          {2024, 2, 28},  {2024, 2, 29},  {2024, 3, 1},  {2000, 1, 1}};
  for (const auto& date : dates) {
    const DealtHand day = DailyHand(date[0], static_cast<unsigned>(date[1]),
                                    static_cast<unsigned>(date[2]));
    EXPECT_TRUE(RateHand(day.hand.input).has_value());
    for (const std::string& card : day.hand.cards) {
      EXPECT_GE(std::stoi(card), 1);
      EXPECT_LE(std::stoi(card), 13);
    }
    hands.insert(CardsOf(day.hand));
  }
  // Neighbouring days, a leap day and a new year are not one seed.
  EXPECT_GT(hands.size(), 6u);
}

}  // namespace
}  // namespace tavimo::practice
