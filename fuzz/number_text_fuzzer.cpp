// SPDX-License-Identifier: GPL-3.0-or-later
// Converts arbitrary bytes as a number text. The first byte picks the
// decimal separator ("," picks the comma, any other byte the point), the
// rest is the text.
//
// Checks the conversion against a plain reading of the accepted form, then
// against the exact conversion of all its digits (on every build) and the
// C library's decimal-to-binary conversion (on x86-64, where it is the x87
// format): the same texts are accepted, and accepted texts get the very
// same Extended value, sign of zero included. The conversion's quick path
// for short numbers and its cut of long ones are thus held against correct
// rounding. strtold is left out for subnormal values of texts longer than
// 100 significant digits: glibc 2.36's reads some of those one step low
// (exact texts of (j + 3/4) x 2^-16445, j even); the exact conversion's own
// tests hold them to integer arithmetic.

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "tavimo/extended_decimal.h"
#include "tavimo/number_text.h"

namespace {

using tavimo::Extended;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The accepted form, read from left to right, turned into a text strtold
// reads: "-0<int>.<frac>e-<exp>". Nothing when the form is wrong.
std::optional<std::string> Normalise(std::string_view text, char separator) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  std::string out;
  if (i < n && (text[i] == '+' || text[i] == '-')) out.push_back(text[i++]);
  out.push_back('0');
  bool mantissa = false;
  while (i < n && IsDigit(text[i])) {
    out.push_back(text[i++]);
    mantissa = true;
  }
  out.push_back('.');
  if (i < n && text[i] == separator) {
    ++i;
    mantissa = true;
    while (i < n && IsDigit(text[i])) out.push_back(text[i++]);
  }
  if (!mantissa) return std::nullopt;
  out.push_back('e');
  bool exponentDigits = false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) out.push_back(text[i++]);
    // Exponent digits are read only while the exponent is below 500.
    long exponent = 0;
    while (i < n && IsDigit(text[i]) && exponent < 500) {
      exponent = exponent * 10 + (text[i] - '0');
      out.push_back(text[i++]);
      exponentDigits = true;
    }
  }
  if (!exponentDigits) out.push_back('0');  // "2e" is 2, and strtold needs a digit
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return std::nullopt;
  return out;
}

// The significant digits of a normalised text's mantissa (the x86-64
// comparison with the C library below reads them).
[[maybe_unused]] std::size_t SignificantDigits(const std::string& normal) {
  const std::string mantissa = normal.substr(0, normal.find('e'));
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string::npos) return 0;
  std::size_t count = 0;
  for (std::size_t i = first; i <= mantissa.find_last_of("123456789"); ++i) count += IsDigit(mantissa[i]) ? 1 : 0;
  return count;
}

// A normalised text, "-0<int>.<frac>e<exp>", converted whole by the exact
// conversion, sign included.
tavimo::ExtendedBits ExactConversion(const std::string& normal) {
  std::size_t i = normal[0] == '-' || normal[0] == '+' ? 1 : 0;
  std::string digits;
  long point = 0;
  bool seenPoint = false;
  for (; normal[i] != 'e'; ++i) {
    if (normal[i] == '.') {
      seenPoint = true;
    } else {
      digits.push_back(normal[i]);
      if (!seenPoint) ++point;
    }
  }
  const long exponent = std::strtol(normal.c_str() + i + 1, nullptr, 10);
  tavimo::ExtendedBits bits = tavimo::DecimalToExtended(digits, point + exponent);
  if (normal[0] == '-') bits.signExponent |= 0x8000;
  return bits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char separator = data[0] == ',' ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  tavimo::SetDecimalSeparator(separator);
  const std::optional<Extended> value = tavimo::ConvertNumberText(text);
  tavimo::SetDecimalSeparator('.');

  const std::optional<std::string> normal = Normalise(text, separator);
  if (!normal) {
    FUZZ_CHECK(!value);
    return 0;
  }

  // The slow and obvious reference on every build: all the digits through
  // the exact conversion, without the quick path or the cut to the digits
  // that matter.
  const tavimo::ExtendedBits exact = ExactConversion(*normal);
  if ((exact.signExponent & 0x7FFF) == 0x7FFF) {
    FUZZ_CHECK(!value);
  } else {
    FUZZ_CHECK(value.has_value());
    FUZZ_CHECK(tavimo::BitsOf(*value) == exact);
  }
#if defined(__x86_64__)
  // The C library converts exactly to the x87 format: the reference here.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  const long double reference = strtold_l(normal->c_str(), nullptr, c);
  tavimo::ExtendedBits bits;
  std::memcpy(&bits.significand, &reference, 8);
  std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&reference) + 8, 2);
  const Extended expected = tavimo::FromBits(bits);
  if (tavimo::IsInf(expected)) {
    FUZZ_CHECK(!value);
    return 0;
  }
  FUZZ_CHECK(value.has_value());
  FUZZ_CHECK(tavimo::IsFinite(*value));
  const bool subnormal = (bits.signExponent & 0x7FFF) == 0 || (tavimo::BitsOf(*value).signExponent & 0x7FFF) == 0;
  if (subnormal && SignificantDigits(*normal) > 100) return 0;
  FUZZ_CHECK(*value == expected);
  FUZZ_CHECK(tavimo::SignBit(*value) == tavimo::SignBit(expected));
#endif
  return 0;
}
