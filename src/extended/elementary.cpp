// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/elementary.h"

#include <cstdint>
#include <limits>

namespace tavimo {
namespace {

using X = SoftExtended;

constexpr X Constant(std::uint16_t signExponent, std::uint64_t significand) {
  return X::FromBits({significand, signExponent});
}

// ln 2, split so that k * kLn2High is exact for |k| < 2^11, and log2(e).
constexpr X kLn2High = Constant(0x3FFE, 0xB17217F7D1CF7000);
constexpr X kLn2Low = Constant(0x3FCA, 0x9ABC9E3B39803F2F);
constexpr X kLog2E = Constant(0x3FFF, 0xB8AA3B295C17F0BC);
constexpr std::uint64_t kSqrt2Significand = 0xB504F333F9DE6484;  // sqrt(2) x 2^63

// x = 2^exponent * f with f in [sqrt(1/2), sqrt(2)); x finite and positive.
X Reduce(X x, int& exponent) {
  const ExtendedBits bits = x.Bits();
  int field = bits.signExponent & 0x7FFF;
  std::uint64_t m = bits.significand;
  if (field == 0) {  // subnormal: normalise
    const int shift = __builtin_clzll(m);
    m <<= shift;
    field = 1 - shift;
  }
  exponent = field - 16383;
  std::uint16_t fField = 16383;
  if (m > kSqrt2Significand) {
    ++exponent;
    fField = 16382;
  }
  return X::FromBits({m, fField});
}

// ln f for f in [sqrt(1/2), sqrt(2)]: 2 atanh(s), s = (f - 1) / (f + 1),
// |s| <= 0.1716, so that fifteen odd powers reach below 2^-70.
X LnNearOne(X f) {
  const X s = (f - 1) / (f + 1);
  const X s2 = s * s;
  X sum = 0;
  for (int k = 29; k >= 1; k -= 2) sum = sum * s2 + X(1) / k;
  return 2 * s * sum;
}

}  // namespace

double Exp(double x) noexcept {
  if (x != x) return x;
  if (x > 800) return std::numeric_limits<double>::infinity();
  if (x < -800) return 0;
  const X value = x;
  const X k = (value * kLog2E).RoundToInteger();
  const X r = (value - k * kLn2High) - k * kLn2Low;  // |r| <= ln2 / 2, the first step exact
  X sum = 1;
  for (int n = 24; n >= 1; --n) sum = 1 + sum * r / n;
  const X power = X::Exact(false, static_cast<int>(static_cast<std::int64_t>(k)), 1);
  return static_cast<double>(sum * power);
}

double Log(double x) noexcept {
  if (x != x) return x;
  if (x < 0) return -std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (x == std::numeric_limits<double>::infinity()) return x;
  int exponent = 0;
  const X f = Reduce(X(x), exponent);
  const X e = exponent;
  return static_cast<double>((e * kLn2High + LnNearOne(f)) + e * kLn2Low);
}

double Log2(SoftExtended x) noexcept {
  if (x.IsNaN()) return static_cast<double>(x);
  if (x.Negative() && !x.IsZero()) return -std::numeric_limits<double>::quiet_NaN();
  if (x.IsZero()) return -std::numeric_limits<double>::infinity();
  if (x.IsInf()) return std::numeric_limits<double>::infinity();
  int exponent = 0;
  const X f = Reduce(x, exponent);
  return static_cast<double>(X(exponent) + LnNearOne(f) * kLog2E);
}

}  // namespace tavimo
