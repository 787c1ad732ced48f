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

// Converts a number text: blanks, an optional sign, a mantissa of digits
// with at most one decimal separator (a lone separator is zero), an optional
// exponent, blanks. The value is correctly rounded to Extended. Gives
// nothing when the text has another form or its value is beyond the Extended
// range; a value below the range gives a subnormal or zero.
std::optional<Extended> ConvertNumberText(std::string_view text) noexcept;

// The general number format: at most `precision` significant digits (taken
// in 2..18), fixed notation for decimal exponents from -3 to `precision`,
// otherwise "d.dddE-xxx" with at least `exponentDigits` exponent digits
// (more than 4 counts as 0). Uses DecimalSeparator(). `value` must be finite.
std::string FormatGeneral(Extended value, int precision, int exponentDigits);

}  // namespace tavimo
