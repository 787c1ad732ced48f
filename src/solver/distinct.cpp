// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/distinct.h"

#include <algorithm>
#include <type_traits>

#include "tavimo/engine.h"
#include "scratch.h"
#include "tavimo/shapes.h"

namespace tavimo {
namespace {

// Arithmetic modulo the Mersenne prime 2^61-1.
constexpr std::uint64_t kPrime = (std::uint64_t{1} << 61) - 1;
__extension__ using Wide = unsigned __int128;

// x is a product of two residues below the prime, so x < (p-1)^2: its low
// 61 bits and the rest add up to below 2p, and one subtraction reduces it.
[[gnu::always_inline]] inline std::uint64_t Reduce(Wide x) noexcept {
  const std::uint64_t r = static_cast<std::uint64_t>(x & kPrime) + static_cast<std::uint64_t>(x >> 61);
  return r >= kPrime ? r - kPrime : r;
}
[[gnu::always_inline]] inline std::uint64_t Mul(std::uint64_t a, std::uint64_t b) noexcept {
  return Reduce(static_cast<Wide>(a) * b);
}
std::uint64_t Add(std::uint64_t a, std::uint64_t b) noexcept {
  const std::uint64_t r = a + b;
  return r >= kPrime ? r - kPrime : r;
}
std::uint64_t Sub(std::uint64_t a, std::uint64_t b) noexcept { return a >= b ? a - b : a + kPrime - b; }

// a^(2^k) by k squarings.
std::uint64_t Square(std::uint64_t a, int times) noexcept {
  for (int i = 0; i < times; ++i) a = Mul(a, a);
  return a;
}

// 1/a = a^(p-2) for a != 0. p-2 = 2^61-3 is 59 ones, then 01 in binary, so
// a^(2^59-1) is built from a^(2^k-1) for k = 1, 2, 4, 8, 16, 32: 61
// squarings and 10 products instead of the 120 of plain square-and-multiply.
std::uint64_t Inverse(std::uint64_t a) noexcept {
  const std::uint64_t ones1 = a;
  const std::uint64_t ones2 = Mul(Square(ones1, 1), ones1);
  const std::uint64_t ones4 = Mul(Square(ones2, 2), ones2);
  const std::uint64_t ones8 = Mul(Square(ones4, 4), ones4);
  const std::uint64_t ones16 = Mul(Square(ones8, 8), ones8);
  const std::uint64_t ones32 = Mul(Square(ones16, 16), ones16);
  const std::uint64_t ones48 = Mul(Square(ones32, 16), ones16);
  const std::uint64_t ones56 = Mul(Square(ones48, 8), ones8);
  const std::uint64_t ones58 = Mul(Square(ones56, 2), ones2);
  const std::uint64_t ones59 = Mul(Square(ones58, 1), ones1);
  return Mul(Square(ones59, 2), a);
}

// A residue of a rational function: numerator over denominator, so that no
// division is needed until the end.
struct Fraction {
  std::uint64_t num;
  std::uint64_t den;
};

[[gnu::always_inline]] inline Fraction ApplyFraction(int op, const Fraction& x, const Fraction& y) noexcept {
  switch (op) {
    case kAdd: return {Add(Mul(x.num, y.den), Mul(y.num, x.den)), Mul(x.den, y.den)};
    case kSubtract: return {Sub(Mul(x.num, y.den), Mul(y.num, x.den)), Mul(x.den, y.den)};
    case kMultiply: return {Mul(x.num, y.num), Mul(x.den, y.den)};
    default: return {Mul(x.num, y.den), Mul(x.den, y.num)};
  }
}

// The same operations with a card's residue, whose denominator is 1: the
// products by 1 left out give the same residues, since every residue here
// is already reduced below the prime.
[[gnu::always_inline]] inline Fraction FractionOpLeaf(int op, const Fraction& x, std::uint64_t y) noexcept {
  switch (op) {
    case kAdd: return {Add(x.num, Mul(y, x.den)), x.den};
    case kSubtract: return {Sub(x.num, Mul(y, x.den)), x.den};
    case kMultiply: return {Mul(x.num, y), x.den};
    default: return {x.num, Mul(x.den, y)};
  }
}
[[gnu::always_inline]] inline Fraction LeafOpFraction(int op, std::uint64_t x, const Fraction& y) noexcept {
  switch (op) {
    case kAdd: return {Add(Mul(x, y.den), y.num), y.den};
    case kSubtract: return {Sub(Mul(x, y.den), y.num), y.den};
    case kMultiply: return {Mul(x, y.num), y.den};
    default: return {Mul(x, y.den), y.num};
  }
}

// The same operations at every point of the classes' test at once.
constexpr int kPointCount = DistinctSolutions::kPoints;
template <typename Each>
[[gnu::always_inline]] inline void ForEachOperator(int op, Each&& each) {
  switch (op) {
    case kAdd: each(std::integral_constant<Operator, kAdd>{}); break;
    case kSubtract: each(std::integral_constant<Operator, kSubtract>{}); break;
    case kMultiply: each(std::integral_constant<Operator, kMultiply>{}); break;
    default: each(std::integral_constant<Operator, kDivide>{}); break;
  }
}
// Operations without division on plain residues (denominators of 1): x
// and y each a residue a point, or a pair's fractions, whose numerators
// are those residues when no division made them.
[[gnu::always_inline]] inline std::uint64_t ResidueAt(const std::uint64_t* x, int p) noexcept { return x[p]; }
[[gnu::always_inline]] inline std::uint64_t ResidueAt(const Fraction* x, int p) noexcept { return x[p].num; }
template <typename X, typename Y>
[[gnu::always_inline]] inline void PlainOps(int op, const X* x, const Y* y, std::uint64_t* out) noexcept {
  switch (op) {
    case kAdd: for (int p = 0; p < kPointCount; ++p) out[p] = Add(ResidueAt(x, p), ResidueAt(y, p)); break;
    case kSubtract: for (int p = 0; p < kPointCount; ++p) out[p] = Sub(ResidueAt(x, p), ResidueAt(y, p)); break;
    default: for (int p = 0; p < kPointCount; ++p) out[p] = Mul(ResidueAt(x, p), ResidueAt(y, p)); break;
  }
}
// Operations with fractions, a card's residue on either side or none.
[[gnu::always_inline]] inline void FractionOps(int op, const Fraction* x, const std::uint64_t* y, Fraction* out) noexcept {
  ForEachOperator(op, [&](auto o) {
    for (int p = 0; p < kPointCount; ++p) out[p] = FractionOpLeaf(o, x[p], y[p]);
  });
}
[[gnu::always_inline]] inline void FractionOps(int op, const std::uint64_t* x, const Fraction* y, Fraction* out) noexcept {
  ForEachOperator(op, [&](auto o) {
    for (int p = 0; p < kPointCount; ++p) out[p] = LeafOpFraction(o, x[p], y[p]);
  });
}
[[gnu::always_inline]] inline void FractionOps(int op, const Fraction* x, const Fraction* y, Fraction* out) noexcept {
  ForEachOperator(op, [&](auto o) {
    for (int p = 0; p < kPointCount; ++p) out[p] = ApplyFraction(o, x[p], y[p]);
  });
}

// A tree of an ordering (`order`: its cards) from the first step, the pair
// of two neighbouring cards, on, as the search performs it: pair(left,
// right, op) gives that step, leaf(position) a card's residues, and
// ops(op, x, y, out) performs op at every point, out being a Step a point
// (plain residues or fractions).
template <typename Step, typename Pair, typename Leaf, typename Ops>
[[gnu::always_inline]] inline void TreeFromPair(int tree, const std::array<std::uint8_t, 4>& order, Pair&& pair,
                                                Leaf&& leaf, Ops&& ops, Step* out) noexcept {
  const int o1 = OperatorOfTree(tree, 0), o2 = OperatorOfTree(tree, 1), o3 = OperatorOfTree(tree, 2);
  Step step[kPointCount];
  switch (KindOfTree(tree)) {
    case TreeKind::LeftLeft:
      ops(o2, pair(order[0], order[1], o1), leaf(2), step);
      ops(o3, step, leaf(3), out);
      break;
    case TreeKind::LeftRight:
      ops(o1, leaf(0), pair(order[1], order[2], o2), step);
      ops(o3, step, leaf(3), out);
      break;
    case TreeKind::Balanced:
      ops(o2, pair(order[0], order[1], o1), pair(order[2], order[3], o3), out);
      break;
    case TreeKind::RightLeft:
      ops(o3, pair(order[1], order[2], o2), leaf(3), step);
      ops(o1, leaf(0), step, out);
      break;
    case TreeKind::RightRight:
      ops(o2, leaf(1), pair(order[2], order[3], o3), step);
      ops(o1, leaf(0), step, out);
      break;
  }
}

// splitmix64: fixed, well-spread residues from a counter.
std::uint64_t Mix(std::uint64_t x) noexcept {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

std::size_t DistinctSolutions::KeyHash::operator()(const Key& key) const noexcept {
  return static_cast<std::size_t>(Mix(key.residues[0] ^ Mix(key.residues[1] ^ Mix(key.residues[2]))));
}

DistinctSolutions::DistinctSolutions(const std::array<Extended, 4>& cardValues)
    : DistinctSolutions(std::span<const Extended>(cardValues)) {}

void DistinctSolutions::VariablesOf(std::span<const Extended> cardValues, int* variableOf) {
  const int cards = static_cast<int>(std::min<std::size_t>(cardValues.size(), kMaxCards));
  int variables = 0;
  for (int card = 0; card < cards; ++card) {
    variableOf[card] = variables;
    for (int earlier = 0; earlier < card; ++earlier) {
      if (cardValues[static_cast<std::size_t>(earlier)] == cardValues[static_cast<std::size_t>(card)]) {
        variableOf[card] = variableOf[earlier];
        break;
      }
    }
    if (variableOf[card] == variables) ++variables;
  }
}

DistinctSolutions::DistinctSolutions(std::span<const Extended> cardValues) {
  // Cards of equal value share the variable of the first of them. The
  // residues depend only on the variable's number, so the same input always
  // gives the same classes.
  const int cards = static_cast<int>(std::min<std::size_t>(cardValues.size(), kMaxCards));
  int variableOf[kMaxCards] = {};
  VariablesOf(cardValues, variableOf);
  // Drawn once for every variable a hand can have: each hand makes one of
  // these, and a 64-bit remainder is a slow instruction.
  static const auto residues = [] {
    std::array<std::array<std::uint64_t, kPoints>, kMaxCards> table{};
    for (int variable = 0; variable < kMaxCards; ++variable) {
      for (int point = 0; point < kPoints; ++point) {
        std::uint64_t residue = 0;
        // Zero would make a division undefined at that point for no reason.
        for (std::uint64_t draw = 0; residue == 0; ++draw) {
          residue = Mix(static_cast<std::uint64_t>(variable * kPoints + point) * 1000 + draw) % kPrime;
        }
        table[static_cast<std::size_t>(variable)][static_cast<std::size_t>(point)] = residue;
      }
    }
    return table;
  }();
  for (int card = 0; card < cards; ++card) cards_[static_cast<std::size_t>(card)] = residues[static_cast<std::size_t>(variableOf[card])];
}

struct DistinctSolutions::Value {
  Fraction point[kPoints];
};

bool DistinctSolutions::AddPostfix(std::span<const std::int8_t> tokens) {
  Value stack[kMaxCards];
  int depth = 0;
  for (const std::int8_t token : tokens) {
    if (token >= 0) {
      for (int point = 0; point < kPoints; ++point) {
        stack[depth].point[point] = {cards_[static_cast<std::size_t>(token)][static_cast<std::size_t>(point)], 1};
      }
      ++depth;
      continue;
    }
    --depth;
    for (int point = 0; point < kPoints; ++point) {
      stack[depth - 1].point[point] = ApplyFraction(-1 - token, stack[depth - 1].point[point], stack[depth].point[point]);
    }
  }
  return AddValues(&stack[0]);
}

DistinctSolutions::Value DistinctSolutions::TreeValue(int ordering, int tree) const {
  const auto& order = kOrderings[static_cast<std::size_t>(ordering)];
  Value value;
  for (int point = 0; point < kPoints; ++point) {
    const auto leaf = [&](int position) {
      return Fraction{cards_[order[static_cast<std::size_t>(position)]][static_cast<std::size_t>(point)], 1};
    };
    // The tree's three operations, as the search performs them.
    value.point[point] = ComputeTree(tree, leaf(0), leaf(1), leaf(2), leaf(3), ApplyFraction);
  }
  return value;
}

bool DistinctSolutions::Add(int ordering, int tree) {
  const Value value = TreeValue(ordering, tree);
  return AddValues(&value);
}

void DistinctSolutions::TreeKeys(std::span<const TreeOfOrdering> trees, Key* keys, bool* defined) const {
  const std::size_t count = trees.size();
  // The trees with a division: their values, and their places in `trees`.
  Scratch<Value, kHandTrees> valueRoom(count);
  Scratch<std::uint32_t, kHandTrees> dividedRoom(count);
  Scratch<std::uint64_t, (kHandTrees + 1) * kPoints> beforeRoom((count + 1) * kPoints);
  Value* const values = valueRoom.get();
  std::uint32_t* const divided = dividedRoom.get();
  std::uint64_t* const before = beforeRoom.get();
  // Each operation on two cards, the first one of every tree, once for
  // all the trees that share it (the same operations as TreeValue, with
  // the products by the cards' denominators of 1 left out).
  Fraction pairs[4][4][4][kPoints];
  std::uint64_t pairDone = 0;
  const auto pair = [&](int left, int right, int op) -> const Fraction* {
    const int slot = (left * 4 + right) * 4 + op;
    Fraction* p = pairs[left][right][op];
    if ((pairDone >> slot & 1) == 0) {
      pairDone |= std::uint64_t{1} << slot;
      const std::uint64_t* x = cards_[static_cast<std::size_t>(left)].data();
      const std::uint64_t* y = cards_[static_cast<std::size_t>(right)].data();
      if (op == kDivide) {
        for (int point = 0; point < kPoints; ++point) p[point] = {x[point], y[point]};
      } else {
        std::uint64_t r[kPoints] = {};
        PlainOps(op, x, y, r);
        for (int point = 0; point < kPoints; ++point) p[point] = {r[point], 1};
      }
    }
    return p;
  };
  // Batch inversion: the inverse of each denominator from one inversion of
  // their product and the products before and after it.
  for (int point = 0; point < kPoints; ++point) before[point] = 1;
  std::size_t dividedCount = 0;
  for (std::size_t index = 0; index < count; ++index) {
    const int ordering = trees[index].ordering;
    const int tree = trees[index].tree;
    const auto& order = kOrderings[static_cast<std::size_t>(ordering)];
    const auto leaf = [&](int position) { return cards_[order[static_cast<std::size_t>(position)]].data(); };
    const int o1 = OperatorOfTree(tree, 0), o2 = OperatorOfTree(tree, 1), o3 = OperatorOfTree(tree, 2);
    // Each operation on all points at once: one choice of operator, and
    // the points' arithmetic side by side.
    if (o1 != kDivide && o2 != kDivide && o3 != kDivide) {
      // No division: every denominator is 1, and the plain residues are
      // the key; the first step is the pair's, as below.
      TreeFromPair(
          tree, order, pair, leaf,
          [](int op, const auto* x, const auto* y, std::uint64_t* r) { PlainOps(op, x, y, r); },
          keys[index].residues.data());
      defined[index] = true;
      continue;
    }
    Fraction* const out = values[dividedCount].point;
    TreeFromPair(
        tree, order, pair, leaf, [](int op, const auto* x, const auto* y, Fraction* r) { FractionOps(op, x, y, r); },
        out);
    // One product per point: three chains that do not wait on each other.
    for (int point = 0; point < kPoints; ++point) {
      // A vanishing denominator is left out of the product; its class is
      // kept apart below.
      const std::size_t n = dividedCount * kPoints + static_cast<std::size_t>(point);
      const std::uint64_t den = out[point].den;
      before[n + kPoints] = den <= 1 ? before[n] : Mul(before[n], den);
    }
    divided[dividedCount++] = static_cast<std::uint32_t>(index);
  }
  // One inversion for the three products; an inverse is the same number
  // however it is reached.
  const std::uint64_t* total = before + dividedCount * kPoints;
  static_assert(kPoints == 3);
  const std::uint64_t product = Mul(Mul(total[0], total[1]), total[2]);
  // Trees without division leave the product at 1, its own inverse.
  const std::uint64_t inverseAll = product == 1 ? 1 : Inverse(product);
  // 1 / (the denominators up to the tree), back from the last.
  std::uint64_t inverseOfRest[kPoints] = {Mul(inverseAll, Mul(total[1], total[2])),
                                          Mul(inverseAll, Mul(total[0], total[2])),
                                          Mul(inverseAll, Mul(total[0], total[1]))};
  for (std::size_t k = dividedCount; k-- > 0;) {
    Key& key = keys[divided[k]];
    bool hasValue = true;
    for (int point = 0; point < kPoints; ++point) {
      const std::size_t n = k * kPoints + static_cast<std::size_t>(point);
      const Fraction& f = values[k].point[point];
      if (f.den == 0) {
        hasValue = false;
        continue;
      }
      if (f.den == 1) {
        // 1 is its own inverse, and multiplying by it changes nothing.
        key.residues[static_cast<std::size_t>(point)] = f.num;
        continue;
      }
      const std::uint64_t inverse = Mul(inverseOfRest[point], before[n]);
      inverseOfRest[point] = Mul(inverseOfRest[point], f.den);
      key.residues[static_cast<std::size_t>(point)] = Mul(f.num, inverse);
    }
    defined[divided[k]] = hasValue;
  }
}

void DistinctSolutions::AddAll(std::span<const TreeOfOrdering> trees) {
  const std::size_t count = trees.size();
  Scratch<Key, kHandTrees> keyRoom(count);
  Scratch<bool, kHandTrees> definedRoom(count);
  Key* const keys = keyRoom.get();
  bool* const defined = definedRoom.get();
  TreeKeys(trees, keys, defined);
  std::size_t keyCount = 0;
  for (std::size_t n = 0; n < count; ++n) {
    if (defined[n]) {
      keys[keyCount++] = keys[n];
    } else {
      // No value at the residues' points: a class of its own each time.
      undefined_ += trees[n].times;
    }
  }
  keyCount = UniqueKeys(keys, keyCount);
  if (classes_ == 0 && seen_.empty() && sorted_.empty()) {
    // The first classes: every unique key is one, and the set is only
    // built if more solutions come.
    sorted_.assign(keys, keys + keyCount);
    classes_ = sorted_.size();
    return;
  }
  MoveSortedToSet();
  for (std::size_t n = 0; n < keyCount; ++n) classes_ += seen_.insert(keys[n]).second ? 1 : 0;
}

std::size_t DistinctSolutions::UniqueKeys(Key* keys, std::size_t count) {
  // An open-addressed table of the kept keys' positions; a residue is
  // already spread over 61 bits, so its low bits are the slot.
  std::size_t slots = 16;
  while (slots < 2 * count) slots *= 2;
  Scratch<std::uint32_t, 4 * kHandTrees> tableRoom(slots);
  std::uint32_t* const table = tableRoom.get();
  std::fill(table, table + slots, 0);  // 0 empty, else position + 1
  std::size_t kept = 0;
  for (std::size_t n = 0; n < count; ++n) {
    std::size_t slot = static_cast<std::size_t>(keys[n].residues[0]) & (slots - 1);
    bool seen = false;
    while (table[slot] != 0) {
      if (keys[table[slot] - 1] == keys[n]) {
        seen = true;
        break;
      }
      slot = (slot + 1) & (slots - 1);
    }
    if (seen) continue;
    keys[kept] = keys[n];
    table[slot] = static_cast<std::uint32_t>(++kept);
  }
  return kept;
}

void DistinctSolutions::MoveSortedToSet() {
  for (const Key& key : sorted_) seen_.insert(key);
  sorted_.clear();
}

bool DistinctSolutions::AddKey(const Value& value, const std::uint64_t* inverses) {
  Key key{};
  for (int point = 0; point < kPoints; ++point) {
    if (value.point[point].den == 0) {
      // The function has no value at this point (its denominator vanishes
      // there): it is kept apart rather than merged on a guess.
      ++undefined_;
      return true;
    }
    key.residues[static_cast<std::size_t>(point)] = Mul(value.point[point].num, inverses[point]);
  }
  MoveSortedToSet();
  if (!seen_.insert(key).second) return false;
  ++classes_;
  return true;
}

bool DistinctSolutions::AddValues(const Value* value) {
  const Fraction* values = value->point;
  std::uint64_t denominators = 1;
  for (int point = 0; point < kPoints; ++point) denominators = Mul(denominators, values[point].den);
  if (denominators == 0) {
    // The function has no value at these points (its denominator vanishes
    // there): it is kept apart rather than merged on a guess.
    ++undefined_;
    return true;
  }
  // One inversion for all points: 1/d_i = (product of the others) / (product of all).
  const std::uint64_t inverseAll = Inverse(denominators);
  std::uint64_t inverses[kPoints];
  for (int point = 0; point < kPoints; ++point) {
    std::uint64_t others = inverseAll;
    for (int other = 0; other < kPoints; ++other) {
      if (other != point) others = Mul(others, values[other].den);
    }
    inverses[point] = others;
  }
  return AddKey(*value, inverses);
}

}  // namespace tavimo
