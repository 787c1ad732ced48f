// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Extended constants written as decimals in the tests, the same value in
// every build: 0.1_ext is 0.1 correctly rounded to the x87 format, as the
// compiler rounds 0.1L where long double is that format. (A long double
// literal elsewhere is another format, rounded once more on the way.)

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "tavimo/extended.h"
#include "tavimo/extended_decimal.h"

namespace tavimo {

// decimal = digits [ "." digits ] [ ("e" | "E") [ "-" | "+" ] digits ]
inline Extended operator""_ext(const char* text) {
  std::string digits;
  long point = 0;
  bool seenPoint = false;
  const char* p = text;
  for (; *p != '\0' && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      seenPoint = true;
    } else if (*p != '\'') {
      digits.push_back(*p);
      if (!seenPoint) ++point;
    }
  }
  if (*p == 'e' || *p == 'E') {
    ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long exponent = 0;
    for (; *p >= '0' && *p <= '9'; ++p) exponent = exponent * 10 + (*p - '0');
    point += negative ? -exponent : exponent;
  }
  return FromBits(DecimalToExtended(digits, point));
}

#if TAVIMO_SOFT_EXTENDED
// How a test failure shows a value: its two fields and about what it is.
inline std::ostream& operator<<(std::ostream& out, SoftExtended value) {
  char text[64];
  std::snprintf(text, sizeof text, "%04x:%016llx (%.17g)", value.Bits().signExponent,
                static_cast<unsigned long long>(value.Bits().significand), static_cast<double>(value));
  return out << text;
}
#endif

}  // namespace tavimo
