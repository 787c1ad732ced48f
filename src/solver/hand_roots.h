// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Inside the engine: the root trees of four leaves by canonical index, and
// the operations as the fast paths perform them (a failure is NaN).

#include <bit>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "tavimo/hand_engine.h"

namespace tavimo {

inline constexpr unsigned kFullMask = 15;
inline constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
inline constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();

// An infinite result is an overflow or a division by zero, 0/0 is NaN
// already, and NaN operands give NaN: every failure ends as NaN.
[[gnu::always_inline]] inline Extended Quiet(Extended value) noexcept {
  return Abs(value) <= std::numeric_limits<Extended>::max() ? value : kNaN;
}
[[gnu::always_inline]] inline Extended Perform(int op, Extended left, Extended right) noexcept {
  switch (op) {
    case kAdd: return left + right;
    case kSubtract: return left - right;
    case kMultiply: return left * right;
    default: return left / right;
  }
}

// Where the trees of the full mask with left part `left` start among its
// 7680 canonical trees.
std::uint32_t RootSplitBase(unsigned left) noexcept;

inline std::uint32_t RootIndex(unsigned left, int op, std::int64_t leftTree, std::int64_t rightTree) noexcept {
  const std::int64_t leftCount = TreeCount(LeafCount(left));
  const std::int64_t rightCount = TreeCount(LeafCount(kFullMask ^ left));
  return RootSplitBase(left) + static_cast<std::uint32_t>((op * leftCount + leftTree) * rightCount + rightTree);
}

// ---- The filter on the last operation ------------------------------------------
//
// For a root "T op x" with x fixed, the T whose result lands in the window
// form an interval, since each operation is monotone in T on each side of a
// pole that the window does not contain (a window that holds zero takes the
// exact path). Its bounds are computed in long double and widened by far
// more than their rounding error; then T and the bounds are rounded to
// single precision. Rounding is monotone, so a T inside the bounds stays
// inside after it: the filter can let a miss through, which the exact test
// then drops, but never stops a match. Overflow to infinity and underflow
// to zero are monotone too, so no magnitude escapes it. Each margin is
// derived in docs/engine-error-bounds.md.

// The six ways a subtree T meets a leaf x at the root. + and * are
// commutative bit for bit, so T+x and x+T (T*x and x*T) are one test.
enum RootForm { kSum, kProduct, kTMinusX, kXMinusT, kTOverX, kXOverT, kRootForms };

struct Interval {
  float low = 1;
  float high = 0;  // empty
};

// The real results whose rounding to long double lands in the window
// (docs/engine-error-bounds.md, section 1).
struct RootBounds {
  Extended low = 0;
  Extended high = 0;
};
inline RootBounds RealResultsOf(const MatchWindow& window) noexcept {
  constexpr Extended kRounding = 0x1p-58;
  return {window.low - Abs(window.low) * kRounding, window.high + Abs(window.high) * kRounding};
}

// An interval of T computed in long double, widened past its rounding
// error and past the error of the trees of three leaves computed in double
// (sections 2 and 4). The absolute term covers a bound that underflowed; it
// is the smallest normal number, not the smallest subnormal one, although
// the latter would do: an x87 operation with a subnormal operand takes a
// microcode assist on Intel cores, about seventy times the cost of the
// operation, and this runs for every x of every hand.
inline Interval Widened(Extended low, Extended high) noexcept {
  constexpr Extended kRelative = 0x1p-30;
  constexpr Extended kAbsolute = std::numeric_limits<Extended>::min();
  low = low - Abs(low) * kRelative - kAbsolute;
  high = high + Abs(high) * kRelative + kAbsolute;
  if (!(low > -kInfinity && low < kInfinity)) low = -kInfinity;
  if (!(high > -kInfinity && high < kInfinity)) high = kInfinity;
  return {static_cast<float>(low), static_cast<float>(high)};
}

// The T for which "T op x" (or "x op T") can round into the window.
inline Interval RootInterval(RootForm form, Extended x, const RootBounds& bounds) noexcept {
  const Extended low = bounds.low, high = bounds.high;
  switch (form) {
    case kSum: return Widened(low - x, high - x);
    case kTMinusX: return Widened(low + x, high + x);
    case kXMinusT: return Widened(x - high, x - low);
    case kProduct:
      if (x > 0) return Widened(low / x, high / x);
      if (x < 0) return Widened(high / x, low / x);
      return {};  // T*0 is zero, outside the window
    case kTOverX:
      if (x > 0) return Widened(low * x, high * x);
      if (x < 0) return Widened(high * x, low * x);
      return {};  // a division by zero
    case kXOverT: {
      if (x == 0) return {};  // zero, outside the window
      const Extended a = x / low, b = x / high;
      return a < b ? Widened(a, b) : Widened(b, a);
    }
    case kRootForms: break;
  }
  return {};
}

// The intervals of the six forms for one x.
struct RootIntervals {
  float low[kRootForms];
  float high[kRootForms];

  RootIntervals(Extended x, const RootBounds& bounds) noexcept {
    for (int form = 0; form < kRootForms; ++form) {
      const Interval interval = RootInterval(static_cast<RootForm>(form), x, bounds);
      low[form] = interval.low;
      high[form] = interval.high;
    }
  }
  // Whether a T rounded to single may meet x in the form.
  bool Holds(int form, float t) const noexcept { return t >= low[form] && t <= high[form]; }
};

// The scan of the filter: the positions of `values` (single-precision
// roundings of the trees T) that some form's interval holds, in increasing
// order, written to `hits`; returns how many. `count` is a multiple of
// kScanBlock (pad with NaN, which no interval holds). Dispatched at run
// time to the widest vector path the processor has (simd_path.h).
inline constexpr std::size_t kScanBlock = 16;
std::size_t ScanRoots(const float* values, std::size_t count, const RootIntervals& intervals,
                      std::uint32_t* hits) noexcept;

// The same, one value at a time: the reference for the vector paths.
inline std::size_t ScanRootsOneByOne(const float* values, std::size_t count, const RootIntervals& intervals,
                                     std::uint32_t* hits) noexcept {
  std::size_t found = 0;
  for (std::size_t k = 0; k < count; ++k) {
    bool any = false;
    for (int form = 0; form < kRootForms; ++form) any = any || intervals.Holds(form, values[k]);
    if (any) hits[found++] = static_cast<std::uint32_t>(k);
  }
  return found;
}

// Records the root tree with its value as a match.
void EmitRoot(std::uint32_t root, Extended value, std::vector<HandMatch>& out);

}  // namespace tavimo
