// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/answer_check.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tavimo/number_text.h"
#include "tavimo/practice/dealing.h"
#include "tavimo/match_rule.h"

namespace tavimo::practice {
namespace {

// Checks CheckAnswer in three ways: a table of written answers, random expressions whose value is
// worked out alongside their text, and strings joined from random pieces. A table row goes through
// Judges, which sets the decimal separator, builds the hand, and compares the kind and, where
// given, the message. The separator is state shared by the whole program, so the fixture puts '.'
// back after each row, and the random tests, which never set it, count on that for cards such as
// "3.5". Their generators have fixed seeds, so a failing expression comes up again on the next
// run.
struct AnswerCase {
  const char* name;
  std::array<const char*, 4> cards;
  const char* target;
  char separator;
  const char* answer;
  AnswerKind kind;
  const char* message;  // exact, or nullptr to check the kind only
};

// GoogleTest finds this by its parameter type when it prints a case; without it a failure would
// show the struct's raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class AnswerCheckTest : public ::testing::TestWithParam<AnswerCase> {
 protected:
  // Runs after a failed assertion too, so a row with ',' cannot change how a later test reads its
  // numbers.
  void TearDown() override { SetDecimalSeparator('.'); }
};

TEST_P(AnswerCheckTest, Judges) {
  const AnswerCase& c = GetParam();
  // Must come before MakeHand as well as CheckAnswer: a card such as "3,5" is a number only under
  // the row's own separator.
  SetDecimalSeparator(c.separator);
  const Hand hand = MakeHand(c.cards[0], c.cards[1], c.cards[2], c.cards[3], c.target);
  const AnswerCheck check = CheckAnswer(c.answer, hand);
  EXPECT_EQ(check.kind, c.kind) << check.message;
  // Comparing a string with a null pointer is undefined, so rows without a message have to skip
  // this.
  if (c.message) {
    EXPECT_EQ(check.message, c.message);
  }
}

// 8/3 leaves 3-8/3 = 1/3, and 8 divided by that is 24. Each value is there twice, so "8*3" still
// leaves cards over, while "8*3*8/8" needs a third 8.
constexpr std::array<const char*, 4> k3388 = {"3", "3", "8", "8"};
// Each number is there with both signs, so a lost sign names another card of the hand: 7*(3+3/7)
// is also 24 but takes 3 and 7 twice. As listed, 7*(3+(-3)/(-7)) = 21+3 = 24.
constexpr std::array<const char*, 4> kNegative = {"7", "-7", "3", "-3"};
constexpr std::array<const char*, 4> kExample = {"-7", "8", "-3", "3.5"};
// The same hand as kExample, usable only in rows whose separator is ','.
constexpr std::array<const char*, 4> kExampleComma = {"-7", "8", "-3", "3,5"};

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerCheckTest,
    ::testing::Values(
        // Right, in the forms a player writes: any order, blanks, extra
        // brackets, a value that is 24 only after rounding to float.
        AnswerCase{"Right", k3388, "24", '.', "8/(3-8/3)", AnswerKind::Right, "正确！"},
        AnswerCase{"RightWithBlanksAndBrackets", k3388, "24", '.', " ( 8 / ( 3 - ( 8 / 3 ) ) ) ",
                   AnswerKind::Right, nullptr},
        AnswerCase{"RightFullWidth", k3388, "24", '.', "８／（３－８／３）", AnswerKind::Right,
                   nullptr},
        AnswerCase{"RightTimesSign", {"1", "2", "3", "4"}, "24", '.', "1×2×3×4", AnswerKind::Right,
                   nullptr},
        AnswerCase{"RightDivideAndMinusSigns", k3388, "24", '.', "8÷(3−8÷3)", AnswerKind::Right,
                   nullptr},
        AnswerCase{"OtherTarget", {"1", "2", "3", "4"}, "10", '.', "4+3+2+1", AnswerKind::Right,
                   nullptr},
        // Negative cards: as the listing writes them, with a bare sign,
        // and the sign where no operand precedes it.
        AnswerCase{"NegativeAsListed", kNegative, "24", '.', "7*(3+(-3)/(-7))", AnswerKind::Right,
                   nullptr},
        AnswerCase{"NegativeBareSign", kNegative, "24", '.', "7*(3+-3/-7)", AnswerKind::Right,
                   nullptr},
        AnswerCase{"NegativeLeading", kNegative, "24", '.', "-7*(-3-3/7)", AnswerKind::Right,
                   nullptr},
        AnswerCase{"NegativeWrittenAsSubtraction", kNegative, "24", '.', "7*(3+(0-3)/(0-7))",
                   AnswerKind::NotACard, "“0”不是这手牌里的数。"},
        AnswerCase{"PositiveForNegativeCard", kNegative, "24", '.', "7*(3+3/7)",
                   AnswerKind::CardTwice, "牌 3 用了不止一次。"},
        AnswerCase{"SignBeforeBracket", kNegative, "24", '.', "-(7)*(-3-3/7)",
                   AnswerKind::Unreadable, "负号只能直接写在数的前面，如 (-7)。"},
        // Decimals: equal values stand for the card; the separator is the
        // program's.
        AnswerCase{"Decimal", kExample, "24", '.', "(-7)+8*3.5-(-3)", AnswerKind::Right, nullptr},
        AnswerCase{"DecimalTrailingZero", kExample, "24", '.', "(-7)+8*3.50-(-3)",
                   AnswerKind::Right, nullptr},
        AnswerCase{"CommaSeparator", kExampleComma, "24", ',', "(-7)+8*3,5-(-3)",
                   AnswerKind::Right, nullptr},
        AnswerCase{"PointUnderComma", kExampleComma, "24", ',', "(-7)+8*3.5-(-3)",
                   AnswerKind::Unreadable, "无法识别的数“3.5”。"},
        AnswerCase{"CommaUnderPoint", kExample, "24", '.', "(-7)+8*3,5-(-3)",
                   AnswerKind::Unreadable, "无法识别“,”：只能用数、+ − × ÷ 和括号。"},
        AnswerCase{"DecimalLeadingZeros", kExample, "24", '.', "(-07)+008*03.5-(-3.000)",
                   AnswerKind::Right, nullptr},
        // A number is a card only when it is the card's value exactly, not
        // when it merely rounds to it.
        AnswerCase{"RoundsToACard", k3388, "24", '.', "8/(3-8/3.0000000000000000001)",
                   AnswerKind::NotACard, "“3.0000000000000000001”不是这手牌里的数。"},
        AnswerCase{"RoundsToAWholeCard", {"1", "2", "3", "4"}, "24", '.',
                   "(1+2+3)*4.0000000000000000001", AnswerKind::NotACard, nullptr},
        AnswerCase{"RoundsToADecimalCard", kExample, "24", '.', "(-7)+8*3.50000000000000000001-(-3)",
                   AnswerKind::NotACard, nullptr},
        // What a paste brings around the answer: line breaks, no-break and
        // ideographic spaces.
        AnswerCase{"TrailingLineBreak", k3388, "24", '.', "8/(3-8/3)\n", AnswerKind::Right, nullptr},
        AnswerCase{"TrailingCarriageReturn", k3388, "24", '.', "8/(3-8/3)\r\n", AnswerKind::Right,
                   nullptr},
        AnswerCase{"NoBreakSpaces", k3388, "24", '.', "\u00a08/(3\u00a0-\u20038/3)\u00a0",
                   AnswerKind::Right, nullptr},
        AnswerCase{"IdeographicSpaceAndLineBreak", k3388, "24", '.', "\u3000\n8/(3-8/3)\u2028",
                   AnswerKind::Right, nullptr},
        // A control character is named in the message, never written raw.
        AnswerCase{"ControlCharacter", k3388, "24", '.', "8/(3-8/3)\x01", AnswerKind::Unreadable,
                   "无法识别“U+0001”：只能用数、+ − × ÷ 和括号。"},
        AnswerCase{"DeleteCharacter", k3388, "24", '.', "8\x7f/(3-8/3)", AnswerKind::Unreadable,
                   "无法识别“U+007F”：只能用数、+ − × ÷ 和括号。"},
        // Cards missing, twice, foreign.
        AnswerCase{"CardMissing", k3388, "24", '.', "8*3", AnswerKind::CardMissing,
                   "没有用到牌 3。"},
        AnswerCase{"CardTwice", k3388, "24", '.', "8*3*8/8", AnswerKind::CardTwice,
                   "牌 8 用了不止一次。"},
        AnswerCase{"NotACard", k3388, "24", '.', "8/(3-8/3)+0", AnswerKind::NotACard,
                   "“0”不是这手牌里的数。"},
        // What cannot be read or computed.
        AnswerCase{"Empty", k3388, "24", '.', "  ", AnswerKind::Empty, "请先输入算式。"},
        AnswerCase{"Percent", k3388, "24", '.', "8/(3-8/3)%", AnswerKind::Unreadable,
                   "无法识别“%”：只能用数、+ − × ÷ 和括号。"},
        AnswerCase{"ChineseCharacter", k3388, "24", '.', "8除以(3-8/3)", AnswerKind::Unreadable,
                   "无法识别“除”：只能用数、+ − × ÷ 和括号。"},
        AnswerCase{"NumbersRunTogether", k3388, "24", '.', "8 3 3 8", AnswerKind::MissingOperator,
                   "“8”和“3”之间少了运算符。"},
        AnswerCase{"OperatorMissingLater", k3388, "24", '.', "8*3-3 8", AnswerKind::MissingOperator,
                   "“3”和“8”之间少了运算符。"},
        // Not yet written out: said so before the cards it has not used yet.
        AnswerCase{"OpenBracket", k3388, "24", '.', "8/(3-8/3", AnswerKind::Unfinished,
                   "算式还没写完：运算符后面缺一个数，或者括号没有闭合。"},
        AnswerCase{"DanglingOperator", k3388, "24", '.', "8/(3-8/3)*", AnswerKind::Unfinished,
                   "算式还没写完：运算符后面缺一个数，或者括号没有闭合。"},
        AnswerCase{"UnfinishedBeforeAMissingCard", k3388, "24", '.', "(8-3)*", AnswerKind::Unfinished, nullptr},
        AnswerCase{"ABracketClosedTwice", k3388, "24", '.', "8/(3-8/3))", AnswerKind::Malformed, nullptr},
        AnswerCase{"DivisionByZero", k3388, "24", '.', "8/(3-3)*8", AnswerKind::ArithmeticFailed,
                   "算式里有除以0。"},
        // A wrong value says what it is.
        AnswerCase{"WrongValue", k3388, "24", '.', "8*3+8-3", AnswerKind::WrongValue,
                   "算式等于 29，不是 24。"},
        AnswerCase{"WrongValueFraction", k3388, "24", '.', "8/3+8/3", AnswerKind::WrongValue,
                   "算式等于 5.333333，不是 24。"},
        AnswerCase{"WrongValueComma", kExampleComma, "24", ',', "(-7)+8/3,5-(-3)",
                   AnswerKind::WrongValue, "算式等于 -1,714286，不是 24。"}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// Random expressions over a hand's cards, fully bracketed, negative cards
// written "(-7)" or "-7", blanks anywhere: the check must compute what
// the same operations in the same order compute, and judge it by the
// match rule. Catches a sign, a bracket or an order lost in the rewrite.
class RandomExpressions {
 public:
  // Keeps references to both arguments, so they must outlive the object; the caller's generator
  // moves on with every Build.
  RandomExpressions(const Hand& hand, Random& random) : hand_(hand), random_(random) {}

  // Combines the four cards in a random order by random operations.
  void Build(std::string& text, Extended& value, bool& failed) {
    // Each entry pairs a text with the value of that text, and every step below keeps the two in
    // agreement.
    std::vector<std::pair<std::string, Extended>> parts;
    std::array<std::size_t, 4> order = {0, 1, 2, 3};
    // A shuffle from the back: place i swaps with one of the places 0 to i, itself included, so
    // every order of the four cards can come up.
    for (std::size_t i = 3; i > 0; --i) std::swap(order[i], order[random_.Below(i + 1)]);
    for (std::size_t card : order) parts.emplace_back(Leaf(card), hand_.input.NumberValues[card]);
    // Cleared once per call and never again below, so a division by zero in an early step still
    // counts at the end.
    failed = false;
    while (parts.size() > 1) {
      // One less than the size, so that at + 1 is still an entry.
      const std::size_t at = random_.Below(parts.size() - 1);
      const int op = static_cast<int>(random_.Below(4));
      // These names refer into parts. The new text and value must be complete before parts[at] is
      // overwritten and its neighbour erased.
      const auto& [leftText, left] = parts[at];
      const auto& [rightText, right] = parts[at + 1];
      Extended result = 0;
      switch (op) {
        case 0: result = left + right; break;
        case 1: result = left - right; break;
        case 2: result = left * right; break;
        // The 0 only stands in so that building can go on without dividing by zero; with failed
        // set, the caller ignores the value.
        default:
          if (right == 0) failed = true;
          result = right == 0 ? 0 : left / right;
      }
      std::string combined = "(" + Blank() + leftText + Blank() + "+-*/"[op] + Blank() + rightText + ")";
      parts[at] = {std::move(combined), result};
      parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    }
    text = parts[0].first;
    value = parts[0].second;
  }

 private:
  // Goes by the text, not the value, so "-0" counts as negative here. A bare "-7" can land behind
  // an operator, as in "(3--7)", where the second sign belongs to the number.
  std::string Leaf(std::size_t card) {
    const std::string& text = hand_.cards[card];
    if (text.front() == '-' && random_.Below(2) == 0) return "(" + text + ")";
    return text;
  }
  std::string Blank() { return random_.Below(4) == 0 ? " " : ""; }

  const Hand& hand_;
  Random& random_;
};

// 400 expressions for each of five hands. The hand with 0 and -0 brings up divisions by zero
// often.
TEST(AnswerCheckRandomTest, AgreesWithTheOperationsItWasBuiltFrom) {
  const std::array<const char*, 4> hands[] = {
      {"7", "-7", "3", "-3"}, {"-7", "8", "-3", "3.5"}, {"0", "-0", "5", "12"},
      {"1", "13", "-0.25", "6"}, {"3", "3", "8", "8"}};
  Random random(2026);
  for (const auto& cards : hands) {
    const Hand hand = MakeHand(cards[0], cards[1], cards[2], cards[3], "24");
    RandomExpressions expressions(hand, random);
    for (int n = 0; n < 400; ++n) {
      std::string text;
      Extended value = 0;
      bool failed = false;
      expressions.Build(text, value, failed);
      const AnswerCheck check = CheckAnswer(text, hand);
      if (failed) {
        EXPECT_EQ(check.kind, AnswerKind::ArithmeticFailed) << text;
        continue;
      }
      // Rounded to Single first, like the target, so a quotient that misses 24 only in the last
      // digits of Extended still matches.
      const bool matches = MatchesTarget(static_cast<Single>(value), hand.input.TargetValue);
      ASSERT_EQ(check.kind, matches ? AnswerKind::Right : AnswerKind::WrongValue)
          << text << ": " << check.message;
      // Exact equality is meant: the same operations in the same order round alike, while a
      // regrouped calculation could differ in the last digit.
      EXPECT_EQ(check.value, value) << text;
      // The same answer to a hand whose target is its value is right.
      const std::string target = FormatGeneral(value, 18, 0);
      // The target passes through text and back, so its printed form must read back closely enough
      // for the match rule.
      const Hand own = MakeHand(cards[0], cards[1], cards[2], cards[3], target);
      EXPECT_EQ(CheckAnswer(text, own).kind, AnswerKind::Right) << text << " for " << target;
    }
  }
}

// Whatever bytes arrive (a paste, a broken input method), the check ends
// with a reason, and calls nothing right that does not match.
TEST(AnswerCheckRandomTest, ArbitraryBytesGetAReason) {
  // "\xc3" and "\xe2\x88" are the beginnings of longer pieces in this table, so cut-off characters
  // occur. The NUL piece needs its explicit length, since a view made from the literal alone would
  // be empty.
  static constexpr std::string_view kPieces[] = {
      "3", "8", "7", "-", "+", "*", "/", "(", ")", " ", ".", ",", "0", "%", "=", "e",
      "\xef\xbc\x88", "\xef\xbc\x89", "\xc3\x97", "\xe2\x88\x92", "\xff", "\xc3", "\xe2\x88",
      std::string_view("\0", 1), "\t", "99999999999999999999999", "(-", "--"};
  const Hand hand = MakeHand("3", "-3", "8", "8", "24");
  Random random(99);
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const std::uint64_t length = random.Below(16);
    for (std::uint64_t i = 0; i < length; ++i) text.append(kPieces[random.Below(std::size(kPieces))]);
    const AnswerCheck check = CheckAnswer(text, hand);
    EXPECT_FALSE(check.message.empty()) << text;
    // Checked in one direction only: there is no separately computed value here to say which texts
    // ought to be right.
    if (check.kind == AnswerKind::Right) {
      EXPECT_TRUE(MatchesTarget(static_cast<Single>(check.value), 24.0f)) << text;
    }
  }
}

}  // namespace
}  // namespace tavimo::practice
