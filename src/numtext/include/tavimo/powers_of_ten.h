// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "tavimo/extended.h"

namespace tavimo {

// 10^0 .. 10^27, all exact in Extended: 5^27 still fits the 64-bit mantissa.
// An integer of up to 19 digits divided or multiplied by one of them is
// rounded once, so the result is the correctly rounded decimal value.
inline constexpr int kMaxExactPowerOfTen = 27;
inline constexpr std::array<Extended, kMaxExactPowerOfTen + 1> kExactPowersOfTen = [] {
  std::array<Extended, kMaxExactPowerOfTen + 1> powers{};
  Extended power = 1;
  for (Extended& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

}  // namespace tavimo
