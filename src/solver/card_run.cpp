// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/card_run.h"

#include <vector>

#include "tavimo/distinct.h"
#include "tavimo/match_rule.h"
#include "tavimo/solution_line.h"
#include "tavimo/texts.h"

namespace tavimo {

// Runs one hand of cards and streams the outcome to `output`, returning the counts and the reason
// it ended. A trace walks the candidates one by one and lists failures and misses too. Otherwise
// the search gathers all matches first and only those are listed. Both paths hand each match to
// `solution`, which counts it and keeps the first line, so the totals in `result` come from one
// place.
CardRunResult RunCards(const CardHand& hand, const CardRunOptions& options, CardRunOutput& output) {
  CardRunResult result;
  const CardSearch search(hand);
  result.candidates = search.CandidateCount();
  output.Started(result.candidates);
  std::optional<DistinctSolutions> classes;
  if (options.distinct) classes.emplace(std::span<const Extended>(hand.values));

  // Failure is sticky: after one refused line this returns false for good, which ends a trace's
  // walk.
  const auto put = [&](const std::string& line) {
    if (!output.Line(line)) result.outputFailed = true;
    return !result.outputFailed;
  };
  const auto solution = [&](std::int64_t tree, Single value) {
    std::string line = SolutionLine(search.Text(tree), value);
    ++result.solutions;
    if (result.solutions == 1) result.first = line;
    if (classes) {
      // Repeats of a class are still counted as solutions; only their lines are held back.
      const std::vector<std::int8_t> postfix = search.Postfix(tree);
      if (classes->AddPostfix(postfix)) put(line);
    } else if (!options.trace) {
      put(line);
    }
    return line;
  };

  if (options.trace) {
    const MatchWindow window = MatchWindowOf(hand.target);
    search.ForEachCandidate([&](std::int64_t tree, std::optional<Single> value) {
      // A stop is noticed before the candidate is counted, so that the
      // count said at the end is the count of lines listed.
      if (result.tried != 0 && (result.tried & 0xffff) == 0) {
        // Asked after 65536 candidates, then 131072, and so on, never before the first.
        if (output.Stopped()) {
          result.stopped = true;
          return false;
        }
        output.Progress(result.tried);
      }
      ++result.tried;
      std::string line = search.Text(tree);
      if (!value) {
        line.append(texts::kErrorSuffix);
        return put(line);
      }
      if (window.Contains(*value)) {
        // A run that stops at its first solution lists no trace line for it.
        const std::string text = solution(tree, *value);
        if (options.first) {
          result.stoppedAtFirst = true;
          return false;
        }
        return put(text);
      }
      AppendValue(line, *value);
      return put(line);
    });
  } else {
    const std::vector<CardSolution> found =
        search.Solutions([&](std::int64_t done, std::int64_t total) { output.Building(done, total); });
    result.tried = search.CandidateCount();
    for (std::size_t n = 0; n < found.size(); ++n) {
      // First true at n = 4095, so a shorter list is never interrupted here.
      if ((n & 0xfff) == 0xfff && output.Stopped()) {
        result.stopped = true;
        break;
      }
      solution(found[n].tree, found[n].value);
      if (options.first) {
        result.stoppedAtFirst = true;
        // How far the walk came: the candidates up to this one.
        result.tried = 0;
        // Counting comes before the comparison, so a match at the fifth candidate gives 5.
        search.ForEachCandidate([&](std::int64_t tree, std::optional<Single>) {
          ++result.tried;
          return tree != found[n].tree;
        });
        break;
      }
      if (result.outputFailed) break;
    }
  }
  if (classes) result.classes = static_cast<std::int64_t>(classes->size());
  return result;
}

}  // namespace tavimo
