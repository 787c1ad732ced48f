// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/engine.h"

namespace tavimo {
namespace {

// The four operations on one pair of operands, in operator order.
inline void ApplyAll(const Operand& left, const Operand& right, Operand (&out)[4]) noexcept {
  out[kAdd] = ApplyOp<kAdd>(left, right);
  out[kSubtract] = ApplyOp<kSubtract>(left, right);
  out[kMultiply] = ApplyOp<kMultiply>(left, right);
  out[kDivide] = ApplyOp<kDivide>(left, right);
}

}  // namespace

void EvaluateOrdering(const std::array<Extended, 4>& leaves, OrderingOutcomes& out) noexcept {
  const Operand a{leaves[0]}, b{leaves[1]}, c{leaves[2]}, d{leaves[3]};

  // Pairs of neighbours, by the operator between them.
  Operand ab[4], bc[4], cd[4];
  ApplyAll(a, b, ab);
  ApplyAll(b, c, bc);
  ApplyAll(c, d, cd);

  // Triples, by their two operators [first][second].
  Operand abThenC[4][4], aThenBc[4][4], bcThenD[4][4], bThenCd[4][4];
  Operand row[4];
  for (int x = 0; x < 4; ++x) {
    ApplyAll(ab[x], c, abThenC[x]);  // (a x b) y c
    ApplyAll(bc[x], d, bcThenD[x]);  // (b x c) y d
    ApplyAll(a, bc[x], row);         // a y (b x c)
    for (int y = 0; y < 4; ++y) aThenBc[y][x] = row[y];
    ApplyAll(b, cd[x], row);  // b y (c x d)
    for (int y = 0; y < 4; ++y) bThenCd[y][x] = row[y];
  }

  // The five trees; the last operation is the one whose index changes
  // fastest in ApplyAll, so each tree's outcomes land in place or in a
  // short scatter.
  const auto at = [&out](TreeKind kind, int o1, int o2, int o3) -> Operand& {
    return out[static_cast<std::size_t>(TreeIndex(kind, OperatorChoice(o1, o2, o3)))];
  };
  for (int o1 = 0; o1 < 4; ++o1)
    for (int o2 = 0; o2 < 4; ++o2) {
      ApplyAll(abThenC[o1][o2], d, row);  // ((a o1 b) o2 c) o3 d
      for (int o3 = 0; o3 < 4; ++o3) at(TreeKind::LeftLeft, o1, o2, o3) = row[o3];
      ApplyAll(aThenBc[o1][o2], d, row);  // (a o1 (b o2 c)) o3 d
      for (int o3 = 0; o3 < 4; ++o3) at(TreeKind::LeftRight, o1, o2, o3) = row[o3];
    }
  for (int o1 = 0; o1 < 4; ++o1)
    for (int o3 = 0; o3 < 4; ++o3) {
      ApplyAll(ab[o1], cd[o3], row);  // (a o1 b) o2 (c o3 d)
      for (int o2 = 0; o2 < 4; ++o2) at(TreeKind::Balanced, o1, o2, o3) = row[o2];
    }
  for (int o2 = 0; o2 < 4; ++o2)
    for (int o3 = 0; o3 < 4; ++o3) {
      ApplyAll(a, bcThenD[o2][o3], row);  // a o1 ((b o2 c) o3 d)
      for (int o1 = 0; o1 < 4; ++o1) at(TreeKind::RightLeft, o1, o2, o3) = row[o1];
      ApplyAll(a, bThenCd[o2][o3], row);  // a o1 (b o2 (c o3 d))
      for (int o1 = 0; o1 < 4; ++o1) at(TreeKind::RightRight, o1, o2, o3) = row[o1];
    }
}

}  // namespace tavimo
