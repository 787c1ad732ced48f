// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the general number format used for solution lines (7 digits,
// 3 exponent digits) and by the calculator (15 digits, no minimum).

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "extended_literal.h"
#include "tavimo/number_text.h"
#include "test_support.h"

namespace tavimo {
namespace {

using testing::SeparatorScope;

struct FormatCase {
  const char* name;
  Extended value;
  // Significant digits as requested, before FormatGeneral limits them to 2 through 18; the
  // Settings rows pass values outside that range.
  int precision;
  // The least number of exponent digits, filled up with zeros: 3 writes E007 and 0 writes E7. A
  // longer exponent is never cut.
  int exponentDigits;
  std::string expected;
  char separator = '.';
  friend void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }
};

class FormatsAs : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatsAs, Text) {
  const FormatCase& c = GetParam();
  // Has to come before the call, because FormatGeneral takes no separator argument and picks up
  // the one set here.
  SeparatorScope separator(c.separator);
  EXPECT_EQ(FormatGeneral(c.value, c.precision, c.exponentDigits), c.expected);
}

// Values as the search run has them: already rounded to single precision.
Extended AsSingle(double value) { return static_cast<Single>(value); }

INSTANTIATE_TEST_SUITE_P(
    SolutionValues, FormatsAs,
    ::testing::Values(
        FormatCase{"Whole", 24, 7, 3, "24"},
        FormatCase{"NegativeHalf", -3.5_ext, 7, 3, "-3.5"},
        FormatCase{"Half", 0.5_ext, 7, 3, "0.5"},
        FormatCase{"OneThird", 1.0f / 3.0f, 7, 3, "0.3333333"},
        FormatCase{"TwoThirdsRoundUp", 2.0f / 3.0f, 7, 3, "0.6666667"},
        FormatCase{"NextSingleAbove24", std::nextafter(24.0f, 25.0f), 7, 3, "24"},
        FormatCase{"SevenDigits", 1234567, 7, 3, "1234567"},
        FormatCase{"EightDigits", 12345678, 7, 3, "1.234568E007"},
        FormatCase{"TenMillion", 10000000, 7, 3, "1E007"},
        FormatCase{"SmallestFixed", AsSingle(0.0001), 7, 3, "0.0001"},
        FormatCase{"LargestScientificBelowOne", AsSingle(0.00001), 7, 3, "1E-005"},
        FormatCase{"SmallScientific", AsSingle(0.000012345), 7, 3, "1.2345E-005"},
        FormatCase{"LargeSingle", AsSingle(3.4e38), 7, 3, "3.4E038"},
        FormatCase{"NegativeZero", -0.0_ext, 7, 3, "0"},
        FormatCase{"Zero", 0.0_ext, 7, 3, "0"},
        FormatCase{"CommaSeparator", 3.5_ext, 7, 3, "3,5", ','},
        FormatCase{"CommaInScientific", 12345678, 7, 3, "1,234568E007", ','}),
    [](const auto& info) { return std::string(info.param.name); });

// The same rules at 15 digits: 999999999999999 just fits, while 10^15 has sixteen digits and turns
// scientific. 9999999800000001 is rounded to 9.99999980000000E15 first, and then its trailing
// zeros are dropped.
INSTANTIATE_TEST_SUITE_P(
    CalculatorValues, FormatsAs,
    ::testing::Values(
        FormatCase{"NegativeWhole", -5, 15, 0, "-5"},
        FormatCase{"Decimal", 3.5_ext, 15, 0, "3.5"},
        FormatCase{"OneTenth", 0.1_ext, 15, 0, "0.1"},
        FormatCase{"OneThird", 1.0_ext / 3, 15, 0, "0.333333333333333"},
        FormatCase{"TwoThirds", 2.0_ext / 3, 15, 0, "0.666666666666667"},
        FormatCase{"FifteenNines", 999999999999999.0_ext, 15, 0, "999999999999999"},
        FormatCase{"TenToFifteen", 1e15_ext, 15, 0, "1E15"},
        FormatCase{"SixteenDigits", 9999999800000001.0_ext, 15, 0, "9.9999998E15"},
        FormatCase{"SmallestFixed", 0.0001_ext, 15, 0, "0.0001"},
        FormatCase{"SmallScientific", 0.00001_ext, 15, 0, "1E-5"},
        FormatCase{"SmallScientificDecimal", 1.5e-7_ext, 15, 0, "1.5E-7"},
        FormatCase{"NegativeLarge", -2.5e20_ext, 15, 0, "-2.5E20"},
        FormatCase{"CommaSeparator", -0.25_ext, 15, 0, "-0,25", ','}),
    [](const auto& info) { return std::string(info.param.name); });

// The notation is chosen after rounding. 9999999.5 has seven whole digits, but the dropped 5
// raises it to 10000000, which has eight and is written 1E007. 0.125 at two digits separates the
// rounding rules: raising on 5 gives 0.13, where ties to even would give 0.12.
INSTANTIATE_TEST_SUITE_P(
    Rounding, FormatsAs,
    ::testing::Values(
        // A carry through all nines leaves the digit 1 and raises the exponent.
        FormatCase{"CarryToOne", 0.999999996_ext, 7, 3, "1"},
        FormatCase{"CarryIntoWholePart", 99.999999_ext, 7, 3, "100"},
        FormatCase{"CarryIntoScientific", 9999999.5_ext, 7, 3, "1E007"},
        FormatCase{"CarryAtTwoDigits", 9.96_ext, 2, 0, "10"},
        // The first dropped digit 5 raises: no ties to even here.
        FormatCase{"HalfRaises", 0.125_ext, 2, 0, "0.13"},
        // Rounded to 18 digits first: 0.12499999999999999999... becomes
        // 0.125 there and then 0.13.
        FormatCase{"EighteenDigitsFirst", NextAfter(0.125_ext, 0.0_ext), 2, 0, "0.13"},
        FormatCase{"SmallerDigitCuts", 0.1249_ext, 2, 0, "0.12"},
        FormatCase{"TrailingZerosRemoved", 2.5_ext, 18, 0, "2.5"},
        FormatCase{"EighteenDigits", 1.0_ext / 3, 18, 0, "0.333333333333333333"},
        FormatCase{"FixedUpToPrecision", 123456789012345678.0_ext, 18, 0, "123456789012345678"}),
    [](const auto& info) { return std::string(info.param.name); });

// The limited precision is used for choosing the notation too: 123 with precision 1 is treated as
// precision 2, its three whole digits no longer fit, and it is written 1.2E2 rather than as a
// fixed number. Asking for five exponent digits is not reduced to four but drops the minimum
// altogether, hence 1E7.
INSTANTIATE_TEST_SUITE_P(
    Settings, FormatsAs,
    ::testing::Values(
        FormatCase{"PrecisionAboveEighteenIsEighteen", 1.0_ext / 3, 25, 0, "0.333333333333333333"},
        FormatCase{"PrecisionOneIsTwo", 1.0_ext / 3, 1, 0, "0.33"},
        FormatCase{"PrecisionZeroIsTwo", 1.0_ext / 3, 0, 0, "0.33"},
        FormatCase{"NegativePrecisionIsTwo", 1.0_ext / 3, -4, 0, "0.33"},
        FormatCase{"ClampedPrecisionDecidesFixedRange", 123, 1, 0, "1.2E2"},
        FormatCase{"FourExponentDigits", 1e7_ext, 7, 4, "1E0007"},
        FormatCase{"MoreThanFourExponentDigitsCountAsNone", 1e7_ext, 7, 5, "1E7"},
        FormatCase{"ExponentLongerThanMinimum", 1e100_ext, 7, 2, "1E100"}),
    [](const auto& info) { return std::string(info.param.name); });

// Exponents here need four digits, so the minimum of three has no effect. The smallest subnormal
// begins 3.64519953; at seven digits that rounds to 3.645200, and removing the zeros leaves
// 3.6452, which is why this row looks shorter than its neighbours.
INSTANTIATE_TEST_SUITE_P(
    ExtendedRange, FormatsAs,
    ::testing::Values(
        FormatCase{"Largest", std::numeric_limits<Extended>::max(), 7, 3, "1.189731E4932"},
        FormatCase{"LargestCalculator", std::numeric_limits<Extended>::max(), 15, 0, "1.18973149535723E4932"},
        FormatCase{"NegativeLargest", -std::numeric_limits<Extended>::max(), 7, 3, "-1.189731E4932"},
        FormatCase{"SmallestNormal", std::numeric_limits<Extended>::min(), 7, 3, "3.362103E-4932"},
        FormatCase{"SmallestSubnormal", std::numeric_limits<Extended>::denorm_min(), 7, 3, "3.6452E-4951"},
        FormatCase{"SmallestSubnormalCalculator", std::numeric_limits<Extended>::denorm_min(), 15, 0, "3.64519953188247E-4951"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavimo
