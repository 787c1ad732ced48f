// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every value the program computes with is in the x87 80-bit extended
// format: a 64-bit significand, a 15-bit exponent, rounding to nearest.
// On x86-64 that is the compiler's long double, computed by the x87 itself.
// Elsewhere long double is another format (the same as double on arm64
// Linux's predecessors, binary128 on arm64 and in WebAssembly) and would
// give other answers, so the build uses SoftExtended, the same format in
// software, bit for bit the x87's. The CMake option TAVIMO_SOFT_EXTENDED
// chooses it on x86-64 too, where the tests hold the two to each other.

#include <cmath>
#include <cstring>
#include <limits>

#include "tavimo/soft_extended.h"

namespace tavimo {

#if TAVIMO_SOFT_EXTENDED

using Extended = SoftExtended;

constexpr ExtendedBits BitsOf(Extended value) noexcept { return value.Bits(); }
constexpr Extended FromBits(ExtendedBits bits) noexcept { return Extended::FromBits(bits); }

constexpr bool IsInf(Extended value) noexcept { return value.IsInf(); }
constexpr bool SignBit(Extended value) noexcept { return value.Negative(); }
constexpr bool IsNaN(Extended value) noexcept { return value.IsNaN(); }
constexpr bool IsFinite(Extended value) noexcept { return value.IsFinite(); }
constexpr Extended Abs(Extended value) noexcept { return value.Abs(); }
// The nearest whole number, ties to even.
constexpr Extended RoundToInteger(Extended value) noexcept { return value.RoundToInteger(); }
constexpr Extended NextAfter(Extended from, Extended to) noexcept { return from.NextToward(to); }
// value x 2^exponent, rounded once.
constexpr Extended ScaleB(Extended value, int exponent) noexcept { return value.ScaleB(exponent); }

#else

#if !defined(__x86_64__)
#error "long double is the x87 format only on x86-64: build with TAVIMO_SOFT_EXTENDED"
#endif

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64 && std::numeric_limits<Extended>::max_exponent == 16384,
              "long double must be the x87 80-bit extended format");

// The x87 keeps the significand in the first eight bytes and the sign and
// exponent in the next two; the six after them are padding.
inline ExtendedBits BitsOf(Extended value) noexcept {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &value, sizeof bits.significand);
  std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&value) + 8, sizeof bits.signExponent);
  return bits;
}
inline Extended FromBits(ExtendedBits bits) noexcept {
  Extended value = 0;
  std::memcpy(&value, &bits.significand, sizeof bits.significand);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &bits.signExponent, sizeof bits.signExponent);
  return value;
}

inline bool IsInf(Extended value) noexcept { return std::isinf(value); }
inline bool SignBit(Extended value) noexcept { return std::signbit(value); }
inline bool IsNaN(Extended value) noexcept { return std::isnan(value); }
inline bool IsFinite(Extended value) noexcept { return std::isfinite(value); }
inline Extended Abs(Extended value) noexcept { return std::fabs(value); }
// The nearest whole number, ties to even (std::rint is one x87 instruction
// where std::round is a call into libm).
inline Extended RoundToInteger(Extended value) noexcept { return std::rint(value); }
inline Extended NextAfter(Extended from, Extended to) noexcept { return std::nextafter(from, to); }
inline Extended ScaleB(Extended value, int exponent) noexcept { return std::ldexp(value, exponent); }

#endif

// The same value in the software format, for the routines that compute in
// it on every build (the rating's logarithms, the exact decimal texts).
constexpr SoftExtended ToSoft(ExtendedBits bits) noexcept { return SoftExtended::FromBits(bits); }

// Values the search compares and prints are held in single precision.
using Single = float;

static_assert(std::numeric_limits<Single>::is_iec559 && std::numeric_limits<Single>::digits == 24,
              "float must be IEEE 754 binary32");

}  // namespace tavimo
