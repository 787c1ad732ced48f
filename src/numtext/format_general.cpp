#include <cmath>
#include <cstdio>
#include <string>

#include "tavimo/number_text.h"

namespace tavimo {
namespace {

constexpr int kMaxDigits = 18;

// The magnitude's first 18 significant digits, correctly rounded (ties to
// even), and the exponent E for which the magnitude is 0.d1d2... x 10^E.
struct Decimal {
  char digits[kMaxDigits];
  int exponent;
};

Decimal EighteenDigits(Extended magnitude) {
  // glibc prints the exact binary value rounded to nearest-even. Only the
  // digits and the exponent are read, so the C locale's radix does not matter.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Le", kMaxDigits - 1, magnitude);
  Decimal d{};
  int count = 0;
  const char* p = buffer;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9' && count < kMaxDigits) d.digits[count++] = *p;
  }
  const int e10 = (*p == 'e') ? std::atoi(p + 1) : 0;
  d.exponent = e10 + 1;
  return d;
}

}  // namespace

std::string FormatGeneral(Extended value, int precision, int exponentDigits) {
  if (precision < 2) precision = 2;
  if (precision > kMaxDigits) precision = kMaxDigits;
  if (exponentDigits > 4 || exponentDigits < 0) exponentDigits = 0;

  // Callers never pass infinities or NaN; they read as zero rather than crash.
  if (value == 0 || !std::isfinite(value)) return "0";

  Decimal d = EighteenDigits(std::fabs(value));

  // To `precision` digits: a first dropped digit of 5 or more rounds up.
  int n = precision;
  if (precision < kMaxDigits && d.digits[precision] >= '5') {
    int i = precision - 1;
    while (i >= 0 && d.digits[i] == '9') {
      d.digits[i] = '0';
      --i;
    }
    if (i < 0) {
      d.digits[0] = '1';
      for (int k = 1; k < precision; ++k) d.digits[k] = '0';
      ++d.exponent;
    } else {
      ++d.digits[i];
    }
  }
  while (n > 1 && d.digits[n - 1] == '0') --n;

  const char separator = DecimalSeparator();
  const int e = d.exponent;
  std::string out;
  out.reserve(32);
  if (value < 0) out.push_back('-');

  if (e >= -3 && e <= precision) {
    if (e >= 1) {
      for (int k = 0; k < e; ++k) out.push_back(k < n ? d.digits[k] : '0');
      if (n > e) {
        out.push_back(separator);
        out.append(d.digits + e, d.digits + n);
      }
    } else {
      out.push_back('0');
      out.push_back(separator);
      out.append(static_cast<std::size_t>(-e), '0');
      out.append(d.digits, d.digits + n);
    }
  } else {
    out.push_back(d.digits[0]);
    if (n > 1) {
      out.push_back(separator);
      out.append(d.digits + 1, d.digits + n);
    }
    out.push_back('E');
    const int shown = e - 1;
    if (shown < 0) out.push_back('-');
    std::string exponentText = std::to_string(shown < 0 ? -shown : shown);
    if (static_cast<int>(exponentText.size()) < exponentDigits) {
      out.append(static_cast<std::size_t>(exponentDigits) - exponentText.size(), '0');
    }
    out.append(exponentText);
  }
  return out;
}

}  // namespace tavimo
