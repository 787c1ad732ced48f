// SPDX-License-Identifier: GPL-3.0-or-later
#include "room_dealing.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "tavimo/candidates.h"
#include "tavimo/texts.h"

namespace tavimo::web {
namespace {

// One of the unsolvable hands, each with its chance in a shuffled deck,
// the cards in the order drawn.
RoomHand DrawUnsolvable(const std::vector<practice::RatedHand>& rated, std::uint64_t ways,
                        practice::Random& random) {
  std::uint64_t pick = random.Below(ways);
  const practice::RatedHand* chosen = nullptr;
  for (const practice::RatedHand& hand : rated) {
    if (hand.level != 0) continue;
    if (pick < hand.ways) {
      chosen = &hand;
      break;
    }
    pick -= hand.ways;
  }
  std::array<int, 4> cards = chosen->cards;
  for (std::size_t n = 3; n > 0; --n) {
    std::swap(cards[n], cards[static_cast<std::size_t>(random.Below(n + 1))]);
  }
  RoomHand hand;
  for (std::size_t n = 0; n < 4; ++n) hand.cards[n] = std::to_string(cards[n]);
  hand.solvable = false;
  return hand;
}

}  // namespace

RoomDeal DealRoomHands(std::uint64_t seed, int level, practice::CardRange range, std::string_view target,
                       int count) {
  RoomDeal deal;
  if (count < 1 || count > kRoomMostHands || level < 1 || level > kLevelCount ||
      static_cast<int>(range) < 0 || static_cast<int>(range) >= practice::kCardRangeCount) {
    deal.kind = RoomDealKind::BadRequest;
    return deal;
  }
  std::vector<practice::RatedHand> rated;
  try {
    rated = practice::RateRange(range, target);
  } catch (const InputFailure&) {
    deal.kind = RoomDealKind::TargetInvalid;
    deal.message = texts::kPracticeTargetInvalid;
    return deal;
  }
  if (!practice::LevelToDeal(rated, level)) {
    deal.kind = RoomDealKind::NoHandFound;
    deal.message = texts::kPracticeNoHandFound;
    return deal;
  }
  std::uint64_t total = 0, unsolvable = 0;
  for (const practice::RatedHand& hand : rated) {
    total += hand.ways;
    if (hand.level == 0) unsolvable += hand.ways;
  }
  const std::uint64_t unsolvableShare = std::min(unsolvable, total / 4);

  practice::Random random(seed);
  practice::Dealer dealer;
  for (int n = 0; n < count; ++n) {
    if (unsolvableShare > 0 && random.Below(total) < unsolvableShare) {
      deal.hands.push_back(DrawUnsolvable(rated, unsolvable, random));
      continue;
    }
    // LevelToDeal found a level above: the dealer always deals.
    const std::optional<practice::DealtHand> dealt = dealer.Deal(level, range, target, random);
    RoomHand hand;
    hand.cards = dealt->hand.cards;
    hand.level = dealt->rating.level;
    deal.hands.push_back(std::move(hand));
  }
  return deal;
}

bool RangeHoldsUnsolvable(practice::CardRange range, std::string_view target) {
  if (static_cast<int>(range) < 0 || static_cast<int>(range) >= practice::kCardRangeCount) return false;
  try {
    const std::vector<practice::RatedHand> rated = practice::RateRange(range, target);
    return std::any_of(rated.begin(), rated.end(), [](const practice::RatedHand& hand) { return hand.level == 0; });
  } catch (const InputFailure&) {
    return false;
  }
}

}  // namespace tavimo::web
