// SPDX-License-Identifier: GPL-3.0-or-later
// The exact decimal conversions, with which every build reads long texts
// and prints values far from 1, held to the C library's on the x87, where
// strtold and printf are exact but for one known fault (below).
//
// Byte 0 picks the check, the rest make its input:
//   0  a text: digits (each byte mod 10) and the place of the point from
//      two bytes, read by DecimalToExtended and by strtold;
//   1  a value's neighbourhood: ten bytes of raw bits make a value x, a
//      byte picks a point above it, written out exactly: x itself, the
//      midpoint to the next value (ties to even), that midpoint cut short
//      or followed by more digits from the input, the quarter and the
//      three-quarter points. Each has a known answer, x or the next value,
//      and is read by strtold too;
//   2  printing: raw bits and a digit count 1..40, ExtendedToDecimal
//      against printf's "%.*Le".
//
// glibc 2.36's strtold reads some exact texts of (j + 3/4) x 2^-16445, j
// even (about 11,500 significant digits), as j x 2^-16445. It is not the
// reference for subnormal results of texts longer than 100 significant
// digits; the known answers of check 1 hold those.

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "tavimo/extended_decimal.h"

namespace {

using tavimo::ExtendedBits;
__extension__ typedef unsigned __int128 U128;

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr ExtendedBits kInfinity{kIntegerBit, 0x7FFF};

// A canonical finite magnitude from ten bytes: the integer bit as
// arithmetic leaves it, no sign. Field 0x7FFF becomes the largest finite.
ExtendedBits Magnitude(const std::uint8_t* bytes) {
  ExtendedBits x;
  std::memcpy(&x.significand, bytes, 8);
  std::memcpy(&x.signExponent, bytes + 8, 2);
  x.signExponent &= 0x7FFF;
  if (x.signExponent == 0x7FFF) x = {~std::uint64_t{0}, 0x7FFE};
  x.significand = x.signExponent != 0 ? (x.significand | kIntegerBit) : (x.significand & ~kIntegerBit);
  return x;
}

// The next value up from a canonical finite magnitude.
ExtendedBits NextUp(ExtendedBits x) {
  if (x.signExponent == 0) {
    return x.significand == kIntegerBit - 1 ? ExtendedBits{kIntegerBit, 1} : ExtendedBits{x.significand + 1, 0};
  }
  if (x.significand != ~std::uint64_t{0}) return {x.significand + 1, x.signExponent};
  if (x.signExponent == 0x7FFE) return kInfinity;
  return {kIntegerBit, static_cast<std::uint16_t>(x.signExponent + 1)};
}

// The exact decimal of n x 2^p as 0.<digits> x 10^point, by schoolbook
// arithmetic in base 10^9, apart from the code under test.
void ExactDecimal(U128 n, long p, std::string& digits, long& point) {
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
    for (; carry != 0; carry /= kBase) limbs.push_back(static_cast<std::uint32_t>(carry % kBase));
  };
  // n x 2^p, or n x 5^-p x 10^p.
  const std::uint32_t chunk = p >= 0 ? (1u << 29) : 1220703125u;  // 2^29, 5^13
  const std::uint32_t single = p >= 0 ? 2 : 5;
  long left = p >= 0 ? p : -p;
  for (; left >= (p >= 0 ? 29 : 13); left -= (p >= 0 ? 29 : 13)) multiply(chunk);
  for (; left > 0; --left) multiply(single);
  digits = std::to_string(limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(limbs[i]);
    digits.append(9 - part.size(), '0').append(part);
  }
  point = static_cast<long>(digits.size()) + (p < 0 ? p : 0);
}

ExtendedBits Strtold(const std::string& digits, long point) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  const std::string text = "0." + (digits.empty() ? std::string("0") : digits) + "e" + std::to_string(point);
  const long double value = strtold_l(text.c_str(), nullptr, c);
  ExtendedBits bits;
  std::memcpy(&bits.significand, &value, 8);
  std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&value) + 8, 2);
  return bits;
}

std::size_t SignificantDigits(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  const std::size_t last = digits.find_last_not_of('0');
  return first == std::string::npos ? 0 : last - first + 1;
}

// Reads the text both ways; they agree wherever strtold is known right.
ExtendedBits ReadBothWays(const std::string& digits, long point) {
  const ExtendedBits got = tavimo::DecimalToExtended(digits, point);
  const ExtendedBits reference = Strtold(digits, point);
  const bool subnormal = (got.signExponent & 0x7FFF) == 0 || (reference.signExponent & 0x7FFF) == 0;
  if (!subnormal || SignificantDigits(digits) <= 100) FUZZ_CHECK(got == reference);
  return got;
}

void CheckText(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  // The point anywhere from far below the subnormals to beyond the top.
  const long point = static_cast<long>((data[0] | (data[1] << 8)) % 9950) - 4990;
  std::string digits;
  for (std::size_t i = 2; i < size; ++i) digits.push_back(static_cast<char>('0' + data[i] % 10));
  ReadBothWays(digits, point);
}

void CheckNeighbourhood(const std::uint8_t* data, std::size_t size) {
  if (size < 11) return;
  const ExtendedBits x = Magnitude(data);
  const ExtendedBits next = NextUp(x);
  const int field = x.signExponent;
  const long q = static_cast<long>(field == 0 ? 1 : field) - 16383 - 63;  // x = m x 2^q
  const U128 m = x.significand;
  std::string digits;
  long point = 0;
  ExtendedBits want;
  const std::uint8_t* tail = data + 11;
  const std::size_t tailSize = size - 11;
  switch (data[10] % 6) {
    case 0:
      if (m == 0) return;
      ExactDecimal(m, q, digits, point);
      want = x;
      break;
    case 1:
      ExactDecimal(2 * m + 1, q - 1, digits, point);
      want = (x.significand & 1) == 0 ? x : next;
      break;
    case 2: {
      // The midpoint and more digits, one of them nonzero: above it.
      ExactDecimal(2 * m + 1, q - 1, digits, point);
      for (std::size_t i = 0; i < tailSize && i < 40; ++i) digits.push_back(static_cast<char>('0' + tail[i] % 10));
      digits.push_back('1');
      want = next;
      break;
    }
    case 3: {
      // The midpoint cut short by nonzero digits: below it, but by less
      // than a tenth of a unit, so still above x's lower rounding bound.
      ExactDecimal(2 * m + 1, q - 1, digits, point);
      const long shortest = std::max(1L, point - static_cast<long>(std::floor(q * 0.30102999566398)) + 2);
      const long length = static_cast<long>(digits.size());
      if (shortest >= length) return;
      digits.resize(static_cast<std::size_t>(shortest + (tailSize == 0 ? 0 : tail[0] % (length - shortest))));
      want = x;
      break;
    }
    case 4:
      ExactDecimal(4 * m + 1, q - 2, digits, point);
      want = x;
      break;
    default:
      ExactDecimal(4 * m + 3, q - 2, digits, point);
      want = next;
      break;
  }
  FUZZ_CHECK(ReadBothWays(digits, point) == want);
}

void CheckPrinting(const std::uint8_t* data, std::size_t size) {
  if (size < 11) return;
  const ExtendedBits x = Magnitude(data);
  if (x.signExponent == 0 && x.significand == 0) return;
  const int count = 1 + data[10] % 40;
  long double value;
  std::memset(&value, 0, sizeof value);
  std::memcpy(&value, &x.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &x.signExponent, 2);
  char printed[80];
  std::snprintf(printed, sizeof printed, "%.*Le", count - 1, value);
  std::string want;
  const char* p = printed;
  for (; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') want.push_back(*p);
  }
  const int wantExponent = std::atoi(p + 1) + 1;
  char digits[40];
  const int exponent = tavimo::ExtendedToDecimal(x, count, digits);
  FUZZ_CHECK(std::string(digits, static_cast<std::size_t>(count)) == want);
  FUZZ_CHECK(exponent == wantExponent);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 3) {
    case 0: CheckText(data + 1, size - 1); break;
    case 1: CheckNeighbourhood(data + 1, size - 1); break;
    default: CheckPrinting(data + 1, size - 1); break;
  }
  return 0;
}
