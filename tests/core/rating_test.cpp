// SPDX-License-Identifier: GPL-3.0-or-later
// The difficulty rating: its order on hands nobody disputes, its levels,
// and hands outside the deck.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tavimo/candidates.h"
#include "tavimo/hand_engine.h"
#include "tavimo/shapes.h"
#include "tavimo/rating.h"
#include "tavimo/solution_list.h"
#include "tavimo/solution_traits.h"
#include "tavimo/texts.h"

namespace tavimo {
namespace {

// Tests the rating of four-number puzzles by comparing it with other ways of reaching the same
// answer. RateHand must give a rating just when FindSolutions finds a solution, and its levels
// must follow its seconds. The walks underneath, each a solution as three arithmetic steps, are
// checked in a chain: ReferenceWalks builds them plainly, WalkAllSolutions must equal that, and
// the visiting functions that share steps must equal WalkAllSolutions bit for bit. Hand turns the
// texts into the input for all of this and needs at least four of them.
PuzzleInput Hand(const std::vector<std::string>& texts, const std::string& target = "24") {
  return ReadPuzzleInput(texts[0], texts[1], texts[2], texts[3], target);
}

// ---- order -------------------------------------------------------------------

struct OrderCase {
  const char* name;
  std::vector<std::string> easier;
  std::vector<std::string> harder;
  friend void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }
};

class RatingOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(RatingOrder, EasierHandIsFasterAndNoHigherInLevel) {
  const OrderCase& c = GetParam();
  const auto easier = RateHand(Hand(c.easier));
  const auto harder = RateHand(Hand(c.harder));
  // Both hands need a solution, and an ASSERT is required because the optionals are dereferenced
  // next.
  ASSERT_TRUE(easier && harder);
  EXPECT_LT(easier->seconds, harder->seconds);
  // Strict as well, so a pair added to the table must lie far enough apart to land in different
  // levels.
  EXPECT_LT(easier->level, harder->level);
}

const OrderCase kOrderCases[] = {
    // 4*6 with the ones cancelled, against 8/(3-8/3).
    {"ProductAgainstFraction", {"1", "1", "4", "6"}, {"3", "3", "8", "8"}},
    // A sum or (1+2+3)*4, against 6/(5/4-1).
    {"SumAgainstFraction", {"1", "2", "3", "4"}, {"1", "4", "5", "6"}},
    // 6+6+6+6, against 5*(5-1/5).
    {"RepeatedCardsAgainstFraction", {"6", "6", "6", "6"}, {"1", "5", "5", "5"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RatingOrder, testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- every hand of the deck --------------------------------------------------

// Over all 1820 hands of 1..13: a rating exactly when the search finds a
// solution, the same one every time, levels that rise with the seconds,
// every level in use, and a first hint without a fraction whenever the
// hand has a solution without one.
TEST(RatingDeck, AgreesWithTheSearchAndOrdersLevelsBySeconds) {
  std::vector<HandRating> ratings;
  int handsWithoutSolution = 0;
  // Each loop starts at the value of the one outside it, so a hand appears once in ascending order
  // and not again in its other arrangements.
  for (int a = 1; a <= 13; ++a)
    for (int b = a; b <= 13; ++b)
      for (int c = b; c <= 13; ++c)
        for (int d = c; d <= 13; ++d) {
          const std::vector<std::string> texts = {std::to_string(a), std::to_string(b),
                                                  std::to_string(c), std::to_string(d)};
          SCOPED_TRACE(texts[0] + " " + texts[1] + " " + texts[2] + " " + texts[3]);
          const PuzzleInput input = Hand(texts);
          const HandSolutions solutions = FindSolutions(input);
          const auto rating = RateHand(input);
          ASSERT_EQ(rating.has_value(), solutions.solutionCount > 0);
          if (!rating) {
            ++handsWithoutSolution;
            continue;
          }
          const auto again = RateHand(input);
          ASSERT_TRUE(again);
          // Exact equality is intended: the same input must take the same path to the same double.
          EXPECT_EQ(again->seconds, rating->seconds);
          EXPECT_TRUE(std::isfinite(rating->seconds) && rating->seconds > 0) << rating->seconds;
          ratings.push_back(*rating);

          const std::size_t easiest = EasiestSolution(input, solutions);
          // Checked before use, because the index goes straight into solutions.distinct below.
          ASSERT_LT(easiest, solutions.distinct.size());
          const auto fraction = [&](std::size_t i) {
            // The first trait being nonzero is what this test takes as a fraction on the way.
            return WalkSolution(input, solutions.distinct[i]).traits[0] != 0;
          };
          bool anyWhole = false;
          // Looks at all distinct solutions, since the demand on the easiest one applies only when
          // at least one of them avoids fractions.
          for (std::size_t i = 0; i < solutions.distinct.size(); ++i) anyWhole |= !fraction(i);
          if (anyWhole) {
            EXPECT_FALSE(fraction(easiest)) << solutions.distinct[easiest].line;
          }
        }
  // Leaves 1820 - 458 = 1362 rated hands for the checks below.
  EXPECT_EQ(handsWithoutSolution, 458);
  // Once sorted by seconds, comparing each level with the one before is enough to show that levels
  // never fall as the seconds rise.
  std::sort(ratings.begin(), ratings.end(),
            [](const HandRating& x, const HandRating& y) { return x.seconds < y.seconds; });
  // One extra slot because levels count from 1; slot 0 stays unused.
  std::vector<int> perLevel(kLevelCount + 1, 0);
  for (std::size_t i = 0; i < ratings.size(); ++i) {
    // The bounds must be asserted, not just expected, as the level is used as an index right
    // after.
    ASSERT_GE(ratings[i].level, 1);
    ASSERT_LE(ratings[i].level, kLevelCount);
    ++perLevel[static_cast<std::size_t>(ratings[i].level)];
    if (i > 0) {
      EXPECT_GE(ratings[i].level, ratings[i - 1].level) << ratings[i].seconds;
    }
  }
  for (int level = 1; level <= kLevelCount; ++level) {
    EXPECT_GT(perLevel[static_cast<std::size_t>(level)], 0) << "level " << level;
  }
}

// ---- hands outside the deck ----------------------------------------------------

struct OddCase {
  const char* name;
  std::vector<std::string> numbers;
  std::string target;
  // Stated by hand, so the test notices when the rating and the search agree with each other but
  // are both wrong.
  bool solvable;
  friend void PrintTo(const OddCase& c, std::ostream* out) { *out << c.name; }
};

class RatingOddHand : public testing::TestWithParam<OddCase> {};

TEST_P(RatingOddHand, IsRatedWhenSolvable) {
  const OddCase& c = GetParam();
  const PuzzleInput input = Hand(c.numbers, c.target);
  const auto rating = RateHand(input);
  ASSERT_EQ(rating.has_value(), c.solvable);
  ASSERT_EQ(FindSolutions(input).solutionCount > 0, c.solvable);
  // An unsolvable hand is finished here: both checks above have passed and there is no rating to
  // look at.
  if (!rating) return;
  // With cards near 10^2470 a time worked out from the values could easily become infinite or NaN,
  // so being finite is a real demand here.
  EXPECT_TRUE(std::isfinite(rating->seconds) && rating->seconds > 0) << rating->seconds;
  EXPECT_GE(rating->level, 1);
  EXPECT_LE(rating->level, kLevelCount);
}

// About 10^2470: products of two overflow, and the values on the way are
// far beyond anything a time can be put on.
const std::string kHuge = "1" + std::string(2470, '0');

// The huge hands are solvable without overflow: kHuge / kHuge x 1 x 1 gives 1, and (1 - 1) x kHuge
// + 24 gives 24.
const OddCase kOddCases[] = {
    {"NegativesAndDecimal", {"-7", "8", "-3", "3.5"}, "24", true},
    {"DecimalTarget", {"1.5", "2", "3", "4"}, "2.5", true},
    {"OtherTarget", {"1", "2", "3", "4"}, "10", true},
    {"NegativeTarget", {"-1", "2", "3", "4"}, "-24", true},
    {"AllZero", {"0", "0", "0", "0"}, "0", true},
    {"HugeCards", {kHuge, kHuge, "1", "1"}, "1", true},
    {"HugeValuesOnTheWay", {kHuge, "24", "1", "1"}, "24", true},
    {"NoSolution", {"1", "1", "1", "1"}, "24", false},
    {"TargetOutOfReach", {"1", "2", "3", "4"}, "1e30", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, RatingOddHand, testing::ValuesIn(kOddCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the walks of a hand ---------------------------------------------------------

// The walks of a hand, found the obvious way: each permutation of the
// sorted cards, the first ordering whose cards equal it, its matching trees
// in increasing order, each over the permuted cards unless it divides by
// zero or overflows. Only the steps: the traits follow from them.
std::vector<std::array<Step, 3>> ReferenceWalks(const PuzzleInput& input) {
  std::vector<HandMatch> matches;
  FindHandMatches(input.NumberValues, MatchWindowOf(input.TargetValue), matches);
  // Turns the list of matches into a table, so the trees of an ordering can be visited in
  // increasing order whatever order the matches came in.
  std::vector<std::vector<bool>> hit(kOrderingCount, std::vector<bool>(kTreesPerOrdering));
  for (const HandMatch& m : matches) hit[m.ordering][m.tree] = true;
  std::vector<std::array<Step, 3>> walks;
  std::array<Extended, 4> leaves = input.NumberValues;
  // next_permutation reaches every arrangement only when it starts from the sorted one. It also
  // skips arrangements that look equal, so 3 3 8 8 gives 6 of them instead of 24.
  std::sort(leaves.begin(), leaves.end());
  do {
    int ordering = 0;
    // With equal cards several orderings deal the same arrangement, and the first one stands for
    // them all. One has to be found, since ordering indexes the table afterwards.
    for (; ordering < kOrderingCount; ++ordering) {
      bool same = true;
      for (std::size_t n = 0; n < 4; ++n) {
        same = same && input.NumberValues[kOrderings[static_cast<std::size_t>(ordering)][n]] == leaves[n];
      }
      if (same) break;
    }
    for (int tree = 0; tree < kTreesPerOrdering; ++tree) {
      if (!hit[static_cast<std::size_t>(ordering)][static_cast<std::size_t>(tree)]) continue;
      std::array<Step, 3> steps;
      int done = 0;
      bool failed = false;
      // The function is called for each operation, and what it returns becomes an operand of later
      // ones. steps has room for three calls, the number of operations that join four cards.
      ComputeTree(tree, leaves[0], leaves[1], leaves[2], leaves[3], [&](Operator op, Extended l, Extended r) {
        // A failure is only noted here. A divisor of 1 takes the place of the zero so that the
        // remaining steps can still be computed, and the whole walk is dropped at the end.
        if (op == kDivide && r == 0) failed = true;
        const Extended result = op == kAdd        ? l + r
                                : op == kSubtract ? l - r
                                : op == kMultiply ? l * r
                                                  : l / (r == 0 ? 1 : r);
        if (IsInf(result)) failed = true;
        steps[static_cast<std::size_t>(done++)] = {op, l, r == 0 && op == kDivide ? 1 : r, result};
        return result;
      });
      if (!failed) walks.push_back(steps);
    }
  } while (std::next_permutation(leaves.begin(), leaves.end()));
  return walks;
}

// Stricter than ==, which would accept 0 for -0.
bool SameBits(Extended a, Extended b) { return BitsOf(a) == BitsOf(b); }

struct WalkCase {
  const char* name;
  std::vector<std::string> numbers;
  std::string target;
  friend void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }
};

class RatingWalks : public testing::TestWithParam<WalkCase> {};

TEST_P(RatingWalks, EachPermutationOfTheCardsOnceInTheOrderOfTheObviousWalk) {
  const PuzzleInput input = Hand(GetParam().numbers, GetParam().target);
  const auto want = ReferenceWalks(input);
  const auto got = WalkAllSolutions(input);
  // The order of the walks counts too: walk w of one list is compared with walk w of the other, so
  // the sizes must agree first.
  ASSERT_EQ(want.size(), got.size());
  for (std::size_t w = 0; w < want.size(); ++w)
    for (std::size_t k = 0; k < 3; ++k) {
      const Step& a = want[w][k];
      const Step& b = got[w].steps[k];
      ASSERT_TRUE(a.op == b.op && SameBits(a.left, b.left) && SameBits(a.right, b.right) &&
                  SameBits(a.result, b.result))
          << "walk " << w << " step " << k;
    }
}

// The walks of VisitAllSolutions, which share steps between trees, are
// those of WalkAllSolutions, which walks each tree on its own.
void ExpectSameWalksWhenShared(const PuzzleInput& input) {
  const auto want = WalkAllSolutions(input);
  std::vector<HandMatch> matches;
  FindHandMatches(input.NumberValues, MatchWindowOf(input.TargetValue), matches);
  std::vector<SolutionWalk> got;
  VisitAllSolutions(
      input, matches,
      [](void* context, const SolutionWalk& walk) { static_cast<std::vector<SolutionWalk>*>(context)->push_back(walk); },
      &got);
  ASSERT_EQ(want.size(), got.size());
  for (std::size_t w = 0; w < want.size(); ++w) {
    for (std::size_t k = 0; k < 3; ++k) {
      const Step& a = want[w].steps[k];
      const Step& b = got[w].steps[k];
      ASSERT_TRUE(a.op == b.op && SameBits(a.left, b.left) && SameBits(a.right, b.right) &&
                  SameBits(a.result, b.result))
          << "walk " << w << " step " << k;
    }
    // Compared without a tolerance: sharing steps may save work but must not change a single
    // trait.
    ASSERT_EQ(want[w].traits, got[w].traits) << "walk " << w;
  }
  std::vector<std::array<double, kTraitCount>> traits;
  VisitAllSolutionTraits(
      input, matches,
      [](void* context, const std::array<double, kTraitCount>& t) {
        static_cast<std::vector<std::array<double, kTraitCount>>*>(context)->push_back(t);
      },
      &traits);
  ASSERT_EQ(want.size(), traits.size());
  for (std::size_t w = 0; w < want.size(); ++w) ASSERT_EQ(want[w].traits, traits[w]) << "walk " << w;
  // The costs a rating adds up, weighed where the walks are made: to the
  // bit, the weighed traits of the reference walks.
  constexpr std::array<double, kTraitCount> kWeights = {8.438, 0.845, 2.070, 0.958, -1.281};
  std::vector<double> costs;
  // Adds to the end of costs, so the vector has to start empty for its indices to match those of
  // the walks.
  AppendSolutionCosts(input, matches, kWeights, costs);
  ASSERT_EQ(want.size(), costs.size());
  for (std::size_t w = 0; w < want.size(); ++w) {
    const double cost = WeighTraits(kWeights, want[w].traits);
    // Compares the bytes, so even a cost of -0 in place of 0 would count as a difference.
    ASSERT_EQ(0, std::memcmp(&cost, &costs[w], sizeof cost)) << "walk " << w;
  }
}

TEST_P(RatingWalks, SharedStepsGiveTheSameWalks) {
  ExpectSameWalksWhenShared(Hand(GetParam().numbers, GetParam().target));
}

TEST(RatingWalksDeck, SharedStepsGiveTheSameWalks) {
  // Each target runs over all 1820 hands, 7280 inputs in total, with a negative and a fractional
  // target among them.
  for (const char* target : {"24", "10", "-3", "0.5"}) {
    for (int a = 1; a <= 13; ++a)
      for (int b = a; b <= 13; ++b)
        for (int c = b; c <= 13; ++c)
          for (int d = c; d <= 13; ++d) {
            SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
                         std::to_string(d) + " target " + target);
            ExpectSameWalksWhenShared(
                Hand({std::to_string(a), std::to_string(b), std::to_string(c), std::to_string(d)}, target));
            // An ASSERT inside the helper leaves only the helper. Without this check the loops
            // would go on and could report the same failure thousands of times.
            if (testing::Test::HasFatalFailure()) return;
          }
  }
}

// Chosen for how the cards repeat: four different ones have 24 arrangements, two pairs 6, three
// equal 4, and all equal just 1. In ZeroAndNegativeZero two cards compare equal but differ in
// their bits, and Overflow has products that must be dropped.
const WalkCase kWalkCases[] = {
    {"AllDifferent", {"1", "2", "3", "4"}, "24"},
    {"TwoPairs", {"3", "3", "8", "8"}, "24"},
    {"ThreeEqual", {"5", "5", "5", "1"}, "24"},
    {"AllEqual", {"2", "2", "2", "2"}, "4"},
    {"ZeroAndNegativeZero", {"0", "-0", "1", "2"}, "2"},
    {"AllZero", {"0", "0", "0", "0"}, "0"},
    {"NegativesAndDecimal", {"-7", "8", "-3", "3.5"}, "24"},
    {"Overflow", {kHuge, kHuge, "1", "1"}, "1"},
};

INSTANTIATE_TEST_SUITE_P(Hands, RatingWalks, testing::ValuesIn(kWalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RatingLevelName, NamesEachLevel) {
  for (int level = 1; level <= kLevelCount; ++level) {
    // Levels count from 1 and the table of names from 0.
    EXPECT_EQ(LevelName(level), texts::kLevelNames[static_cast<std::size_t>(level - 1)]);
  }
  // The loop only compares with the table itself, so the two ends are also pinned to fixed texts.
  // A reversed table would pass the loop but fail here.
  EXPECT_EQ(LevelName(1), "简单");
  EXPECT_EQ(LevelName(kLevelCount), "极难");
}

}  // namespace
}  // namespace tavimo
