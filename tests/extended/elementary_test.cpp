// SPDX-License-Identifier: GPL-3.0-or-later
// The rating's own exp, log and log2 against the C library's: within one
// unit in the last place everywhere, and exact where the answer is.

#include "tavimo/elementary.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "x87_reference.h"

namespace tavimo {
namespace {

double UnitsApart(double a, double b) {
  if (a == b) return 0;
  return std::fabs(a - b) / (std::nextafter(std::fabs(b), INFINITY) - std::fabs(b));
}

TEST(Elementary, WithinAUnitOfTheCLibrary) {
  testing::Operands random(11);
  double worst = 0;
  int differ = 0;
  for (int i = 0; i < 200000; ++i) {
    const double unit = static_cast<double>(random.Next() >> 11) * 0x1p-53;  // [0, 1)
    const double x = (unit - 0.5) * 1400;  // over all of exp's range
    const double y = std::ldexp(1 + unit, static_cast<int>(random.Next() % 2000) - 1000);
    const long double z = std::ldexp(1.0L + unit, static_cast<int>(random.Next() % 30000) - 15000);
    const double units[] = {UnitsApart(Exp(x), std::exp(x)), UnitsApart(Log(y), std::log(y)),
                            UnitsApart(SoftLog2(SoftExtended::FromBits(testing::FromX87(z))), static_cast<double>(std::log2(z)))};
    for (const double u : units) {
      worst = std::max(worst, u);
      differ += u != 0;
    }
  }
  EXPECT_LE(worst, 1.0);
  // Both round a near-exact value: they part only within a hair of a
  // halfway point.
  EXPECT_LT(differ, 600) << "of 600000";
}

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// The routines the rating calls compute in Extended, natively on x86-64;
// the reference runs the same operations in SoftExtended. The x87 rounds
// every one of them alike, so the two agree to the bit, NaN and
// infinities, subnormals and the ends of exp's range included.
TEST(Elementary, NativeIsTheSoftReferenceBitForBit) {
  testing::Operands random(29);
  constexpr double kEdges[] = {0.0, -0.0, 1.0, -1.0, 0.5, 709.78, 709.79, -745.13, -745.14, 800, -800, 1e-300,
                               5e-324, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  for (const double x : kEdges) {
    EXPECT_EQ(Bits(Exp(x)), Bits(SoftExp(x))) << x;
    EXPECT_EQ(Bits(Log(x)), Bits(SoftLog(x))) << x;
  }
  // With the encodings the x87 refuses (a pseudo-zero, an unnormal, a
  // pseudo-infinity) and a pseudo-denormal, which raw bits can hold.
  const Extended extendedEdges[] = {0, 1, 2, 0.5, -1, std::numeric_limits<Extended>::denorm_min(),
                                    std::numeric_limits<Extended>::min(), std::numeric_limits<Extended>::max(),
                                    std::numeric_limits<Extended>::infinity(), std::numeric_limits<Extended>::quiet_NaN(),
                                    FromBits({0, 0x3FFF}), FromBits({0x4000000000000000, 0x4005}), FromBits({0, 0x7FFF}),
                                    FromBits({0x8000000000000001, 0})};
  for (const Extended z : extendedEdges) {
    EXPECT_EQ(Bits(Log2(z)), Bits(SoftLog2(ToSoft(BitsOf(z))))) << static_cast<double>(z);
  }
  for (int i = 0; i < 300000; ++i) {
    const double unit = static_cast<double>(random.Next() >> 11) * 0x1p-53;  // [0, 1)
    const double x = (unit - 0.5) * 1600;
    const double y = std::ldexp(1 + unit, static_cast<int>(random.Next() % 2200) - 1100);
    const Extended z = FromBits(testing::FromX87(
        std::ldexp(1.0L + unit, static_cast<int>(random.Next() % 32800) - 16400)));
    ASSERT_EQ(Bits(Exp(x)), Bits(SoftExp(x))) << x;
    ASSERT_EQ(Bits(Log(y)), Bits(SoftLog(y))) << y;
    ASSERT_EQ(Bits(Log2(z)), Bits(SoftLog2(ToSoft(BitsOf(z))))) << i;
  }
}

// The obvious sequences that the tables replace, in SoftExtended: exp by
// 24 terms of its series after one reduction by ln 2, the logarithms by 15
// odd terms of atanh over [sqrt(1/2), sqrt(2)). Each is as close as the
// tables, and slower.
const SoftExtended kLn2High = SoftExtended::FromBits({0xB17217F7D1CF7000, 0x3FFE});
const SoftExtended kLn2Low = SoftExtended::FromBits({0x9ABC9E3B39803F2F, 0x3FCA});
const SoftExtended kLog2E = SoftExtended::FromBits({0xB8AA3B295C17F0BC, 0x3FFF});

SoftExtended SeriesReduce(SoftExtended x, int& exponent) {
  const ExtendedBits bits = x.Bits();
  int field = bits.signExponent & 0x7FFF;
  std::uint64_t m = bits.significand;
  if (field == 0) {
    const int shift = std::countl_zero(m);
    m <<= shift;
    field = 1 - shift;
  }
  exponent = field - 16383;
  std::uint16_t fField = 16383;
  if (m > 0xB504F333F9DE6484) {
    ++exponent;
    fField = 16382;
  }
  return SoftExtended::FromBits({m, fField});
}

SoftExtended SeriesLn(SoftExtended f) {
  const SoftExtended s = (f - 1) / (f + 1);
  const SoftExtended s2 = s * s;
  SoftExtended sum = 0;
  for (int k = 29; k >= 1; k -= 2) sum = sum * s2 + SoftExtended(1) / k;
  return 2 * s * sum;
}

double SeriesExp(double x) {
  const SoftExtended value = x;
  const SoftExtended k = (value * kLog2E).RoundToInteger();
  const SoftExtended r = (value - k * kLn2High) - k * kLn2Low;
  SoftExtended sum = 1;
  for (int n = 24; n >= 1; --n) sum = 1 + sum * r / n;
  return static_cast<double>(sum.ScaleB(static_cast<int>(k)));
}

double SeriesLog(double x) {
  int exponent = 0;
  const SoftExtended f = SeriesReduce(SoftExtended(x), exponent);
  const SoftExtended e = exponent;
  return static_cast<double>((e * kLn2High + SeriesLn(f)) + e * kLn2Low);
}

double SeriesLog2(SoftExtended x) {
  int exponent = 0;
  const SoftExtended f = SeriesReduce(x, exponent);
  return static_cast<double>(SoftExtended(exponent) + SeriesLn(f) * kLog2E);
}

// Two roundings of a near-exact value part only within a hair of a
// halfway point: within a unit always, the same bits but for a few in ten
// thousand (about 1.5 in 10,000 on these).
TEST(Elementary, TheTablesAgreeWithTheSeries) {
  testing::Operands random(41);
  double worst = 0;
  int differ = 0;
  constexpr int kCount = 100000;
  for (int i = 0; i < kCount; ++i) {
    const double unit = static_cast<double>(random.Next() >> 11) * 0x1p-53;  // [0, 1)
    const double x = i % 2 ? (unit - 0.5) * 1400 : (unit - 0.8) * 25;  // all of exp's range, the rating's
    const double y = i % 2 ? std::ldexp(1 + unit, static_cast<int>(random.Next() % 2000) - 1000) : 1 + unit * 1000;
    const SoftExtended z = SoftExtended::FromBits(testing::FromX87(
        i % 2 ? std::ldexp(1.0L + unit, static_cast<int>(random.Next() % 30000) - 15000) : 1.0L + unit * 1e6L));
    const double pairs[][2] = {{SoftExp(x), SeriesExp(x)}, {SoftLog(y), SeriesLog(y)}, {SoftLog2(z), SeriesLog2(z)}};
    for (const auto& pair : pairs) {
      const double units = UnitsApart(pair[0], pair[1]);
      worst = std::max(worst, units);
      differ += units != 0;
    }
  }
  EXPECT_LE(worst, 1.0);
  EXPECT_LT(differ, 3 * kCount / 2000) << "of " << 3 * kCount;
}

struct ExactCase {
  const char* name;
  double got;
  double want;
};

class ElementaryExact : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ElementaryExact, Is) {
  if (std::isnan(GetParam().want)) {
    EXPECT_TRUE(std::isnan(GetParam().got));
  } else {
    EXPECT_EQ(GetParam().got, GetParam().want);
  }
}

constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, ElementaryExact,
    ::testing::Values(ExactCase{"ExpZero", Exp(0), 1}, ExactCase{"ExpOverflow", Exp(710), kInf},
                      ExactCase{"ExpUnderflow", Exp(-746), 0}, ExactCase{"ExpSubnormal", Exp(-744), std::exp(-744.0)},
                      ExactCase{"ExpInfinity", Exp(-kInf), 0},
                      ExactCase{"LogOne", Log(1), 0}, ExactCase{"LogZero", Log(0), -kInf},
                      ExactCase{"LogNegative", Log(-1), std::numeric_limits<double>::quiet_NaN()},
                      ExactCase{"LogInfinity", Log(kInf), kInf},
                      ExactCase{"Log2Power", SoftLog2(SoftExtended(1024)), 10},
                      ExactCase{"Log2Subnormal", SoftLog2(std::numeric_limits<SoftExtended>::denorm_min()), -16445},
                      ExactCase{"Log2Half", SoftLog2(SoftExtended(0.5)), -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavimo
