// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/elementary.h"

#include <cstdint>
#include <limits>

namespace tavimo {
namespace {

// The routines are written once over the number type: in SoftExtended,
// the reference, and in Extended, which on x86-64 is the x87's own long
// double. The x87 rounds each operation exactly as SoftExtended does, so
// both give the same bits; the native one is only faster.
template <typename X>
struct Ops;

template <>
struct Ops<SoftExtended> {
  static SoftExtended FromBits(ExtendedBits bits) { return SoftExtended::FromBits(bits); }
  static ExtendedBits Bits(SoftExtended x) { return x.Bits(); }
  static SoftExtended Round(SoftExtended x) { return x.RoundToInteger(); }
  static SoftExtended PowerOfTwo(int k) { return SoftExtended::Exact(false, k, 1); }
};

#if !TAVIMO_SOFT_EXTENDED
template <>
struct Ops<Extended> {
  static Extended FromBits(ExtendedBits bits) { return tavimo::FromBits(bits); }
  static ExtendedBits Bits(Extended x) { return BitsOf(x); }
  static Extended Round(Extended x) { return RoundToInteger(x); }
  static Extended PowerOfTwo(int k) { return ScaleB(1, k); }
};
#endif

template <typename X>
struct Constants {
  // ln 2, split so that k * ln2High is exact for |k| < 2^11, and log2(e).
  X ln2High = Ops<X>::FromBits({0xB17217F7D1CF7000, 0x3FFE});
  X ln2Low = Ops<X>::FromBits({0x9ABC9E3B39803F2F, 0x3FCA});
  X log2E = Ops<X>::FromBits({0xB8AA3B295C17F0BC, 0x3FFF});
};

template <typename X>
const Constants<X>& Constant() {
  static const Constants<X> constants;
  return constants;
}

constexpr std::uint64_t kSqrt2Significand = 0xB504F333F9DE6484;  // sqrt(2) x 2^63

// x = 2^exponent * f with f in [sqrt(1/2), sqrt(2)); x finite and positive.
template <typename X>
X Reduce(X x, int& exponent) {
  const ExtendedBits bits = Ops<X>::Bits(x);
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
  return Ops<X>::FromBits({m, fField});
}

// ln f for f in [sqrt(1/2), sqrt(2)]: 2 atanh(s), s = (f - 1) / (f + 1),
// |s| <= 0.1716, so that fifteen odd powers reach below 2^-70.
template <typename X>
X LnNearOne(X f) {
  const X s = (f - 1) / (f + 1);
  const X s2 = s * s;
  X sum = 0;
  for (int k = 29; k >= 1; k -= 2) sum = sum * s2 + X(1) / k;
  return 2 * s * sum;
}

template <typename X>
double ExpIn(double x) {
  if (x != x) return x;
  if (x > 800) return std::numeric_limits<double>::infinity();
  if (x < -800) return 0;
  const Constants<X>& c = Constant<X>();
  const X value = x;
  const X k = Ops<X>::Round(value * c.log2E);
  const X r = (value - k * c.ln2High) - k * c.ln2Low;  // |r| <= ln2 / 2, the first step exact
  X sum = 1;
  for (int n = 24; n >= 1; --n) sum = 1 + sum * r / n;
  const X power = Ops<X>::PowerOfTwo(static_cast<int>(static_cast<std::int64_t>(k)));
  return static_cast<double>(sum * power);
}

template <typename X>
double LogIn(double x) {
  if (x != x) return x;
  if (x < 0) return -std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (x == std::numeric_limits<double>::infinity()) return x;
  const Constants<X>& c = Constant<X>();
  int exponent = 0;
  const X f = Reduce(X(x), exponent);
  const X e = exponent;
  return static_cast<double>((e * c.ln2High + LnNearOne(f)) + e * c.ln2Low);
}

template <typename X>
double Log2In(X x) {
  const ExtendedBits bits = Ops<X>::Bits(x);
  const bool negative = (bits.signExponent & 0x8000) != 0;
  const bool top = (bits.signExponent & 0x7FFF) == 0x7FFF;
  const bool zero = (bits.signExponent & 0x7FFF) == 0 && bits.significand == 0;
  if (top && (bits.significand << 1) != 0) return static_cast<double>(x);  // NaN
  if (negative && !zero) return -std::numeric_limits<double>::quiet_NaN();
  if (zero) return -std::numeric_limits<double>::infinity();
  if (top) return std::numeric_limits<double>::infinity();
  int exponent = 0;
  const X f = Reduce(x, exponent);
  return static_cast<double>(X(exponent) + LnNearOne(f) * Constant<X>().log2E);
}

}  // namespace

double Exp(double x) noexcept { return ExpIn<Extended>(x); }
double Log(double x) noexcept { return LogIn<Extended>(x); }
double Log2(Extended x) noexcept { return Log2In<Extended>(x); }

double SoftExp(double x) noexcept { return ExpIn<SoftExtended>(x); }
double SoftLog(double x) noexcept { return LogIn<SoftExtended>(x); }
double SoftLog2(SoftExtended x) noexcept { return Log2In<SoftExtended>(x); }

}  // namespace tavimo
