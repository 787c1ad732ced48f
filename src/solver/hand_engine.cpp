// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/hand_engine.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "hand_roots.h"
#include "tavimo/match_rule.h"
#include "tavimo/shapes.h"

namespace tavimo {
namespace {

// ---- The four-card tables --------------------------------------------------

// Where each split of the full mask starts among its 7680 canonical trees.
struct RootSplits {
  std::array<std::uint32_t, 16> base{};
};
// Adds up block sizes in increasing order of the left mask, the same walk that SplitOfTree,
// FindHandMatchesExactly and EvaluateHand make, so all four must change together. Masks 1 and 2
// each put a leaf against three leaves, 4 * 1 * 192 = 768 trees, so base[3] is 1536; mask 3 is
// pair against pair, 4 * 8 * 8 = 256, so base[4] is 1792. Entries 0 and 15 are no splits and stay
// zero.
constexpr RootSplits BuildRootSplits() {
  RootSplits splits;
  std::uint32_t at = 0;
  for (unsigned a = 1; a < kFullMask; ++a) {
    splits.base[a] = at;
    at += static_cast<std::uint32_t>(4 * TreeCount(LeafCount(a)) * TreeCount(LeafCount(kFullMask ^ a)));
  }
  return splits;
}
constexpr RootSplits kRootSplits = BuildRootSplits();

// Canonical root tree of four leaves -> ordering * 320 + tree.
struct RootTable {
  std::array<std::uint16_t, 7680> candidate{};
  RootTable() {
    for (std::int64_t t = 0; t < TreeCount(4); ++t) {
      // LayOutTree appends at leafCount and done, so each tree needs a layout of its own.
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
      // The two arrays are indexed differently: ops by the gap between neighbouring leaves, left
      // to right, and order by the step at which a gap is evaluated. The shape comes from order
      // alone, the operators from ops.
      const int tree = TreeIndex(shapes_detail::KindFromOrder(order),
                                 OperatorChoice(layout.ops[0], layout.ops[1], layout.ops[2]));
      candidate[static_cast<std::size_t>(t)] = static_cast<std::uint16_t>(ordering * kTreesPerOrdering + tree);
    }
  }
};
const RootTable& Roots() {
  // Built by the first call, and concurrent first callers wait until it is complete.
  static const RootTable table;
  return table;
}

}  // namespace

std::uint32_t RootSplitBase(unsigned left) noexcept { return kRootSplits.base[left]; }

// Undoes the packing of RootTable: candidate 650 is ordering 2, tree 10. The value is narrowed to
// Single only here, so callers do their window test on the wide value first. The root must be
// below 7680, as the lookup has no range check.
void EmitRoot(std::uint32_t root, Extended value, std::vector<HandMatch>& out) {
  const std::uint16_t candidate = Roots().candidate[root];
  out.push_back({static_cast<std::uint8_t>(candidate / kTreesPerOrdering),
                 static_cast<std::uint16_t>(candidate % kTreesPerOrdering), static_cast<Single>(value)});
}

// ---- Subset tables ----------------------------------------------------------------

std::int64_t SubsetValues::TreesOf(unsigned mask) const noexcept {
  return TreeCount(LeafCount(mask));
}

// Walks the tree left, right, then itself, so leaves come out in reading order and operations in
// the order they can be performed. For (a b)(c d) the gaps finish as 0, 2, 1. The mask must have a
// bit set and the tree number must be below TreeCount for its leaves.
void LayOutTree(unsigned mask, std::int64_t tree, TreeLayout& layout) noexcept {
  if (LeafCount(mask) == 1) {
    layout.leaves[layout.leafCount++] = std::countr_zero(mask);
    return;
  }
  const TreeSplit split = SplitOfTree(mask, tree);
  LayOutTree(split.left, split.leftTree, layout);
  // Read between the two recursive calls: at this point the last leaf laid out is the left
  // subtree's last, and its position numbers the gap after it. Once the right side is laid out,
  // leafCount has moved on.
  const int gap = layout.leafCount - 1;
  LayOutTree(split.right, split.rightTree, layout);
  layout.ops[gap] = split.op;
  layout.order[layout.done++] = gap;
}

// The inverse of the order in which SubsetValues::Compute writes trees: whole blocks are
// subtracted until the tree falls inside one, then operator, left tree and right tree are read off
// as digits. For mask 7, tree 77 passes the blocks of 32 for left masks 1 and 2, leaving 13 in the
// block of left mask 3: operator 13 / 8 = 1 (subtract), left tree 5, right tree 0.
TreeSplit SplitOfTree(unsigned mask, std::int64_t tree) noexcept {
  TreeSplit split;
  for (unsigned left = 1; left < mask; ++left) {
    // Skips numbers with a bit outside the mask; those left are its proper non-empty submasks, so
    // the right side is never empty.
    if ((left & ~mask) != 0) continue;
    const unsigned right = mask ^ left;
    const std::int64_t leftCount = TreeCount(LeafCount(left));
    const std::int64_t rightCount = TreeCount(LeafCount(right));
    const std::int64_t block = 4 * leftCount * rightCount;
    if (tree >= block) {
      tree -= block;
      continue;
    }
    split.left = left;
    split.right = right;
    split.op = static_cast<Operator>(tree / (leftCount * rightCount));
    split.leftTree = tree % (leftCount * rightCount) / rightCount;
    split.rightTree = tree % rightCount;
    break;
  }
  return split;
}

namespace {

// Every tree "left op right" of two lists, left trees outer.
template <Operator Op>
Extended* Combine(const Extended* l, std::int64_t leftCount, const Extended* r, std::int64_t rightCount,
                  Extended* out) noexcept {
  for (std::int64_t i = 0; i < leftCount; ++i) {
    const Extended left = l[i];
    // Subtrees go through Quiet while roots do not: an infinity from x / 0 kept here would turn a
    // later y / infinity into an ordinary-looking zero.
    for (std::int64_t j = 0; j < rightCount; ++j) *out++ = Quiet(Perform(Op, left, r[j]));
  }
  return out;
}

}  // namespace

// Lays all masks end to end in one buffer, then fills each from its submasks. Masks with more than
// maxSize leaves get an offset but no storage, so their trees must not be read. A further call
// overwrites the values or replaces the large buffer, so pointers taken from Trees before it no
// longer hold.
void SubsetValues::Compute(const Extended* leaves, int leafCount, int maxSize) {
  leafCount_ = leafCount;
  const unsigned masks = 1u << leafCount;
  std::size_t total = 0;
  for (unsigned mask = 1; mask < masks; ++mask) {
    offset_[mask] = static_cast<std::uint32_t>(total);
    if (LeafCount(mask) <= maxSize) total += static_cast<std::size_t>(TreesOf(mask));
  }
  if (total <= kInPlace) {
    values_ = inPlace_;
  } else {
    if (largeSize_ < total) {
      // The elements start uninitialised; the loop below writes every one of them, since the
      // blocks of a mask add up to exactly TreesOf(mask).
      large_.reset(new Extended[total]);
      largeSize_ = total;
    }
    values_ = large_.get();
  }
  // Submasks are smaller numbers, so increasing order meets them first.
  for (unsigned mask = 1; mask < masks; ++mask) {
    const int size = LeafCount(mask);
    if (size > maxSize) continue;
    // Runs on through all splits and operators of the mask without being reset, so the order of
    // the Combine calls is what numbers the trees.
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
      out = Combine<kAdd>(l, leftCount, r, rightCount, out);
      out = Combine<kSubtract>(l, leftCount, r, rightCount, out);
      out = Combine<kMultiply>(l, leftCount, r, rightCount, out);
      out = Combine<kDivide>(l, leftCount, r, rightCount, out);
    }
  }
}

// ---- Four-card matches ------------------------------------------------------------

void FindHandMatchesExactly(const std::array<Extended, 4>& leaves, const MatchWindow& window,
                            std::vector<HandMatch>& out) {
  SubsetValues values;
  // Stops at three leaves: 4 * 1 + 6 * 8 + 4 * 192 = 820 values. The 7680 roots are tested one at
  // a time below and not stored.
  values.Compute(leaves.data(), 4, 3);
  for (unsigned left = 1; left < kFullMask; ++left) {
    const unsigned right = kFullMask ^ left;
    const Extended* l = values.Trees(left);
    const Extended* r = values.Trees(right);
    const std::int64_t leftCount = values.TreesOf(left);
    const std::int64_t rightCount = values.TreesOf(right);
    for (const Operator op : kOperators)
      for (std::int64_t i = 0; i < leftCount; ++i)
        for (std::int64_t j = 0; j < rightCount; ++j) {
          const Extended value = Perform(op, l[i], r[j]);
          if (window.Contains(value)) EmitRoot(RootIndex(left, op, i, j), value, out);
        }
  }
}

// ---- Every outcome -------------------------------------------------------------------

void EvaluateHand(const std::array<Extended, 4>& leaves, HandOutcomes& out) noexcept {
  // Sub-results with their failures, by mask, in canonical order.
  Operand leaf[4];
  for (int n = 0; n < 4; ++n) leaf[n] = Operand{leaves[static_cast<std::size_t>(n)]};
  Operand pairs[16][8];
  Operand triples[16][192];
  const auto trees = [&](unsigned mask) -> const Operand* {
    switch (LeafCount(mask)) {
      case 1: return &leaf[std::countr_zero(mask)];
      case 2: return pairs[mask];
      default: return triples[mask];
    }
  };
  // Starts at 3, the smallest mask with two leaves. Going upwards guarantees that the pairs a
  // triple reads are already filled.
  for (unsigned mask = 3; mask < kFullMask; ++mask) {
    const int size = LeafCount(mask);
    if (size < 2) continue;
    Operand* o = size == 2 ? pairs[mask] : triples[mask];
    for (unsigned left = 1; left < mask; ++left) {
      if ((left & ~mask) != 0) continue;
      const Operand* l = trees(left);
      const Operand* r = trees(mask ^ left);
      const std::int64_t leftCount = TreeCount(LeafCount(left));
      const std::int64_t rightCount = TreeCount(LeafCount(mask ^ left));
      for (const Operator op : kOperators)
        for (std::int64_t i = 0; i < leftCount; ++i)
          for (std::int64_t j = 0; j < rightCount; ++j) *o++ = Apply(op, l[i], r[j]);
    }
  }
  const RootTable& roots = Roots();
  // Counts roots instead of calling RootIndex, which works only because the loops below run in
  // canonical order: left mask, operator, left tree, right tree. Swapping two of them would send
  // outcomes to the wrong slots.
  std::uint32_t root = 0;
  for (unsigned left = 1; left < kFullMask; ++left) {
    const Operand* l = trees(left);
    const Operand* r = trees(kFullMask ^ left);
    const std::int64_t leftCount = TreeCount(LeafCount(left));
    const std::int64_t rightCount = TreeCount(LeafCount(kFullMask ^ left));
    for (const Operator op : kOperators)
      for (std::int64_t i = 0; i < leftCount; ++i)
        for (std::int64_t j = 0; j < rightCount; ++j) {
          const std::uint16_t candidate = roots.candidate[root++];
          out[candidate / kTreesPerOrdering][candidate % kTreesPerOrdering] = Apply(op, l[i], r[j]);
        }
  }
}

namespace {
// The 80 bits of two values, without a call to memcmp.
bool SameBits(const Extended& a, const Extended& b) noexcept {
  // Stricter than == for zeros: +0 and -0 differ in their sign bit and count as different leaves.
  return BitsOf(a) == BitsOf(b);
}
}  // namespace

// Maps each ordering to the lowest-numbered one that reads the same values in the same places, so
// an ordering is worth evaluating only if it maps to itself. For leaves 5, 5, 3, 3 the classes are
// 0, 0, 2, 2, and orderings 0 1 2 3 and 1 0 2 3 both get code 160.
std::array<int, kOrderingCount> FirstOrderingsWithSameLeaves(const std::array<Extended, 4>& leaves) noexcept {
  // Each leaf by the first leaf equal to it, comparing the 80 bits of each
  // value, not the padding of long double; an ordering is then the code of
  // its leaves' classes, and the first ordering of each code is kept.
  std::array<unsigned, 4> classOf{};
  for (unsigned leaf = 0; leaf < 4; ++leaf) {
    classOf[leaf] = leaf;
    for (unsigned earlier = 0; earlier < leaf; ++earlier) {
      if (SameBits(leaves[earlier], leaves[leaf])) {
        classOf[leaf] = classOf[earlier];
        break;
      }
    }
  }
  std::array<int, kOrderingCount> first{};
  if (classOf == std::array<unsigned, 4>{0, 1, 2, 3}) {
    // Four different leaves: every ordering is its own first.
    for (int ordering = 0; ordering < kOrderingCount; ++ordering) first[static_cast<std::size_t>(ordering)] = ordering;
    return first;
  }
  std::array<std::int8_t, 256> firstOfCode;
  firstOfCode.fill(-1);
  for (int ordering = 0; ordering < kOrderingCount; ++ordering) {
    const auto& order = kOrderings[static_cast<std::size_t>(ordering)];
    unsigned code = 0;
    // Two bits for each position hold a class from 0 to 3, so a code is at most 255 and fits the
    // table of 256.
    for (std::size_t n = 0; n < 4; ++n) code |= classOf[order[n]] << (2 * n);
    if (firstOfCode[code] < 0) firstOfCode[code] = static_cast<std::int8_t>(ordering);
    first[static_cast<std::size_t>(ordering)] = firstOfCode[code];
  }
  return first;
}

// The first pass counts the shapes of each tree and notes the lowest, the second turns the counts
// into running starts: counts 2, 1, 3 give begins 0, 2, 3. A tree with no shapes gets the same
// begin as the tree after it.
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

// The second half of a counting sort: the shapes of a tree fill the count slots from its begin. It
// reads kTreeShapes while being initialised, so it must stay defined after it.
const std::array<std::uint16_t, kShapesPerOrdering> kShapesByTree = [] {
  std::array<std::uint16_t, kShapesPerOrdering> shapes{};
  std::array<std::uint8_t, kTreesPerOrdering> filled{};
  for (int shape = 0; shape < kShapesPerOrdering; ++shape) {
    const std::size_t tree = kShapeTrees[static_cast<std::size_t>(shape)];
    // Shapes are visited in increasing order, so each tree's run is ascending and starts with the
    // shape stored as its first.
    shapes[kTreeShapes[tree].begin + filled[tree]++] = static_cast<std::uint16_t>(shape);
  }
  return shapes;
}();

}  // namespace tavimo
