// SPDX-License-Identifier: GPL-3.0-or-later
// 同屏对战's part of the page's module: the hands dealt from a seed as the
// race rooms deal them, and a player's answer judged as 24点练习 judges it.
// Typed through embind; tavimo-duel.d.ts describes it.

#include <emscripten/bind.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "room_dealing.h"
#include "tavimo/practice/answer_check.h"

namespace tavimo::web {
namespace {

using Cards = std::array<std::string, 4>;

struct DuelDealRequest {
  // The seed's two halves: a JavaScript number holds 53 bits, not 64.
  std::uint32_t seedHigh = 0;
  std::uint32_t seedLow = 0;
  int level = 1;
  practice::CardRange range = practice::CardRange::OneToThirteen;
  std::string target = "24";
  int count = 1;
};

struct DuelHand {
  Cards cards;
  bool solvable = true;
};

struct DuelDeal {
  bool dealt = false;
  std::string message;  // why nothing was dealt
  std::vector<DuelHand> hands;
};

struct DuelVerdict {
  bool right = false;
  bool readable = false;  // the hand and the target read; false only for a hand the page did not deal
  std::string message;    // what the player is told
};

DuelDeal DealDuelHands(const DuelDealRequest& request) {
  const std::uint64_t seed = (std::uint64_t{request.seedHigh} << 32) | request.seedLow;
  const RoomDeal deal = DealRoomHands(seed, request.level, request.range, request.target, request.count);
  DuelDeal duel;
  duel.dealt = deal.kind == RoomDealKind::Dealt;
  duel.message = deal.message;
  for (const RoomHand& hand : deal.hands) duel.hands.push_back({hand.cards, hand.solvable});
  return duel;
}

DuelVerdict CheckDuelAnswer(const std::string& text, const Cards& cards, const std::string& target) {
  DuelVerdict verdict;
  practice::Hand hand;
  try {
    hand = practice::MakeHand(cards[0], cards[1], cards[2], cards[3], target);
  } catch (const InputFailure&) {
    return verdict;
  }
  verdict.readable = true;
  const practice::AnswerCheck check = practice::CheckAnswer(text, hand);
  verdict.right = check.kind == practice::AnswerKind::Right;
  verdict.message = check.message;
  return verdict;
}

}  // namespace
}  // namespace tavimo::web

EMSCRIPTEN_BINDINGS(tavimo_duel) {
  using namespace emscripten;
  using namespace tavimo::web;
  using tavimo::practice::CardRange;

  enum_<CardRange>("DuelCardRange")
      .value("OneToThirteen", CardRange::OneToThirteen)
      .value("OneToTen", CardRange::OneToTen)
      .value("ZeroToNine", CardRange::ZeroToNine);
  value_array<Cards>("DuelCards")
      .element(emscripten::index<0>())
      .element(emscripten::index<1>())
      .element(emscripten::index<2>())
      .element(emscripten::index<3>());
  register_vector<DuelHand>("DuelHandList");
  value_object<DuelHand>("DuelHand").field("cards", &DuelHand::cards).field("solvable", &DuelHand::solvable);
  value_object<DuelDeal>("DuelDeal")
      .field("dealt", &DuelDeal::dealt)
      .field("message", &DuelDeal::message)
      .field("hands", &DuelDeal::hands);
  value_object<DuelDealRequest>("DuelDealRequest")
      .field("seedHigh", &DuelDealRequest::seedHigh)
      .field("seedLow", &DuelDealRequest::seedLow)
      .field("level", &DuelDealRequest::level)
      .field("range", &DuelDealRequest::range)
      .field("target", &DuelDealRequest::target)
      .field("count", &DuelDealRequest::count);
  value_object<DuelVerdict>("DuelVerdict")
      .field("right", &DuelVerdict::right)
      .field("readable", &DuelVerdict::readable)
      .field("message", &DuelVerdict::message);
  function("dealDuelHands", &DealDuelHands);
  function("checkDuelAnswer", &CheckDuelAnswer);
}
