// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one way from a hand's texts to what a fast search of it ends with,
// for any count of cards.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "tavimo/candidates.h"
#include "tavimo/hand_engine.h"
#include "tavimo/solution_list.h"

namespace tavimo {

struct HandResult {
  HandSummary summary;
  // Four cards: the input as read and its matching trees, which the rating
  // walks again. Empty for other counts.
  std::optional<PuzzleInput> input;
  std::vector<HandMatch> matches;
};

// Four cards are summarised as the main window's walk lists them, other
// counts (one to six) as the card search does. Throws InputFailure when a
// text is refused, std::bad_alloc when memory runs out.
HandResult SummariseHand(std::span<const std::string_view> cards, std::string_view target, bool withClasses);

}  // namespace tavimo
