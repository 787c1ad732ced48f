// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the number text conversion and the decimal separator setting.

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "comma_locale.h"
#include "extended_literal.h"
#include "tavimo/number_text.h"
#include "test_support.h"

namespace tavimo {
namespace {

using testing::CommaLocaleScope;
using testing::SeparatorScope;

std::string Zeros(int count) { return std::string(static_cast<size_t>(count), '0'); }

struct AcceptedCase {
  const char* name;
  std::string text;
  Extended expected;
  char separator = '.';
  friend void PrintTo(const AcceptedCase& c, std::ostream* out) { *out << c.name; }
};

class ConvertsTo : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(ConvertsTo, ValueIsCorrectlyRounded) {
  const AcceptedCase& c = GetParam();
  SeparatorScope separator(c.separator);
  std::optional<Extended> value = ConvertNumberText(c.text);
  ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
  EXPECT_EQ(*value, c.expected) << '"' << c.text << '"';
  EXPECT_EQ(SignBit(*value), SignBit(c.expected)) << '"' << c.text << '"';
}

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
  std::string text;
  char separator = '.';
  friend void PrintTo(const RejectedCase& c, std::ostream* out) { *out << c.name; }
};

class DoesNotConvert : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(DoesNotConvert, GivesNothing) {
  const RejectedCase& c = GetParam();
  SeparatorScope separator(c.separator);
  std::optional<Extended> value = ConvertNumberText(c.text);
  EXPECT_FALSE(value.has_value()) << '"' << c.text << "\" gave " << *value;
}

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
// The separator setting

TEST(DecimalSeparator, SettingIsReadBack) {
  SeparatorScope comma(',');
  EXPECT_EQ(DecimalSeparator(), ',');
  SetDecimalSeparator('.');
  EXPECT_EQ(DecimalSeparator(), '.');
}

TEST(DecimalSeparator, ConversionIgnoresTheCLibraryLocale) {
  CommaLocaleScope locale;
  if (!locale.active()) GTEST_SKIP() << "no locale with a comma separator on this machine";
  {
    SeparatorScope point('.');
    EXPECT_EQ(ConvertNumberText("3.5"), std::optional<Extended>(3.5_ext));
    EXPECT_EQ(ConvertNumberText("0.1"), std::optional<Extended>(0.1_ext));
    EXPECT_FALSE(ConvertNumberText("3,5").has_value());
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
        unsetenv(kNames[i]);
      }
    }
    std::setlocale(LC_ALL, "C");
  }

  static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
  std::vector<std::optional<std::string>> saved_;
  std::optional<std::string> commaLocale_;
  SeparatorScope keep_{'.'};
};

TEST_F(SeparatorFromEnvironment, EachVariableCanNameTheLocale) {
  if (!commaLocale_) GTEST_SKIP() << "no locale with a comma separator on this machine";
  for (const char* name : kNames) {
    SetDecimalSeparator('.');
    setenv(name, commaLocale_->c_str(), 1);
    EXPECT_EQ(InitDecimalSeparatorFromEnvironment(), ',') << name;
    EXPECT_EQ(DecimalSeparator(), ',') << name;
    unsetenv(name);
  }
}

TEST_F(SeparatorFromEnvironment, LcAllOverridesTheOthers) {
  if (!commaLocale_) GTEST_SKIP() << "no locale with a comma separator on this machine";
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
  EXPECT_EQ(InitDecimalSeparatorFromEnvironment(), '.');
}

TEST_F(SeparatorFromEnvironment, CLibraryLocaleIsLeftAlone) {
  if (commaLocale_) setenv("LC_ALL", commaLocale_->c_str(), 1);
  (void)InitDecimalSeparatorFromEnvironment();
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

}  // namespace
}  // namespace tavimo
