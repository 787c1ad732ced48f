#include "tavimo/solution_traits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "tavimo/engine.h"
#include "tavimo/search_run.h"
#include "tavimo/shapes.h"

namespace tavimo {

namespace {

// Whole up to the rounding of the steps before: 8/3*3 counts as 8.
bool IsWhole(Extended value) {
  return std::fabs(value - std::round(value)) <= 1e-9L * std::max<Extended>(1, std::fabs(value));
}

// The highest card of a deck: values beyond it are no longer read off a card.
constexpr Extended kDeckTop = 13;

double& At(std::array<double, kTraitCount>& traits, Trait trait) {
  return traits[static_cast<std::size_t>(trait)];
}

// The tree over the leaves in evaluation order; nothing when it divides by
// zero or overflows on the way.
std::optional<SolutionWalk> WalkTree(const PuzzleInput& input, const std::array<Extended, 4>& leaves,
                                     int tree) {
  SolutionWalk walk;
  std::size_t done = 0;
  bool failed = false;
  ComputeTree(tree, leaves[0], leaves[1], leaves[2], leaves[3],
              [&](int op, Extended left, Extended right) {
                Extended result = 0;
                switch (op) {
                  case 0: result = left + right; break;
                  case 1: result = left - right; break;
                  case 2: result = left * right; break;
                  default:
                    if (right == 0) {
                      failed = true;
                      right = 1;
                    }
                    result = left / right;
                    break;
                }
                if (std::isinf(result)) failed = true;
                walk.steps[done++] = {op, left, right, result};
                return result;
              });
  if (failed) return std::nullopt;

  auto& traits = walk.traits;
  const Extended target = static_cast<Extended>(input.TargetValue);
  const Extended scale = std::max<Extended>(1, std::fabs(target));
  Extended largest = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    const Extended value = walk.steps[i].result;
    if (!IsWhole(value)) At(traits, Trait::Fraction) = 1;
    if (std::fabs(value) > kDeckTop) At(traits, Trait::PastDeck) += 1;
    largest = std::max(largest, std::fabs(value));
  }
  if (largest > scale) At(traits, Trait::Large) = static_cast<double>(std::log2(largest / scale));
  const Extended first = walk.steps[0].result;
  if (IsWhole(first) && first != 0 && !IsWhole(target / first)) At(traits, Trait::OffFactor) = 1;
  for (const Step& step : walk.steps) {
    if ((step.op == 1 || step.op == 3) && step.left == step.right) At(traits, Trait::Cancel) += 1;
  }
  return walk;
}

// One operation; a failure (division by zero, overflow) is NaN, which
// every later operation keeps, so that nothing built on it matches.
Extended Operate(int op, Extended left, Extended right) {
  Extended result = 0;
  switch (op) {
    case 0: result = left + right; break;
    case 1: result = left - right; break;
    case 2: result = left * right; break;
    default:
      if (right == 0) return std::numeric_limits<Extended>::quiet_NaN();
      result = left / right;
      break;
  }
  return std::isinf(result) ? std::numeric_limits<Extended>::quiet_NaN() : result;
}

// The value of every tree of one ordering (TreeIndex), the sub-results
// that trees share computed once: most trees are not solutions, and only
// those are walked step by step.
void TreeValues(const std::array<Extended, 4>& leaves, std::array<Extended, kTreesPerOrdering>& out) {
  const auto [a, b, c, d] = leaves;
  Extended ab[4], bc[4], cd[4];
  for (int o = 0; o < 4; ++o) {
    ab[o] = Operate(o, a, b);
    bc[o] = Operate(o, b, c);
    cd[o] = Operate(o, c, d);
  }
  const auto at = [&](TreeKind kind, int o1, int o2, int o3) -> Extended& {
    return out[static_cast<std::size_t>(TreeIndex(kind, OperatorChoice(o1, o2, o3)))];
  };
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 4; ++y) {
      const Extended leftLeft = Operate(y, ab[x], c);    // (a x b) y c
      const Extended leftRight = Operate(x, a, bc[y]);   // a x (b y c)
      const Extended rightLeft = Operate(y, bc[x], d);   // (b x c) y d
      const Extended rightRight = Operate(x, b, cd[y]);  // b x (c y d)
      for (int z = 0; z < 4; ++z) {
        at(TreeKind::LeftLeft, x, y, z) = Operate(z, leftLeft, d);
        at(TreeKind::LeftRight, x, y, z) = Operate(z, leftRight, d);
        at(TreeKind::Balanced, x, z, y) = Operate(z, ab[x], cd[y]);
        at(TreeKind::RightLeft, z, x, y) = Operate(z, a, rightLeft);
        at(TreeKind::RightRight, z, x, y) = Operate(z, a, rightRight);
      }
    }
  }
}

}  // namespace

std::array<double, kHandTraitCount> HandTraits(const PuzzleInput& input) {
  std::array<double, kHandTraitCount> traits{};
  std::array<Extended, 4> cards = input.NumberValues;
  traits[static_cast<std::size_t>(HandTrait::Ones)] =
      static_cast<double>(std::count(cards.begin(), cards.end(), Extended{1}));
  std::sort(cards.begin(), cards.end());
  traits[static_cast<std::size_t>(HandTrait::DistinctCards)] =
      static_cast<double>(std::unique(cards.begin(), cards.end()) - cards.begin());
  return traits;
}

SolutionWalk WalkSolution(const PuzzleInput& input, const DistinctSolution& solution) {
  const auto& order = kOrderings[static_cast<std::size_t>(solution.ordering)];
  std::array<Extended, 4> leaves{};
  for (std::size_t n = 0; n < 4; ++n) leaves[n] = input.NumberValues[order[n]];
  // A solution's tree evaluates: the search found it.
  return WalkTree(input, leaves, solution.tree).value_or(SolutionWalk{});
}

std::vector<SolutionWalk> WalkAllSolutions(const PuzzleInput& input) {
  std::vector<SolutionWalk> walks;
  std::array<Extended, 4> leaves = input.NumberValues;
  // Sorted, next_permutation visits each ordering of equal cards once.
  std::sort(leaves.begin(), leaves.end());
  std::array<Extended, kTreesPerOrdering> values;
  do {
    TreeValues(leaves, values);
    for (int tree = 0; tree < kTreesPerOrdering; ++tree) {
      const Extended value = values[static_cast<std::size_t>(tree)];
      if (std::isnan(value) || !MatchesTarget(static_cast<Single>(value), input.TargetValue)) continue;
      if (auto walk = WalkTree(input, leaves, tree)) walks.push_back(*walk);
    }
  } while (std::next_permutation(leaves.begin(), leaves.end()));
  return walks;
}

}  // namespace tavimo
