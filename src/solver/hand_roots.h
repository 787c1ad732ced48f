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

// Records the root tree with its value as a match.
void EmitRoot(std::uint32_t root, Extended value, std::vector<HandMatch>& out);

}  // namespace tavimo
