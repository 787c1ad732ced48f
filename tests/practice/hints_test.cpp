// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/hints.h"

#include <gtest/gtest.h>

#include <cctype>

#include "tavimo/number_text.h"

namespace tavimo::practice {
namespace {

TEST(HandHelpTest, HintsRevealTheOnlySolutionAStepAtATime) {
  HandHelp help(MakeHand("3", "3", "8", "8", "24"));
  ASSERT_TRUE(help.HasSolution());
  EXPECT_TRUE(help.Hints().empty());
  ASSERT_TRUE(help.NextHint());
  EXPECT_EQ(help.Hints(), std::vector<std::string>{"第1步：8/3=2.666667"});
  ASSERT_TRUE(help.NextHint());
  ASSERT_TRUE(help.NextHint());
  EXPECT_EQ(help.Hints(), (std::vector<std::string>{"第1步：8/3=2.666667", "第2步：3-2.666667=0.3333333",
                                                    "第3步：8/0.3333333=24"}));
  EXPECT_FALSE(help.HintsLeft());
  EXPECT_FALSE(help.NextHint());
  EXPECT_EQ(help.Hints().size(), 3u);
  EXPECT_EQ(help.Answers(), std::vector<std::string>{"8/(3-8/3)=24"});
}

TEST(HandHelpTest, HandWithoutSolution) {
  HandHelp help(MakeHand("1", "1", "1", "1", "24"));
  EXPECT_FALSE(help.HasSolution());
  EXPECT_FALSE(help.NextHint());
  EXPECT_TRUE(help.Answers().empty());
}

// Every distinct solution's steps end at the target, and a negative card
// or intermediate value appears bracketed, as a player would write it.
TEST(SolutionStepsTest, StepsOfEverySolutionEndAtTheTarget) {
  for (const char separator : {'.', ','}) {
    SetDecimalSeparator(separator);
    const std::string half = std::string("3") + separator + "5";
    const Hand hands[] = {MakeHand("7", "-7", "3", "-3", "24"),
                          MakeHand("-7", "8", "-3", half, "24")};
    for (const Hand& hand : hands) {
      const HandSolutions solutions = FindSolutions(hand.input);
      ASSERT_FALSE(solutions.distinct.empty());
      for (const DistinctSolution& solution : solutions.distinct) {
        const std::vector<std::string> steps = SolutionSteps(hand, solution);
        ASSERT_EQ(steps.size(), 3u) << solution.line;
        EXPECT_TRUE(steps.back().ends_with("=24")) << steps.back();
        for (const std::string& step : steps) {
          // The operands, before "=": the result itself stands alone.
          const std::string operation = step.substr(0, step.find('='));
          for (std::size_t at = operation.find('-'); at != std::string::npos;
               at = operation.find('-', at + 1)) {
            // A "-" is an operator after a digit or ")", otherwise a sign in brackets.
            const char before = at > 0 ? operation[at - 1] : '\0';
            if (std::isdigit(static_cast<unsigned char>(before)) || before == ')') continue;
            EXPECT_EQ(before, '(') << step;
          }
        }
      }
    }
  }
  SetDecimalSeparator('.');
}

}  // namespace
}  // namespace tavimo::practice
