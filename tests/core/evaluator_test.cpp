// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the expression evaluator: values, failure kinds, bracket depth.

#include <gtest/gtest.h>
#include <pthread.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "extended_literal.h"
#include "tavimo/extended_decimal.h"
#include "tavimo/evaluator.h"
#include "tavimo/texts.h"
#include "test_support.h"

namespace tavimo {
namespace {

using testing::SeparatorScope;

// The largest Extended value written out in decimal digits (4933 of them).
const std::string& LargestExtendedDigits() {
  // Built on the first call and then handed out by reference, so the table rows that need these
  // digits share one string instead of converting the value again.
  static const std::string digits = [] {
    // The largest value is a whole number of 4933 digits.
    std::vector<char> buffer(4933);
    // The buffer has room for exactly 4933 digits and none for a terminating NUL, which is why the
    // string is cut by the returned length.
    const int length = ExtendedToDecimal(BitsOf(std::numeric_limits<Extended>::max()), 4933, buffer.data());
    return std::string(buffer.data(), static_cast<size_t>(length));
  }();
  return digits;
}

// 1 followed by `zeros` zeros.
std::string PowerOfTen(int zeros) { return "1" + std::string(static_cast<size_t>(zeros), '0'); }

// Wraps `inner` in `depth` pairs of brackets: Nested(2, "2*3") gives "((2*3))". `depth` must not
// be negative, since the cast to size_t would turn it into an enormous length.
std::string Nested(int depth, const std::string& inner = "1") {
  return std::string(static_cast<size_t>(depth), '(') + inner + std::string(static_cast<size_t>(depth), ')');
}

// The kind Evaluate throws for the text, or nothing when it gives a value.
std::optional<FailureKind> ThrownKind(std::string_view text) {
  // Just EvaluationFailure is turned into a kind. Another exception type passes through and fails
  // the calling test instead of being mistaken for an expected failure.
  try {
    Evaluate(text);
  } catch (const EvaluationFailure& failure) {
    return failure.kind();
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Values

struct ValueCase {
  const char* name;
  std::string text;
  Extended expected;
  // googletest finds this by argument-dependent lookup and prints the row's name; otherwise a
  // failing row could dump a text of thousands of digits.
  friend void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }
};

class EvaluatesTo : public ::testing::TestWithParam<ValueCase> {};

TEST_P(EvaluatesTo, BothEntryPointsGiveTheValue) {
  const ValueCase& c = GetParam();
  Extended value = 0;
  // An ASSERT, because after an unexpected throw `value` would still hold its initial 0 and the
  // comparisons below would say nothing about the evaluator.
  ASSERT_NO_THROW(value = Evaluate(c.text)) << c.text;
  EXPECT_EQ(value, c.expected) << c.text;
  // 0 and -0 compare equal, so the sign bit needs its own check. "(0-7)*0" has to give -0, and the
  // equality test alone would also accept 0.
  EXPECT_EQ(SignBit(value), SignBit(c.expected)) << c.text;

  EvaluationOutcome outcome = TryEvaluate(c.text);
  ASSERT_TRUE(outcome.ok) << c.text;
  EXPECT_EQ(outcome.value, c.expected) << c.text;
  EXPECT_TRUE(outcome.token.empty());
}

// Rows of a text and its exact value. The first works out as 7 + (-3)*8 - 24/(-2) = 7 - 24 + 12 =
// -5. Left-to-right rows use operands for which the other grouping differs: 8/2/2 is 2, while
// 8/(2/2) would be 8. In the underflow row 10^-2500 is still representable, but dividing it by
// 10^2500 gives 10^-5000, below the smallest subnormal, and the result is 0 without a failure.
INSTANTIATE_TEST_SUITE_P(
    Evaluator, EvaluatesTo,
    ::testing::Values(
        ValueCase{"CalculatorDefault", "7+(0-3)*8-24/(0-2)", -5},
        ValueCase{"Single", "7", 7},
        ValueCase{"LeadingZeros", "007", 7},
        ValueCase{"TrailingPoint", "5.", 5},
        ValueCase{"Decimal", "3.25", 3.25_ext},
        ValueCase{"ProductBeforeSum", "2+3*4", 14},
        ValueCase{"BracketsFirst", "(1+2)*3", 9},
        ValueCase{"RedundantBrackets", "((((2))))*3", 6},
        ValueCase{"SubtractionLeftToRight", "8-2-2", 4},
        ValueCase{"DivisionLeftToRight", "8/2/2", 2},
        ValueCase{"MixedLeftToRight", "8-2+3", 9},
        ValueCase{"ProductAndQuotientLeftToRight", "8/4*2", 4},
        ValueCase{"InexactQuotient", "10/4", 2.5_ext},
        ValueCase{"NegativeAsDifference", "(0-7)", -7},
        ValueCase{"NegativeZero", "(0-7)*0", -0.0_ext},
        ValueCase{"Percent", "50%", 0.5_ext},
        ValueCase{"PercentOfDecimal", "12.50%", 0.125_ext},
        ValueCase{"PercentRightOperand", "2*50%", 1},
        ValueCase{"PercentLeftOperand", "50%*2", 1},
        ValueCase{"PercentInBrackets", "(50%)", 0.5_ext},
        ValueCase{"PercentThenSum", "50%+1", 1.5_ext},
        ValueCase{"HundredPercent", "100%*3", 3},
        ValueCase{"PercentIsDivisionByHundred", "7%", 7.0_ext / 100},
        // Every operation rounds once in Extended precision, no wider, no narrower.
        ValueCase{"OneThird", "1/3", 1.0_ext / 3.0_ext},
        ValueCase{"TwoThirdsTimesThree", "2/3*3", (2.0_ext / 3.0_ext) * 3.0_ext},
        ValueCase{"DecimalTokensRoundedOnce", "0.1+0.2", 0.1_ext + 0.2_ext},
        ValueCase{"LongDecimalToken", "0.333333333333333333333333", 0.333333333333333333333333_ext},
        ValueCase{"TwentyDigitToken", "18446744073709551617", 18446744073709551617.0_ext},
        // Results below the normal range lose precision silently.
        ValueCase{"UnderflowToZero", "1/" + PowerOfTen(2500) + "/" + PowerOfTen(2500), 0},
        ValueCase{"LargestValueInDigits", LargestExtendedDigits(), std::numeric_limits<Extended>::max()},
        ValueCase{"SubnormalResult", "1/" + LargestExtendedDigits() + "/4", 1.0_ext / std::numeric_limits<Extended>::max() / 4}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Failures

struct FailureCase {
  const char* name;
  // An owning string with its own length, since rows are put together by concatenation and one
  // contains a NUL character in the middle.
  std::string text;
  FailureKind kind;
  friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class FailsWith : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailsWith, BothEntryPointsReportTheKind) {
  const FailureCase& c = GetParam();
  // ThrownKind returns an empty optional when the text evaluates, so a text that wrongly succeeds
  // fails this comparison just as a wrong kind does.
  EXPECT_EQ(ThrownKind(c.text), std::optional<FailureKind>(c.kind)) << c.text;

  EvaluationOutcome outcome = TryEvaluate(c.text);
  EXPECT_FALSE(outcome.ok) << c.text;
  EXPECT_EQ(outcome.kind, c.kind) << c.text;
}

// There is no unary sign in the grammar, so a negative number has to be written as a difference,
// "(0-7)". The row with the embedded NUL passes the length 6 explicitly: without it the string
// would end at "1+2", a valid text worth 3, and the NUL would never reach the parser.
INSTANTIATE_TEST_SUITE_P(
    Syntax, FailsWith,
    ::testing::Values(
        FailureCase{"Empty", "", FailureKind::Syntax},
        FailureCase{"LeadingMinus", "-7", FailureKind::Syntax},
        FailureCase{"SignInBrackets", "(-7)", FailureKind::Syntax},
        FailureCase{"LeadingPlus", "+1", FailureKind::Syntax},
        FailureCase{"SignAfterOperatorInBrackets", "1*(-2)", FailureKind::Syntax},
        // The text is parsed as typed: adjacent operators are not merged.
        FailureCase{"TimesMinus", "3*-7", FailureKind::Syntax},
        FailureCase{"MinusMinus", "1--2", FailureKind::Syntax},
        FailureCase{"MinusPlus", "7-+7", FailureKind::Syntax},
        FailureCase{"ThreeOperators", "7*-+7", FailureKind::Syntax},
        FailureCase{"PlusMinusFirst", "+-1", FailureKind::Syntax},
        FailureCase{"TrailingOperator", "1+", FailureKind::Syntax},
        FailureCase{"TrailingOperators", "1+2+-", FailureKind::Syntax},
        FailureCase{"StrayClosing", "1+2)", FailureKind::Syntax},
        FailureCase{"ExtraClosing", "(1+2))", FailureKind::Syntax},
        FailureCase{"NumberAfterBracket", "(1)2", FailureKind::Syntax},
        FailureCase{"BracketAfterNumber", "2(3)", FailureKind::Syntax},
        FailureCase{"BracketAfterBracket", "(1)(2)", FailureKind::Syntax},
        FailureCase{"MissingClosing", "(1+2", FailureKind::Syntax},
        FailureCase{"MissingTwoClosing", "((1+2", FailureKind::Syntax},
        FailureCase{"MissingLastClosing", "(1+2)*(3", FailureKind::Syntax},
        FailureCase{"OpeningOnly", "(", FailureKind::Syntax},
        FailureCase{"EmptyBrackets", "()", FailureKind::Syntax},
        FailureCase{"BlanksAroundOperator", "1 + 2", FailureKind::Syntax},
        FailureCase{"LeadingBlank", " 7", FailureKind::Syntax},
        FailureCase{"TrailingBlank", "7 ", FailureKind::Syntax},
        FailureCase{"Tab", "7\t+1", FailureKind::Syntax},
        FailureCase{"LeadingPoint", ".5", FailureKind::Syntax},
        FailureCase{"Exponent", "1e3", FailureKind::Syntax},
        FailureCase{"TwoPoints", "1.2.3", FailureKind::Syntax},
        FailureCase{"DoublePoint", "1..2", FailureKind::Syntax},
        FailureCase{"Comma", "3,5", FailureKind::Syntax},
        FailureCase{"PercentAfterBracket", "(50)%", FailureKind::Syntax},
        FailureCase{"DoublePercent", "50%%", FailureKind::Syntax},
        FailureCase{"PercentAlone", "%", FailureKind::Syntax},
        FailureCase{"FullWidthDigit", "\xEF\xBC\x97", FailureKind::Syntax},
        FailureCase{"EmbeddedNul", std::string("1+2\0+3", 6), FailureKind::Syntax},
        FailureCase{"Letter", "x", FailureKind::Syntax}),
    [](const auto& info) { return std::string(info.param.name); });

// For a zero divisor the dividend decides the kind: nonzero gives DivisionByZero, zero gives
// InvalidOperation. The overflow rows use operands that are themselves in range, so the operation
// is what fails: 10^2500 converts, but 10^2500 * 10^2500 = 10^5000 exceeds the largest value,
// about 1.19 * 10^4932.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, FailsWith,
    ::testing::Values(
        FailureCase{"DivideByZero", "1/0", FailureKind::DivisionByZero},
        FailureCase{"DivideByComputedZero", "2/(1-1)", FailureKind::DivisionByZero},
        FailureCase{"DivideNegativeByZero", "(0-2)/0", FailureKind::DivisionByZero},
        FailureCase{"ZeroByZero", "0/0", FailureKind::InvalidOperation},
        FailureCase{"ComputedZeroByZero", "(1-1)/0", FailureKind::InvalidOperation},
        // The division is carried out before the missing bracket or the
        // left-over text is reported.
        FailureCase{"DivisionBeforeMissingBracket", "1/(0", FailureKind::DivisionByZero},
        FailureCase{"ZeroByZeroBeforeMissingBracket", "0/(0", FailureKind::InvalidOperation},
        FailureCase{"DivisionBeforeLeftOver", "1/0)", FailureKind::DivisionByZero},
        FailureCase{"DivisionBeforeDanglingOperator", "1/0+", FailureKind::DivisionByZero},
        FailureCase{"ProductOverflows", PowerOfTen(2500) + "*" + PowerOfTen(2500), FailureKind::Overflow},
        FailureCase{"SumOverflows", LargestExtendedDigits() + "+" + LargestExtendedDigits(),
                    FailureKind::Overflow},
        FailureCase{"DifferenceOverflows", "0-" + LargestExtendedDigits() + "-" + LargestExtendedDigits(),
                    FailureKind::Overflow},
        FailureCase{"QuotientOverflows", LargestExtendedDigits() + "/0.5", FailureKind::Overflow},
        FailureCase{"OverflowBeforeSyntax", PowerOfTen(2500) + "*" + PowerOfTen(2500) + "+",
                    FailureKind::Overflow}),
    [](const auto& info) { return std::string(info.param.name); });

// 10^4999 is already too large as a single number, so reading it fails before an operation runs.
// That is reported as Conversion, whereas Overflow stands for a result that left the range.
INSTANTIATE_TEST_SUITE_P(
    Conversion, FailsWith,
    ::testing::Values(
        FailureCase{"NumberBeyondRange", PowerOfTen(4999), FailureKind::Conversion},
        FailureCase{"NumberBeyondRangeInSum", "1+" + PowerOfTen(4999), FailureKind::Conversion}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EvaluatorConversion, TokenOfTheFailingNumberIsReported) {
  const std::string big = PowerOfTen(4999);
  // Held in a named variable because the outcome's token points into this text. A temporary would
  // be destroyed at the end of the TryEvaluate statement and leave the token dangling for the
  // checks below.
  const std::string text = "2*" + big + "+1";
  EvaluationOutcome outcome = TryEvaluate(text);
  ASSERT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.kind, FailureKind::Conversion);
  EXPECT_EQ(outcome.token, big);
  // Compares addresses, not characters: a token pointing to a copy of the digits would pass the
  // equality above but fail here.
  EXPECT_TRUE(outcome.token.data() >= text.data() && outcome.token.data() < text.data() + text.size())
      << "the token views the evaluated text";
}

TEST(EvaluatorConversion, CommaSeparatorTakesCommaTokensRejectsPointTokens) {
  SeparatorScope comma(',');
  // With ',' active the point is still read as part of the number, so "3.5" arrives whole and
  // fails as Conversion. The reverse case is not symmetric: with '.' active, "3,5" is a Syntax
  // failure.
  EvaluationOutcome outcome = TryEvaluate("2*3.5+1");
  ASSERT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.kind, FailureKind::Conversion);
  EXPECT_EQ(outcome.token, "3.5");
  try {
    Evaluate("3.5");
    // Reached when Evaluate returns normally. Without this line a missing exception would skip the
    // catch block and the test would pass unnoticed.
    ADD_FAILURE() << "3.5 evaluated with ',' as separator";
  } catch (const EvaluationFailure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::Conversion);
    EXPECT_STREQ(failure.what(), "'3.5' is not a valid floating point value");
  }
  EXPECT_EQ(Evaluate("3"), 3);
  EXPECT_EQ(Evaluate("12%"), 0.12_ext);
  // What the program writes under a comma locale reads back.
  EXPECT_EQ(Evaluate("3,5"), 3.5_ext);
  EXPECT_EQ(Evaluate("(0-0,25)*4"), -1.0_ext);
  EXPECT_EQ(Evaluate("5,"), 5.0_ext);
  // A second separator inside one number breaks the grammar, so this is Syntax, although a single
  // comma is accepted here.
  EXPECT_EQ(ThrownKind("3,5,1"), std::optional<FailureKind>(FailureKind::Syntax));
}

TEST(EvaluatorConversion, PointSeparatorLeavesTheCommaOutOfNumbers) {
  SeparatorScope point('.');
  EXPECT_EQ(ThrownKind("3,5"), std::optional<FailureKind>(FailureKind::Syntax));
}

TEST(EvaluatorConversion, MessageTakesTheTokenLiterally) {
  // The token contains printf directives on purpose. They must come out unchanged, which would not
  // happen if the token were itself used as a format string.
  EXPECT_EQ(FailureMessage(FailureKind::Conversion, "%s%n"), "'%s%n' is not a valid floating point value");
  EXPECT_EQ(FailureMessage(FailureKind::Conversion, "12.5"), "'12.5' is not a valid floating point value");
}

// ---------------------------------------------------------------------------
// Bracket depth

TEST(EvaluatorDepth, DeepestAllowedNestingEvaluates) {
  // The limit is inclusive: exactly kMaxBracketDepth open brackets are accepted, and the next test
  // shows that one more is refused.
  EXPECT_EQ(Evaluate(Nested(kMaxBracketDepth)), 1);
  EXPECT_EQ(Evaluate(Nested(kMaxBracketDepth, "2*3")), 6);
}

TEST(EvaluatorDepth, OneLevelMoreFailsAsTooDeep) {
  EXPECT_EQ(ThrownKind(Nested(kMaxBracketDepth + 1)), std::optional<FailureKind>(FailureKind::TooDeep));
  EvaluationOutcome outcome = TryEvaluate(Nested(kMaxBracketDepth + 1));
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.kind, FailureKind::TooDeep);
}

TEST(EvaluatorDepth, DepthCountsNestingNotBracketPairs) {
  // Many brackets side by side never nest deeper than one level.
  std::string wide = "(1)";
  // The first "(1)" and the 2 * kMaxBracketDepth added ones sum to 2 * kMaxBracketDepth + 1. A
  // counter that was raised at '(' but not lowered at ')' would pass the limit halfway through
  // this text.
  for (int i = 0; i < 2 * kMaxBracketDepth; ++i) wide += "+(1)";
  EXPECT_EQ(Evaluate(wide), 2 * kMaxBracketDepth + 1);
}

// Runs `work` on a thread whose stack is only 1 MiB, as a small worker thread
// would have, and waits for it.
template <class Work>
void RunOnSmallStack(Work& work) {
  // The ASSERT macros return from this function alone, so the caller carries on after a failed
  // setup. Callers therefore start their result variables at values that fail their own checks.
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 1 << 20), 0);
  pthread_t thread;
  // pthread_create takes a plain function pointer, which a lambda without captures converts to.
  // The callable travels as the void* argument instead.
  auto entry = [](void* argument) -> void* {
    (*static_cast<Work*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, entry, &work), 0);
  // `work` refers to local variables of the caller, so the thread must have ended before this
  // function returns. The join also makes the results it wrote visible to the calling thread.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// A stack of 1 MiB leaves about one byte for each of the million brackets, so the depth limit has
// to stop the descent long before the text ends. The unclosed text also shows that TooDeep is
// reported ahead of the missing brackets, and the balanced one that correct syntax does not help.
TEST(EvaluatorDepth, MillionOpenBracketsFailOnSmallStack) {
  const std::string open(1'000'000, '(');
  const std::string balanced = Nested(1'000'000);
  std::optional<FailureKind> openKind, balancedKind;
  EvaluationOutcome tryOutcome;
  auto work = [&] {
    openKind = ThrownKind(open);
    balancedKind = ThrownKind(balanced);
    tryOutcome = TryEvaluate(open);
  };
  RunOnSmallStack(work);
  EXPECT_EQ(openKind, std::optional<FailureKind>(FailureKind::TooDeep));
  EXPECT_EQ(balancedKind, std::optional<FailureKind>(FailureKind::TooDeep));
  EXPECT_FALSE(tryOutcome.ok);
  EXPECT_EQ(tryOutcome.kind, FailureKind::TooDeep);
}

// The counterpart of the test above: kMaxBracketDepth has to be small enough for the deepest
// accepted text to fit the same stack, with a sum and a product still to parse in the innermost
// bracket (1+2*3 = 7). Raising the limit or enlarging the parser's stack frames can break this.
TEST(EvaluatorDepth, DeepestAllowedNestingFitsSmallStack) {
  const std::string text = Nested(kMaxBracketDepth, "1+2*3");
  Extended value = 0;
  bool ok = false;
  auto work = [&] {
    EvaluationOutcome outcome = TryEvaluate(text);
    ok = outcome.ok;
    value = outcome.value;
  };
  RunOnSmallStack(work);
  EXPECT_TRUE(ok);
  EXPECT_EQ(value, 7);
}

// ---------------------------------------------------------------------------
// Nothing carries over from one evaluation to the next

TEST(EvaluatorState, EachFailureLeavesTheNextEvaluationIntact) {
  // Together these cover the failure kinds Syntax, DivisionByZero, InvalidOperation, Overflow,
  // Conversion and TooDeep. The evaluations after each one look for different leftovers: "1+2" for
  // parser state, "1/3" for changed precision or rounding, "(2)" for a bracket count that was not
  // reset.
  const std::vector<std::string> failing = {
      "(1+2", "1+", "1/0", "0/0", PowerOfTen(2500) + "*" + PowerOfTen(2500), PowerOfTen(4999),
      Nested(kMaxBracketDepth + 1)};
  for (const std::string& bad : failing) {
    EXPECT_TRUE(ThrownKind(bad).has_value()) << bad.substr(0, 40);
    EXPECT_EQ(Evaluate("1+2"), 3) << "after " << bad.substr(0, 40);
    EXPECT_EQ(Evaluate("1/3"), 1.0_ext / 3.0_ext) << "after " << bad.substr(0, 40);
    EXPECT_EQ(Evaluate("(2)"), 2) << "after " << bad.substr(0, 40);
  }
}

TEST(EvaluatorState, CallersFloatingPointSettingsAreUntouched) {
  // Both settings are read before the first evaluation as the baseline. The texts leave the
  // evaluator in different ways: two arithmetic failures, an inexact result and a syntax failure.
  // Enabled traps and the rounding mode are compared, not the sticky exception flags.
  const int traps = fegetexcept();
  const int rounding = fegetround();
  for (const char* text : {"1/0", "0/0", "1/3", "(1"}) {
    (void)TryEvaluate(text);
    (void)ThrownKind(text);
    EXPECT_EQ(fegetexcept(), traps) << text;
    EXPECT_EQ(fegetround(), rounding) << text;
  }
}

}  // namespace
}  // namespace tavimo
