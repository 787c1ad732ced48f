// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks a player's answer to a hand: each card used exactly once, only
// + - * / and brackets, the value judged by the search's match rule.

#include <array>
#include <string>
#include <string_view>

#include "tavimo/candidates.h"
#include "tavimo/extended.h"

namespace tavimo::practice {

enum class AnswerKind {
  Right,
  Empty,             // nothing but blanks
  Unreadable,        // a character or a number that cannot be read, a misplaced sign
  NotACard,          // a number that is none of the cards
  CardTwice,         // a card used more often than the hand holds it
  CardMissing,       // a card not used
  MissingOperator,   // two numbers with nothing between them ("8 3")
  Unfinished,        // an operator at the end, or a bracket left open ("(10-5)*")
  Malformed,         // the evaluator found no complete expression (brackets, operators)
  ArithmeticFailed,  // division by zero, overflow, brackets nested too deep
  WrongValue,        // a value other than the target
};

struct AnswerCheck {
  AnswerKind kind = AnswerKind::Empty;
  std::string message;  // what the player is told; for Right the praise
  Extended value = 0;   // the answer's value when it has one (Right, WrongValue)
};

// The hand as dealt: the card texts as shown (a negative one "-7") and the
// prepared puzzle (values and target).
struct Hand {
  std::array<std::string, 4> cards;
  PuzzleInput input;
};

// Builds a hand from four card texts and a target text; throws
// InputFailure as ReadPuzzleInput does.
Hand MakeHand(std::string_view card1, std::string_view card2, std::string_view card3,
              std::string_view card4, std::string_view target);

// The answer in UTF-8. Blanks are ignored; full-width forms of the ASCII
// characters (as a Chinese input method types them) and × ÷ are read as
// their ASCII operators. Numbers use the program's decimal separator. A
// "-" directly before a number where no operand precedes it ("(-7)",
// "3*-7", "-7+...") is the number's sign. Never throws but std::bad_alloc.
AnswerCheck CheckAnswer(std::string_view answer, const Hand& hand);

}  // namespace tavimo::practice
