// SPDX-License-Identifier: GPL-3.0-or-later
// A same-hands challenge's link: its text both ways, what a bad one is
// refused for, and the hands it deals, which must be the same on every
// machine and in every build: the first hand of each link below is fixed.

#include "tavimo/practice/challenge_link.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <string_view>

namespace tavimo::practice {
namespace {

// Two tables drive most of the checks. A good link goes through ReadLink, back to text through
// LinkText and on to DealLinkHands, while a bad text ends at ReadLink, where its LinkProblem is
// compared. Two plain tests add that the seed matters and that a target may contain a dot. The
// expected first hands are literals, because two deals within one run would still agree after a
// change to the dealing.
struct DealCase {
  const char* name;
  std::string_view text;
  std::array<std::string, 4> first;  // the cards of the first hand, as dealt
};

// GoogleTest prints a failing parameter through this operator; without it the message would show
// the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const DealCase& test) { return out << test.text; }

class LinkDeals : public ::testing::TestWithParam<DealCase> {};

TEST_P(LinkDeals, TheSameHandsEverywhere) {
  const LinkReading reading = ReadLink(GetParam().text);
  ASSERT_TRUE(reading.ok) << reading.message;
  // Each text in the table must be spelled exactly as LinkText writes it, since the comparison is
  // by character and not by meaning.
  EXPECT_EQ(LinkText(reading.link), GetParam().text);
  const std::vector<DealtHand> hands = DealLinkHands(reading.link);
  // Stops the test on a wrong size, so that hands[0] below cannot read an empty vector.
  ASSERT_EQ(hands.size(), static_cast<std::size_t>(reading.link.count));
  EXPECT_EQ(hands[0].hand.cards, GetParam().first);
  for (const DealtHand& dealt : hands) EXPECT_EQ(dealt.rating.level, reading.link.level);
  // Dealt again, hand for hand.
  const std::vector<DealtHand> again = DealLinkHands(reading.link);
  ASSERT_EQ(again.size(), hands.size());
  for (std::size_t n = 0; n < hands.size(); ++n) EXPECT_EQ(again[n].hand.cards, hands[n].hand.cards);
}

// The fields are version, seed, level, range, count and target. Seeds are in base 36, so 1z141z3
// is 4294967295, the largest 32-bit value. Editing the expected cards to make a case pass means
// accepting that an existing link now deals something else.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkDeals,
    ::testing::Values(DealCase{"Seed0", "v1.0.2.0.5.24", {"4", "11", "3", "1"}},
                      DealCase{"EasyTen", "v1.2k5f9.1.1.3.24", {"5", "2", "3", "1"}},
                      DealCase{"HardZeroToNine", "v1.zzzzzz.4.2.2.24", {"2", "3", "5", "7"}},
                      DealCase{"LargestSeedTarget10", "v1.1z141z3.3.0.1.10", {"12", "13", "8", "7"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinkTest, AnotherSeedDealsOtherHands) {
  ChallengeLink link;
  link.count = 3;
  const std::vector<DealtHand> one = DealLinkHands(link);
  // Only the seed differs between the two deals, so any difference in the cards comes from it.
  link.seed = 1;
  const std::vector<DealtHand> other = DealLinkHands(link);
  ASSERT_EQ(one.size(), 3u);
  ASSERT_EQ(other.size(), 3u);
  // Single hands may coincide; the test fails only when all three match in the same order.
  EXPECT_FALSE(one[0].hand.cards == other[0].hand.cards && one[1].hand.cards == other[1].hand.cards &&
               one[2].hand.cards == other[2].hand.cards);
}

struct BadCase {
  const char* name;
  std::string_view text;
  LinkProblem problem;
};

std::ostream& operator<<(std::ostream& out, const BadCase& test) { return out << test.text; }

class BadLinks : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadLinks, AreRefusedForWhatIsWrong) {
  const LinkReading reading = ReadLink(GetParam().text);
  EXPECT_FALSE(reading.ok);
  EXPECT_EQ(reading.problem, GetParam().problem);
  EXPECT_FALSE(reading.message.empty());
}

// A named string with static lifetime, because BadCase keeps only a view of it and a temporary
// would be gone when the test reads it. All six fields are present, so Form here is about the
// length of 71 characters and not about a missing field.
const std::string kTooLong = "v1.0.2.0.5." + std::string(60, '1');

// Most texts spoil one field of a good link, so the reported problem must name that field. 1z141z4
// is 4294967296, one past the largest seed. A leading zero would give seed 1 a second spelling,
// and "+2" or "2e1" would pass a lenient number parser. An empty seed between two dots still
// counts as a field, hence Seed and not Form.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadLinks,
    ::testing::Values(BadCase{"Empty", "", LinkProblem::Form}, BadCase{"NoLink", "hello", LinkProblem::Form},
                      BadCase{"TooFewFields", "v1.0.2.0.5", LinkProblem::Form},
                      BadCase{"TooLong", kTooLong, LinkProblem::Form},
                      BadCase{"LaterVersion", "v2.0.2.0.5.24", LinkProblem::Version},
                      BadCase{"SeedUpperCase", "v1.ZZ.2.0.5.24", LinkProblem::Seed},
                      BadCase{"SeedLeadingZero", "v1.01.2.0.5.24", LinkProblem::Seed},
                      BadCase{"SeedOver32Bits", "v1.1z141z4.2.0.5.24", LinkProblem::Seed},
                      BadCase{"SeedTooManyDigits", "v1.zzzzzzzz.2.0.5.24", LinkProblem::Seed},
                      BadCase{"SeedEmpty", "v1..2.0.5.24", LinkProblem::Seed},
                      BadCase{"LevelZero", "v1.0.0.0.5.24", LinkProblem::Level},
                      BadCase{"LevelSix", "v1.0.6.0.5.24", LinkProblem::Level},
                      BadCase{"LevelSigned", "v1.0.+2.0.5.24", LinkProblem::Level},
                      BadCase{"RangeThree", "v1.0.2.3.5.24", LinkProblem::Range},
                      BadCase{"CountZero", "v1.0.2.0.0.24", LinkProblem::Count},
                      BadCase{"CountOver", "v1.0.2.0.51.24", LinkProblem::Count},
                      BadCase{"CountHuge", "v1.0.2.0.99999999999.24", LinkProblem::Count},
                      BadCase{"TargetEmpty", "v1.0.2.0.5.", LinkProblem::Target},
                      BadCase{"TargetLetters", "v1.0.2.0.5.2e1", LinkProblem::Target},
                      BadCase{"TargetNotANumber", "v1.0.2.0.5.2..4", LinkProblem::Target},
                      BadCase{"TargetBlank", "v1.0.2.0.5.2 4", LinkProblem::Target}),
    [](const auto& info) { return std::string(info.param.name); });

// A target with a dot: the last field takes the rest of the text.
TEST(LinkTest, ATargetMayHoldADot) {
  // Splitting at every dot would give seven fields. Only the first five dots separate, which
  // leaves "2.5" whole as the target.
  const LinkReading reading = ReadLink("v1.a.2.0.5.2.5");
  ASSERT_TRUE(reading.ok) << reading.message;
  EXPECT_EQ(reading.link.target, "2.5");
  EXPECT_EQ(reading.link.seed, 10u);
}

}  // namespace
}  // namespace tavimo::practice
