// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Playing a hand by pressing cards: a card, an operator, a card, and the
// two become one card holding the exact result. The finished hand is
// judged by the answer check, on the expression the steps built, so
// pressing and typing are held to one rule.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tavimo/practice/answer_check.h"

namespace tavimo::practice {

// An exact rational number, always in lowest terms with a positive
// denominator.
struct Fraction {
  std::int64_t numerator = 0;
  std::int64_t denominator = 1;
  bool operator==(const Fraction&) const = default;
};
// A card's text ("11", "-7", "3.5"); nothing for any other text or one too
// large for the fraction.
std::optional<Fraction> FractionOf(std::string_view text);
// "8/3", "-8/3", "5".
std::string FractionText(const Fraction& value);

enum class OperationFailure { None, DivisionByZero, TooLarge };
struct OperationResult {
  Fraction value;
  OperationFailure failure = OperationFailure::None;
};
// a op b with op one of + - * /.
OperationResult Operate(const Fraction& a, char op, const Fraction& b);

enum class PlayKind {
  Picked,          // a first card chosen (or another one instead)
  Unpicked,        // the chosen card pressed again: nothing is chosen
  OperatorChosen,  // an operator for the chosen card
  NeedCard,        // an operator with no card chosen
  Combined,        // two cards became one
  Refused,         // the operation failed (division by zero, too large): nothing changed
  Finished,        // one card is left: `check` is the verdict
  Ignored,         // no such card, or the hand is over
};

struct PlayOutcome {
  PlayKind kind = PlayKind::Ignored;
  std::string message;  // what the player is told; empty when nothing needs saying
  AnswerCheck check;    // for Finished
};

class CardPlay {
 public:
  struct Card {
    bool present = false;
    Fraction value;
    std::string expression;  // what the card stands for, bracketed unless a card
  };

  // False when a card's text is no exact number (the hand can then only
  // be typed).
  static bool Playable(const Hand& hand);
  // The hand must be Playable.
  explicit CardPlay(const Hand& hand);

  const std::array<Card, 4>& Cards() const { return cards_; }
  std::optional<int> Picked() const { return picked_; }
  std::optional<char> Operator() const { return operator_; }
  int CardsLeft() const;
  bool AtStart() const { return history_.empty(); }
  // The steps taken, each "8/3=8/3"-style: "a op b=result".
  const std::vector<std::string>& Steps() const { return steps_; }
  // The place of the card the last step made; nothing at the start.
  std::optional<int> LastMade() const { return lastMade_; }

  // Slots are 0..3. A card, an operator, a card: the result takes the
  // second card's place and the first one's place is empty.
  PlayOutcome PressCard(int slot);
  // op is one of + - * /.
  PlayOutcome PressOperator(char op);
  // Clears a choice in progress, or else takes the last step back; false
  // when there was nothing to undo.
  bool Undo();
  // The hand as dealt.
  void Restart();

  // The expression the steps built, once one card is left; the answer
  // check reads it back.
  std::string Expression() const;

 private:
  struct Snapshot {
    std::array<Card, 4> cards;
    std::vector<std::string> steps;
    std::optional<int> lastMade;
  };

  Hand hand_;
  std::array<Card, 4> cards_;
  std::array<Card, 4> dealt_;
  std::vector<std::string> steps_;
  std::vector<Snapshot> history_;
  std::optional<int> picked_;
  std::optional<char> operator_;
  std::optional<int> lastMade_;
};

}  // namespace tavimo::practice
