// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tavimo/extended_decimal.h"
#include "tavimo/number_text.h"

namespace tavimo {
namespace {

constexpr int kMaxDigits = 18;

// The magnitude's first 18 significant digits, correctly rounded (ties to
// even), and the exponent E for which the magnitude is 0.d1d2... x 10^E.
struct Decimal {
  char digits[kMaxDigits];
  int exponent;
};

// The slow and obvious way, for every magnitude: the exact binary value
// rounded to nearest-even, by glibc's printf on the x87 (only the digits
// and the exponent are read, so the C locale's radix does not matter), and
// by the program's own integer arithmetic on the software format.
Decimal EighteenDigitsPrinted(Extended magnitude) {
#if TAVIMO_SOFT_EXTENDED
  Decimal d{};
  d.exponent = ExtendedToDecimal(BitsOf(magnitude), kMaxDigits, d.digits);
  return d;
#else
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Le", kMaxDigits - 1, magnitude);
  Decimal d{};
  int count = 0;
  const char* p = buffer;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9' && count < kMaxDigits) d.digits[count++] = *p;
  }
  const int e10 = (*p == 'e') ? std::atoi(p + 1) : 0;
  d.exponent = e10 + 1;
  return d;
#endif
}

__extension__ using Wide = unsigned __int128;

constexpr Wide kWideMax = ~Wide{0};

// 10^0 .. 10^38, all that fit in 128 bits.
constexpr std::array<Wide, 39> kWidePowers = [] {
  std::array<Wide, 39> powers{};
  Wide power = 1;
  for (Wide& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

int DecimalLength(Wide x) noexcept {
  int n = 1;
  while (n < 39 && x >= kWidePowers[static_cast<std::size_t>(n)]) ++n;
  return n;
}

// What lies below the last digit of an integer part: nothing, less than
// one half of a unit, exactly one half, more than one half.
enum class Tail { Zero, BelowHalf, Half, AboveHalf };

// An exact integer part of `n` >= 18 digits and its tail, rounded to 18
// digits, ties to even; `exponent` places the first digit (0.d1d2... x 10^E).
void RoundToEighteen(Wide whole, int n, Tail tail, int exponent, Decimal& d) noexcept {
  Wide kept = whole;
  bool up = false;
  if (n > kMaxDigits) {
    const Wide scale = kWidePowers[static_cast<std::size_t>(n - kMaxDigits)];
    const Wide half = scale / 2;  // scale is even: 10, 100, ...
    kept = whole / scale;
    const Wide rest = whole - kept * scale;
    up = rest > half || (rest == half && (tail != Tail::Zero || (kept & 1) != 0));
  } else {
    up = tail == Tail::AboveHalf || (tail == Tail::Half && (kept & 1) != 0);
  }
  if (up) ++kept;
  if (kept == kWidePowers[kMaxDigits]) {  // 999...9 rounded up
    kept /= 10;
    ++exponent;
  }
  std::uint64_t digits = static_cast<std::uint64_t>(kept);
  for (int i = kMaxDigits - 1; i >= 0; --i) {
    d.digits[i] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  d.exponent = exponent;
}

// The same digits computed exactly in 128-bit integers, for the magnitudes
// where they fit (every single-precision value from about 10^-14 up, and
// most Extended values of ordinary size). False where they don't.
bool EighteenDigitsExact(Extended magnitude, Decimal& d) noexcept {
  // The x87 format: a 64-bit mantissa with its integer bit, then a 15-bit
  // biased exponent. Subnormals (exponent field 0) take the slow way.
  const ExtendedBits bits = BitsOf(magnitude);
  std::uint64_t mantissa = bits.significand;
  const unsigned exponentField = bits.signExponent & 0x7fffu;
  if (exponentField == 0 || mantissa == 0) return false;
  int shift = static_cast<int>(exponentField) - 16383 - 63;  // magnitude = mantissa * 2^shift
  const int zeros = std::countr_zero(mantissa);
  mantissa >>= zeros;
  shift += zeros;
  const int mantissaBits = std::bit_width(mantissa);

  if (shift >= 0) {
    if (mantissaBits + shift > 127) return false;
    const Wide whole = static_cast<Wide>(mantissa) << shift;
    const int n = DecimalLength(whole);
    if (n < kMaxDigits) {
      RoundToEighteen(whole * kWidePowers[static_cast<std::size_t>(kMaxDigits - n)], kMaxDigits,
                      Tail::Zero, n, d);
    } else {
      RoundToEighteen(whole, n, Tail::Zero, n, d);
    }
    return true;
  }

  // magnitude * 10^s = mantissa * 10^s / 2^k: as many decimal places as
  // 128 bits allow, then the integer part must still hold 18 digits.
  const int k = -shift;
  if (k > 127) return false;
  int s = 0;
  Wide scaled = mantissa;
  while (s < 38 && scaled <= kWideMax / 10) {
    scaled *= 10;
    ++s;
  }
  const Wide whole = scaled >> k;
  if (whole == 0) return false;
  const int n = DecimalLength(whole);
  if (n < kMaxDigits) return false;
  const Wide rest = scaled & ((Wide{1} << k) - 1);
  const Wide half = Wide{1} << (k - 1);
  const Tail tail = rest == 0      ? Tail::Zero
                    : rest < half  ? Tail::BelowHalf
                    : rest == half ? Tail::Half
                                   : Tail::AboveHalf;
  RoundToEighteen(whole, n, tail, n - s, d);
  return true;
}

Decimal EighteenDigits(Extended magnitude) {
  Decimal d{};
  if (EighteenDigitsExact(magnitude, d)) return d;
  return EighteenDigitsPrinted(magnitude);
}

}  // namespace

std::string FormatGeneral(Extended value, int precision, int exponentDigits) {
  if (precision < 2) precision = 2;
  if (precision > kMaxDigits) precision = kMaxDigits;
  if (exponentDigits > 4 || exponentDigits < 0) exponentDigits = 0;

  // Callers never pass infinities or NaN; they read as zero rather than crash.
  if (value == 0 || !IsFinite(value)) return "0";

  Decimal d = EighteenDigits(Abs(value));

  // To `precision` digits: a first dropped digit of 5 or more rounds up.
  int n = precision;
  if (precision < kMaxDigits && d.digits[precision] >= '5') {
    int i = precision - 1;
    while (i >= 0 && d.digits[i] == '9') {
      d.digits[i] = '0';
      --i;
    }
    if (i < 0) {
      d.digits[0] = '1';
      for (int k = 1; k < precision; ++k) d.digits[k] = '0';
      ++d.exponent;
    } else {
      ++d.digits[i];
    }
  }
  while (n > 1 && d.digits[n - 1] == '0') --n;

  const char separator = DecimalSeparator();
  const int e = d.exponent;
  std::string out;
  out.reserve(32);
  if (value < 0) out.push_back('-');

  if (e >= -3 && e <= precision) {
    if (e >= 1) {
      for (int k = 0; k < e; ++k) out.push_back(k < n ? d.digits[k] : '0');
      if (n > e) {
        out.push_back(separator);
        out.append(d.digits + e, d.digits + n);
      }
    } else {
      out.push_back('0');
      out.push_back(separator);
      out.append(static_cast<std::size_t>(-e), '0');
      out.append(d.digits, d.digits + n);
    }
  } else {
    out.push_back(d.digits[0]);
    if (n > 1) {
      out.push_back(separator);
      out.append(d.digits + 1, d.digits + n);
    }
    out.push_back('E');
    const int shown = e - 1;
    if (shown < 0) out.push_back('-');
    std::string exponentText = std::to_string(shown < 0 ? -shown : shown);
    if (static_cast<int>(exponentText.size()) < exponentDigits) {
      out.append(static_cast<std::size_t>(exponentDigits) - exponentText.size(), '0');
    }
    out.append(exponentText);
  }
  return out;
}

}  // namespace tavimo
