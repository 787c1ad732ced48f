// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The x87 itself, as the reference the software format is held to, and the
// operands the tests draw: random values over the whole exponent range, with
// the subnormals, zeros, infinities and NaNs among them, and pairs whose
// exponents are close, so that sums cancel and round in every way.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tavimo/soft_extended.h"

namespace tavimo::testing {

inline long double ToX87(ExtendedBits bits) {
  long double value = 0;
  std::memcpy(&value, &bits.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &bits.signExponent, 2);
  return value;
}

inline ExtendedBits FromX87(long double value) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &value, 8);
  std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&value) + 8, 2);
  return bits;
}

inline std::string Hex(ExtendedBits bits) {
  char text[40];
  std::snprintf(text, sizeof text, "%04x:%016llx", bits.signExponent,
                static_cast<unsigned long long>(bits.significand));
  return text;
}

// xoshiro256** with a fixed seed: the same operands on every run.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) {
    for (auto& s : state_) {
      seed += 0x9E3779B97F4A7C15ULL;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
      s = z ^ (z >> 31);
    }
  }

  std::uint64_t Next() {
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
  }

  // A significand with few set bits or few clear ones now and then: those
  // make the exact ties and the carries through every bit.
  std::uint64_t Significand() {
    switch (Next() % 8) {
      case 0: return Next() & Next() & Next();
      case 1: return Next() | Next() | Next();
      case 2: return Next() << (Next() % 64);
      default: return Next();
    }
  }

  ExtendedBits Value() {
    const std::uint64_t pick = Next() % 100;
    const auto sign = static_cast<std::uint16_t>((Next() & 1) << 15);
    if (pick < 4) return {Significand() & ~(std::uint64_t{1} << 63), sign};  // subnormal or zero
    if (pick < 5) return {0, sign};
    if (pick < 6) return {std::uint64_t{1} << 63, static_cast<std::uint16_t>(sign | 0x7FFF)};
    if (pick < 7) {
      std::uint64_t payload = Significand() | (std::uint64_t{1} << 63);
      if ((payload << 1) == 0) payload |= 1;
      return {payload, static_cast<std::uint16_t>(sign | 0x7FFF)};
    }
    int field;
    if (pick < 15) {
      field = 1 + static_cast<int>(Next() % 80);  // just above the subnormals
    } else if (pick < 23) {
      field = 0x7FFE - static_cast<int>(Next() % 80);  // just below overflow
    } else if (pick < 60) {
      field = 16383 - 70 + static_cast<int>(Next() % 141);  // where the puzzles live
    } else {
      field = 1 + static_cast<int>(Next() % 0x7FFE);
    }
    return {Significand() | (std::uint64_t{1} << 63), static_cast<std::uint16_t>(sign | field)};
  }

  // Any 80 bits, with the encodings the x87 refuses (an exponent over a
  // clear integer bit) and the pseudo-denormals (exponent 0 under a set
  // one) often among them.
  ExtendedBits Raw() {
    ExtendedBits bits = Value();
    const std::uint64_t pick = Next() % 8;
    if (pick == 0) bits.significand &= ~(std::uint64_t{1} << 63);  // unnormal, pseudo-zero, -infinity or -NaN
    if (pick == 1) bits.significand = 0;
    if (pick == 2) bits.signExponent &= 0x8000;  // subnormal or pseudo-denormal
    if (pick == 3) bits = {Next(), static_cast<std::uint16_t>(Next())};
    return bits;
  }

  // A second operand for `first`: unrelated, of a close exponent, or almost
  // the same value.
  ExtendedBits Partner(ExtendedBits first) {
    const int field = first.signExponent & 0x7FFF;
    const std::uint64_t pick = Next() % 10;
    if (pick < 4 || field == 0 || field == 0x7FFF) return Value();
    const auto sign = static_cast<std::uint16_t>((Next() & 1) << 15);
    if (pick < 8) {
      int other = field + static_cast<int>(Next() % 141) - 70;
      if (other < 1) other = 1;
      if (other > 0x7FFE) other = 0x7FFE;
      return {Significand() | (std::uint64_t{1} << 63), static_cast<std::uint16_t>(sign | other)};
    }
    const std::uint64_t nudge = Next() % 5;
    std::uint64_t significand = first.significand + nudge - 2;
    if ((significand >> 63) == 0) significand = first.significand;
    return {significand, static_cast<std::uint16_t>(sign | field)};
  }

 private:
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t state_[4];
};

}  // namespace tavimo::testing
