// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/answer_check.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "tavimo/evaluator.h"
#include "tavimo/number_text.h"
#include "tavimo/match_rule.h"
#include "tavimo/texts.h"

namespace tavimo::practice {
namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The answer as ASCII. A character that maps to none is
// returned as the failure, in UTF-8.
struct Normalised {
  std::string text;
  std::string unreadable;  // the first character that maps to nothing
};

// Decodes one UTF-8 sequence at `pos`; a malformed one gives a single byte
// as code point 0xFFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || pos + static_cast<std::size_t>(length) > text.size()) {
    ++pos;
    return 0xFFFD;
  }
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    code = (code << 6) | (next & 0x3F);
  }
  pos += static_cast<std::size_t>(length);
  return code;
}

// Blanks of every kind a paste may bring: line breaks, tabs, Unicode's
// spaces (the no-break space of a web page among them) and the invisible
// ones. They separate tokens like a space.
bool IsBlank(char32_t code) {
  switch (code) {
    case '\t': case '\n': case '\v': case '\f': case '\r': case ' ':
    case 0x85: case 0xA0: case 0x1680: case 0x180E: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x2060: case 0x3000: case 0xFEFF:
      return true;
    default:
      return code >= 0x2000 && code <= 0x200B;
  }
}

Normalised Normalise(std::string_view answer) {
  Normalised out;
  std::size_t pos = 0;
  while (pos < answer.size()) {
    const std::size_t start = pos;
    char32_t code = NextCodePoint(answer, pos);
    if (code >= 0xFF01 && code <= 0xFF5E) code -= 0xFEE0;  // full-width ASCII
    if (IsBlank(code)) code = ' ';
    if (code == 0x00D7) code = '*';
    if (code == 0x00F7) code = '/';
    if (code == 0x2212) code = '-';  // the minus sign
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
      // A control character is named, never shown: it would break or hide
      // the line of the message.
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
      out.unreadable = name;
      return out;
    }
    if (code >= 0x80) {
      out.unreadable = std::string(answer.substr(start, pos - start));
      return out;
    }
    out.text.push_back(static_cast<char>(code));
  }
  return out;
}

// A plain decimal number text, "-3.50", as its exact value: sign, the
// significant digits and the power of ten of the last one. Nothing for
// another form. Zero has no sign.
struct ExactDecimal {
  bool negative = false;
  std::string digits;
  long exponent = 0;
  bool operator==(const ExactDecimal&) const = default;
};

std::optional<ExactDecimal> ReadExactDecimal(std::string_view text, char separator) {
  // text = ["-"] digit+ [separator digit+]
  ExactDecimal value;
  std::size_t pos = 0;
  if (pos < text.size() && text[pos] == '-') {
    value.negative = true;
    ++pos;
  }
  const DecimalDigits digits = ScanDecimal(text, pos, separator, separator);
  if (digits.empty() || digits.end != text.size()) return std::nullopt;
  std::string all(text.substr(digits.intBegin, digits.intEnd - digits.intBegin));
  all.append(text.substr(digits.fracBegin, digits.fracEnd - digits.fracBegin));
  value.exponent = -static_cast<long>(digits.fracEnd - digits.fracBegin);
  const std::size_t first = all.find_first_not_of('0');
  if (first == std::string::npos) return ExactDecimal{};
  const std::size_t last = all.find_last_not_of('0');
  value.exponent += static_cast<long>(all.size() - 1 - last);
  value.digits = all.substr(first, last - first + 1);
  return value;
}

// Whether a number the player typed is the card: its decimal value equal
// to the card's, not only after rounding to Extended.
bool IsCard(const std::string& typed, Extended value, const std::string& card, Extended cardValue) {
  if (value != cardValue) return false;
  const char separator = DecimalSeparator();
  const std::optional<ExactDecimal> exactCard = ReadExactDecimal(card, separator);
  if (!exactCard) return true;  // a card of another form: its value decides
  return ReadExactDecimal(typed, separator) == exactCard;
}

struct NumberToken {
  std::string typed;  // as the player wrote it, sign included
  Extended value = 0;
};

AnswerCheck Fail(AnswerKind kind, std::string message) {
  AnswerCheck check;
  check.kind = kind;
  check.message = std::move(message);
  return check;
}

std::string Quoted(std::string_view sentence, std::string_view what) { return texts::Format(sentence, {what}); }

}  // namespace

Hand MakeHand(std::string_view card1, std::string_view card2, std::string_view card3,
              std::string_view card4, std::string_view target) {
  Hand hand;
  hand.input = ReadPuzzleInput(card1, card2, card3, card4, target);
  hand.cards = {std::string(card1), std::string(card2), std::string(card3), std::string(card4)};
  return hand;
}

AnswerCheck CheckAnswer(std::string_view answer, const Hand& hand) {
  // answer = the evaluator's expression over numbers, where a number may
  // carry a "-" sign when no operand stands before it: at the start, after
  // "(" or after an operator. Blanks may stand between tokens.
  // The tokens are read here; the evaluator, which reads no sign, gets a
  // signed number as "(0-n)", the way the search builds "(-7)".
  const Normalised normalised = Normalise(answer);
  if (!normalised.unreadable.empty()) {
    return Fail(AnswerKind::Unreadable,
                Quoted(texts::kCheckCharacter, normalised.unreadable));
  }
  const std::string& text = normalised.text;
  if (text.find_first_not_of(' ') == std::string::npos) {
    return Fail(AnswerKind::Empty, std::string(texts::kCheckEmpty));
  }

  const char separator = DecimalSeparator();
  std::string rewritten;
  std::vector<NumberToken> numbers;
  bool operandBefore = false;  // the last token ends an operand: a number or ")"
  bool numberBefore = false;   // ... a number
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == ' ') {
      ++pos;
      continue;
    }
    bool negative = false;
    if (c == '-' && !operandBefore) {
      if (pos + 1 >= text.size() || !IsDigit(text[pos + 1])) {
        return Fail(AnswerKind::Unreadable, std::string(texts::kCheckSign));
      }
      negative = true;
      ++pos;
    }
    if (IsDigit(text[pos])) {
      // Two numbers in a row ("8 3") would run together in the text the
      // evaluator gets.
      const DecimalDigits digits = ScanDecimal(text, pos, '.', separator);
      const std::string_view typed(text.data() + pos, digits.end - pos);
      pos = digits.end;
      NumberToken token;
      token.typed = negative ? "-" + std::string(typed) : std::string(typed);
      if (numberBefore) {
        std::string message = texts::Format(texts::kCheckOperator, {numbers.back().typed, token.typed});
        return Fail(AnswerKind::MissingOperator, std::move(message));
      }
      const std::string evaluated = negative ? "(0-" + std::string(typed) + ")" : std::string(typed);
      const EvaluationOutcome outcome = digits.point != '\0' && digits.point != separator
                                            ? EvaluationOutcome{}
                                            : TryEvaluate(evaluated);
      if (!outcome.ok) {
        return Fail(AnswerKind::Unreadable,
                    Quoted(texts::kCheckNumber, token.typed));
      }
      token.value = outcome.value;
      numbers.push_back(std::move(token));
      rewritten.append(evaluated);
      operandBefore = numberBefore = true;
      continue;
    }
    if (c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')') {
      rewritten.push_back(c);
      operandBefore = c == ')';
      numberBefore = false;
      ++pos;
      continue;
    }
    return Fail(AnswerKind::Unreadable,
                Quoted(texts::kCheckCharacter, std::string_view(&text[pos], 1)));
  }

  // An operator at the end or a bracket left open is an expression not
  // yet written out, whatever cards it has used so far.
  std::ptrdiff_t open = 0;
  for (const char c : rewritten) open += c == '(' ? 1 : c == ')' ? -1 : 0;
  const std::size_t tail = rewritten.find_last_not_of(' ');
  if (open > 0 || (tail != std::string::npos && std::string_view("+-*/(").find(rewritten[tail]) != std::string_view::npos)) {
    return Fail(AnswerKind::Unfinished, std::string(texts::kCheckUnfinished));
  }

  // Each number takes an unused card of its value; equal cards ("3" and
  // "3.0") are interchangeable.
  std::array<bool, 4> used{};
  for (const NumberToken& token : numbers) {
    std::optional<std::size_t> free, taken;
    for (std::size_t card = 0; card < 4; ++card) {
      if (!IsCard(token.typed, token.value, hand.cards[card], hand.input.NumberValues[card])) continue;
      if (!used[card]) {
        free = card;
        break;
      }
      taken = card;
    }
    if (free) {
      used[*free] = true;
    } else if (taken) {
      return Fail(AnswerKind::CardTwice,
                  Quoted(texts::kCheckTwice, hand.cards[*taken]));
    } else {
      return Fail(AnswerKind::NotACard,
                  Quoted(texts::kCheckNotACard, token.typed));
    }
  }
  for (std::size_t card = 0; card < 4; ++card) {
    if (!used[card]) {
      return Fail(AnswerKind::CardMissing,
                  Quoted(texts::kCheckMissing, hand.cards[card]));
    }
  }

  const EvaluationOutcome outcome = TryEvaluate(rewritten);
  if (!outcome.ok) {
    switch (outcome.kind) {
      case FailureKind::DivisionByZero:
      case FailureKind::InvalidOperation:
        return Fail(AnswerKind::ArithmeticFailed, std::string(texts::kCheckDivisionByZero));
      case FailureKind::Overflow:
        return Fail(AnswerKind::ArithmeticFailed, std::string(texts::kCheckOverflow));
      case FailureKind::TooDeep:
        return Fail(AnswerKind::ArithmeticFailed, std::string(texts::kCheckTooDeep));
      case FailureKind::Syntax:
      case FailureKind::Conversion:
        break;
    }
    return Fail(AnswerKind::Malformed, std::string(texts::kCheckSyntax));
  }

  AnswerCheck check;
  check.value = outcome.value;
  const Single value = static_cast<Single>(outcome.value);
  if (!std::isinf(value) && MatchesTarget(value, hand.input.TargetValue)) {
    check.kind = AnswerKind::Right;
    check.message = std::string(texts::kCheckRight);
    return check;
  }
  check.kind = AnswerKind::WrongValue;
  check.message = texts::Format(texts::kCheckValue, {ValueText(outcome.value), ValueText(hand.input.TargetValue)});
  return check;
}

}  // namespace tavimo::practice
