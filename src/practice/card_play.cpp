// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/card_play.h"

#include <limits>
#include <numeric>

#include "tavimo/texts.h"

namespace tavimo::practice {
namespace {

// Lets a player solve a hand by pressing cards and operators, computing in exact fractions. The
// first card pressed becomes the pick, an operator joins it, and a second card completes the step:
// Operate gives the value, which takes the second card's slot while the first card leaves play.
// Before each step the state goes to history_ for Undo. When one card is left, its collected
// expression goes to CheckAnswer for the verdict. The wide type holds products of 64-bit values
// until Reduced has shortened them.
__extension__ typedef __int128 Wide;

// Moves the sign to the numerator and divides by the greatest common divisor, found by Euclid's
// algorithm: 6/-8 becomes -3/4, and 0/5 becomes 0/1. The denominator must not be zero.
std::optional<Fraction> Reduced(Wide numerator, Wide denominator) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  Wide a = numerator < 0 ? -numerator : numerator;
  Wide b = denominator;
  while (b != 0) {
    const Wide r = a % b;
    a = b;
    b = r;
  }
  if (a > 1) {
    numerator /= a;
    denominator /= a;
  }
  constexpr Wide kMax = std::numeric_limits<std::int64_t>::max();
  if (numerator > kMax || numerator < -kMax || denominator > kMax) return std::nullopt;
  return Fraction{static_cast<std::int64_t>(numerator), static_cast<std::int64_t>(denominator)};
}

// A card as an operand of the expression: a negative one bracketed, as
// the answer check reads it.
std::string LeafText(const std::string& card) {
  if (!card.empty() && card.front() == '-') return "(" + card + ")";
  return card;
}

}  // namespace

// Reads "2.50" as 250/100, which reduces to 5/2. A point may also stand first or last, but there
// must be at least one digit.
std::optional<Fraction> FractionOf(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  Wide numerator = 0, denominator = 1;
  bool point = false, digits = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    digits = true;
    numerator = numerator * 10 + (c - '0');
    if (point) denominator *= 10;
    // Testing after each digit keeps a long text from overflowing the wide type. The limit applies
    // before reduction, so a 1 with nineteen decimal zeros is refused although its value is small.
    if (numerator > std::numeric_limits<std::int64_t>::max() ||
        denominator > std::numeric_limits<std::int64_t>::max()) {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  return Reduced(negative ? -numerator : numerator, denominator);
}

std::string FractionText(const Fraction& value) {
  std::string text = std::to_string(value.numerator);
  if (value.denominator != 1) text.append("/").append(std::to_string(value.denominator));
  return text;
}

OperationResult Operate(const Fraction& a, char op, const Fraction& b) {
  // Factors below 2^63 give products below 2^126, so even the sum of two products fits.
  const Wide an = a.numerator, ad = a.denominator, bn = b.numerator, bd = b.denominator;
  std::optional<Fraction> value;
  switch (op) {
    case '+': value = Reduced(an * bd + bn * ad, ad * bd); break;
    case '-': value = Reduced(an * bd - bn * ad, ad * bd); break;
    case '*': value = Reduced(an * bn, ad * bd); break;
    case '/':
      if (bn == 0) return {{}, OperationFailure::DivisionByZero};
      // A negative divisor makes this denominator negative; Reduced moves the sign up.
      value = Reduced(an * bd, ad * bn);
      break;
    default: return {{}, OperationFailure::TooLarge};
  }
  if (!value) return {{}, OperationFailure::TooLarge};
  return {*value, OperationFailure::None};
}

bool CardPlay::Playable(const Hand& hand) {
  for (const std::string& card : hand.cards) {
    if (!FractionOf(card)) return false;
  }
  return true;
}

// The deal is kept apart from the cards in play so that Restart can bring it back. A card that
// FractionOf cannot read gets the default fraction without notice, which is why Playable has to be
// asked first.
CardPlay::CardPlay(const Hand& hand) : hand_(hand) {
  for (std::size_t n = 0; n < 4; ++n) {
    dealt_[n] = {true, FractionOf(hand.cards[n]).value_or(Fraction{}), LeafText(hand.cards[n])};
  }
  cards_ = dealt_;
}

int CardPlay::CardsLeft() const {
  int left = 0;
  for (const Card& card : cards_) left += card.present ? 1 : 0;
  return left;
}

PlayOutcome CardPlay::PressCard(int slot) {
  PlayOutcome outcome;
  if (slot < 0 || slot >= 4 || !cards_[static_cast<std::size_t>(slot)].present || CardsLeft() < 2) {
    return outcome;
  }
  // Returning here also ensures that the two cards combined below are in different slots.
  if (picked_ == slot) {
    picked_.reset();
    operator_.reset();
    outcome.kind = PlayKind::Unpicked;
    return outcome;
  }
  if (!picked_ || !operator_) {
    // With no operator chosen, pressing another card just moves the pick.
    picked_ = slot;
    outcome.kind = PlayKind::Picked;
    return outcome;
  }

  Card& first = cards_[static_cast<std::size_t>(*picked_)];
  Card& second = cards_[static_cast<std::size_t>(slot)];
  const OperationResult result = Operate(first.value, *operator_, second.value);
  if (result.failure != OperationFailure::None) {
    // Only the operator is dropped. The first card stays picked and no history is written, so the
    // player can choose another operator at once.
    operator_.reset();
    outcome.kind = PlayKind::Refused;
    outcome.message = std::string(result.failure == OperationFailure::DivisionByZero
                                      ? texts::kPlayDivisionByZero
                                      : texts::kPlayTooLarge);
    return outcome;
  }
  // Saved after the last refusal and before the first change, so each entry takes back exactly one
  // completed step.
  history_.push_back({cards_, steps_, lastMade_});
  // Built while second still holds its old value. With 8, minus and -3 the line is "8-(-3)=11".
  std::string step = FractionText(first.value);
  step.push_back(*operator_);
  step.append(second.value.numerator < 0 ? "(" + FractionText(second.value) + ")"
                                         : FractionText(second.value));
  step.append("=").append(FractionText(result.value));
  steps_.push_back(std::move(step));
  second = {true, result.value, "(" + first.expression + *operator_ + second.expression + ")"};
  first.present = false;
  lastMade_ = slot;
  picked_.reset();
  operator_.reset();
  if (CardsLeft() > 1) {
    outcome.kind = PlayKind::Combined;
    return outcome;
  }
  outcome.kind = PlayKind::Finished;
  outcome.check = CheckAnswer(Expression(), hand_);
  outcome.message = outcome.check.message;
  return outcome;
}

PlayOutcome CardPlay::PressOperator(char op) {
  PlayOutcome outcome;
  if ((op != '+' && op != '-' && op != '*' && op != '/') || CardsLeft() < 2) return outcome;
  if (!picked_) {
    outcome.kind = PlayKind::NeedCard;
    outcome.message = std::string(texts::kPlayPickFirst);
    return outcome;
  }
  operator_ = op;
  outcome.kind = PlayKind::OperatorChosen;
  return outcome;
}

bool CardPlay::Undo() {
  // A pending pick is taken back alone; the last completed step goes only with the next call.
  if (picked_) {
    picked_.reset();
    operator_.reset();
    return true;
  }
  if (history_.empty()) return false;
  cards_ = history_.back().cards;
  steps_ = history_.back().steps;
  lastMade_ = history_.back().lastMade;
  history_.pop_back();
  return true;
}

void CardPlay::Restart() {
  cards_ = dealt_;
  steps_.clear();
  history_.clear();
  lastMade_.reset();
  picked_.reset();
  operator_.reset();
}

// With one card left, "((8-3)*4)" gives "(8-3)*4". Before any step, the brackets in "(-7)" belong
// to the card itself and stay.
std::string CardPlay::Expression() const {
  for (const Card& card : cards_) {
    if (!card.present) continue;
    const std::string& text = card.expression;
    // The outer brackets of the last step say nothing.
    if (history_.empty() || text.size() < 2 || text.front() != '(') return text;
    return text.substr(1, text.size() - 2);
  }
  return {};
}

}  // namespace tavimo::practice
