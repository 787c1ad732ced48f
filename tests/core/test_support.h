// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the core tests.

#include <ostream>

#include "tavimo/candidates.h"
#include "tavimo/evaluator.h"
#include "tavimo/number_text.h"

namespace tavimo {

// Let GoogleTest print the kinds by name instead of as numbers.
inline void PrintTo(FailureKind kind, std::ostream* out) {
  switch (kind) {
    case FailureKind::Syntax: *out << "Syntax"; return;
    case FailureKind::Conversion: *out << "Conversion"; return;
    case FailureKind::DivisionByZero: *out << "DivisionByZero"; return;
    case FailureKind::InvalidOperation: *out << "InvalidOperation"; return;
    case FailureKind::Overflow: *out << "Overflow"; return;
    case FailureKind::TooDeep: *out << "TooDeep"; return;
  }
  *out << "FailureKind(" << static_cast<int>(kind) << ")";
}

inline void PrintTo(InputFailureKind kind, std::ostream* out) {
  switch (kind) {
    case InputFailureKind::Number1: *out << "Number1"; return;
    case InputFailureKind::Number2: *out << "Number2"; return;
    case InputFailureKind::Number3: *out << "Number3"; return;
    case InputFailureKind::Number4: *out << "Number4"; return;
    case InputFailureKind::Target: *out << "Target"; return;
    case InputFailureKind::Number5: *out << "Number5"; return;
    case InputFailureKind::Number6: *out << "Number6"; return;
  }
  *out << "InputFailureKind(" << static_cast<int>(kind) << ")";
}

namespace testing {

// Sets the program-wide decimal separator for one test and puts the one in
// force before back when the test ends, also when it fails.
class SeparatorScope {
 public:
  explicit SeparatorScope(char separator) : saved_(DecimalSeparator()) {
    SetDecimalSeparator(separator);
  }
  ~SeparatorScope() { SetDecimalSeparator(saved_); }
  SeparatorScope(const SeparatorScope&) = delete;
  SeparatorScope& operator=(const SeparatorScope&) = delete;

 private:
  char saved_;
};

}  // namespace testing
}  // namespace tavimo
