// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/evaluator.h"

#include <cmath>
#include <cstdint>

#include "tavimo/number_text.h"
#include "tavimo/powers_of_ten.h"
#include "tavimo/texts.h"

namespace tavimo {
namespace {

// NextChar's answer once every character has been fetched. A NUL byte of the
// text itself looks the same, so the parser also keeps `atEnd_`: without it
// "(7)" followed by a NUL byte would pass as 7.
constexpr char kEndMarker = '\0';

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The software format's operations are long: inlined into the recursion
// (Expression, Term, Factor) they would swell the frame of every bracket
// level, to over 4 KiB in a sanitizer build, past a 1 MiB stack at the
// deepest nesting allowed. There they stay out of line; the x87's are an
// instruction each.
#if TAVIMO_SOFT_EXTENDED
#define TAVIMO_OUT_OF_LINE_IF_SOFT [[gnu::noinline]]
#else
#define TAVIMO_OUT_OF_LINE_IF_SOFT
#endif

// A recursive-descent parser that computes while it parses, with one
// character of look-ahead. Failures are recorded, not thrown: a search
// meets hundreds of failing candidates, and unwinding is costly. Each
// evaluation has its own parser, so evaluations on several threads, or one
// started between two candidates of a run, never share state.
class Parser {
 public:
  explicit Parser(std::string_view text) : next_(text.data()), end_(text.data() + text.size()) {
    CurrentChar = NextChar();
  }

  EvaluationOutcome Run() {
    EvaluationOutcome outcome;
    const Extended value = Expression();
    if (!failed_ && (ErrorFlag || !atEnd_)) SyntaxError();
    if (failed_) {
      outcome.kind = kind_;
      outcome.token = token_;
      return outcome;
    }
    outcome.ok = true;
    outcome.value = value;
    return outcome;
  }

 private:
  char NextChar() noexcept {
    if (next_ == end_) {
      atEnd_ = true;
      return kEndMarker;
    }
    return *next_++;
  }

  // A missing byte is only noted: the enclosing operations still run, so an
  // arithmetic fault on the way out is reported before the missing bracket.
  void Match(char expected) noexcept {
    if (CurrentChar == expected) {
      CurrentChar = NextChar();
    } else {
      ErrorFlag = true;
    }
  }

  // The first failure is final. Clearing the look-ahead ends every loop
  // still open, so the parse unwinds without further checks.
  void Fail(FailureKind kind) noexcept {
    if (!failed_) {
      failed_ = true;
      kind_ = kind;
    }
    CurrentChar = kEndMarker;
  }

  void SyntaxError() noexcept { Fail(FailureKind::Syntax); }

  // The four operations. The checks stand in for floating-point traps:
  // operands are always finite, so an infinite result means overflow.
  Extended Checked(Extended result) noexcept {
    if (IsInf(result)) {
      Fail(FailureKind::Overflow);
      return 0;
    }
    return result;
  }

  Extended Divide(Extended left, Extended right) noexcept {
    if (right == 0) {
      Fail(left == 0 ? FailureKind::InvalidOperation : FailureKind::DivisionByZero);
      return 0;
    }
    return Checked(left / right);
  }

  // left op right, for op "+", "-", "*" or "/".
  TAVIMO_OUT_OF_LINE_IF_SOFT Extended Operate(char op, Extended left, Extended right) noexcept {
    switch (op) {
      case '+': return Checked(left + right);
      case '-': return Checked(left - right);
      case '*': return Checked(left * right);
      default: return Divide(left, right);
    }
  }

  // expression = term { ("+" | "-") term }
  Extended Expression() {
    Extended value = Term();
    while (CurrentChar == '+' || CurrentChar == '-') {
      const char op = CurrentChar;
      Match(op);
      const Extended right = Term();
      if (failed_) return 0;
      value = Operate(op, value, right);
    }
    return value;
  }

  // term = factor { ("*" | "/") factor }
  Extended Term() {
    Extended value = Factor();
    while (CurrentChar == '*' || CurrentChar == '/') {
      const char op = CurrentChar;
      Match(op);
      const Extended right = Factor();
      if (failed_) return 0;
      value = Operate(op, value, right);
    }
    return value;
  }

  // factor = "(" expression ")" | number
  Extended Factor() {
    if (CurrentChar == '(') {
      if (++depth_ > kMaxBracketDepth) {
        Fail(FailureKind::TooDeep);
        return 0;
      }
      Match('(');
      const Extended value = Expression();
      Match(')');
      --depth_;
      return value;
    }
    if (IsDigit(CurrentChar)) return Number();
    SyntaxError();
    return 0;
  }

  // number = digit { digit } [ point { digit } ] [ "%" ]
  // The point is "." or the regional decimal separator; a token whose point
  // is not the separator fails to convert ("3.5" under a comma locale).
  TAVIMO_OUT_OF_LINE_IF_SOFT Extended Number() {
    const char* const begin = next_ - 1;  // the digit in CurrentChar
    const std::string_view rest(begin, static_cast<std::size_t>(end_ - begin));
    const char separator = DecimalSeparator();
    const DecimalDigits token = ScanDecimal(rest, 0, '.', separator);
    next_ = begin + token.end;
    CurrentChar = NextChar();

    // Short tokens are converted here: an integer of at most 18 digits is
    // exact in Extended, and dividing it by an exact power of ten rounds
    // once, as ConvertNumberText does. Longer ones go to it.
    const std::size_t intDigits = token.intEnd - token.intBegin;
    const std::size_t fracDigits = token.fracEnd - token.fracBegin;
    Extended value;
    if (intDigits + fracDigits <= 18 && (token.point == '\0' || token.point == separator)) {
      std::uint64_t mantissa = 0;
      for (std::size_t i = token.intBegin; i < token.intEnd; ++i) mantissa = mantissa * 10 + Digit(rest[i]);
      for (std::size_t i = token.fracBegin; i < token.fracEnd; ++i) mantissa = mantissa * 10 + Digit(rest[i]);
      // Below 10^18 the mantissa fits a signed 64-bit integer: one load.
      value = static_cast<Extended>(static_cast<std::int64_t>(mantissa));
      if (fracDigits > 0) value /= kExactPowersOfTen[fracDigits];
    } else {
      value = ConvertToken(rest.substr(0, token.end));
    }
    if (CurrentChar == '%') {
      Match('%');
      value = value / 100;
    }
    return value;
  }

  static unsigned Digit(char c) noexcept { return static_cast<unsigned>(c - '0'); }

  // A token too long for the quick conversion, or one with a point while
  // the separator is another character. Kept out of line: it is rare, and
  // inlined it would cost every number a larger stack frame.
  [[gnu::noinline]] Extended ConvertToken(std::string_view token) {
    const std::optional<Extended> converted = ConvertNumberText(token);
    if (!converted) {
      Fail(FailureKind::Conversion);
      token_ = token;
      return 0;
    }
    return *converted;
  }

  // The evaluator state, one set per evaluation.
  const char* next_;  // the character after CurrentChar
  const char* end_;
  char CurrentChar = kEndMarker;
  bool ErrorFlag = false;  // an expected closing bracket was missing
  bool atEnd_ = false;

  int depth_ = 0;
  bool failed_ = false;
  FailureKind kind_ = FailureKind::Syntax;
  std::string_view token_;
};

}  // namespace

std::string FailureMessage(FailureKind kind, std::string_view token) {
  switch (kind) {
    case FailureKind::Syntax: return std::string(texts::kSyntaxError);
    case FailureKind::Conversion: {
      // Plain concatenation: the token is never used as a format.
      std::string message(texts::kConversionBefore);
      message.append(token);
      message.append(texts::kConversionAfter);
      return message;
    }
    case FailureKind::DivisionByZero: return std::string(texts::kDivisionByZero);
    case FailureKind::InvalidOperation: return std::string(texts::kInvalidOperation);
    case FailureKind::Overflow: return std::string(texts::kOverflow);
    case FailureKind::TooDeep: return std::string(texts::kTooDeep);
  }
  return std::string(texts::kSyntaxError);
}

EvaluationOutcome TryEvaluate(std::string_view text) { return Parser(text).Run(); }

Extended Evaluate(std::string_view text) {
  const EvaluationOutcome outcome = TryEvaluate(text);
  if (!outcome.ok) throw EvaluationFailure(outcome.kind, FailureMessage(outcome.kind, outcome.token));
  return outcome.value;
}

}  // namespace tavimo
