// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/hand_summary.h"

#include "tavimo/card_search.h"
#include "tavimo/match_rule.h"

namespace tavimo {

// Four cards go through the hand engine, which also leaves the input and matches in the result;
// any other count fills only the summary.
HandResult SummariseHand(std::span<const std::string_view> cards, std::string_view target, bool withClasses) {
  HandResult result;
  if (cards.size() != 4) {
    result.summary = SummariseCards(ReadCardHand(cards, target), withClasses);
    return result;
  }
  // A refused text throws InputFailure here, before any search runs.
  const PuzzleInput& input = result.input.emplace(ReadPuzzleInput(cards[0], cards[1], cards[2], cards[3], target));
  FindHandMatches(input.NumberValues, MatchWindowOf(input.TargetValue), result.matches);
  result.summary = SummariseMatches(input, result.matches, withClasses);
  return result;
}

}  // namespace tavimo
