// SPDX-License-Identifier: GPL-3.0-or-later
// The core as the race rooms' module, for the room server under Node: the
// room's hands dealt from a seed, a player's answer judged as 24点练习
// judges it, whether a hand has a solution (for 无解), and the answer shown
// when a hand ends. Typed through embind; room-module.d.ts describes it.

#include <emscripten/bind.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "room_dealing.h"
#include "tavimo/number_text.h"
#include "tavimo/practice/answer_check.h"
#include "tavimo/rating.h"
#include "tavimo/solution_list.h"

namespace tavimo::web {
namespace {

using Cards = std::array<std::string, 4>;

struct DealRequest {
  // The seed's two halves: a JavaScript number holds 53 bits, not 64.
  std::uint32_t seedHigh = 0;
  std::uint32_t seedLow = 0;
  int level = 1;
  practice::CardRange range = practice::CardRange::OneToThirteen;
  std::string target = "24";
  int count = 1;
};

// practice::AnswerKind, and a hand the core cannot read (never one the
// room dealt).
enum class RoomAnswerKind {
  Right,
  Empty,
  Unreadable,
  NotACard,
  CardTwice,
  CardMissing,
  MissingOperator,
  Malformed,
  ArithmeticFailed,
  WrongValue,
  BadHand,
};

struct AnswerVerdict {
  RoomAnswerKind kind = RoomAnswerKind::Empty;
  std::string message;     // what the player is told
  std::string expression;  // a right answer as everyone is shown it: "(9+3)×(8−6)"
  std::string value;       // its value ("24"); for a wrong value the wrong one
};

enum class Solvability { Solvable, Unsolvable, BadHand };

struct HandAnswer {
  Solvability solvability = Solvability::BadHand;
  std::string expression;  // the easiest distinct solution, shown as a winner's is
  std::string value;
  int distinctCount = 0;
};

RoomAnswerKind RoomKind(practice::AnswerKind kind) {
  switch (kind) {
    case practice::AnswerKind::Right: return RoomAnswerKind::Right;
    case practice::AnswerKind::Empty: return RoomAnswerKind::Empty;
    case practice::AnswerKind::Unreadable: return RoomAnswerKind::Unreadable;
    case practice::AnswerKind::NotACard: return RoomAnswerKind::NotACard;
    case practice::AnswerKind::CardTwice: return RoomAnswerKind::CardTwice;
    case practice::AnswerKind::CardMissing: return RoomAnswerKind::CardMissing;
    case practice::AnswerKind::MissingOperator: return RoomAnswerKind::MissingOperator;
    case practice::AnswerKind::Malformed: return RoomAnswerKind::Malformed;
    case practice::AnswerKind::ArithmeticFailed: return RoomAnswerKind::ArithmeticFailed;
    case practice::AnswerKind::WrongValue: break;
  }
  return RoomAnswerKind::WrongValue;
}

// Appends the code point at `pos` of `text` as UTF-8 and returns it; a
// malformed byte is passed through as it is.
char32_t Take(std::string_view text, std::size_t& pos, std::string& raw) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  if (pos + length > text.size()) {
    raw.assign(1, text[pos++]);
    return lead;
  }
  raw.assign(text.substr(pos, length));
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
  pos += length;
  return code;
}

// An expression the check read as everyone is shown it: blanks dropped,
// full-width forms as ASCII, the operators as the page's buttons show them
// (× ÷ and the minus sign).
std::string ShownExpression(std::string_view text) {
  std::string shown, raw;
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t code = Take(text, pos, raw);
    if (code >= 0xFF01 && code <= 0xFF5E) {
      code -= 0xFEE0;
      raw.assign(1, static_cast<char>(code));
    }
    if (code == ' ' || code == '\t' || code == 0xA0 || code == 0x3000 || (code >= 0x2000 && code <= 0x200B)) continue;
    if (code == '*' || code == 0xD7) shown += "×";
    else if (code == '/' || code == 0xF7) shown += "÷";
    else if (code == '-' || code == 0x2212) shown += "−";
    else shown += raw;
  }
  return shown;
}

bool ReadHand(const Cards& cards, const std::string& target, practice::Hand& hand) {
  try {
    hand = practice::MakeHand(cards[0], cards[1], cards[2], cards[3], target);
    return true;
  } catch (const InputFailure&) {
    return false;
  }
}

RoomDeal DealHands(const DealRequest& request) {
  const std::uint64_t seed = (std::uint64_t{request.seedHigh} << 32) | request.seedLow;
  return DealRoomHands(seed, request.level, request.range, request.target, request.count);
}

AnswerVerdict CheckAnswer(const std::string& text, const Cards& cards, const std::string& target) {
  AnswerVerdict verdict;
  practice::Hand hand;
  if (!ReadHand(cards, target, hand)) {
    verdict.kind = RoomAnswerKind::BadHand;
    return verdict;
  }
  const practice::AnswerCheck check = practice::CheckAnswer(text, hand);
  verdict.kind = RoomKind(check.kind);
  verdict.message = check.message;
  if (check.kind == practice::AnswerKind::Right || check.kind == practice::AnswerKind::WrongValue) {
    verdict.value = ValueText(check.value);
  }
  if (check.kind == practice::AnswerKind::Right) verdict.expression = ShownExpression(text);
  return verdict;
}

HandAnswer AnswerOf(const Cards& cards, const std::string& target) {
  HandAnswer answer;
  practice::Hand hand;
  if (!ReadHand(cards, target, hand)) return answer;
  const HandSolutions solutions = FindSolutions(hand.input);
  answer.distinctCount = static_cast<int>(solutions.distinct.size());
  if (solutions.distinct.empty()) {
    answer.solvability = Solvability::Unsolvable;
    return answer;
  }
  answer.solvability = Solvability::Solvable;
  // The line as a run lists it: the expression, "=", the value.
  const std::string& line = solutions.distinct.at(EasiestSolution(hand.input, solutions)).line;
  const std::size_t equals = line.rfind('=');
  answer.expression = ShownExpression(std::string_view(line).substr(0, equals));
  if (equals != std::string::npos) answer.value = line.substr(equals + 1);
  return answer;
}

bool HoldsUnsolvable(practice::CardRange range, const std::string& target) {
  return RangeHoldsUnsolvable(range, target);
}

Solvability HasSolution(const Cards& cards, const std::string& target) {
  practice::Hand hand;
  if (!ReadHand(cards, target, hand)) return Solvability::BadHand;
  return FindSolutions(hand.input).distinct.empty() ? Solvability::Unsolvable : Solvability::Solvable;
}

}  // namespace
}  // namespace tavimo::web

EMSCRIPTEN_BINDINGS(tavimo_room) {
  using namespace emscripten;
  using namespace tavimo::web;
  using tavimo::practice::CardRange;

  enum_<CardRange>("CardRange")
      .value("OneToThirteen", CardRange::OneToThirteen)
      .value("OneToTen", CardRange::OneToTen)
      .value("ZeroToNine", CardRange::ZeroToNine);
  enum_<RoomDealKind>("DealKind")
      .value("Dealt", RoomDealKind::Dealt)
      .value("TargetInvalid", RoomDealKind::TargetInvalid)
      .value("NoHandFound", RoomDealKind::NoHandFound)
      .value("BadRequest", RoomDealKind::BadRequest);
  enum_<RoomAnswerKind>("AnswerKind")
      .value("Right", RoomAnswerKind::Right)
      .value("Empty", RoomAnswerKind::Empty)
      .value("Unreadable", RoomAnswerKind::Unreadable)
      .value("NotACard", RoomAnswerKind::NotACard)
      .value("CardTwice", RoomAnswerKind::CardTwice)
      .value("CardMissing", RoomAnswerKind::CardMissing)
      .value("MissingOperator", RoomAnswerKind::MissingOperator)
      .value("Malformed", RoomAnswerKind::Malformed)
      .value("ArithmeticFailed", RoomAnswerKind::ArithmeticFailed)
      .value("WrongValue", RoomAnswerKind::WrongValue)
      .value("BadHand", RoomAnswerKind::BadHand);
  enum_<Solvability>("Solvability")
      .value("Solvable", Solvability::Solvable)
      .value("Unsolvable", Solvability::Unsolvable)
      .value("BadHand", Solvability::BadHand);

  value_array<Cards>("Cards")
      .element(emscripten::index<0>())
      .element(emscripten::index<1>())
      .element(emscripten::index<2>())
      .element(emscripten::index<3>());
  value_object<RoomHand>("RoomHand")
      .field("cards", &RoomHand::cards)
      .field("solvable", &RoomHand::solvable)
      .field("level", &RoomHand::level);
  register_vector<RoomHand>("RoomHandList");
  value_object<RoomDeal>("RoomDeal")
      .field("kind", &RoomDeal::kind)
      .field("message", &RoomDeal::message)
      .field("hands", &RoomDeal::hands);
  value_object<DealRequest>("DealRequest")
      .field("seedHigh", &DealRequest::seedHigh)
      .field("seedLow", &DealRequest::seedLow)
      .field("level", &DealRequest::level)
      .field("range", &DealRequest::range)
      .field("target", &DealRequest::target)
      .field("count", &DealRequest::count);
  value_object<AnswerVerdict>("AnswerVerdict")
      .field("kind", &AnswerVerdict::kind)
      .field("message", &AnswerVerdict::message)
      .field("expression", &AnswerVerdict::expression)
      .field("value", &AnswerVerdict::value);
  value_object<HandAnswer>("HandAnswer")
      .field("solvability", &HandAnswer::solvability)
      .field("expression", &HandAnswer::expression)
      .field("value", &HandAnswer::value)
      .field("distinctCount", &HandAnswer::distinctCount);

  function("dealHands", &DealHands);
  function("checkAnswer", &CheckAnswer);
  function("hasSolution", &HasSolution);
  function("handAnswer", &AnswerOf);
  function("rangeHoldsUnsolvable", &HoldsUnsolvable);
}
