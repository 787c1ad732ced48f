// SPDX-License-Identifier: GPL-3.0-or-later
// The search engine against the text evaluator, and distinct solutions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_check.h"
#include "recording_host.h"
#include "extended_literal.h"
#include "tavimo/candidates.h"
#include "tavimo/distinct.h"
#include "tavimo/engine.h"
#include "tavimo/search_run.h"
#include "test_support.h"

namespace tavimo {
namespace {

using testing::RecordingHost;
using testing::SeparatorScope;

// ---------------------------------------------------------------------------
// Every candidate, bit for bit

struct Hand {
  const char* name;
  std::vector<std::string> numbers;
  char separator = '.';
  friend void PrintTo(const Hand& hand, std::ostream* out) { *out << hand.name; }
};

// About 10^2470: two of them multiplied overflow the Extended range.
const std::string kHuge = "1" + std::string(2470, '0');
// About 10^-2470: two of them multiplied fall below it, to a subnormal or zero.
const std::string kTiny = "0." + std::string(2469, '0') + "1";

const Hand kHands[] = {
    {"DefaultPuzzle", {"7", "-7", "3", "-3"}},
    {"Example", {"-7", "8", "-3", "3.5"}},
    {"RepeatedCards", {"3", "3", "8", "8"}},
    {"Decimals", {"0.1", "0.2", "0.3", "0.7"}},
    {"Zeros", {"0", "0", "0", "0"}},  // 0/0 and 0-0
    {"NegativeZero", {"-0", "0", "-0.0", "5"}},
    {"DivisionByZero", {"0", "1", "2", "3"}},
    {"TooLargeForSingle", {"100000000000000000000", "100000000000000000000", "1", "1"}},
    {"ExtendedOverflow", {kHuge, kHuge, "2", "-3"}},
    {"Underflow", {kTiny, kTiny, "1", "7"}},
    {"HugeOverTiny", {kHuge, kTiny, "0", "1"}},
    {"LongDecimals", {"3.14159265358979323846264338327950288", "-2.718281828459045235360287",
                      "1.4142135623730950488016887", "0.5772156649015328606065"}},
    {"CommaSeparator", {"3,5", "-0,25", "7", "-2"}, ','},
};

class EngineAgainstEvaluator : public ::testing::TestWithParam<Hand> {};

TEST_P(EngineAgainstEvaluator, SameOutcomeForEveryCandidate) {
  const Hand& hand = GetParam();
  SeparatorScope separator(hand.separator);
  const PuzzleInput input =
      ReadPuzzleInput(hand.numbers[0], hand.numbers[1], hand.numbers[2], hand.numbers[3], "24");
  EXPECT_EQ(engine_check::FirstDifference(input), "");
}

INSTANTIATE_TEST_SUITE_P(Hands, EngineAgainstEvaluator, ::testing::ValuesIn(kHands),
                         [](const auto& info) { return std::string(info.param.name); });

// The leaves are what the evaluator gives for the prepared texts.
TEST(EngineLeaves, NegativeZeroIsPositiveZeroAsTheEvaluatorGivesIt) {
  const PuzzleInput input = ReadPuzzleInput("-0", "-7", "0.5", "7", "24");
  EXPECT_EQ(input.NumberTexts[0], "(0-0)");
  EXPECT_EQ(input.NumberValues[0], 0.0_ext);
  EXPECT_FALSE(SignBit(input.NumberValues[0]));
  EXPECT_EQ(input.NumberValues[1], -7.0_ext);
  EXPECT_EQ(input.NumberValues[2], 0.5_ext);
}

// ---------------------------------------------------------------------------
// Distinct solutions

// A recording host that takes solution classes.
class ClassifyingHost : public RecordingHost {
 public:
  ClassifyingHost() { wantsClasses = true; }
};

struct DistinctCase {
  const char* name;
  std::vector<std::string> numbers;
  const char* target;
  long long solutions;
  long long distinct;
  const char* firstRepresentative;  // "" to leave unchecked
  friend void PrintTo(const DistinctCase& c, std::ostream* out) { *out << c.name; }
};

const DistinctCase kDistinctCases[] = {
    {"ThreeThreeEightEight", {"3", "3", "8", "8"}, "24", 8, 1, "8/(3-8/3)=24"},
    {"OneFiveFiveFive", {"1", "5", "5", "5"}, "24", -1, 1, ""},
    {"FourFourTenTen", {"4", "4", "10", "10"}, "24", 8, 1, "(10*10-4)/4=24"},
    {"OneThreeFourSix", {"1", "3", "4", "6"}, "24", -1, 1, ""},
    {"TwoFourSixEight", {"2", "4", "6", "8"}, "24", -1, 8, ""},
    {"TwoFourEightTen", {"2", "4", "8", "10"}, "24", -1, 11, ""},
    {"NoSolution", {"1", "1", "1", "1"}, "24", 0, 0, ""},
    // Every one of the 48 lines is (-7)+8*3.5-(-3) in another order.
    {"ExampleDecimalAndNegatives", {"-7", "8", "-3", "3.5"}, "24", 48, 1, "(-7)+8*3.5-(-3)=24"},
    // Equal values written differently are one variable, so 3*3.0 and
    // 3.0*3 are one formula, as are the solutions with 3 and 3.0 swapped.
    {"EqualValuesWrittenDifferently", {"3", "3.0", "8", "8"}, "24", 8, 1, "8/(3-8/3.0)=24"},
};

class DistinctSolutionsRun : public ::testing::TestWithParam<DistinctCase> {};

TEST_P(DistinctSolutionsRun, CountsClassesAndKeepsTheFullList) {
  const DistinctCase& c = GetParam();
  ClassifyingHost host;
  const SearchResult result =
      RecordRun(c.numbers[0], c.numbers[1], c.numbers[2], c.numbers[3], c.target,
                {.FirstSolutionOnly = false, .FastMode = true}, host);
  ASSERT_EQ(result.end, SearchEnd::Finished);
  if (c.solutions >= 0) {
    EXPECT_EQ(result.solutionCount, c.solutions);
  }
  if (c.distinct >= 0) {
    EXPECT_EQ(result.distinctCount, c.distinct);
  }
  EXPECT_EQ(static_cast<long long>(host.representatives.size()), result.distinctCount);
  EXPECT_EQ(static_cast<long long>(host.solutions.size()), result.solutionCount);
  if (*c.firstRepresentative != '\0') {
    ASSERT_FALSE(host.representatives.empty());
    EXPECT_EQ(host.representatives.front(), c.firstRepresentative);
  }
  // The first solution always opens the first class.
  if (!host.solutions.empty()) {
    EXPECT_EQ(host.representatives.front(), host.solutions.front());
  }

  // The same input always gives the same classes.
  ClassifyingHost again;
  RecordRun(c.numbers[0], c.numbers[1], c.numbers[2], c.numbers[3], c.target,
            {.FirstSolutionOnly = false, .FastMode = true}, again);
  EXPECT_EQ(again.representatives, host.representatives);
}

INSTANTIATE_TEST_SUITE_P(Hands, DistinctSolutionsRun, ::testing::ValuesIn(kDistinctCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 1 + 2 + 3 + 4 = 10 in every order is one formula; 1*2*3+4 is another.
TEST(DistinctSolutions, ReorderingsAndBracketsAreOneFormulaOthersAreNot) {
  ClassifyingHost host;
  const SearchResult result = RecordRun("1", "2", "3", "4", "10",
                                        {.FirstSolutionOnly = false, .FastMode = true}, host);
  ASSERT_GE(result.distinctCount, 2);
  EXPECT_EQ(host.representatives[0], "1+2+3+4=10");
  EXPECT_NE(std::find(host.representatives.begin(), host.representatives.end(), "1*2*3+4=10"),
            host.representatives.end());
  for (const std::string& line : host.solutions) {
    if (line == "4+3+2+1=10" || line == "(1+2)+(3+4)=10" || line == "1+(2+(3+4))=10") {
      EXPECT_EQ(std::find(host.representatives.begin(), host.representatives.end(), line),
                host.representatives.end())
          << line << " is 1+2+3+4 again";
    }
  }
}

// With a card of 1, 1 is a variable like any other: a*b - c*c and
// a*b - c/c are two formulas although both are worth 24.
TEST(DistinctSolutions, OneIsAVariableLikeAnyOther) {
  DistinctSolutions classes({5, 5, 1, 1});
  // Ordering 0 is 5 5 1 1; 5*5-1*1 and 5*5-1/1 are pattern 1 with * - * and * - /.
  const int times = TreeIndex(TreeKind::Balanced, OperatorChoice(2, 1, 2));
  const int over = TreeIndex(TreeKind::Balanced, OperatorChoice(2, 1, 3));
  EXPECT_TRUE(classes.Add(0, times));
  EXPECT_TRUE(classes.Add(0, over));
  EXPECT_FALSE(classes.Add(0, times));
  EXPECT_EQ(classes.size(), 2u);
}

// A run started inside another keeps its own classes.
TEST(DistinctSolutions, NestedRunHasItsOwnClasses) {
  ClassifyingHost outer;
  ClassifyingHost inner;
  SearchResult innerResult;
  outer.onPendingEvents = [&](int call) {
    if (call == 1) innerResult = RecordRun("2", "4", "8", "10", "24",
                                           {.FirstSolutionOnly = false, .FastMode = true}, inner);
  };
  const SearchResult outerResult = RecordRun("3", "3", "8", "8", "24",
                                             {.FirstSolutionOnly = false, .FastMode = true}, outer);
  EXPECT_EQ(innerResult.distinctCount, 11);
  EXPECT_EQ(outerResult.distinctCount, 1);
  EXPECT_EQ(outer.representatives, std::vector<std::string>{"8/(3-8/3)=24"});
}

// A host that asks for no classes gets plain solution lines and no count.
TEST(DistinctSolutions, OnlyForHostsThatAsk) {
  RecordingHost host;
  const SearchResult result = RecordRun("3", "3", "8", "8", "24",
                                        {.FirstSolutionOnly = false, .FastMode = true}, host);
  EXPECT_EQ(result.solutionCount, 8);
  EXPECT_EQ(result.distinctCount, 0);
  EXPECT_EQ(host.solutions.size(), 8u);
}

}  // namespace
}  // namespace tavimo
