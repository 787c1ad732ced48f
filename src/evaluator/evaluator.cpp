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

// A recursive-descent parser that computes while it parses, with one
// character of look-ahead. Failures are recorded, not thrown: a search
// meets hundreds of failing candidates, and unwinding is costly. Each
// evaluation has its own parser, so evaluations on several threads, or one
// started between two candidates of a run, never share state.
class Parser {
 public:
  explicit Parser(std::string_view text)
      : ExprText(text), next_(text.data()), end_(text.data() + text.size()) {
    CurrentChar = NextChar();
  }

  EvaluationOutcome Run() noexcept {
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
    if (std::isinf(result)) {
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

  // expression = term { ("+" | "-") term }
  Extended Expression() noexcept {
    Extended value = Term();
    while (CurrentChar == '+' || CurrentChar == '-') {
      const char op = CurrentChar;
      Match(op);
      const Extended right = Term();
      if (failed_) return 0;
      value = Checked(op == '+' ? value + right : value - right);
    }
    return value;
  }

  // term = factor { ("*" | "/") factor }
  Extended Term() noexcept {
    Extended value = Factor();
    while (CurrentChar == '*' || CurrentChar == '/') {
      const char op = CurrentChar;
      Match(op);
      const Extended right = Factor();
      if (failed_) return 0;
      value = op == '*' ? Checked(value * right) : Divide(value, right);
    }
    return value;
  }

  // factor = "(" expression ")" | number
  Extended Factor() noexcept {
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

  // number = digit { digit } [ "." { digit } ] [ "%" ]
  Extended Number() noexcept {
    const char* const begin = next_ - 1;  // the digit in CurrentChar
    // Short tokens are converted here while they are read: an integer of at
    // most 18 digits is exact in Extended, and dividing it by an exact power
    // of ten rounds once, as ConvertNumberText does. Longer ones go to it.
    std::uint64_t mantissa = static_cast<unsigned>(CurrentChar - '0');
    int digits = 1;
    int fractionDigits = 0;
    bool point = false;
    CurrentChar = NextChar();
    while (IsDigit(CurrentChar)) {
      mantissa = mantissa * 10 + static_cast<unsigned>(CurrentChar - '0');
      ++digits;
      CurrentChar = NextChar();
    }
    if (CurrentChar == '.') {
      point = true;
      CurrentChar = NextChar();
      while (IsDigit(CurrentChar)) {
        mantissa = mantissa * 10 + static_cast<unsigned>(CurrentChar - '0');
        ++digits;
        ++fractionDigits;
        CurrentChar = NextChar();
      }
    }

    Extended value;
    if (digits <= 18 && (!point || DecimalSeparator() == '.')) {
      // Below 10^18 the mantissa fits a signed 64-bit integer: one load.
      value = static_cast<Extended>(static_cast<std::int64_t>(mantissa));
      if (fractionDigits > 0) value /= kExactPowersOfTen[fractionDigits];
    } else {
      value = ConvertToken(begin);
    }
    if (CurrentChar == '%') {
      Match('%');
      value = value / 100;
    }
    return value;
  }

  // A token too long for the quick conversion, or one with a point while
  // the separator is another character. Kept out of line: it is rare, and
  // inlined it would cost every number a larger stack frame.
  [[gnu::noinline]] Extended ConvertToken(const char* begin) noexcept {
    // The token ends before the look-ahead, or at the end of the text.
    const char* const end = atEnd_ ? end_ : next_ - 1;
    const std::string_view token(begin, static_cast<std::size_t>(end - begin));
    const std::optional<Extended> converted = ConvertNumberText(token);
    if (!converted) {
      Fail(FailureKind::Conversion);
      token_ = token;
      return 0;
    }
    return *converted;
  }

  // The evaluator state, one set per evaluation.
  std::string_view ExprText;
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

EvaluationOutcome TryEvaluate(std::string_view text) noexcept { return Parser(text).Run(); }

Extended Evaluate(std::string_view text) {
  const EvaluationOutcome outcome = TryEvaluate(text);
  if (!outcome.ok) throw EvaluationFailure(outcome.kind, FailureMessage(outcome.kind, outcome.token));
  return outcome.value;
}

}  // namespace tavimo
