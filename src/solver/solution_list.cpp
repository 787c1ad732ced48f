#include "tavimo/solution_list.h"

#include <cmath>

#include "tavimo/distinct.h"
#include "tavimo/engine.h"
#include "tavimo/number_text.h"
#include "tavimo/search_run.h"
#include "tavimo/shapes.h"

namespace tavimo {

HandSolutions FindSolutions(const PuzzleInput& input) {
  HandSolutions found;
  DistinctSolutions classes(input.NumberValues);
  OrderingOutcomes outcomes;
  OrderingTexts texts;
  std::array<std::array<Extended, 4>, kOrderingCount> leafValues{};
  for (int ordering = 0; ordering < kOrderingCount; ++ordering) {
    const auto& order = kOrderings[static_cast<std::size_t>(ordering)];
    std::array<Extended, 4>& leaves = leafValues[static_cast<std::size_t>(ordering)];
    for (std::size_t n = 0; n < 4; ++n) leaves[n] = input.NumberValues[order[n]];
    // An ordering with an earlier one's leaves (equal cards) repeats its
    // formulas: its solutions count, but open no class.
    bool repeats = false;
    for (int earlier = 0; earlier < ordering && !repeats; ++earlier) {
      repeats = leafValues[static_cast<std::size_t>(earlier)] == leaves;
    }
    EvaluateOrdering(leaves, outcomes);
    bool laidOut = false;
    for (int shape = 0; shape < kShapesPerOrdering; ++shape) {
      const int tree = kShapeTrees[static_cast<std::size_t>(shape)];
      const Operand& outcome = outcomes[static_cast<std::size_t>(tree)];
      if (!outcome.ok()) continue;
      const Single value = static_cast<Single>(outcome.value);
      if (std::isinf(value) || !MatchesTarget(value, input.TargetValue)) continue;
      ++found.solutionCount;
      if (repeats || !classes.Add(ordering, tree)) continue;
      if (!laidOut) {
        texts.LayOut(input.NumberTexts, order);
        laidOut = true;
      }
      DistinctSolution solution;
      solution.ordering = ordering;
      solution.tree = tree;
      solution.position = ordering * kShapesPerOrdering + shape;
      texts.Build(shape, solution.line);
      DisplayRewrite(solution.line);
      solution.line.push_back('=');
      solution.line.append(FormatGeneral(value, 7, 3));
      found.distinct.push_back(std::move(solution));
    }
  }
  return found;
}

}  // namespace tavimo
