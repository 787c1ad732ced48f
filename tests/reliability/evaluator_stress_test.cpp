// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluator against texts no one types: very deep, very long, and every
// byte there is. Deep texts also run on a thread with a 1 MiB stack, the
// size of a small worker's, where unbounded recursion would crash.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "reliability_support.h"
#include "tavimo/elementary.h"
#include "tavimo/evaluator.h"

namespace tavimo {
namespace {

using testing::kOneMiB;
using testing::RunOnStack;

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out.append(piece);
  return out;
}

// "(((1)))" with `depth` pairs of brackets.
std::string Nested(std::size_t depth) {
  return Repeat("(", depth) + "1" + Repeat(")", depth);
}

struct DeepCase {
  const char* name;
  std::string text;
  bool ok;
  FailureKind kind;  // when !ok
};

std::ostream& operator<<(std::ostream& out, const DeepCase& c) { return out << c.name; }

class DeepText : public ::testing::TestWithParam<DeepCase> {};

TEST_P(DeepText, EndsCleanlyOnASmallStack) {
  const DeepCase& c = GetParam();
  EvaluationOutcome outcome;
  RunOnStack(kOneMiB, [&] { outcome = TryEvaluate(c.text); });
  ASSERT_EQ(outcome.ok, c.ok);
  if (c.ok) {
    EXPECT_EQ(outcome.value, 1);
  } else {
    EXPECT_EQ(outcome.kind, c.kind);
  }
  // The throwing form, on the same small stack.
  RunOnStack(kOneMiB, [&] {
    if (c.ok) {
      EXPECT_EQ(Evaluate(c.text), 1);
    } else {
      try {
        Evaluate(c.text);
        ADD_FAILURE() << "no failure";
      } catch (const EvaluationFailure& failure) {
        EXPECT_EQ(failure.kind(), c.kind);
      }
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    Nesting, DeepText,
    ::testing::Values(
        DeepCase{"AMillionOpeningBrackets", Repeat("(", 1'000'000), false, FailureKind::TooDeep},
        DeepCase{"AMillionPairs", Nested(1'000'000), false, FailureKind::TooDeep},
        DeepCase{"AMillionOperatorBrackets", Repeat("1+(", 1'000'000) + "1", false,
                 FailureKind::TooDeep},
        DeepCase{"AtTheLimit", Nested(kMaxBracketDepth), true, FailureKind::Syntax},
        DeepCase{"OneBeyondTheLimit", Nested(kMaxBracketDepth + 1), false, FailureKind::TooDeep},
        // Depth counts open brackets, not brackets seen: a long run of
        // sibling pairs is flat.
        DeepCase{"ManySiblings", "1*" + Repeat("(1)*", 100'000) + "1", true, FailureKind::Syntax},
        DeepCase{"ClosingBracketsOnly", Repeat(")", 1'000'000), false, FailureKind::Syntax}),
    [](const ::testing::TestParamInfo<DeepCase>& info) { return std::string(info.param.name); });

// Ten million bytes of operations run in a loop, not in recursion, and give
// the exact count; on a 1 MiB stack too.
TEST(LongText, TenMegabytesEvaluateWithoutGrowingTheStack) {
  const std::size_t ones = 5'000'000;
  const std::string sum = "1" + Repeat("+1", ones - 1);  // ~10 MB
  ASSERT_GE(sum.size(), 9'999'999u);
  EvaluationOutcome outcome;
  RunOnStack(kOneMiB, [&] { outcome = TryEvaluate(sum); });
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.value, static_cast<Extended>(ones));

  const std::string product = "2" + Repeat("*1", ones - 1);
  RunOnStack(kOneMiB, [&] { outcome = TryEvaluate(product); });
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.value, 2);

  // A trailing fault at the very end of a long text is still found.
  RunOnStack(kOneMiB, [&] { outcome = TryEvaluate(sum + "/0"); });
  ASSERT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.kind, FailureKind::DivisionByZero);
}

// Ten million digits: beyond the range as an integer, zero as a fraction.
TEST(LongText, TenMillionDigitNumbers) {
  const std::string digits = Repeat("9", 10'000'000);
  EvaluationOutcome outcome = TryEvaluate(digits);
  ASSERT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.kind, FailureKind::Conversion);

  outcome = TryEvaluate("0." + Repeat("0", 10'000'000) + "1");
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.value, 0);
}

// Each byte alone, between two digits and inside brackets: digits, the four
// operators and the point mean what they mean, every other byte (NUL, the
// high half, letters, blanks) is a syntax failure and nothing else.
TEST(EveryByte, MeansWhatItMeansOrFailsAsSyntax) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    SCOPED_TRACE(::testing::Message() << "byte " << b);
    const bool digit = c >= '0' && c <= '9';
    if (digit) {
      EXPECT_EQ(TryEvaluate(std::string("(7") + c + ")").value, 70 + (c - '0'));
    }

    const EvaluationOutcome alone = TryEvaluate(std::string(1, c));
    EXPECT_EQ(alone.ok, digit);
    if (digit) {
      EXPECT_EQ(alone.value, c - '0');
    } else {
      EXPECT_EQ(alone.kind, FailureKind::Syntax);
    }

    const EvaluationOutcome embedded = TryEvaluate(std::string("1") + c + "2");
    if (digit) {
      ASSERT_TRUE(embedded.ok);
      EXPECT_EQ(embedded.value, 102 + 10 * (c - '0'));
      continue;
    }
    switch (c) {
      case '+': EXPECT_TRUE(embedded.ok && embedded.value == 3); break;
      case '-': EXPECT_TRUE(embedded.ok && embedded.value == -1); break;
      case '*': EXPECT_TRUE(embedded.ok && embedded.value == 2); break;
      case '/': EXPECT_TRUE(embedded.ok && embedded.value == Extended(0.5)); break;
      case '.': EXPECT_TRUE(embedded.ok && embedded.value == Extended(12) / 10); break;
      default:
        EXPECT_FALSE(embedded.ok);
        EXPECT_EQ(embedded.kind, FailureKind::Syntax);
    }

    // Only a byte that can end a number may stand before ")".
    const EvaluationOutcome bracketed = TryEvaluate(std::string("(7") + c + ")");
    if (c == '%') {
      EXPECT_TRUE(bracketed.ok && bracketed.value == Extended(7) / 100);
    } else if (c == '.') {
      EXPECT_TRUE(bracketed.ok && bracketed.value == 7);
    } else {
      EXPECT_FALSE(bracketed.ok);
    }
  }
}

// Numbers of thousands of digits, as a calculator user might paste them.
TEST(LongNumbers, ConvertWithinTheRangeAndFailBeyondIt) {
  const std::string big = "1" + Repeat("0", 3999);  // 10^3999
  EvaluationOutcome outcome = TryEvaluate(big);
  ASSERT_TRUE(outcome.ok);
  EXPECT_NEAR(Log2(outcome.value) * std::log10(2.0), 3999, 1e-9);

  outcome = TryEvaluate(big + "/" + big);
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.value, 1);

  outcome = TryEvaluate(big + "*" + big);
  ASSERT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.kind, FailureKind::Overflow);

  outcome = TryEvaluate("1/" + big + "/" + big);  // far below the range: zero
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.value, 0);

  outcome = TryEvaluate("2+" + Repeat("9", 5000));  // 10^5000 is beyond the range
  ASSERT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.kind, FailureKind::Conversion);
  EXPECT_EQ(outcome.token.size(), 5000u);
}

}  // namespace
}  // namespace tavimo
