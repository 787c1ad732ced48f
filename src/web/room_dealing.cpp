// SPDX-License-Identifier: GPL-3.0-or-later
#include "room_dealing.h"

#include <algorithm>
#include <list>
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

// A range rated for a target, with a dealer that holds the same rating:
// rating a range takes tens of milliseconds, and a server deals many games
// of a few choices. The dealer's hands depend on the random draws alone, so
// sharing it between rooms changes no room's hands. The module runs on one
// thread.
struct RatedRange {
  practice::CardRange range;
  std::string target;
  std::vector<practice::RatedHand> rated;
  practice::Dealer dealer;
};

constexpr std::size_t kRatedRangesKept = 16;

// The rated range, rated now when it is not among the last few used.
// Throws InputFailure for a target that is not valid.
RatedRange& RatedFor(practice::CardRange range, std::string_view target) {
  static std::list<RatedRange> kept;
  for (auto entry = kept.begin(); entry != kept.end(); ++entry) {
    if (entry->range == range && entry->target == target) {
      kept.splice(kept.begin(), kept, entry);
      return kept.front();
    }
  }
  std::vector<practice::RatedHand> rated = practice::RateRange(range, target);
  if (kept.size() == kRatedRangesKept) kept.pop_back();
  kept.push_front(RatedRange{range, std::string(target), std::move(rated), {}});
  return kept.front();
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
  RatedRange* entry = nullptr;
  try {
    entry = &RatedFor(range, target);
  } catch (const InputFailure&) {
    deal.kind = RoomDealKind::TargetInvalid;
    deal.message = texts::kPracticeTargetInvalid;
    return deal;
  }
  const std::vector<practice::RatedHand>& rated = entry->rated;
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
  for (int n = 0; n < count; ++n) {
    if (unsolvableShare > 0 && random.Below(total) < unsolvableShare) {
      deal.hands.push_back(DrawUnsolvable(rated, unsolvable, random));
      continue;
    }
    // LevelToDeal found a level above: the dealer always deals.
    const std::optional<practice::DealtHand> dealt = entry->dealer.Deal(level, range, target, random);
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
    const std::vector<practice::RatedHand>& rated = RatedFor(range, target).rated;
    return std::any_of(rated.begin(), rated.end(), [](const practice::RatedHand& hand) { return hand.level == 0; });
  } catch (const InputFailure&) {
    return false;
  }
}

}  // namespace tavimo::web
