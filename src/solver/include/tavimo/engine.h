// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The search engine: the candidates of one ordering evaluated as compiled
// expression trees over the four leaf values, without texts. Every outcome
// is, bit for bit, what Evaluate gives for the candidate's text: the same
// checked operations on the same operands in the same order. The text
// evaluator stays the reference; a differential test and a fuzz target
// hold the two to the same answers.

#include <array>
#include <cmath>
#include <cstdint>

#include "tavimo/evaluator.h"
#include "tavimo/extended.h"
#include "tavimo/shapes.h"

namespace tavimo {

// A value, or the failure that ended its evaluation. `failure` is 0 for a
// value, otherwise 1 + the FailureKind.
struct Operand {
  Extended value = 0;
  std::uint8_t failure = 0;

  bool ok() const noexcept { return failure == 0; }
  FailureKind kind() const noexcept { return static_cast<FailureKind>(failure - 1); }
};

constexpr std::uint8_t FailureCode(FailureKind kind) noexcept {
  return static_cast<std::uint8_t>(static_cast<int>(kind) + 1);
}

// The evaluator's checks, which stand in for floating-point traps: operands
// are finite, so an infinite result is an overflow.
[[gnu::always_inline]] inline Operand CheckedResult(Extended result) noexcept {
  if (IsInf(result)) return {0, FailureCode(FailureKind::Overflow)};
  return {result, 0};
}

[[gnu::always_inline]] inline Operand CheckedDivide(Extended left, Extended right) noexcept {
  if (right == 0) {
    return {0, FailureCode(left == 0 ? FailureKind::InvalidOperation : FailureKind::DivisionByZero)};
  }
  return CheckedResult(left / right);
}

// One operation as the evaluator performs it: the left operand was
// evaluated first, so its failure wins, then the right one's, then the
// operation's own. With the operator fixed at compile time:
template <Operator Op>
[[gnu::always_inline]] inline Operand ApplyOp(const Operand& left, const Operand& right) noexcept {
  if (!left.ok()) return left;
  if (!right.ok()) return right;
  if constexpr (Op == kAdd) return CheckedResult(left.value + right.value);
  if constexpr (Op == kSubtract) return CheckedResult(left.value - right.value);
  if constexpr (Op == kMultiply) return CheckedResult(left.value * right.value);
  if constexpr (Op == kDivide) return CheckedDivide(left.value, right.value);
}

// ... and chosen at run time.
inline Operand Apply(int op, const Operand& left, const Operand& right) noexcept {
  switch (op) {
    case kAdd: return ApplyOp<kAdd>(left, right);
    case kSubtract: return ApplyOp<kSubtract>(left, right);
    case kMultiply: return ApplyOp<kMultiply>(left, right);
    default: return ApplyOp<kDivide>(left, right);
  }
}

using OrderingOutcomes = std::array<Operand, kTreesPerOrdering>;

// All 320 trees of one ordering with the leaf values a, b, c, d, sharing
// their sub-results (a∘b, b∘c, c∘d, (a∘b)∘c, a∘(b∘c), (b∘c)∘d, b∘(c∘d)):
// 396 operations instead of 960. Outcome t is tree t (TreeIndex).
void EvaluateOrdering(const std::array<Extended, 4>& leaves, OrderingOutcomes& out) noexcept;

// The orderings in walking order: for each, which of the four numbers
// stands first, second, third and fourth.
inline constexpr std::array<std::array<std::uint8_t, 4>, kOrderingCount> kOrderings = [] {
  std::array<std::array<std::uint8_t, 4>, kOrderingCount> orderings{};
  int n = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      if (j == i) continue;
      for (int k = 0; k < 4; ++k) {
        if (k == i || k == j) continue;
        const int l = 6 - i - j - k;
        orderings[static_cast<std::size_t>(n++)] = {
            static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j),
            static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(l)};
      }
    }
  return orderings;
}();

}  // namespace tavimo
