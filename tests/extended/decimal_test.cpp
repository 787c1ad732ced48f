// SPDX-License-Identifier: GPL-3.0-or-later
// The exact decimal conversions against the C library's, which are exact
// for the x87 format: random texts of every length and exponent, and the
// halfway points between neighbouring values written out in full, where a
// conversion that rounds twice or looks at too few digits goes wrong.

#include "tavimo/extended_decimal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "big_integer.h"
#include "x87_reference.h"

namespace tavimo {
namespace {

using testing::FromX87;
using testing::Hex;
using testing::Operands;
using testing::ToX87;

ExtendedBits Strtold(const std::string& digits, long point) {
  const std::string text = "0." + (digits.empty() ? std::string("0") : digits) + "e" + std::to_string(point);
  return FromX87(std::strtold(text.c_str(), nullptr));
}

TEST(DecimalToExtended, MatchesStrtoldOnRandomTexts) {
  Operands random(7);
  int failures = 0;
  for (int i = 0; i < 20000; ++i) {
    const int length = i % 50 == 0 ? 200 + static_cast<int>(random.Next() % 2000) : 1 + static_cast<int>(random.Next() % 40);
    std::string digits;
    for (int k = 0; k < length; ++k) digits.push_back(static_cast<char>('0' + random.Next() % 10));
    long point = 0;
    switch (random.Next() % 4) {
      case 0: point = static_cast<long>(random.Next() % 40) - 20; break;
      case 1: point = 4920 + static_cast<long>(random.Next() % 20); break;  // around overflow
      case 2: point = -4960 + static_cast<long>(random.Next() % 40);  break;  // subnormals, underflow
      default: point = static_cast<long>(random.Next() % 9800) - 4900; break;
    }
    const ExtendedBits want = Strtold(digits, point), got = DecimalToExtended(digits, point);
    if (want != got && ++failures <= 5) ADD_FAILURE() << "0." << digits << "e" << point << ": " << Hex(got) << " not " << Hex(want);
  }
  EXPECT_EQ(failures, 0);
}

// The exact decimal of M x 2^p: digits and point, 0.<digits> x 10^point.
void ExactDecimal(big::U128 m, long p, std::string& digits, long& point) {
  big::BigInteger b(m);
  long scale = 0;
  if (p >= 0) {
    b.ShiftLeft(p);
  } else {
    b = b * big::BigInteger::Power(5, -p);
    scale = p;
  }
  digits = b.Decimal();
  point = static_cast<long>(digits.size()) + scale;
}

TEST(DecimalToExtended, DecidesHalfwayPointsExactly) {
  Operands random(8);
  int failures = 0;
  for (int i = 0; i < 1500; ++i) {
    ExtendedBits x = random.Value();
    x.signExponent &= 0x7FFF;
    const int field = x.signExponent;
    if (field == 0x7FFF || (field > 16383 + 200 && i % 3 != 0) || (field < 16383 - 200 && i % 3 != 1)) continue;
    // The point halfway to the next value up.
    const long q = static_cast<long>(field == 0 ? 1 : field) - 16383 - 63;
    std::string digits;
    long point = 0;
    ExactDecimal(static_cast<big::U128>(x.significand) * 2 + 1, q - 1, digits, point);
    std::string above = digits + "0000001";
    std::string below = digits;
    std::size_t k = below.size();
    while (below[k - 1] == '0') below[--k] = '9';
    --below[k - 1];
    below += "9999999";
    for (const std::string& text : {digits, above, below}) {
      const ExtendedBits want = Strtold(text, point), got = DecimalToExtended(text, point);
      if (want != got && ++failures <= 5) ADD_FAILURE() << "halfway above " << Hex(x) << ": " << Hex(got) << " not " << Hex(want);
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(DecimalToExtended, EdgesOfTheRange) {
  EXPECT_EQ(DecimalToExtended("", 0), ExtendedBits{});
  EXPECT_EQ(DecimalToExtended("000", 5), ExtendedBits{});
  EXPECT_EQ(DecimalToExtended("1", 5000), FromX87(__builtin_infl()));
  EXPECT_EQ(DecimalToExtended("1", -5000), ExtendedBits{});
  EXPECT_EQ(DecimalToExtended("00100", 3), FromX87(1.0L));  // 0.00100 x 10^3
}

TEST(ExtendedToDecimal, MatchesPrintfOverTheWholeRange) {
  Operands random(9);
  int failures = 0;
  for (int i = 0; i < 20000; ++i) {
    ExtendedBits x = random.Value();
    x.signExponent &= 0x7FFF;
    // Far from 1 the exact digits run to thousands: a few of those suffice.
    const int field = x.signExponent;
    if ((field < 16383 - 300 || field > 16383 + 300) && i % 40 != 0) continue;
    if ((x.signExponent == 0 && x.significand == 0) || x.signExponent == 0x7FFF) continue;
    for (const int count : {18, 7, 1}) {
      char printed[64];
      std::snprintf(printed, sizeof printed, "%.*Le", count - 1, ToX87(x));
      std::string want;
      for (const char* p = printed; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') want.push_back(*p);
      }
      const int wantExponent = std::atoi(std::strchr(printed, 'e') + 1) + 1;
      char digits[40];
      const int exponent = ExtendedToDecimal(x, count, digits);
      if ((std::string(digits, static_cast<std::size_t>(count)) != want || exponent != wantExponent) && ++failures <= 5) {
        ADD_FAILURE() << Hex(x) << " to " << count << " digits: " << std::string(digits, count) << "e" << exponent
                      << " not " << printed;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace tavimo
