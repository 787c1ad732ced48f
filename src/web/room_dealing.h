// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The hands of a race room, dealt from one seed: the same seed, level,
// range, target and count give the same hands on every server.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tavimo/practice/dealing.h"

namespace tavimo::web {

struct RoomHand {
  std::array<std::string, 4> cards;
  bool solvable = true;
  int level = 0;  // the rating's, 0 for a hand without a solution
};

enum class RoomDealKind { Dealt, TargetInvalid, NoHandFound, BadRequest };

struct RoomDeal {
  RoomDealKind kind = RoomDealKind::Dealt;
  std::string message;  // what the host is told when nothing was dealt
  std::vector<RoomHand> hands;
};

inline constexpr int kRoomMostHands = 64;

// Hands with a solution come from practice's dealer at the level asked
// for. Where the range also holds hands without one for the target, each
// hand is one of those with the chance a shuffled deck deals them, but at
// most one in four, so that 无解 stays a move and never the whole game.
RoomDeal DealRoomHands(std::uint64_t seed, int level, practice::CardRange range, std::string_view target,
                       int count);

// Whether DealRoomHands deals hands without a solution for these: the
// range holds some and the target is valid.
bool RangeHoldsUnsolvable(practice::CardRange range, std::string_view target);

}  // namespace tavimo::web
