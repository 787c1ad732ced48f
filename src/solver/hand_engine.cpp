#include "tavimo/hand_engine.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "tavimo/search_run.h"
#include "tavimo/shapes.h"

namespace tavimo {
namespace {

constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();

// One operation as the fast path needs it: a failure is NaN. An infinite
// result is an overflow or a division by zero, 0/0 is NaN already, and NaN
// operands give NaN.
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

// ---- The four-card tables --------------------------------------------------

constexpr unsigned kFullMask = 15;

// Where each split of the full mask starts among its 7680 canonical trees.
struct RootSplits {
  std::array<std::uint32_t, 16> base{};
};
constexpr RootSplits BuildRootSplits() {
  RootSplits splits;
  std::uint32_t at = 0;
  for (unsigned a = 1; a < kFullMask; ++a) {
    splits.base[a] = at;
    at += static_cast<std::uint32_t>(4 * TreeCount(std::popcount(a)) * TreeCount(std::popcount(kFullMask ^ a)));
  }
  return splits;
}
constexpr RootSplits kRootSplits = BuildRootSplits();

// The leaves of a canonical tree from left to right, and the operations in
// the order the evaluator performs them (by gap).
struct TreeLayout {
  int leaves[kMaxLeaves] = {};
  int leafCount = 0;
  int ops[kMaxLeaves - 1] = {};
  int order[kMaxLeaves - 1] = {};
  int done = 0;
};
void LayOutTree(unsigned mask, std::int64_t tree, TreeLayout& layout) noexcept {
  if (std::popcount(mask) == 1) {
    layout.leaves[layout.leafCount++] = std::countr_zero(mask);
    return;
  }
  const TreeSplit split = SplitOfTree(mask, tree);
  LayOutTree(split.left, split.leftTree, layout);
  const int gap = layout.leafCount - 1;
  LayOutTree(split.right, split.rightTree, layout);
  layout.ops[gap] = split.op;
  layout.order[layout.done++] = gap;
}

// Canonical root tree of four leaves -> ordering * 320 + tree.
struct RootTable {
  std::array<std::uint16_t, 7680> candidate{};
  RootTable() {
    for (std::int64_t t = 0; t < TreeCount(4); ++t) {
      TreeLayout layout;
      LayOutTree(kFullMask, t, layout);
      int ordering = 0;
      while (ordering < kOrderingCount) {
        const auto& order = kOrderings[static_cast<std::size_t>(ordering)];
        bool same = true;
        for (int n = 0; n < 4; ++n) same = same && order[static_cast<std::size_t>(n)] == layout.leaves[n];
        if (same) break;
        ++ordering;
      }
      const int order[3] = {layout.order[0], layout.order[1], layout.order[2]};
      const int tree = TreeIndex(shapes_detail::KindFromOrder(order),
                                 OperatorChoice(layout.ops[0], layout.ops[1], layout.ops[2]));
      candidate[static_cast<std::size_t>(t)] = static_cast<std::uint16_t>(ordering * kTreesPerOrdering + tree);
    }
  }
};
const RootTable& Roots() {
  static const RootTable table;
  return table;
}

inline std::uint32_t RootIndex(unsigned left, int op, std::int64_t leftTree, std::int64_t rightTree) noexcept {
  const std::int64_t leftCount = TreeCount(std::popcount(left));
  const std::int64_t rightCount = TreeCount(std::popcount(kFullMask ^ left));
  return kRootSplits.base[left] +
         static_cast<std::uint32_t>((op * leftCount + leftTree) * rightCount + rightTree);
}

void Emit(std::uint32_t root, Extended value, std::vector<HandMatch>& out) {
  const std::uint16_t candidate = Roots().candidate[root];
  out.push_back({static_cast<std::uint8_t>(candidate / kTreesPerOrdering),
                 static_cast<std::uint16_t>(candidate % kTreesPerOrdering), static_cast<Single>(value)});
}

// ---- The double-precision filter ---------------------------------------------
//
// For a root "T op x" with x fixed, the T whose result lands in the window
// form an interval, since each operation is monotone in T on each side of a
// pole that the window does not contain. Its bounds are computed in long
// double and widened by far more than their rounding error; then the T and
// the bounds are rounded to double. Rounding is monotone, so a T inside the
// bounds stays inside after it: the filter can let a miss through, which
// the exact test then drops, but never stops a match. Overflow to infinity
// and underflow to zero are monotone too, so no magnitude escapes it.

struct Interval {
  double low = 1;
  double high = 0;  // empty
};

// The six ways a subtree T meets a leaf x at the root. + and * are
// commutative bit for bit, so T+x and x+T (T*x and x*T) are one test.
enum RootForm { kSum, kProduct, kTMinusX, kXMinusT, kTOverX, kXOverT, kRootForms };

Interval Widened(Extended low, Extended high) noexcept {
  constexpr Extended kRelative = 0x1p-50L;
  low = low - std::fabs(low) * kRelative - LDBL_TRUE_MIN;
  high = high + std::fabs(high) * kRelative + LDBL_TRUE_MIN;
  if (!(low > -kInfinity && low < kInfinity)) low = -kInfinity;
  if (!(high > -kInfinity && high < kInfinity)) high = kInfinity;
  return {static_cast<double>(low), static_cast<double>(high)};
}

// The T for which "T op x" (or "x op T") can round into [low, high], a
// window away from zero, already widened for the rounding of the root.
Interval RootInterval(RootForm form, Extended x, Extended low, Extended high) noexcept {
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

// The exact roots of one form for the subtree T and the leaf x; each match
// is emitted for every orientation the form stands for.
void TestRoot(RootForm form, unsigned subtreeMask, unsigned leafMask, std::int64_t t, Extended tValue,
              Extended x, const MatchWindow& window, std::vector<HandMatch>& out) {
  switch (form) {
    case kSum:
    case kProduct: {
      const int op = form == kSum ? 0 : 2;
      const Extended value = Perform(op, tValue, x);
      if (!window.Contains(value)) return;
      Emit(RootIndex(subtreeMask, op, t, 0), value, out);
      Emit(RootIndex(leafMask, op, 0, t), value, out);
      return;
    }
    case kTMinusX:
    case kTOverX: {
      const int op = form == kTMinusX ? 1 : 3;
      const Extended value = Perform(op, tValue, x);
      if (window.Contains(value)) Emit(RootIndex(subtreeMask, op, t, 0), value, out);
      return;
    }
    case kXMinusT:
    case kXOverT: {
      const int op = form == kXMinusT ? 1 : 3;
      const Extended value = Perform(op, x, tValue);
      if (window.Contains(value)) Emit(RootIndex(leafMask, op, 0, t), value, out);
      return;
    }
    case kRootForms: break;
  }
}

// The trees that split two leaves against two: few enough to compute.
void MatchPairsAgainstPairs(const SubsetValues& values, const MatchWindow& window,
                            std::vector<HandMatch>& out) {
  for (unsigned left = 1; left < kFullMask; ++left) {
    if (std::popcount(left) != 2) continue;
    const unsigned right = kFullMask ^ left;
    const Extended* l = values.Trees(left);
    const Extended* r = values.Trees(right);
    for (int op = 0; op < 4; ++op)
      for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
          const Extended value = Perform(op, l[i], r[j]);
          if (window.Contains(value)) Emit(RootIndex(left, op, i, j), value, out);
        }
  }
}

}  // namespace

// ---- Match window -------------------------------------------------------------

MatchWindow FindMatchWindow(Single target) noexcept;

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
    return std::fabs(static_cast<Extended>(next) - static_cast<Extended>(value)) / 2;
  };
  MatchWindow window;
  window.low = static_cast<Extended>(lowest) - halfGap(lowest, -INFINITY);
  while (!roundsIn(window.low)) window.low = std::nextafter(window.low, kInfinity);
  while (roundsIn(std::nextafter(window.low, -kInfinity))) window.low = std::nextafter(window.low, -kInfinity);
  window.high = static_cast<Extended>(highest) + halfGap(highest, INFINITY);
  while (!roundsIn(window.high)) window.high = std::nextafter(window.high, -kInfinity);
  while (roundsIn(std::nextafter(window.high, kInfinity))) window.high = std::nextafter(window.high, kInfinity);
  return window;
}

// ---- Subset tables ----------------------------------------------------------------

std::int64_t SubsetValues::TreesOf(unsigned mask) const noexcept {
  return TreeCount(std::popcount(mask));
}

TreeSplit SplitOfTree(unsigned mask, std::int64_t tree) noexcept {
  TreeSplit split;
  for (unsigned left = 1; left < mask; ++left) {
    if ((left & ~mask) != 0) continue;
    const unsigned right = mask ^ left;
    const std::int64_t leftCount = TreeCount(std::popcount(left));
    const std::int64_t rightCount = TreeCount(std::popcount(right));
    const std::int64_t block = 4 * leftCount * rightCount;
    if (tree >= block) {
      tree -= block;
      continue;
    }
    split.left = left;
    split.right = right;
    split.op = static_cast<int>(tree / (leftCount * rightCount));
    split.leftTree = tree % (leftCount * rightCount) / rightCount;
    split.rightTree = tree % rightCount;
    break;
  }
  return split;
}

void SubsetValues::Compute(const Extended* leaves, int leafCount, int maxSize) {
  leafCount_ = leafCount;
  const unsigned masks = 1u << leafCount;
  std::size_t total = 0;
  for (unsigned mask = 1; mask < masks; ++mask) {
    offset_[mask] = static_cast<std::uint32_t>(total);
    if (std::popcount(mask) <= maxSize) total += static_cast<std::size_t>(TreesOf(mask));
  }
  if (total <= kInPlace) {
    values_ = inPlace_;
  } else {
    large_.resize(total);
    values_ = large_.data();
  }
  // Submasks are smaller numbers, so increasing order meets them first.
  for (unsigned mask = 1; mask < masks; ++mask) {
    const int size = std::popcount(mask);
    if (size > maxSize) continue;
    Extended* out = values_ + offset_[mask];
    if (size == 1) {
      *out = leaves[std::countr_zero(mask)];
      continue;
    }
    for (unsigned left = 1; left < mask; ++left) {
      if ((left & ~mask) != 0) continue;
      const unsigned right = mask ^ left;
      const Extended* l = Trees(left);
      const Extended* r = Trees(right);
      const std::int64_t leftCount = TreesOf(left);
      const std::int64_t rightCount = TreesOf(right);
      for (int op = 0; op < 4; ++op)
        for (std::int64_t i = 0; i < leftCount; ++i)
          for (std::int64_t j = 0; j < rightCount; ++j) *out++ = Quiet(Perform(op, l[i], r[j]));
    }
  }
}

// ---- Four-card matches ------------------------------------------------------------

void FindHandMatchesExactly(const std::array<Extended, 4>& leaves, const MatchWindow& window,
                            std::vector<HandMatch>& out) {
  SubsetValues values;
  values.Compute(leaves.data(), 4, 3);
  for (unsigned left = 1; left < kFullMask; ++left) {
    const unsigned right = kFullMask ^ left;
    const Extended* l = values.Trees(left);
    const Extended* r = values.Trees(right);
    const std::int64_t leftCount = values.TreesOf(left);
    const std::int64_t rightCount = values.TreesOf(right);
    for (int op = 0; op < 4; ++op)
      for (std::int64_t i = 0; i < leftCount; ++i)
        for (std::int64_t j = 0; j < rightCount; ++j) {
          const Extended value = Perform(op, l[i], r[j]);
          if (window.Contains(value)) Emit(RootIndex(left, op, i, j), value, out);
        }
  }
}

void FindHandMatches(const std::array<Extended, 4>& leaves, const MatchWindow& window,
                     std::vector<HandMatch>& out) {
  if (window.ContainsZero()) {
    FindHandMatchesExactly(leaves, window, out);
    return;
  }
  SubsetValues values;
  values.Compute(leaves.data(), 4, 3);

  // The window as the real results that can round into it.
  constexpr Extended kRounding = 0x1p-58L;
  const Extended low = window.low - std::fabs(window.low) * kRounding;
  const Extended high = window.high + std::fabs(window.high) * kRounding;

  alignas(32) double filter[192];
  for (unsigned leafMask = 1; leafMask < kFullMask; leafMask <<= 1) {
    const unsigned subtreeMask = kFullMask ^ leafMask;
    const Extended x = leaves[static_cast<std::size_t>(std::countr_zero(leafMask))];
    const Extended* t = values.Trees(subtreeMask);
    for (int i = 0; i < 192; ++i) filter[i] = static_cast<double>(t[i]);
    Interval intervals[kRootForms];
    for (int form = 0; form < kRootForms; ++form) {
      intervals[form] = RootInterval(static_cast<RootForm>(form), x, low, high);
    }
    for (int i = 0; i < 192; i += 4) {
      bool any = false;
      for (int form = 0; form < kRootForms; ++form) {
        const double lo = intervals[form].low, hi = intervals[form].high;
        any |= ((filter[i] >= lo) & (filter[i] <= hi)) | ((filter[i + 1] >= lo) & (filter[i + 1] <= hi)) |
               ((filter[i + 2] >= lo) & (filter[i + 2] <= hi)) | ((filter[i + 3] >= lo) & (filter[i + 3] <= hi));
      }
      if (!any) continue;
      for (int k = i; k < i + 4; ++k)
        for (int form = 0; form < kRootForms; ++form) {
          if (filter[k] >= intervals[form].low && filter[k] <= intervals[form].high) {
            TestRoot(static_cast<RootForm>(form), subtreeMask, leafMask, k, t[k], x, window, out);
          }
        }
    }
  }
  MatchPairsAgainstPairs(values, window, out);
}

// ---- Every outcome -------------------------------------------------------------------

void EvaluateHand(const std::array<Extended, 4>& leaves, HandOutcomes& out) noexcept {
  // Sub-results with their failures, by mask, in canonical order.
  Operand leaf[4];
  for (int n = 0; n < 4; ++n) leaf[n] = Operand{leaves[static_cast<std::size_t>(n)]};
  Operand pairs[16][8];
  Operand triples[16][192];
  const auto trees = [&](unsigned mask) -> const Operand* {
    switch (std::popcount(mask)) {
      case 1: return &leaf[std::countr_zero(mask)];
      case 2: return pairs[mask];
      default: return triples[mask];
    }
  };
  for (unsigned mask = 3; mask < kFullMask; ++mask) {
    const int size = std::popcount(mask);
    if (size < 2) continue;
    Operand* o = size == 2 ? pairs[mask] : triples[mask];
    for (unsigned left = 1; left < mask; ++left) {
      if ((left & ~mask) != 0) continue;
      const Operand* l = trees(left);
      const Operand* r = trees(mask ^ left);
      const std::int64_t leftCount = TreeCount(std::popcount(left));
      const std::int64_t rightCount = TreeCount(std::popcount(mask ^ left));
      for (int op = 0; op < 4; ++op)
        for (std::int64_t i = 0; i < leftCount; ++i)
          for (std::int64_t j = 0; j < rightCount; ++j) *o++ = Apply(op, l[i], r[j]);
    }
  }
  const RootTable& roots = Roots();
  std::uint32_t root = 0;
  for (unsigned left = 1; left < kFullMask; ++left) {
    const Operand* l = trees(left);
    const Operand* r = trees(kFullMask ^ left);
    const std::int64_t leftCount = TreeCount(std::popcount(left));
    const std::int64_t rightCount = TreeCount(std::popcount(kFullMask ^ left));
    for (int op = 0; op < 4; ++op)
      for (std::int64_t i = 0; i < leftCount; ++i)
        for (std::int64_t j = 0; j < rightCount; ++j) {
          const std::uint16_t candidate = roots.candidate[root++];
          out[candidate / kTreesPerOrdering][candidate % kTreesPerOrdering] = Apply(op, l[i], r[j]);
        }
  }
}

std::array<int, kOrderingCount> FirstOrderingsWithSameLeaves(const std::array<Extended, 4>& leaves) noexcept {
  // The 80 bits of each value, not the padding of long double.
  const auto same = [&leaves](int x, int y) {
    const auto& first = kOrderings[static_cast<std::size_t>(x)];
    const auto& second = kOrderings[static_cast<std::size_t>(y)];
    for (std::size_t n = 0; n < 4; ++n) {
      if (std::memcmp(&leaves[first[n]], &leaves[second[n]], 10) != 0) return false;
    }
    return true;
  };
  std::array<int, kOrderingCount> first{};
  for (int ordering = 0; ordering < kOrderingCount; ++ordering) {
    int earlier = 0;
    while (earlier < ordering && !same(earlier, ordering)) ++earlier;
    first[static_cast<std::size_t>(ordering)] = earlier;
  }
  return first;
}

const std::array<TreeShapes, kTreesPerOrdering> kTreeShapes = [] {
  std::array<TreeShapes, kTreesPerOrdering> trees{};
  for (int shape = 0; shape < kShapesPerOrdering; ++shape) {
    TreeShapes& tree = trees[kShapeTrees[static_cast<std::size_t>(shape)]];
    if (tree.count++ == 0) tree.first = static_cast<std::uint16_t>(shape);
  }
  std::uint16_t begin = 0;
  for (TreeShapes& tree : trees) {
    tree.begin = begin;
    begin = static_cast<std::uint16_t>(begin + tree.count);
  }
  return trees;
}();

const std::array<std::uint16_t, kShapesPerOrdering> kShapesByTree = [] {
  std::array<std::uint16_t, kShapesPerOrdering> shapes{};
  std::array<std::uint8_t, kTreesPerOrdering> filled{};
  for (int shape = 0; shape < kShapesPerOrdering; ++shape) {
    const std::size_t tree = kShapeTrees[static_cast<std::size_t>(shape)];
    shapes[kTreeShapes[tree].begin + filled[tree]++] = static_cast<std::uint16_t>(shape);
  }
  return shapes;
}();

}  // namespace tavimo
