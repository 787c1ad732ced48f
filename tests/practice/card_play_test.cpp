// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/card_play.h"

#include <gtest/gtest.h>

#include "tavimo/practice/dealing.h"

namespace tavimo::practice {
namespace {

// Checks the exact fractions behind the card play, then the play itself, driven by presses as a
// player would make them. A step is a card, an operator and a second card; its result takes the
// second card's place and the first place becomes empty. When one card is left, the expression
// built from the steps goes to the answer check. Press takes cards as 1 to 4, while PressCard,
// Cards() and Picked() count from 0. The last test plays dealt hands at random and compares the
// check's verdict with the exact last card.
struct FractionCase {
  const char* text;
  std::optional<Fraction> value;
};

class FractionOfTest : public ::testing::TestWithParam<FractionCase> {};

TEST_P(FractionOfTest, ReadsCardTexts) { EXPECT_EQ(FractionOf(GetParam().text), GetParam().value); }

// "3.50" is 350/100, reduced to 7/2. The last text has twenty digits, more than a 64-bit integer
// holds, and gives no value rather than a wrapped one.
INSTANTIATE_TEST_SUITE_P(Texts, FractionOfTest,
                         ::testing::Values(FractionCase{"11", Fraction{11, 1}},
                                           FractionCase{"0", Fraction{0, 1}},
                                           FractionCase{"-7", Fraction{-7, 1}},
                                           FractionCase{"3.50", Fraction{7, 2}},
                                           FractionCase{"", std::nullopt},
                                           FractionCase{"-", std::nullopt},
                                           FractionCase{"1e3", std::nullopt},
                                           FractionCase{"99999999999999999999", std::nullopt}));

// The first three lines are the steps of 8/(3-8/3): 8/3, then 1/3, then 24, with nothing rounded
// on the way.
TEST(OperateTest, ExactResultsInLowestTerms) {
  EXPECT_EQ(Operate({8, 1}, '/', {3, 1}).value, (Fraction{8, 3}));
  EXPECT_EQ(Operate({3, 1}, '-', {8, 3}).value, (Fraction{1, 3}));
  EXPECT_EQ(Operate({8, 1}, '/', {1, 3}).value, (Fraction{24, 1}));
  EXPECT_EQ(Operate({1, 2}, '+', {1, 2}).value, (Fraction{1, 1}));
  EXPECT_EQ(Operate({2, 3}, '*', {-3, 4}).value, (Fraction{-1, 2}));
  EXPECT_EQ(Operate({1, 1}, '/', {-2, 1}).value, (Fraction{-1, 2}));  // the sign moves up
  EXPECT_EQ(Operate({5, 1}, '/', {0, 1}).failure, OperationFailure::DivisionByZero);
  // The square of the largest 64-bit value cannot be stored, and must come back as a failure
  // instead of overflowing.
  const Fraction huge{INT64_MAX, 1};
  EXPECT_EQ(Operate(huge, '*', huge).failure, OperationFailure::TooLarge);
  EXPECT_EQ(FractionText({-8, 3}), "-8/3");
  EXPECT_EQ(FractionText({5, 1}), "5");
}

// Presses written as text: a digit 1-4 is a card, + - * / an operator.
PlayOutcome Press(CardPlay& play, const std::string& presses) {
  // Only the outcome of the last press is returned, so a refusal earlier in the text goes
  // unnoticed here; an empty text gives a default outcome.
  PlayOutcome last;
  for (const char c : presses) {
    last = c >= '1' && c <= '4' ? play.PressCard(c - '1') : play.PressOperator(c);
  }
  return last;
}

// In presses, two digits side by side end one step and begin the next. With 8 3 8 3, "1/24-23/2"
// reads 1/2, 4-2, 3/2: place 2 becomes 8/3, then 3-8/3 = 1/3, and 8 divided by it is 24.
struct PlayCase {
  const char* name;
  std::array<const char*, 5> hand;  // four cards and the target
  const char* presses;
  AnswerKind kind;
  const char* expression;
  const char* message;
};

void PrintTo(const PlayCase& c, std::ostream* out) { *out << c.name; }

class CardPlayTest : public ::testing::TestWithParam<PlayCase> {};

// The finished hand goes through the answer check as the expression its
// steps built.
TEST_P(CardPlayTest, JudgesTheBuiltExpression) {
  const PlayCase& c = GetParam();
  const Hand hand = MakeHand(c.hand[0], c.hand[1], c.hand[2], c.hand[3], c.hand[4]);
  // A hand must be playable before a CardPlay is made from it, so the test stops here if it is
  // not.
  ASSERT_TRUE(CardPlay::Playable(hand));
  CardPlay play(hand);
  const PlayOutcome outcome = Press(play, c.presses);
  // Presses that end too early leave no finished hand to judge, so nothing after this would mean
  // anything.
  ASSERT_EQ(outcome.kind, PlayKind::Finished);
  EXPECT_EQ(outcome.check.kind, c.kind);
  EXPECT_EQ(play.Expression(), c.expression);
  EXPECT_EQ(outcome.message, c.message);
  // The built text must also stand as a typed answer, with the same verdict as the play gave.
  EXPECT_EQ(CheckAnswer(play.Expression(), hand).kind, c.kind);
}

// The expected expressions show that each inner step is bracketed, the outermost is not, and a
// negative card has its own brackets. TwoPairs works on two separate pairs, 4*6 = 24 and 2+2 = 4,
// before joining them to 96.
INSTANTIATE_TEST_SUITE_P(
    Hands, CardPlayTest,
    ::testing::Values(
        PlayCase{"Fractions", {"8", "3", "8", "3", "24"}, "1/24-23/2", AnswerKind::Right,
                 "8/(3-(8/3))", "正确！"},
        PlayCase{"WrongValue", {"1", "2", "3", "4", "24"}, "1+22+33+4", AnswerKind::WrongValue,
                 "((1+2)+3)+4", "算式等于 10，不是 24。"},
        PlayCase{"TwoPairs", {"4", "6", "2", "2", "24"}, "1*23+42*4", AnswerKind::WrongValue,
                 "(4*6)*(2+2)", "算式等于 96，不是 24。"},
        PlayCase{"NegativeCard", {"-3", "8", "1", "1", "-24"}, "1*23*42*4", AnswerKind::Right,
                 "((-3)*8)*(1*1)", "正确！"},
        PlayCase{"Decimal", {"1.5", "16", "1", "1", "24"}, "1*23/42-4", AnswerKind::WrongValue,
                 "(1.5*16)-(1/1)", "算式等于 23，不是 24。"},
        PlayCase{"OtherTarget", {"5", "5", "5", "8", "1000"}, "1*22*33*4", AnswerKind::Right,
                 "((5*5)*5)*8", "正确！"}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return info.param.name; });

TEST(CardPlayStepsTest, ChoosingAndChangingCardsAndOperators) {
  const Hand hand = MakeHand("8", "3", "8", "3", "24");
  CardPlay play(hand);
  EXPECT_EQ(play.PressOperator('+').kind, PlayKind::NeedCard);
  EXPECT_EQ(play.PressCard(0).kind, PlayKind::Picked);
  EXPECT_EQ(play.PressCard(0).kind, PlayKind::Unpicked);
  // Picked again because the second press of the same card had put it back.
  EXPECT_EQ(play.PressCard(0).kind, PlayKind::Picked);
  EXPECT_EQ(play.PressCard(2).kind, PlayKind::Picked);  // another card instead
  EXPECT_EQ(play.Picked(), 2);
  EXPECT_EQ(play.PressOperator('*').kind, PlayKind::OperatorChosen);
  EXPECT_EQ(play.PressOperator('/').kind, PlayKind::OperatorChosen);  // another operator
  EXPECT_EQ(play.PressCard(3).kind, PlayKind::Combined);
  // The result lies where the second card was, at index 3, and index 2 is now empty.
  EXPECT_FALSE(play.Cards()[2].present);
  EXPECT_EQ(play.Cards()[3].value, (Fraction{8, 3}));
  EXPECT_EQ(play.Steps(), std::vector<std::string>{"8/3=8/3"});
  EXPECT_EQ(play.PressCard(2).kind, PlayKind::Ignored);  // an empty place
  EXPECT_EQ(play.CardsLeft(), 3);
}

TEST(CardPlayStepsTest, DivisionByZeroIsRefusedAndChangesNothing) {
  const Hand hand = MakeHand("5", "5", "1", "1", "24");
  CardPlay play(hand);
  // 5-5 leaves a 0 on place 2 for the division below.
  Press(play, "1-2");
  // auto makes a copy, so the later presses cannot change what is compared.
  const auto before = play.Cards();
  const PlayOutcome outcome = Press(play, "3/2");
  EXPECT_EQ(outcome.kind, PlayKind::Refused);
  EXPECT_EQ(outcome.message, "不能除以0，请换一张牌或换个运算。");
  EXPECT_EQ(play.Cards()[2].present, before[2].present);
  EXPECT_EQ(play.Cards()[1].value, before[1].value);
  EXPECT_EQ(play.CardsLeft(), 3);
  EXPECT_FALSE(play.Operator());
  EXPECT_EQ(play.Picked(), 2);  // the first card stays chosen: another operator may follow
}

TEST(CardPlayStepsTest, UndoAndRestart) {
  const Hand hand = MakeHand("8", "3", "8", "3", "24");
  CardPlay play(hand);
  EXPECT_FALSE(play.Undo());
  Press(play, "1/2");
  Press(play, "4-2");
  Press(play, "3");
  // Undo has two stages: a card picked but not yet used is dropped first, and only the next call
  // takes back a finished step.
  EXPECT_TRUE(play.Undo());  // the choice in progress first
  EXPECT_FALSE(play.Picked());
  EXPECT_EQ(play.CardsLeft(), 2);
  EXPECT_TRUE(play.Undo());  // then the last step
  EXPECT_EQ(play.CardsLeft(), 3);
  EXPECT_EQ(play.Cards()[1].value, (Fraction{8, 3}));
  EXPECT_EQ(play.Cards()[3].value, (Fraction{3, 1}));
  EXPECT_EQ(play.Steps().size(), 1u);
  // 8/3*3 puts 8 on the last place, so Restart has finished steps to discard and the dealt cards
  // to bring back.
  Press(play, "2*4");
  play.Restart();
  EXPECT_TRUE(play.AtStart());
  EXPECT_EQ(play.CardsLeft(), 4);
  EXPECT_EQ(play.Cards()[0].value, (Fraction{8, 1}));
  EXPECT_TRUE(play.Steps().empty());
}

// Every way of pressing a hand to its end: the answer check, reading the
// built expression, finds it right exactly when the last card is the
// target, and gives the card's value. Hands of every range and level.
TEST(CardPlayStepsTest, TheCheckAgreesWithTheExactLastCard) {
  Random random(99);
  // One dealer for each range: n % 3 picks both the dealer and the range, so a dealer is never
  // asked for a second range.
  std::array<Dealer, kCardRangeCount> dealers;
  int finished = 0;
  for (int n = 0; n < 60; ++n) {
    const auto dealt = dealers[static_cast<std::size_t>(n % 3)].Deal(
        1 + n % 5, static_cast<CardRange>(n % 3), "24", random);
    ASSERT_TRUE(dealt);
    CardPlay play(dealt->hand);
    while (true) {
      // Draws again until two different, occupied places come up; pressing one card twice would
      // only unpick it.
      int first = static_cast<int>(random.Below(4)), second = static_cast<int>(random.Below(4));
      if (first == second || !play.Cards()[static_cast<std::size_t>(first)].present ||
          !play.Cards()[static_cast<std::size_t>(second)].present) continue;
      play.PressCard(first);
      play.PressOperator("+-*/"[random.Below(4)]);
      const PlayOutcome outcome = play.PressCard(second);
      // A refusal leaves the first card picked. Without Undo, drawing that card again as the first
      // would unpick it, and the step would go wrong.
      if (outcome.kind == PlayKind::Refused) {
        play.Undo();
        continue;
      }
      if (outcome.kind != PlayKind::Finished) continue;
      // A result takes the second card's place, so the last card is there.
      const Fraction last = play.Cards()[static_cast<std::size_t>(second)].value;
      ++finished;
      const bool target = last == Fraction{24, 1};
      EXPECT_EQ(outcome.check.kind == AnswerKind::Right, target) << play.Expression();
      // The check's value is a rounded quotient and the card an exact fraction, so values such as
      // 8/3 need a tolerance.
      EXPECT_NEAR(static_cast<double>(outcome.check.value),
                  static_cast<double>(last.numerator) / static_cast<double>(last.denominator), 1e-9)
          << play.Expression();
      break;
    }
  }
  EXPECT_EQ(finished, 60);
}

}  // namespace
}  // namespace tavimo::practice
