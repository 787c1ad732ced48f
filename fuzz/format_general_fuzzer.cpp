// SPDX-License-Identifier: GPL-3.0-or-later
// Formats arbitrary finite Extended values in the general number format and
// reads the text back.
//
// Input: byte 0 picks the precision and exponent digits (the search's 7/3,
// the calculator's 15/0, or any P in 2..18 with D in 0..5), byte 1 picks
// how the value is made and the decimal separator, the rest make the value:
// raw Extended bits (every finite value, subnormals included), a decimal
// m x 10^k (ties and carries such as 9999995 are common there), or a single-
// precision value as the search prints it.
//
// Checks: the text has the general format's shape (sign, at most P
// significant digits, no trailing zeros, fixed notation exactly for decimal
// exponents -3..P, at least D exponent digits), and it converts back, with
// the same separator, to within half a unit of its last digit of the value.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "tavimo/number_text.h"

namespace {

using tavimo::Extended;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A canonical x87 value from 10 bytes: the explicit integer bit follows the
// exponent, as arithmetic always leaves it. Nothing for infinities and NaN.
std::optional<Extended> FromBits(const std::uint8_t* bytes) {
  std::uint64_t mantissa;
  std::uint16_t signExponent;
  std::memcpy(&mantissa, bytes, 8);
  std::memcpy(&signExponent, bytes + 8, 2);
  if ((signExponent & 0x7fff) == 0x7fff) return std::nullopt;
  const std::uint64_t integerBit = std::uint64_t{1} << 63;
  mantissa = (signExponent & 0x7fff) != 0 ? (mantissa | integerBit) : (mantissa & ~integerBit);
  return tavimo::FromBits({mantissa, signExponent});
}

struct Shape {
  bool negative = false;
  std::string digits;  // significant digits d1..dn
  int exponent = 0;    // the text is 0.d1..dn x 10^exponent
  bool scientific = false;
  std::size_t exponentWidth = 0;
};

// Reads the text as the general format writes it; nothing if it is not so.
std::optional<Shape> ReadShape(const std::string& text, char separator) {
  Shape shape;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    shape.negative = true;
    ++i;
  }
  std::string whole, fraction;
  while (i < text.size() && IsDigit(text[i])) whole.push_back(text[i++]);
  if (whole.empty()) return std::nullopt;
  if (i < text.size() && text[i] == separator) {
    ++i;
    while (i < text.size() && IsDigit(text[i])) fraction.push_back(text[i++]);
    if (fraction.empty() || fraction.back() == '0') return std::nullopt;
  }
  if (i < text.size() && text[i] == 'E') {
    ++i;
    shape.scientific = true;
    bool negativeExponent = false;
    if (i < text.size() && text[i] == '-') {
      negativeExponent = true;
      ++i;
    }
    const std::size_t begin = i;
    long exponent = 0;
    while (i < text.size() && IsDigit(text[i]) && exponent < 100000) {
      exponent = exponent * 10 + (text[i++] - '0');
    }
    shape.exponentWidth = i - begin;
    if (shape.exponentWidth == 0) return std::nullopt;
    if (whole.size() != 1 || whole[0] == '0') return std::nullopt;
    shape.digits = whole + fraction;
    shape.exponent = static_cast<int>(negativeExponent ? -exponent : exponent) + 1;
  } else if (whole == "0") {
    // "0" alone, or 0.00ddd.
    std::size_t zeros = 0;
    while (zeros < fraction.size() && fraction[zeros] == '0') ++zeros;
    shape.digits = fraction.substr(zeros);
    shape.exponent = -static_cast<int>(zeros);
  } else {
    if (whole[0] == '0') return std::nullopt;
    shape.digits = whole + fraction;
    shape.exponent = static_cast<int>(whole.size());
  }
  if (i != text.size()) return std::nullopt;
  while (!shape.digits.empty() && shape.digits.back() == '0') shape.digits.pop_back();
  return shape;
}

// 10^n as an Extended value times 2^scale (0 or 8000, for tiny n), without
// leaving the range on the way.
Extended TenTo(int n) {
#if TAVIMO_SOFT_EXTENDED
  // By squaring: within a few units in the last place, which the bounds
  // below leave room for.
  Extended result = 1, power = 10;
  for (int k = n < 0 ? -n : n; k != 0; k >>= 1, power *= power) {
    if (k & 1) result *= power;
  }
  return n < 0 ? 1 / result : result;
#else
  return std::pow(Extended{10}, static_cast<Extended>(n));
#endif
}

Extended ScaledPowerOfTen(int n, int scale) {
  if (scale == 0) return TenTo(n);
  return tavimo::ScaleB(TenTo(n + 2400), scale) / TenTo(2400);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  int precision = 7, exponentDigits = 3;
  switch (data[0] % 3) {
    case 0: break;
    case 1: precision = 15; exponentDigits = 0; break;
    default:
      precision = 2 + (data[0] / 3) % 17;
      exponentDigits = (data[0] / 51) % 6;
      break;
  }
  const char separator = (data[1] & 0x80) ? ',' : '.';
  const std::uint8_t* rest = data + 2;
  const std::size_t restSize = size - 2;

  std::optional<Extended> made;
  switch (data[1] % 3) {
    case 0:
      if (restSize < 10) return 0;
      made = FromBits(rest);
      break;
    case 1: {
      // m x 10^k, with m of up to 19 digits and k in -40..40.
      if (restSize < 9) return 0;
      std::int64_t m;
      std::memcpy(&m, rest, 8);
      const int k = static_cast<int>(rest[8] % 81) - 40;
      made = static_cast<Extended>(m) * TenTo(k);
      break;
    }
    default: {
      if (restSize < 4) return 0;
      float f;
      std::memcpy(&f, rest, 4);
      made = f;
      break;
    }
  }
  if (!made || !tavimo::IsFinite(*made)) return 0;
  const Extended value = *made;

  tavimo::SetDecimalSeparator(separator);
  const std::string text = tavimo::FormatGeneral(value, precision, exponentDigits);
  const std::optional<Extended> back = tavimo::ConvertNumberText(text);
  tavimo::SetDecimalSeparator('.');

  if (value == 0) {
    FUZZ_CHECK(text == "0");
    return 0;
  }
  const std::optional<Shape> shape = ReadShape(text, separator);
  FUZZ_CHECK(shape.has_value());
  FUZZ_CHECK(shape->negative == (value < 0));
  FUZZ_CHECK(!shape->digits.empty() && shape->digits[0] != '0');
  FUZZ_CHECK(shape->digits.size() <= static_cast<std::size_t>(precision));
  const bool fixedRange = shape->exponent >= -3 && shape->exponent <= precision;
  FUZZ_CHECK(shape->scientific != fixedRange);
  if (shape->scientific && exponentDigits <= 4) {
    FUZZ_CHECK(shape->exponentWidth >= static_cast<std::size_t>(exponentDigits));
  }

  if (!back) {
    // Only a value that rounds up beyond the top of the range may do that.
    FUZZ_CHECK(shape->exponent >= 4933);
    return 0;
  }
  FUZZ_CHECK(tavimo::SignBit(*back) == tavimo::SignBit(value));

  // |back - value| must stay within half a unit of the last printed digit,
  // plus the first rounding to 18 digits and the read-back's own rounding.
  // Near the bottom of the range everything is scaled up by 2^8000 (exact)
  // so that the units do not underflow.
  const int scale = shape->exponent < -4000 ? 8000 : 0;
  const Extended error = tavimo::Abs(tavimo::ScaleB(*back, scale) - tavimo::ScaleB(value, scale));
  Extended bound = ScaledPowerOfTen(shape->exponent - precision, scale) / 2;
  if (precision < 18) bound += ScaledPowerOfTen(shape->exponent - 18, scale) / 2;
  bound += tavimo::ScaleB(tavimo::Abs(value), scale - 62);
  bound += tavimo::ScaleB(std::numeric_limits<Extended>::denorm_min(), scale);
  if (!(error <= bound)) {
    std::fprintf(stderr, "value %.17g  P=%d D=%d  text \"%s\"  back %.17g\n", static_cast<double>(value),
                 precision, exponentDigits, text.c_str(), static_cast<double>(*back));
  }
  FUZZ_CHECK(error <= bound);
  return 0;
}
