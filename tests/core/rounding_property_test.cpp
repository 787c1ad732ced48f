// SPDX-License-Identifier: GPL-3.0-or-later
// Broad checks of the number conversions against the C library, whose
// decimal conversions of long double are exact: many generated texts and
// values, each compared with an answer computed another way.

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "tavimo/number_text.h"
#include "test_support.h"

// The C library's long double is the x87 format only on x86-64.
#if defined(__x86_64__)

namespace tavimo {
namespace {

// The same value in Extended, whichever form it takes in this build.
Extended FromLongDouble(long double value) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &value, 8);
  std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&value) + 8, 2);
  return FromBits(bits);
}

// A plain number text: up to 40 mantissa digits, perhaps a point, perhaps
// an exponent that keeps the value inside the Extended range.
std::string RandomNumberText(std::mt19937_64& random) {
  std::uniform_int_distribution<int> digitCount(1, 40);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> coin(0, 1);
  std::string text;
  if (coin(random)) text += '-';
  const int digits = digitCount(random);
  const int point = std::uniform_int_distribution<int>(0, digits)(random);
  for (int i = 0; i < digits; ++i) {
    if (i == point && coin(random)) text += '.';
    text += static_cast<char>('0' + digit(random));
  }
  if (coin(random)) {
    // Keeps mantissa times ten to the exponent within about 1e-4950..1e4890.
    const int exponent = std::uniform_int_distribution<int>(-4950, 4890)(random);
    text += 'e' + std::to_string(exponent);
  }
  return text;
}

TEST(ConversionProperty, AgreesWithTheCLibraryOnGeneratedTexts) {
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  std::mt19937_64 random(20261215);
  for (int i = 0; i < 20000; ++i) {
    const std::string text = RandomNumberText(random);
    const long double expected = std::strtold(text.c_str(), nullptr);
    std::optional<Extended> value = ConvertNumberText(text);
    ASSERT_TRUE(value.has_value()) << text;
    ASSERT_EQ(*value, FromLongDouble(expected)) << text;
    ASSERT_EQ(SignBit(*value), std::signbit(expected)) << text;
  }
}

// The general format worked out from the C library's exact 18-digit
// rounding of the value: then the first dropped digit of 5 or more raises.
std::string ExpectedGeneral(long double value, int precision, int exponentDigits) {
  if (value == 0) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
  std::string digits;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  int exponent = std::atoi(p + 1) + 1;  // value = 0.d1d2... x 10^exponent
  std::string kept = digits.substr(0, static_cast<size_t>(precision));
  if (digits[static_cast<size_t>(precision)] >= '5') {
    int i = precision - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      kept = "1";
      ++exponent;
    } else {
      ++kept[static_cast<size_t>(i)];
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  const int n = static_cast<int>(kept.size());
  std::string text = value < 0 ? "-" : "";
  if (exponent >= -3 && exponent <= precision) {
    if (exponent >= 1) {
      text += kept.substr(0, static_cast<size_t>(std::min(n, exponent)));
      if (n < exponent) text += std::string(static_cast<size_t>(exponent - n), '0');
      if (n > exponent) text += "." + kept.substr(static_cast<size_t>(exponent));
    } else {
      text += "0." + std::string(static_cast<size_t>(-exponent), '0') + kept;
    }
  } else {
    text += kept.substr(0, 1);
    if (n > 1) text += "." + kept.substr(1);
    text += 'E';
    if (exponent - 1 < 0) text += '-';
    std::string magnitude = std::to_string(std::abs(exponent - 1));
    if (static_cast<int>(magnitude.size()) < exponentDigits) {
      magnitude.insert(0, static_cast<size_t>(exponentDigits) - magnitude.size(), '0');
    }
    text += magnitude;
  }
  return text;
}

TEST(FormatProperty, AgreesWithExactDecimalDigits) {
  std::mt19937_64 random(4932);
  std::uniform_int_distribution<int> binaryExponent(-60, 80);
  std::uniform_int_distribution<int> wideExponent(-16440, 16380);
  std::uniform_int_distribution<int> coin(0, 3);
  for (int i = 0; i < 20000; ++i) {
    const long double fraction = std::ldexp(static_cast<long double>(random()), -64);  // [0, 1)
    const int exponent = coin(random) == 0 ? wideExponent(random) : binaryExponent(random);
    long double value = std::ldexp(fraction, exponent);
    if (coin(random) == 0) value = -value;
    if (value == 0 || !std::isfinite(value)) continue;
    // The search run formats single-precision values, the calculator
    // Extended ones.
    const long double single = static_cast<float>(value);
    if (std::isfinite(single) && single != 0) {
      ASSERT_EQ(FormatGeneral(FromLongDouble(single), 7, 3), ExpectedGeneral(single, 7, 3)) << static_cast<double>(single);
    }
    ASSERT_EQ(FormatGeneral(FromLongDouble(value), 15, 0), ExpectedGeneral(value, 15, 0)) << static_cast<double>(value);
    ASSERT_EQ(FormatGeneral(FromLongDouble(value), 18, 0), ExpectedGeneral(value, 18, 0)) << static_cast<double>(value);
  }
}

}  // namespace
}  // namespace tavimo

#endif  // __x86_64__
