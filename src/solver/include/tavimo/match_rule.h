// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// When a candidate's value hits the target. Every path that decides it (the
// text walk, the hand engine, the card search, the practice window's answer
// check) asks here, so they cannot drift apart.

#include "tavimo/extended.h"

namespace tavimo {

// Two single-precision values closer than this (in Extended) match.
inline constexpr Extended MatchTolerance = Extended(1) / 100000;  // 0.00001 correctly rounded

// The rule itself: a value, rounded to single precision, matches the target
// when equal or closer than MatchTolerance.
inline bool MatchesTarget(Single value, Single target) noexcept {
  const Extended difference = static_cast<Extended>(value) - static_cast<Extended>(target);
  return value == target || (difference < MatchTolerance && -difference < MatchTolerance);
}

// The long double values whose single-precision rounding matches the
// target: a closed interval, found once per target. Testing a value against
// it is the run's whole match test (rounding to single, too large for
// single, the tolerance).
struct MatchWindow {
  Extended low = 0;
  Extended high = 0;
  bool Contains(Extended value) const noexcept { return value >= low && value <= high; }
  bool ContainsZero() const noexcept { return low <= 0 && high >= 0; }
};
MatchWindow MatchWindowOf(Single target) noexcept;

}  // namespace tavimo
