// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/extended_decimal.h"

#include <string>

#include "big_integer.h"

namespace tavimo {
namespace {

using big::BigInteger;
__extension__ typedef unsigned __int128 U128;

constexpr int kBias = 16383;

// Beyond these the value is certainly infinite or certainly zero: the
// largest finite value is below 10^4933 and half the smallest subnormal is
// above 10^-4951.
constexpr long kPointOverflow = 4933;
constexpr long kPointUnderflow = -4951;

// The value N / K against the midpoint M x 2^p: -1, 0 or 1.
int CompareWithMidpoint(const BigInteger& n, const BigInteger& k, U128 m, long p) {
  BigInteger left = n;
  BigInteger right = BigInteger(m) * k;
  if (p < 0) left.ShiftLeft(-p);
  if (p > 0) right.ShiftLeft(p);
  return Compare(left, right);
}

}  // namespace

ExtendedBits DecimalToExtended(std::string_view digits, long point) {
  while (!digits.empty() && digits.front() == '0') {
    digits.remove_prefix(1);
    --point;
  }
  while (!digits.empty() && digits.back() == '0') digits.remove_suffix(1);
  if (digits.empty()) return {};
  if (point > kPointOverflow) return SoftExtended::Infinity().Bits();
  if (point < kPointUnderflow) return {};

  // The value is N / K, both integers. N is built nine digits at a time.
  BigInteger n;
  std::uint32_t chunk = 0, chunkScale = 1;
  for (const char c : digits) {
    chunk = chunk * 10 + static_cast<std::uint32_t>(c - '0');
    chunkScale *= 10;
    if (chunkScale == 1000000000) {
      n.MultiplyAdd(chunkScale, chunk);
      chunk = 0;
      chunkScale = 1;
    }
  }
  if (chunkScale > 1) n.MultiplyAdd(chunkScale, chunk);
  const long exponent10 = point - static_cast<long>(digits.size());
  BigInteger k(1);
  if (exponent10 >= 0) {
    n = n * BigInteger::Power(10, exponent10);
  } else {
    k = BigInteger::Power(10, -exponent10);
  }

  // A first guess within a few units in the last place, from the leading
  // 64 bits of each: then the midpoints on either side decide, exactly.
  bool inexact = false;
  const SoftExtended ratio = SoftExtended(n.Top64(inexact)) / SoftExtended(k.Top64(inexact));
  const long shift = n.BitLength() - k.BitLength();
  SoftExtended guess = SoftExtended::Round(false, ratio.Field() + static_cast<int>(shift),
                                           U128{ratio.Bits().significand} << 64);
  const SoftExtended largest = std::numeric_limits<SoftExtended>::max();
  const SoftExtended infinity = SoftExtended::Infinity();
  if (guess.IsInf()) guess = largest;
  for (;;) {
    const ExtendedBits bits = guess.Bits();
    const std::uint64_t m = bits.significand;
    const int field = bits.signExponent & 0x7FFF;
    const long q = static_cast<long>(field == 0 ? 1 : field) - kBias - 63;  // guess = m x 2^q
    const int above = CompareWithMidpoint(n, k, U128{m} * 2 + 1, q - 1);
    if (above > 0) {
      if (guess == largest) return infinity.Bits();
      guess = guess.NextToward(infinity);
      continue;
    }
    if (above == 0) return ((m & 1) == 0 ? guess : guess.NextToward(infinity)).Bits();
    if (guess.IsZero()) return guess.Bits();
    const bool stepDown = m == (std::uint64_t{1} << 63) && field > 1;  // the gap below is half as wide
    const int below = stepDown ? CompareWithMidpoint(n, k, U128{m} * 4 - 1, q - 2)
                               : CompareWithMidpoint(n, k, U128{m} * 2 - 1, q - 1);
    if (below < 0) {
      guess = guess.NextToward(SoftExtended{});
      continue;
    }
    if (below == 0) return ((m & 1) == 0 ? guess : guess.NextToward(SoftExtended{})).Bits();
    return guess.Bits();
  }
}

int ExtendedToDecimal(ExtendedBits magnitude, int count, char* digits) {
  std::uint64_t m = magnitude.significand;
  const int field = magnitude.signExponent & 0x7FFF;
  long q = static_cast<long>(field == 0 ? 1 : field) - kBias - 63;  // m x 2^q
  const int zeros = __builtin_ctzll(m);
  m >>= zeros;
  q += zeros;
  // The exact value as B x 10^scale: m x 2^q, or m x 5^-q x 10^q.
  BigInteger b(m);
  long scale = 0;
  if (q >= 0) {
    b.ShiftLeft(q);
  } else {
    b = b * BigInteger::Power(5, -q);
    scale = q;
  }
  std::string text = b.Decimal();
  int exponent = static_cast<int>(static_cast<long>(text.size()) + scale);
  const auto n = static_cast<std::size_t>(count);
  bool up = false;
  if (text.size() > n) {
    const char first = text[n];
    const bool restZero = text.find_first_not_of('0', n + 1) == std::string::npos;
    up = first > '5' || (first == '5' && (!restZero || ((text[n - 1] - '0') & 1) != 0));
    text.resize(n);
  }
  text.resize(n, '0');
  if (up) {
    std::size_t i = n;
    while (i > 0 && text[i - 1] == '9') text[--i] = '0';
    if (i == 0) {
      text[0] = '1';
      ++exponent;
    } else {
      ++text[i - 1];
    }
  }
  for (std::size_t i = 0; i < n; ++i) digits[i] = text[i];
  return exponent;
}

}  // namespace tavimo
