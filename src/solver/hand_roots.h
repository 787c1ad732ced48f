#pragma once

// Inside the engine: the root trees of four leaves by canonical index, and
// the operations as the fast paths perform them (a failure is NaN).

#include <bit>
#include <cfloat>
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
  return std::fabs(value) <= LDBL_MAX ? value : kNaN;
}
[[gnu::always_inline]] inline Extended Perform(int op, Extended left, Extended right) noexcept {
  switch (op) {
    case 0: return left + right;
    case 1: return left - right;
    case 2: return left * right;
    default: return left / right;
  }
}

// Where the trees of the full mask with left part `left` start among its
// 7680 canonical trees.
std::uint32_t RootSplitBase(unsigned left) noexcept;

inline std::uint32_t RootIndex(unsigned left, int op, std::int64_t leftTree, std::int64_t rightTree) noexcept {
  const std::int64_t leftCount = TreeCount(std::popcount(left));
  const std::int64_t rightCount = TreeCount(std::popcount(kFullMask ^ left));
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
// to zero are monotone too, so no magnitude escapes it.

// The six ways a subtree T meets a leaf x at the root. + and * are
// commutative bit for bit, so T+x and x+T (T*x and x*T) are one test.
enum RootForm { kSum, kProduct, kTMinusX, kXMinusT, kTOverX, kXOverT, kRootForms };

struct Interval {
  float low = 1;
  float high = 0;  // empty
};

inline Interval Widened(Extended low, Extended high) noexcept {
  constexpr Extended kRelative = 0x1p-50L;
  low = low - std::fabs(low) * kRelative - LDBL_TRUE_MIN;
  high = high + std::fabs(high) * kRelative + LDBL_TRUE_MIN;
  if (!(low > -kInfinity && low < kInfinity)) low = -kInfinity;
  if (!(high > -kInfinity && high < kInfinity)) high = kInfinity;
  return {static_cast<float>(low), static_cast<float>(high)};
}

// The T for which "T op x" (or "x op T") can round into [low, high], a
// window away from zero, already widened for the rounding of the root.
inline Interval RootInterval(RootForm form, Extended x, Extended low, Extended high) noexcept {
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

// Records the root tree with its value as a match.
void EmitRoot(std::uint32_t root, Extended value, std::vector<HandMatch>& out);

}  // namespace tavimo
