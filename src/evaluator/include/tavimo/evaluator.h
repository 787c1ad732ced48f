// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "tavimo/extended.h"

namespace tavimo {

enum class FailureKind {
  Syntax,            // a byte that starts no factor, a missing ")", left-over text
  Conversion,        // a number token that does not convert
  DivisionByZero,    // non-zero divided by zero
  InvalidOperation,  // zero divided by zero
  Overflow,          // a result beyond the Extended range
  TooDeep,           // brackets nested deeper than kMaxBracketDepth
};

// Brackets may nest this deep. Each level costs three nested calls
// (Factor, Expression, Term); 256 levels stay far inside a 1 MiB thread
// stack even in a sanitizer build (the software format's too: its
// operations are kept out of those frames), and no typed expression comes
// close.
inline constexpr int kMaxBracketDepth = 256;

// The one failure an evaluation ends with: its kind and its message.
class EvaluationFailure : public std::runtime_error {
 public:
  EvaluationFailure(FailureKind kind, const std::string& message)
      : std::runtime_error(message), kind_(kind) {}
  FailureKind kind() const noexcept { return kind_; }

 private:
  FailureKind kind_;
};

// Result of the non-throwing evaluation. On failure `token` is the number
// token that failed to convert (a view into the evaluated text), otherwise
// empty.
struct EvaluationOutcome {
  bool ok = false;
  Extended value = 0;
  FailureKind kind = FailureKind::Syntax;
  std::string_view token;
};

// Evaluates an expression of unsigned decimal numbers (with an optional "%"
// after a number), "+", "-", "*", "/" and brackets, in Extended precision.
// Throws EvaluationFailure, or std::bad_alloc when memory runs out. The text
// is read as typed: there is no sign.
Extended Evaluate(std::string_view text);

// The same with the failure in the outcome, for callers that evaluate
// thousands of texts. Only running out of memory throws (std::bad_alloc):
// a number too long for the quick conversion needs big integers.
EvaluationOutcome TryEvaluate(std::string_view text);

// The message of a failure, as EvaluationFailure carries it.
std::string FailureMessage(FailureKind kind, std::string_view token);

}  // namespace tavimo
