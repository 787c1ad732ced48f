// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch_hand.h"

#include <new>
#include <utility>

#include "message.h"
#include "rating_text.h"
#include "shown_text.h"
#include "tavimo/candidates.h"
#include "tavimo/card_search.h"
#include "tavimo/hand_summary.h"

namespace tavimo::cli {

namespace {

// Turns one batch hand into an outcome, and that outcome into a tab-separated result line. Solving
// starts from an Invalid outcome and replaces it only once the search succeeds or an exception
// sets a failure kind. The line is built separately, so solving can run on worker threads while
// the writer formats results in input order.
Outcome Solved(HandSummary&& summary) {
  Outcome outcome;
  outcome.kind = Outcome::Kind::Solved;
  outcome.solutionCount = summary.solutionCount;
  outcome.distinctCount = summary.distinctCount;
  outcome.firstSolution = std::move(summary.firstSolution);
  return outcome;
}

}  // namespace

Outcome SolveHand(const Hand& hand, std::string_view defaultTarget, const BatchColumns& columns) noexcept {
  Outcome outcome;
  const std::size_t cards = static_cast<std::size_t>(columns.cards);
  // This must precede Text(): count also includes texts beyond the seven stored positions. With
  // four cards, 4 or 5 texts pass, while 3 or 6 stay Invalid.
  if (hand.overlong || (hand.count != cards && hand.count != cards + 1)) return outcome;
  try {
    const std::string_view target = hand.count == cards + 1 ? hand.Text(cards) : defaultTarget;
    std::string_view texts[kMaxCards];
    for (std::size_t n = 0; n < cards; ++n) texts[n] = hand.Text(n);
    HandResult result;
    try {
      result = SummariseHand(std::span(texts, cards), target, columns.distinct);
    } catch (const InputFailure&) {
      // Returning here keeps the hand Invalid, so the batch goes on; the outer handlers would mark
      // it Failed, which stops the batch.
      return outcome;
    }
    // Only the summary is moved from, so the input and matches remain usable for the rating.
    outcome = Solved(std::move(result.summary));
    // Four cards only: the rating walks the trees the search found. Other
    // counts' rating is not known ("-").
    if (columns.rate && result.input && outcome.solutionCount > 0) {
      outcome.rating = RateHand(*result.input, result.matches);
    }
  } catch (const std::bad_alloc&) {
    // This also overrides Solved when the rating runs out of memory.
    outcome.kind = Outcome::Kind::OutOfMemory;
  } catch (...) {
    outcome.kind = Outcome::Kind::Failed;
  }
  return outcome;
}

void AppendResultLine(std::string& line, const Hand& hand, const Outcome& outcome,
                      const BatchColumns& columns) {
  if (hand.overlong) {
    line += Joined({texts::kBatchLongLineBefore, std::to_string(hand.lineNumber),
                    texts::kBatchLongLineMiddle, std::to_string(kMaxLineBytes),
                    texts::kBatchLongLineAfter});
  } else if (outcome.kind == Outcome::Kind::Solved) {
    line += hand.texts;
  } else {
    // An invalid line may hold anything, an escape sequence among it:
    // shown, never passed on to a terminal.
    AppendShown(line, hand.texts);
  }
  line += '\t';
  if (outcome.kind != Outcome::Kind::Solved) {
    line += texts::kBatchInvalid;
    // An invalid hand's line ends here, without the optional columns.
    return;
  }
  line += std::to_string(outcome.solutionCount);
  line += '\t';
  if (columns.distinct) {
    line += std::to_string(outcome.distinctCount);
    line += '\t';
  }
  if (columns.rate) {
    // A hand without a solution has no rating: "-" keeps the columns.
    line += outcome.rating ? RatingColumns(*outcome.rating) : std::string("-\t-");
    line += '\t';
  }
  line += outcome.firstSolution;
}

}  // namespace tavimo::cli
