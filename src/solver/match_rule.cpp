// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/match_rule.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace tavimo {
namespace {

constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();

MatchWindow FindMatchWindow(Single target) noexcept {
  const auto matches = [target](Single value) {
    return !std::isinf(value) && MatchesTarget(value, target);
  };
  const auto roundsIn = [&](Extended value) { return matches(static_cast<Single>(value)); };
  // The matching singles are a run of neighbours around the target.
  Single lowest = static_cast<Single>(static_cast<Extended>(target) - MatchTolerance);
  while (!matches(lowest)) lowest = std::nextafter(lowest, target);
  while (matches(std::nextafter(lowest, -INFINITY))) lowest = std::nextafter(lowest, -INFINITY);
  Single highest = static_cast<Single>(static_cast<Extended>(target) + MatchTolerance);
  while (!matches(highest)) highest = std::nextafter(highest, target);
  while (matches(std::nextafter(highest, INFINITY))) highest = std::nextafter(highest, INFINITY);

  // The long doubles that round to them start half a gap beyond each end;
  // the gap at the end of the range is the one on the inner side.
  const auto halfGap = [](Single value, Single toward) {
    Single next = std::nextafter(value, toward);
    if (std::isinf(next)) next = std::nextafter(value, -toward);
    return Abs(static_cast<Extended>(next) - static_cast<Extended>(value)) / 2;
  };
  MatchWindow window;
  window.low = static_cast<Extended>(lowest) - halfGap(lowest, -INFINITY);
  while (!roundsIn(window.low)) window.low = NextAfter(window.low, kInfinity);
  while (roundsIn(NextAfter(window.low, -kInfinity))) window.low = NextAfter(window.low, -kInfinity);
  window.high = static_cast<Extended>(highest) + halfGap(highest, INFINITY);
  while (!roundsIn(window.high)) window.high = NextAfter(window.high, -kInfinity);
  while (roundsIn(NextAfter(window.high, kInfinity))) window.high = NextAfter(window.high, kInfinity);
  return window;
}

}  // namespace

MatchWindow MatchWindowOf(Single target) noexcept {
  // A batch asks for the same target hand after hand.
  thread_local Single lastTarget = 0;
  thread_local MatchWindow lastWindow = FindMatchWindow(0);
  if (std::memcmp(&target, &lastTarget, sizeof target) != 0) {
    lastWindow = FindMatchWindow(target);
    lastTarget = target;
  }
  return lastWindow;
}

}  // namespace tavimo
