// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The engine's simple forms, one tree at a time and without sharing: the
// floor that the shared evaluation goes beneath, and references for the
// tests and the fuzz target.

#include <array>

#include "tavimo/engine.h"

namespace tavimo {

// One tree of an ordering, compiled: three operations in straight-line
// code, without sharing. The engine's simple form, and the floor that the
// shared evaluation below goes beneath.
template <int Tree>
[[gnu::always_inline]] inline Operand EvaluateTree(const Operand& a, const Operand& b, const Operand& c,
                            const Operand& d) noexcept {
  constexpr TreeKind kKind = KindOfTree(Tree);
  constexpr Operator o1 = OperatorOfTree(Tree, 0);
  constexpr Operator o2 = OperatorOfTree(Tree, 1);
  constexpr Operator o3 = OperatorOfTree(Tree, 2);
  if constexpr (kKind == TreeKind::LeftLeft) {
    return ApplyOp<o3>(ApplyOp<o2>(ApplyOp<o1>(a, b), c), d);
  } else if constexpr (kKind == TreeKind::LeftRight) {
    return ApplyOp<o3>(ApplyOp<o1>(a, ApplyOp<o2>(b, c)), d);
  } else if constexpr (kKind == TreeKind::Balanced) {
    const Operand left = ApplyOp<o1>(a, b);
    return ApplyOp<o2>(left, ApplyOp<o3>(c, d));
  } else if constexpr (kKind == TreeKind::RightLeft) {
    return ApplyOp<o1>(a, ApplyOp<o3>(ApplyOp<o2>(b, c), d));
  } else {
    return ApplyOp<o1>(a, ApplyOp<o2>(b, ApplyOp<o3>(c, d)));
  }
}

// The same for a tree chosen at run time, through the tree's operations.
Operand EvaluateTreeAt(int tree, const std::array<Extended, 4>& leaves) noexcept;

}  // namespace tavimo
