// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/number_text.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "tavimo/extended_decimal.h"
#include "tavimo/powers_of_ten.h"

namespace tavimo {
namespace {

std::atomic<char> gDecimalSeparator{'.'};

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Significant digits kept for the exact conversion. Every midpoint between
// two neighbouring Extended values, subnormal ones included, has fewer
// significant decimal digits than this, so the kept digits followed by one
// nonzero digit standing for any dropped nonzero ones round exactly as the
// whole text would, and a text of any length costs no more than this.
constexpr std::size_t kKeptDigits = 11600;

// Correctly rounds digits (int part, then fraction, without leading int
// zeros or trailing fraction zeros) times 10^exponent, at least one digit
// nonzero, with the program's own exact conversion: the same bits on every
// machine. (glibc's strtold, which the x87 build once took here, reads some
// long subnormal texts one step low.) The big integers allocate: throws
// std::bad_alloc when memory runs out. Out of line, so that the common short
// numbers do not pay for its stack frame.
[[gnu::noinline]] Extended ConvertLongDecimal(std::string_view intDigits, std::string_view fracDigits,
                                              int exponent) {
  // The value is 0.<digits> times 10^point.
  long point = static_cast<long>(exponent) + static_cast<long>(intDigits.size());
  std::string_view first = intDigits;
  std::string_view second = fracDigits;
  if (first.empty()) {
    while (!second.empty() && second.front() == '0') {
      second.remove_prefix(1);
      --point;
    }
  }
  std::string digits;
  digits.reserve(std::min(first.size() + second.size(), kKeptDigits + 1));
  bool dropped = false;  // a nonzero digit beyond the kept ones
  for (const std::string_view part : {first, second}) {
    for (const char c : part) {
      if (digits.size() < kKeptDigits) {
        digits.push_back(c);
      } else if (c != '0') {
        dropped = true;
        break;
      }
    }
  }
  if (dropped) digits.push_back('1');
  return FromBits(DecimalToExtended(digits, point));
}

}  // namespace

char DecimalSeparator() noexcept { return gDecimalSeparator.load(std::memory_order_relaxed); }

void SetDecimalSeparator(char separator) noexcept {
  gDecimalSeparator.store(separator, std::memory_order_relaxed);
}

char InitDecimalSeparatorFromEnvironment() {
  char separator = '.';
  if (locale_t user = newlocale(LC_NUMERIC_MASK, "", locale_t{})) {
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    // A multi-byte radix (none is common) cannot be typed as one byte: keep ".".
    if (radix != nullptr && std::strlen(radix) == 1 && !IsDigit(radix[0]) && radix[0] != '-' &&
        radix[0] != '+' && radix[0] != ' ' && radix[0] != 'e' && radix[0] != 'E') {
      separator = radix[0];
    }
    freelocale(user);
  }
  SetDecimalSeparator(separator);
  return separator;
}

DecimalDigits ScanDecimal(std::string_view text, std::size_t pos, char point,
                          char otherPoint) noexcept {
  // number = digit { digit } [ point { digit } ]   (the leading digit optional)
  DecimalDigits d;
  const std::size_t n = text.size();
  d.intBegin = pos;
  while (pos < n && IsDigit(text[pos])) ++pos;
  d.intEnd = pos;
  d.fracBegin = d.fracEnd = pos;
  if (pos < n && (text[pos] == point || text[pos] == otherPoint)) {
    d.point = text[pos];
    ++pos;
    d.fracBegin = pos;
    while (pos < n && IsDigit(text[pos])) ++pos;
    d.fracEnd = pos;
  }
  d.end = pos;
  return d;
}

bool IsCandidateNumberForm(std::string_view text) noexcept {
  const std::size_t start = !text.empty() && text.front() == '-' ? 1 : 0;
  const char separator = DecimalSeparator();
  const DecimalDigits d = ScanDecimal(text, start, separator, separator);
  return d.intEnd > d.intBegin && d.end == text.size();
}

std::optional<Extended> ConvertNumberText(std::string_view text) {
  const char separator = DecimalSeparator();
  const std::size_t n = text.size();
  std::size_t i = 0;

  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  // Mantissa: digits, then optionally the separator and more digits; a
  // lone separator reads as zero.
  const DecimalDigits mantissa = ScanDecimal(text, i, separator, separator);
  if (mantissa.empty()) return std::nullopt;
  i = mantissa.end;

  // Exponent digits are taken only while the exponent is below 500, so a
  // text cannot ask for an exponent beyond the range by sheer length.
  int exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    while (i < n && IsDigit(text[i]) && exponent < 500) {
      exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (negativeExponent) exponent = -exponent;
  }

  while (i < n && text[i] == ' ') ++i;
  if (i != n) return std::nullopt;

  // Significant digits without leading zeros; the exponent absorbs the
  // fraction's length.
  std::string_view intDigits = text.substr(mantissa.intBegin, mantissa.intEnd - mantissa.intBegin);
  std::string_view fracDigits =
      text.substr(mantissa.fracBegin, mantissa.fracEnd - mantissa.fracBegin);
  while (!fracDigits.empty() && fracDigits.back() == '0') fracDigits.remove_suffix(1);
  while (!intDigits.empty() && intDigits.front() == '0') intDigits.remove_prefix(1);

  Extended value;
  const std::size_t digitCount = intDigits.size() + fracDigits.size();
  if (digitCount == 0) {
    value = 0;
  } else {
    const long scale = static_cast<long>(exponent) - static_cast<long>(fracDigits.size());
    if (digitCount <= 19 && scale >= -kMaxExactPowerOfTen && scale <= kMaxExactPowerOfTen) {
      // Fast path: an exact integer and an exact power of ten, one rounding.
      std::uint64_t m = 0;
      for (char c : intDigits) m = m * 10 + static_cast<unsigned>(c - '0');
      for (char c : fracDigits) m = m * 10 + static_cast<unsigned>(c - '0');
      const Extended mantissa = static_cast<Extended>(m);
      value = scale < 0 ? mantissa / kExactPowersOfTen[-scale]
                        : mantissa * kExactPowersOfTen[scale];
    } else {
      value = ConvertLongDecimal(intDigits, fracDigits, exponent);
      if (IsInf(value)) return std::nullopt;
    }
  }
  return negative ? -value : value;
}

}  // namespace tavimo
