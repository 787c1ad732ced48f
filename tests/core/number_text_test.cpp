// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the number text conversion and the decimal separator setting.

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "comma_locale.h"
#include "extended_literal.h"
#include "tavimo/evaluator.h"
#include "tavimo/number_text.h"
#include "test_support.h"

namespace tavimo {
namespace {

using testing::CommaLocaleScope;
using testing::SeparatorScope;

// Checks how ConvertNumberText turns text into an Extended, both for texts it must accept and for
// texts it must refuse. Most cases are rows of a table, each run with its own decimal separator.
// The three-quarter points are tested differently: ExactText writes a binary value out in full
// decimal, and RoundedQuarterPoint works out the expected bits with integers, so neither side
// depends on floating-point rounding. The last tests cover the separator itself, which is state
// shared by the whole process, so a test that changes it holds a SeparatorScope to put it back.
std::string Zeros(int count) { return std::string(static_cast<size_t>(count), '0'); }

struct AcceptedCase {
  // Becomes part of the gtest name through the lambdas below, so it may hold only letters and
  // digits and must be unique within its suite instance.
  const char* name;
  std::string text;
  Extended expected;
  char separator = '.';
  // gtest finds this by argument-dependent lookup. Without it a failing case would be printed as
  // raw bytes instead of by its name.
  friend void PrintTo(const AcceptedCase& c, std::ostream* out) { *out << c.name; }
};

class ConvertsTo : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(ConvertsTo, ValueIsCorrectlyRounded) {
  const AcceptedCase& c = GetParam();
  // Has to come before the conversion, which reads the current separator, and stays in force until
  // the test body ends.
  SeparatorScope separator(c.separator);
  std::optional<Extended> value = ConvertNumberText(c.text);
  // ASSERT rather than EXPECT, because the lines below dereference the optional.
  ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
  EXPECT_EQ(*value, c.expected) << '"' << c.text << '"';
  // Negative zero compares equal to zero, so the check above can't tell "-0" from "0". Only the
  // sign bit shows that the minus was kept.
  EXPECT_EQ(SignBit(*value), SignBit(c.expected)) << '"' << c.text << '"';
}

// The optional parts of a number, alone and together. "  -0.000125e+3  " uses nearly all of them:
// blanks are dropped, the sign is kept, and 0.000125 times 1000 gives -0.125. A separator without
// digits counts as zero, and an "e" without digits counts as no exponent, so "2e" is 2.
INSTANTIATE_TEST_SUITE_P(
    Forms, ConvertsTo,
    ::testing::Values(
        AcceptedCase{"Integer", "7", 7},
        AcceptedCase{"Blanks", "  7  ", 7},
        AcceptedCase{"PlusSign", "+7", 7},
        AcceptedCase{"MinusSign", "-7", -7},
        AcceptedCase{"BlanksAroundSignedNumber", " -7 ", -7},
        AcceptedCase{"TrailingSeparator", "5.", 5},
        AcceptedCase{"LeadingSeparator", ".5", 0.5_ext},
        AcceptedCase{"LoneSeparatorIsZero", ".", 0},
        AcceptedCase{"NegativeLoneSeparatorIsNegativeZero", "-.", -0.0_ext},
        AcceptedCase{"NegativeZero", "-0", -0.0_ext},
        AcceptedCase{"ExponentWithoutDigits", "2e", 2},
        AcceptedCase{"LoneSeparatorWithExponent", ".e5", 0},
        AcceptedCase{"UpperCaseSignedExponent", "2E+1", 20},
        AcceptedCase{"NegativeExponent", "25e-1", 2.5_ext},
        AcceptedCase{"EverythingAtOnce", "  -0.000125e+3  ", -0.125_ext},
        AcceptedCase{"ExponentLeadingZerosKeepBeingRead", "1e00000000000000000000000001", 10}),
    [](const auto& info) { return std::string(info.param.name); });

// An Extended has 64 significant bits, so from 2^64 on only even integers exist and 2^64 + 1 is a
// tie. LongMantissaScaledBack writes 10^4990, which is above the largest Extended, and scales it
// back to 1: the digits and the exponent must be combined before the range is judged. In the same
// way "0e4999" is zero although "1e4999" is refused.
INSTANTIATE_TEST_SUITE_P(
    Rounding, ConvertsTo,
    ::testing::Values(
        AcceptedCase{"OneTenth", "0.1", 0.1_ext},
        AcceptedCase{"ThirtyDigits", "123456789012345678901234567890", 123456789012345678901234567890.0_ext},
        AcceptedCase{"ThirtyDigitFraction", "0.123456789012345678901234567890",
                     0.123456789012345678901234567890_ext},
        // 2^64 + 1 lies halfway between two Extended values: ties go to even.
        AcceptedCase{"HalfwayTiesToEven", "18446744073709551617", 18446744073709551616.0_ext},
        // A digit far behind the halfway point decides the rounding.
        AcceptedCase{"JustAboveHalfway", "18446744073709551617.000000000000000000000001",
                     18446744073709551618.0_ext},
        AcceptedCase{"ManyLeadingZeros", Zeros(3000) + "1", 1},
        AcceptedCase{"LongMantissaScaledBack", "1" + Zeros(4990) + "e-4990", 1},
        AcceptedCase{"ZeroTimesHugeExponent", "0e4999", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Too small is still a number, whereas too large is refused (see the Range cases of
// DoesNotConvert). The smallest subnormal is about 3.65e-4951 and half of it about 1.82e-4951, so
// 2e-4951 rounds up to it and 1e-4951 rounds down to zero. A negative text that underflows keeps
// its sign.
INSTANTIATE_TEST_SUITE_P(
    Range, ConvertsTo,
    ::testing::Values(
        AcceptedCase{"ExponentFiveHundred", "1e500", 1e500_ext},
        AcceptedCase{"ExponentThreeNines", "1e999", 1e999_ext},
        AcceptedCase{"NearTop", "1e4932", 1e4932_ext},
        AcceptedCase{"LargestValue", "1.18973149535723176502e4932", std::numeric_limits<Extended>::max()},
        AcceptedCase{"SmallestNormal", "3.36210314311209350626e-4932", std::numeric_limits<Extended>::min()},
        AcceptedCase{"Subnormal", "1e-4940", 1e-4940_ext},
        AcceptedCase{"SmallestSubnormal", "3.6451995318824746025e-4951", std::numeric_limits<Extended>::denorm_min()},
        AcceptedCase{"RoundsUpToSmallestSubnormal", "2e-4951", std::numeric_limits<Extended>::denorm_min()},
        AcceptedCase{"RoundsDownToZero", "1e-4951", 0},
        AcceptedCase{"FarBelowRange", "1e-4999", 0},
        AcceptedCase{"NegativeFarBelowRange", "-1e-4999", -0.0_ext},
        AcceptedCase{"SubnormalFromLongFraction", "0." + Zeros(4939) + "1", 1e-4940_ext}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    CommaSeparator, ConvertsTo,
    ::testing::Values(AcceptedCase{"Decimal", "3,5", 3.5_ext, ','},
                      AcceptedCase{"LoneSeparator", ",", 0, ','},
                      AcceptedCase{"NegativeLoneSeparator", "-,", -0.0_ext, ','},
                      AcceptedCase{"WithExponentAndBlanks", " 2,5e1 ", 25, ','},
                      AcceptedCase{"IntegerUnaffected", "42", 42, ','}),
    [](const auto& info) { return std::string(info.param.name); });

struct RejectedCase {
  const char* name;
  // A std::string, not a char pointer, so that EmbeddedNul can carry its length of 2. Read as a C
  // string it would end after the 7 and look like a valid number.
  std::string text;
  char separator = '.';
  friend void PrintTo(const RejectedCase& c, std::ostream* out) { *out << c.name; }
};

class DoesNotConvert : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(DoesNotConvert, GivesNothing) {
  const RejectedCase& c = GetParam();
  SeparatorScope separator(c.separator);
  std::optional<Extended> value = ConvertNumberText(c.text);
  // The message is built only when the check fails, which is exactly when value holds something to
  // dereference.
  EXPECT_FALSE(value.has_value()) << '"' << c.text << "\" gave " << *value;
}

// The byte escapes stand in literals of their own because a hex escape takes in every hex digit
// that follows: written together, "\x80" and "7" would be read as one escape.
INSTANTIATE_TEST_SUITE_P(
    Forms, DoesNotConvert,
    ::testing::Values(
        RejectedCase{"Empty", ""},
        RejectedCase{"BlanksOnly", "   "},
        RejectedCase{"SignOnly", "-"},
        RejectedCase{"LeadingTab", "\t7"},
        RejectedCase{"TrailingNewline", "7\n"},
        RejectedCase{"FullWidthDigit", "\xEF\xBC\x97"},
        RejectedCase{"FullWidthSpace", "\xE3\x80\x80" "7"},
        RejectedCase{"FullWidthPoint", "3\xEF\xBC\x8E" "5"},
        RejectedCase{"BlankInsideNumber", "1 2"},
        RejectedCase{"BlankAfterSign", "- 7"},
        RejectedCase{"TwoMinusSigns", "--7"},
        RejectedCase{"PlusMinus", "+-7"},
        RejectedCase{"CommaWithPointSeparator", "3,5"},
        RejectedCase{"TwoSeparators", "1.2.3"},
        RejectedCase{"TwoLoneSeparators", ".."},
        RejectedCase{"ExponentOnly", "e5"},
        RejectedCase{"TwoExponentSigns", "1e+-5"},
        RejectedCase{"BlankInExponent", "1e 5"},
        RejectedCase{"SecondExponent", "1e5e5"},
        RejectedCase{"Hexadecimal", "0x10"},
        RejectedCase{"Infinity", "inf"},
        RejectedCase{"NotANumber", "nan"},
        RejectedCase{"Letters", "abc"},
        RejectedCase{"EmbeddedNul", std::string("7\0", 2)},
        RejectedCase{"PointWithCommaSeparator", "3.5", ','}),
    [](const auto& info) { return std::string(info.param.name); });

// In "1e4999" the first three digits give 499, still below 500, so the fourth is read and the
// value itself is out of range. In "1e5000" they give 500, so the last 0 is left over and spoils
// the text. DigitsBeyondRange reaches 10^4933 without any exponent.
INSTANTIATE_TEST_SUITE_P(
    Range, DoesNotConvert,
    ::testing::Values(
        // Exponent digits stop once the exponent has reached 500; the digit
        // after that is left over.
        RejectedCase{"FourDigitExponentFromFiveHundred", "1e5000"},
        RejectedCase{"NegativeFourDigitExponentFromFiveHundred", "1e-5000"},
        RejectedCase{"ExponentBeyondRange", "1e4999"},
        RejectedCase{"JustBeyondLargest", "1.19e4932"},
        RejectedCase{"NegativeBeyondRange", "-1.19e4932"},
        RejectedCase{"DigitsBeyondRange", "1" + Zeros(4933)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Exact three-quarter points

__extension__ typedef unsigned __int128 U128;

// The exact decimal text of n / 2^p: n x 5^p has its digits, p of them after
// the point. Plain schoolbook arithmetic in base 10^9, apart from the code
// under test.
std::string ExactText(U128 n, int p) {
  // Each limb holds nine decimal digits, so turning limbs into text needs no further division. A
  // limb times the largest factor used, 5^13, plus the carry is about 1.2 x 10^18 and fits in 64
  // bits.
  constexpr std::uint32_t kBase = 1000000000;
  std::vector<std::uint32_t> limbs;  // least significant first
  for (; n != 0; n /= kBase) limbs.push_back(static_cast<std::uint32_t>(n % kBase));
  const auto multiply = [&limbs](std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
      const std::uint64_t t = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(t % kBase);
      carry = t / kBase;
    }
    // A loop, because 5^13 is larger than the base: the carry can reach 10^9 and then fills two
    // new limbs.
    for (; carry != 0; carry /= kBase) limbs.push_back(static_cast<std::uint32_t>(carry % kBase));
  };
  int left = p;
  // Thirteen factors of 5 at a time, since 5^13 is the largest power of 5 that fits in 32 bits.
  // With p above 16000 this saves most of the passes over the limbs.
  for (; left >= 13; left -= 13) multiply(1220703125);  // 5^13
  for (; left > 0; --left) multiply(5);
  std::string digits = limbs.empty() ? "0" : std::to_string(limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(limbs[i]);
    // Limbs below the top one need their leading zeros: a limb of 7 stands for 000000007.
    digits.append(9 - part.size(), '0').append(part);
  }
  if (p == 0) return digits;
  const auto places = static_cast<std::size_t>(p);
  // Leaves at least one digit before the point. For n = 1 and p = 3 the digits are 125; one zero
  // is put in front, and the point goes in three places from the end, giving 0.125.
  if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
  digits.insert(digits.size() - places, 1, '.');
  return digits;
}

// (j + quarters/4) x 2^e, with 2^e the unit in the last place of j: of the
// subnormals when e is -16445 and j < 2^63, otherwise of a normal value
// (2^63 <= j < 2^64).
struct QuarterPoint {
  const char* name;
  std::uint64_t j;
  int quarters;
  int e;
  friend void PrintTo(const QuarterPoint& c, std::ostream* out) { *out << c.name; }
};

// The correctly rounded bits, by integer arithmetic: three quarters round
// up, one quarter down, a half to the even neighbour.
ExtendedBits RoundedQuarterPoint(const QuarterPoint& c) {
  const bool up = c.quarters == 3 || (c.quarters == 2 && (c.j & 1) != 0);
  // Widened to 128 bits first, because j may be 2^64 - 1 and adding one would wrap to zero.
  U128 significand = U128{c.j} + (up ? 1 : 0);
  int e = c.e;
  // Rounding up ran out of 64 bits. 2^64 steps of 2^e are 2^63 steps of 2^(e+1), so the value is
  // unchanged and the significand is normal again.
  if (significand == U128{1} << 64) {
    significand >>= 1;
    ++e;
  }
  // Judged after rounding: 2^63 - 1 and three quarters becomes 2^63, which is already the smallest
  // normal value and gets exponent field 1, not 0.
  const bool subnormal = e == -16445 && significand < (U128{1} << 63);
  // The significand's top bit is worth 2^63 and the exponent bias is 16383. For j = 2^63 and e =
  // -63, the value 1, the field is 16383. The sign bit stays clear since all points are positive
  // or zero.
  const auto field = static_cast<std::uint16_t>(subnormal ? 0 : e + 63 + 16383);
  return {static_cast<std::uint64_t>(significand), field};
}

std::string QuarterPointText(const QuarterPoint& c) {
  // (j + quarters/4) x 2^e equals (4j + quarters) / 2^(2 - e), so e = -16445 gives 16447 decimal
  // places. j is widened before the multiplication because 4j can exceed 64 bits. The exponent e
  // must not be above 2.
  return ExactText(U128{c.j} * 4 + static_cast<unsigned>(c.quarters), 2 - c.e);
}

class ThreeQuarterPoints : public ::testing::TestWithParam<QuarterPoint> {};

TEST_P(ThreeQuarterPoints, ConvertToTheNearestValue) {
  const QuarterPoint& c = GetParam();
  const std::string text = QuarterPointText(c);
  // No SeparatorScope here: ExactText writes a point, so the point must be the separator in force
  // when this test starts.
  const std::optional<Extended> value = ConvertNumberText(text);
  // Only the length is reported, as the subnormal texts run to more than 16000 characters.
  ASSERT_TRUE(value.has_value()) << text.size() << " characters";
  const ExtendedBits got = BitsOf(*value), want = RoundedQuarterPoint(c);
  EXPECT_EQ(got.signExponent, want.signExponent);
  EXPECT_EQ(got.significand, want.significand) << "one step " << (got.significand < want.significand ? "low" : "high");
}

constexpr std::uint64_t kTop = std::uint64_t{1} << 62;  // the subnormals' top bit
constexpr std::uint64_t kNormal = std::uint64_t{1} << 63;

// One and three quarters have a single nearest value; the halves test ties. With kTop, which is
// even, a half stays at kTop, while kTop + 1 and a half goes up to kTop + 2. With j = 0 the same
// rule decides between zero and the smallest subnormal.
INSTANTIATE_TEST_SUITE_P(
    Points, ThreeQuarterPoints,
    ::testing::Values(
        // The C library's strtold reads these two one step low.
        QuarterPoint{"SubnormalEvenTopBitOnly", kTop, 3, -16445},
        QuarterPoint{"SubnormalEvenTopBitAndOneMore", kTop + 512, 3, -16445},
        QuarterPoint{"SubnormalEvenManyBits", 0x5A3C96F00D2B7E14, 3, -16445},
        QuarterPoint{"SubnormalOdd", kTop + 1, 3, -16445},
        QuarterPoint{"SubnormalOneQuarterStaysBelow", kTop, 1, -16445},
        QuarterPoint{"SubnormalHalfToEvenBelow", kTop, 2, -16445},
        QuarterPoint{"SubnormalHalfToEvenAbove", kTop + 1, 2, -16445},
        QuarterPoint{"SmallSubnormal", 12345678, 3, -16445},
        QuarterPoint{"LargestSubnormalUpToSmallestNormal", kNormal - 1, 3, -16445},
        QuarterPoint{"BelowSmallestSubnormalUpToIt", 0, 3, -16445},
        QuarterPoint{"QuarterOfSmallestSubnormalIsZero", 0, 1, -16445},
        QuarterPoint{"SmallestNormalBinade", kNormal + 2, 3, -16445},
        QuarterPoint{"NearOne", kNormal, 3, -63},
        QuarterPoint{"AboveOneEven", kNormal + 0x1234, 3, -62},
        QuarterPoint{"CarryIntoTheNextBinade", ~std::uint64_t{0}, 3, -63},
        QuarterPoint{"WholeNumberAndThreeQuarters", kNormal + 6, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Two long exact texts whose difference is the smallest subnormal: read one
// step low, the first would leave zero.
TEST(ThreeQuarterPoints, DifferenceInTheCalculator) {
  const std::string above = ExactText((U128{1} << 64) + 3, 16447);  // (2^62 + 3/4) x 2^-16445
  // This is 2^-16383, or 2^62 steps of 2^-16445. The text above must round to 2^62 + 1 steps, so
  // the difference is exactly one step.
  const std::string smallestNormal = ExactText(1, 16383);
  // 16447 places after the point, plus the "0." in front.
  ASSERT_EQ(above.size(), 16449u);
  const Extended value = Evaluate(above + "-" + smallestNormal);
  EXPECT_EQ(BitsOf(value), BitsOf(std::numeric_limits<Extended>::denorm_min()));
  EXPECT_EQ(CalculatorText(value), "3.64519953188247E-4951");
}

// ---------------------------------------------------------------------------
// The separator setting

TEST(DecimalSeparator, SettingIsReadBack) {
  SeparatorScope comma(',');
  EXPECT_EQ(DecimalSeparator(), ',');
  SetDecimalSeparator('.');
  EXPECT_EQ(DecimalSeparator(), '.');
}

TEST(DecimalSeparator, ConversionIgnoresTheCLibraryLocale) {
  // The C library locale uses a comma throughout, while the separator setting changes between the
  // two blocks. Any result that followed the locale would fail in the first block.
  CommaLocaleScope locale;
  if (!locale.active()) GTEST_SKIP() << "no locale with a comma separator on this machine";
  {
    SeparatorScope point('.');
    EXPECT_EQ(ConvertNumberText("3.5"), std::optional<Extended>(3.5_ext));
    EXPECT_EQ(ConvertNumberText("0.1"), std::optional<Extended>(0.1_ext));
    EXPECT_FALSE(ConvertNumberText("3,5").has_value());
    // Formatting must follow the same setting as reading, or text written by one couldn't be read
    // by the other.
    EXPECT_EQ(FormatGeneral(3.5_ext, 7, 3), "3.5");
  }
  {
    SeparatorScope comma(',');
    EXPECT_EQ(ConvertNumberText("3,5"), std::optional<Extended>(3.5_ext));
    EXPECT_FALSE(ConvertNumberText("3.5").has_value());
    EXPECT_EQ(FormatGeneral(3.5_ext, 7, 3), "3,5");
  }
}

// Sets the locale variables of the environment for one test and restores
// them, together with the separator, afterwards.
class SeparatorFromEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // Copied into a string before unsetenv, since the pointer from getenv may not outlive a
      // change to the environment. An empty optional records that the variable was not set, which
      // differs from being set to nothing.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    commaLocale_ = testing::FindCommaLocale();
  }
  void TearDown() override {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i]) {
        setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        // A test may have set a variable that didn't exist before, so it has to be removed rather
        // than left behind.
        unsetenv(kNames[i]);
      }
    }
    std::setlocale(LC_ALL, "C");
  }

  static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
  // Parallel to kNames: entry i is the former value of kNames[i].
  std::vector<std::optional<std::string>> saved_;
  std::optional<std::string> commaLocale_;
  // As a member it is built before SetUp and destroyed after TearDown, so each test starts with
  // the point and its changes end with it.
  SeparatorScope keep_{'.'};
};

TEST_F(SeparatorFromEnvironment, EachVariableCanNameTheLocale) {
  if (!commaLocale_) GTEST_SKIP() << "no locale with a comma separator on this machine";
  for (const char* name : kNames) {
    // Goes back to the point in each round. Otherwise the comma from the round before would
    // satisfy the second check even if the variable were ignored.
    SetDecimalSeparator('.');
    setenv(name, commaLocale_->c_str(), 1);
    EXPECT_EQ(InitDecimalSeparatorFromEnvironment(), ',') << name;
    EXPECT_EQ(DecimalSeparator(), ',') << name;
    // The next name must be the only one set, or the test wouldn't show that it works on its own.
    unsetenv(name);
  }
}

TEST_F(SeparatorFromEnvironment, LcAllOverridesTheOthers) {
  if (!commaLocale_) GTEST_SKIP() << "no locale with a comma separator on this machine";
  // Starts from the comma so that ending at the point proves the setting was written, not just
  // left as it was.
  SetDecimalSeparator(',');
  setenv("LC_ALL", "C", 1);
  setenv("LC_NUMERIC", commaLocale_->c_str(), 1);
  setenv("LANG", commaLocale_->c_str(), 1);
  EXPECT_EQ(InitDecimalSeparatorFromEnvironment(), '.');
  EXPECT_EQ(DecimalSeparator(), '.');
}

TEST_F(SeparatorFromEnvironment, UnknownLocaleKeepsThePoint) {
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
  EXPECT_EQ(InitDecimalSeparatorFromEnvironment(), '.');
  unsetenv("LC_ALL");
  // Now none of the three variables is set, as SetUp cleared them, and the point is still the
  // answer.
  EXPECT_EQ(InitDecimalSeparatorFromEnvironment(), '.');
}

TEST_F(SeparatorFromEnvironment, CLibraryLocaleIsLeftAlone) {
  if (commaLocale_) setenv("LC_ALL", commaLocale_->c_str(), 1);
  (void)InitDecimalSeparatorFromEnvironment();
  // A null second argument only queries the locale, so the check doesn't change what it looks at.
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

}  // namespace
}  // namespace tavimo
