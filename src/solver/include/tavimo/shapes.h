// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fixed expression shapes of the candidate walk. Within one ordering of
// the numbers a, b, c, d a candidate is one of 64 operator choices and one
// of 11 bracket patterns: 704 shapes. Read with the evaluator's precedence
// and left association, each shape is one of only five binary trees over
// a, b, c, d, with the operator between a and b always at one node, the one
// between b and c at another and the one between c and d at the third. So an
// ordering has 5 x 64 = 320 distinct expressions, and this header says, at
// compile time, which of them each of the 704 shapes is.

#include <array>
#include <cstdint>
#include <string_view>

namespace tavimo {

inline constexpr int kOrderingCount = 24;  // orderings of the four numbers
// The four operators, in walking order. An operator's value is its index in
// every table laid out by operator (kOperatorTexts, the operator choices,
// the engine's tree indices), so it stays a plain enumeration.
enum Operator : int { kAdd = 0, kSubtract = 1, kMultiply = 2, kDivide = 3 };
inline constexpr int kOperatorCount = 4;
inline constexpr Operator kOperators[kOperatorCount] = {kAdd, kSubtract, kMultiply, kDivide};
// "+" and "-" bind less tightly than "*" and "/".
constexpr bool IsAdditive(int op) noexcept { return op == kAdd || op == kSubtract; }
// "-" and "/": the operators whose operands do not commute.
constexpr bool IsInverse(int op) noexcept { return op == kSubtract || op == kDivide; }
inline constexpr int kOperatorChoices = 64;  // 4 x 4 x 4
inline constexpr int kPatternCount = 11;
inline constexpr int kShapesPerOrdering = kOperatorChoices * kPatternCount;  // 704
inline constexpr int kTreeKindCount = 5;
inline constexpr int kTreesPerOrdering = kTreeKindCount * kOperatorChoices;  // 320

// The operators' characters, by operator.
inline constexpr char kOperatorTexts[kOperatorCount] = {'+', '-', '*', '/'};

// The bracket patterns in walking order: a-d are the numbers, 1-3 the
// operators between them, brackets stand for themselves.
inline constexpr std::string_view kBracketPatterns[kPatternCount] = {
    "a1b2c3d",     "(a1b)2c3d",   "a1(b2c)3d",   "a1b2(c3d)",   "(a1b2c)3d",   "a1(b2c3d)",
    "(a1b)2(c3d)", "((a1b)2c)3d", "(a1(b2c))3d", "a1((b2c)3d)", "a1(b2(c3d))",
};

// The five trees; "1", "2", "3" name the operator between a-b, b-c, c-d.
enum class TreeKind : std::uint8_t {
  LeftLeft,    // ((a1b)2c)3d
  LeftRight,   // (a1(b2c))3d
  Balanced,    // (a1b)2(c3d)
  RightLeft,   // a1((b2c)3d)
  RightRight,  // a1(b2(c3d))
};

// An operator choice as one number: o1 * 16 + o2 * 4 + o3, each 0..3.
constexpr int OperatorChoice(int o1, int o2, int o3) noexcept { return o1 * 16 + o2 * 4 + o3; }

// A tree of one ordering: its kind and its operator choice, 0..319.
constexpr int TreeIndex(TreeKind kind, int operatorChoice) noexcept {
  return static_cast<int>(kind) * kOperatorChoices + operatorChoice;
}
constexpr TreeKind KindOfTree(int tree) noexcept {
  return static_cast<TreeKind>(tree / kOperatorChoices);
}
constexpr Operator OperatorOfTree(int tree, int gap) noexcept {  // gap 0..2
  return static_cast<Operator>((tree % kOperatorChoices) >> (2 * (2 - gap)) & 3);
}

// A tree's three operations on the leaves a, b, c, d, in the order the
// evaluator performs them (a left operand before a right one), for any kind
// of value: `apply(op, left, right)` performs operator index op.
template <typename Value, typename ApplyOperator>
Value ComputeTree(int tree, const Value& a, const Value& b, const Value& c, const Value& d,
                  ApplyOperator&& apply) {
  const Operator o1 = OperatorOfTree(tree, 0);
  const Operator o2 = OperatorOfTree(tree, 1);
  const Operator o3 = OperatorOfTree(tree, 2);
  switch (KindOfTree(tree)) {
    case TreeKind::LeftLeft: return apply(o3, apply(o2, apply(o1, a, b), c), d);
    case TreeKind::LeftRight: return apply(o3, apply(o1, a, apply(o2, b, c)), d);
    case TreeKind::Balanced: {
      const Value left = apply(o1, a, b);
      return apply(o2, left, apply(o3, c, d));
    }
    case TreeKind::RightLeft: return apply(o1, a, apply(o3, apply(o2, b, c), d));
    case TreeKind::RightRight: break;
  }
  return apply(o1, a, apply(o2, b, apply(o3, c, d)));
}

namespace shapes_detail {

// Reads a pattern with its operators filled in, as the evaluator would, and
// notes in which order the three operations happen (by their gap, 0..2).
struct PatternReader {
  std::string_view pattern;
  int operators[3];
  std::size_t pos = 0;
  int order[3] = {-1, -1, -1};
  int done = 0;

  constexpr char Current() const { return pos < pattern.size() ? pattern[pos] : '\0'; }
  constexpr bool AtOperator(bool additive) const {
    const char c = Current();
    if (c < '1' || c > '3') return false;
    return IsAdditive(operators[c - '1']) == additive;
  }

  // expression = term { ("+" | "-") term }
  constexpr void Expression() {
    Term();
    while (AtOperator(true)) {
      const int gap = Current() - '1';
      ++pos;
      Term();
      order[done++] = gap;
    }
  }

  // term = factor { ("*" | "/") factor }
  constexpr void Term() {
    Factor();
    while (AtOperator(false)) {
      const int gap = Current() - '1';
      ++pos;
      Factor();
      order[done++] = gap;
    }
  }

  // factor = "(" expression ")" | number
  constexpr void Factor() {
    if (Current() == '(') {
      ++pos;
      Expression();
      ++pos;  // ")"
    } else {
      ++pos;  // a, b, c or d
    }
  }
};

// The operations of each tree, in the order the evaluator performs them.
constexpr TreeKind KindFromOrder(const int (&order)[3]) {
  if (order[0] == 0 && order[1] == 1) return TreeKind::LeftLeft;   // 1, 2, 3
  if (order[0] == 1 && order[1] == 0) return TreeKind::LeftRight;  // 2, 1, 3
  if (order[0] == 0 && order[1] == 2) return TreeKind::Balanced;   // 1, 3, 2
  if (order[0] == 1 && order[1] == 2) return TreeKind::RightLeft;  // 2, 3, 1
  return TreeKind::RightRight;                                     // 3, 2, 1
}

constexpr std::array<std::uint16_t, kShapesPerOrdering> BuildShapeTrees() {
  std::array<std::uint16_t, kShapesPerOrdering> trees{};
  for (int choice = 0; choice < kOperatorChoices; ++choice) {
    for (int t = 0; t < kPatternCount; ++t) {
      PatternReader reader{kBracketPatterns[t], {choice >> 4, (choice >> 2) & 3, choice & 3}};
      reader.Expression();
      if (reader.done != 3 || reader.pos != reader.pattern.size()) throw "unreadable pattern";
      trees[static_cast<std::size_t>(choice * kPatternCount + t)] =
          static_cast<std::uint16_t>(TreeIndex(KindFromOrder(reader.order), choice));
    }
  }
  return trees;
}

}  // namespace shapes_detail

// For the shapes of one ordering in walking order (operator choice * 11 +
// pattern), the tree each one evaluates.
inline constexpr std::array<std::uint16_t, kShapesPerOrdering> kShapeTrees =
    shapes_detail::BuildShapeTrees();

static_assert(kShapeTrees[0] == TreeIndex(TreeKind::LeftLeft, 0), "a+b+c+d adds left to right");
static_assert(kShapeTrees[OperatorChoice(0, 2, 0) * kPatternCount] ==
                  TreeIndex(TreeKind::LeftRight, OperatorChoice(0, 2, 0)),
              "a+b*c+d multiplies first");
static_assert(kShapeTrees[OperatorChoice(2, 0, 2) * kPatternCount] ==
                  TreeIndex(TreeKind::Balanced, OperatorChoice(2, 0, 2)),
              "a*b+c*d");
static_assert(kShapeTrees[10] == TreeIndex(TreeKind::RightRight, 0), "a+(b+(c+d))");

}  // namespace tavimo
