// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/solution_list.h"

#include <algorithm>

#include "tavimo/distinct.h"
#include "tavimo/engine.h"
#include "tavimo/hand_engine.h"
#include "tavimo/number_text.h"
#include "tavimo/search_run.h"
#include "tavimo/shapes.h"
#include "tavimo/solution_line.h"

namespace tavimo {
namespace {

int FirstPosition(const HandMatch& match) {
  return match.ordering * kShapesPerOrdering + kTreeShapes[match.tree].first;
}

// The hand's matching trees, in walking order of their first candidates.
std::vector<HandMatch> MatchesInWalkOrder(const PuzzleInput& input) {
  std::vector<HandMatch> matches;
  FindHandMatches(input.NumberValues, MatchWindowOf(input.TargetValue), matches);
  std::sort(matches.begin(), matches.end(),
            [](const HandMatch& x, const HandMatch& y) { return FirstPosition(x) < FirstPosition(y); });
  return matches;
}

// The line a run lists for the candidate at a walk position.
std::string SolutionLine(const PuzzleInput& input, int position, Single value) {
  const int shape = position % kShapesPerOrdering;
  OrderingTexts texts;
  texts.LayOutShape(input.NumberTexts, kOrderings[static_cast<std::size_t>(position / kShapesPerOrdering)], shape);
  std::string line;
  texts.Build(shape, line);
  DisplayRewrite(line);
  AppendValue(line, value);
  return line;
}

}  // namespace

HandSolutions FindSolutions(const PuzzleInput& input) {
  HandSolutions found;
  DistinctSolutions classes(input.NumberValues);
  const auto repeats = FirstOrderingsWithSameLeaves(input.NumberValues);
  for (const HandMatch& match : MatchesInWalkOrder(input)) {
    found.solutionCount += kTreeShapes[match.tree].count;
    // An ordering with an earlier one's leaves (equal cards) repeats its
    // formulas: its solutions count, but open no class.
    if (repeats[match.ordering] != match.ordering || !classes.Add(match.ordering, match.tree)) continue;
    DistinctSolution solution;
    solution.ordering = match.ordering;
    solution.tree = match.tree;
    solution.position = FirstPosition(match);
    solution.line = SolutionLine(input, solution.position, match.value);
    found.distinct.push_back(std::move(solution));
  }
  return found;
}

HandSummary SummariseMatches(const PuzzleInput& input, std::span<const HandMatch> matches, bool withClasses) {
  HandSummary summary;
  if (matches.empty()) return summary;
  const HandMatch* first = &matches.front();
  for (const HandMatch& match : matches) {
    summary.solutionCount += kTreeShapes[match.tree].count;
    if (FirstPosition(match) < FirstPosition(*first)) first = &match;
  }
  summary.firstSolution = SolutionLine(input, FirstPosition(*first), first->value);
  if (withClasses) {
    // The number of classes does not depend on the order they are met in.
    // Each candidate is added, as a run adds them: a formula with no value
    // at the residues' points is a class of its own each time.
    // An ordering with an earlier one's leaves repeats its formulas.
    const auto repeats = FirstOrderingsWithSameLeaves(input.NumberValues);
    std::uint32_t firstOrderings = 0;
    for (int ordering = 0; ordering < kOrderingCount; ++ordering) {
      if (repeats[static_cast<std::size_t>(ordering)] == ordering) firstOrderings |= std::uint32_t{1} << ordering;
    }
    summary.distinctCount = static_cast<std::int64_t>(
        DistinctSolutions::CountClasses(input.NumberValues, matches, firstOrderings));
  }
  return summary;
}

}  // namespace tavimo
