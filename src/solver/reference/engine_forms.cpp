// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/engine_forms.h"

namespace tavimo {

// Wraps each leaf in an Operand; ComputeTree then makes the three Apply calls, left operand before
// right.
Operand EvaluateTreeAt(int tree, const std::array<Extended, 4>& leaves) noexcept {
  return ComputeTree(tree, Operand{leaves[0]}, Operand{leaves[1]}, Operand{leaves[2]},
                     Operand{leaves[3]}, Apply);
}

}  // namespace tavimo
