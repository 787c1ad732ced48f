// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tavimo/extended.h"

namespace tavimo {

// The decimal separator of number texts, in and out. One setting for the
// whole program, "." until changed. It is read once at start-up from the
// user's locale and is otherwise independent of the C library's locale.
char DecimalSeparator() noexcept;
void SetDecimalSeparator(char separator) noexcept;

// Reads LC_NUMERIC from the environment (LC_ALL, LC_NUMERIC, LANG) and sets
// the separator from it; keeps "." when the locale is unknown or its
// separator is not a single byte. Returns the separator now in force.
char InitDecimalSeparatorFromEnvironment();

// The digits of a decimal number starting at `pos`: digits, then
// optionally `point` or `otherPoint` followed by more digits. One scanner
// for the number check, the conversion and the evaluator's number token;
// it reads no sign, no blank and no exponent.
struct DecimalDigits {
  std::size_t intBegin = 0, intEnd = 0;    // the digits before the point
  std::size_t fracBegin = 0, fracEnd = 0;  // the digits after it
  char point = '\0';                       // the point found, or '\0'
  std::size_t end = 0;                     // where the scan stopped
  bool empty() const noexcept { return intEnd == intBegin && point == '\0'; }
};
DecimalDigits ScanDecimal(std::string_view text, std::size_t pos, char point,
                          char otherPoint) noexcept;

// The form a number text must have to stand in a candidate: an optional
// "-", digits, then optionally the decimal separator and digits. The
// evaluator reads every text of this form; blanks, "+", ".5" or "1e2" it
// could not.
bool IsCandidateNumberForm(std::string_view text) noexcept;

// Converts a number text: blanks, an optional sign, a mantissa of digits
// with at most one decimal separator (a lone separator is zero), an optional
// exponent, blanks. The value is correctly rounded to Extended. Gives
// nothing when the text has another form or its value is beyond the Extended
// range; a value below the range gives a subnormal or zero. A text that the
// quick conversion cannot take (more than 19 digits, or a scale beyond
// 10^±27) is converted with big integers: that allocates, so it throws
// std::bad_alloc when memory runs out, which is not the text's fault.
std::optional<Extended> ConvertNumberText(std::string_view text);

// The general number format: at most `precision` significant digits (taken
// in 2..18), fixed notation for decimal exponents from -3 to `precision`,
// otherwise "d.dddE-xxx" with at least `exponentDigits` exponent digits
// (more than 4 counts as 0). Uses DecimalSeparator(). `value` must be finite.
std::string FormatGeneral(Extended value, int precision, int exponentDigits);

// A value as the puzzle's lists, captions and messages show it: the seven
// digits a single-precision value carries.
inline std::string ValueText(Extended value) { return FormatGeneral(value, 7, 3); }
// A value as the calculator shows it: fifteen digits.
inline std::string CalculatorText(Extended value) { return FormatGeneral(value, 15, 0); }

}  // namespace tavimo
