// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the C++ library of the WebAssembly toolchain (libc++ 13) lacks and
// the core uses: std::bit_cast and the floating-point std::to_chars and
// std::from_chars. The wasm build puts this header before every source
// file (-include), so that the core's own files stay as they are; where
// the library has them, nothing here is compiled. The C library there
// knows only the "C" locale, so printf and strtod read and write a point.

#if defined(__cplusplus)
#include <version>
#endif
#if defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

_LIBCPP_BEGIN_NAMESPACE_STD

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

namespace tavimo_fallback {

inline to_chars_result Copied(char* first, char* last, const char* text, size_t size) {
  if (static_cast<size_t>(last - first) < size) return {last, errc::value_too_large};
  memcpy(first, text, size);
  return {first + size, errc()};
}

// The shortest text that reads back as the same value, fixed or with an
// exponent, whichever is shorter (fixed when they tie), as to_chars does.
inline to_chars_result Shortest(char* first, char* last, double value) {
  if (!isfinite(value) || value == 0) {
    char text[8];
    const int n = snprintf(text, sizeof text, "%g", value);
    return Copied(first, last, text, static_cast<size_t>(n));
  }
  char digits[40];
  int precision = 1;
  for (; precision < 17; ++precision) {
    snprintf(digits, sizeof digits, "%.*e", precision - 1, value);
    if (strtod(digits, nullptr) == value) break;
  }
  snprintf(digits, sizeof digits, "%.*e", precision - 1, value);
  // digits: [-]d[.ddd]e±XX
  const bool negative = digits[0] == '-';
  const char* mantissa = digits + (negative ? 1 : 0);
  const char* e = strchr(mantissa, 'e');
  const int exponent = atoi(e + 1);
  char plain[24];
  int count = 0;
  for (const char* c = mantissa; c < e; ++c)
    if (*c != '.') plain[count++] = *c;

  char scientific[48];
  int s = 0;
  if (negative) scientific[s++] = '-';
  scientific[s++] = plain[0];
  if (count > 1) {
    scientific[s++] = '.';
    for (int i = 1; i < count; ++i) scientific[s++] = plain[i];
  }
  s += snprintf(scientific + s, sizeof scientific - static_cast<size_t>(s), "e%c%02d", exponent < 0 ? '-' : '+',
                exponent < 0 ? -exponent : exponent);

  char fixed[400];
  int f = 0;
  if (negative) fixed[f++] = '-';
  if (exponent < 0) {
    fixed[f++] = '0';
    fixed[f++] = '.';
    for (int i = -1; i > exponent; --i) fixed[f++] = '0';
    for (int i = 0; i < count; ++i) fixed[f++] = plain[i];
  } else {
    for (int i = 0; i <= exponent || i < count; ++i) {
      if (i == exponent + 1) fixed[f++] = '.';
      fixed[f++] = i < count ? plain[i] : '0';
    }
  }
  return f <= s ? Copied(first, last, fixed, static_cast<size_t>(f))
                : Copied(first, last, scientific, static_cast<size_t>(s));
}

inline to_chars_result Printed(char* first, char* last, double value, const char* format, int precision) {
  char text[400];
  const int n = snprintf(text, sizeof text, format, precision, value);
  if (n < 0 || static_cast<size_t>(n) >= sizeof text) return {last, errc::value_too_large};
  return Copied(first, last, text, static_cast<size_t>(n));
}

// The general form read by strtod, without what from_chars does not take:
// leading blanks, a plus sign, hexadecimal.
template <class T>
from_chars_result Read(const char* first, const char* last, T& value) {
  const char* start = first;
  if (start < last && *start == '-') ++start;
  if (start == last || !(*start == '.' || (*start >= '0' && *start <= '9') || *start == 'i' || *start == 'I' ||
                          *start == 'n' || *start == 'N')) {
    return {first, errc::invalid_argument};
  }
  char buffer[512];
  const size_t size = static_cast<size_t>(last - first) < sizeof buffer - 1 ? static_cast<size_t>(last - first)
                                                                            : sizeof buffer - 1;
  memcpy(buffer, first, size);
  buffer[size] = '\0';
  // "0x1p3" is read by from_chars as "0".
  if (size >= 2 + static_cast<size_t>(start - first) && start[0] == '0' && (start[1] == 'x' || start[1] == 'X')) {
    buffer[start - first + 1] = '\0';
  }
  char* end = nullptr;
  const double read = strtod(buffer, &end);
  if (end == buffer) return {first, errc::invalid_argument};
  const char* stop = first + (end - buffer);
  if (isinf(read) && !(start < last && (*start == 'i' || *start == 'I'))) return {stop, errc::result_out_of_range};
  value = static_cast<T>(read);
  return {stop, errc()};
}

}  // namespace tavimo_fallback

inline to_chars_result to_chars(char* first, char* last, double value) {
  return tavimo_fallback::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return tavimo_fallback::Shortest(first, last, static_cast<double>(value));
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
  const char* pattern = format == chars_format::fixed        ? "%.*f"
                        : format == chars_format::scientific ? "%.*e"
                                                             : "%.*g";
  return tavimo_fallback::Printed(first, last, value, pattern, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return tavimo_fallback::Read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return tavimo_fallback::Read(first, last, value);
}

_LIBCPP_END_NAMESPACE_STD

#endif
