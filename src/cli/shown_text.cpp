// SPDX-License-Identifier: GPL-3.0-or-later
#include "shown_text.h"

#include <cstddef>

namespace tavimo::cli {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The length of the well-formed UTF-8 sequence at `pos` (Unicode's table
// of well-formed byte sequences: no overlong forms, no surrogates, nothing
// beyond U+10FFFF), or 0.
std::size_t SequenceLength(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) {
    return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0u;
  };
  const unsigned lead = byte(0);
  const auto in = [](unsigned value, unsigned low, unsigned high) { return value >= low && value <= high; };
  if (lead < 0x80) return 1;
  if (in(lead, 0xC2, 0xDF)) return in(byte(1), 0x80, 0xBF) ? 2 : 0;
  if (in(lead, 0xE0, 0xEF)) {
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;
    return in(byte(1), low, high) && in(byte(2), 0x80, 0xBF) ? 3 : 0;
  }
  if (in(lead, 0xF0, 0xF4)) {
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
    return in(byte(1), low, high) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

}  // namespace

void AppendShown(std::string& line, std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t length = SequenceLength(text, pos);
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (length == 0) {
      line += "\\x";
      line += kHexDigits[lead >> 4];
      line += kHexDigits[lead & 0xF];
      ++pos;
      continue;
    }
    // C0 controls and DEL are one byte; C1 controls are C2 80 to C2 9F.
    unsigned code = 0;
    bool control = false;
    if (length == 1 && (lead < 0x20 || lead == 0x7F)) {
      code = lead;
      control = true;
    } else if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[pos + 1]) < 0xA0) {
      code = static_cast<unsigned char>(text[pos + 1]);
      control = true;
    }
    if (control) {
      line += "U+00";
      line += kHexDigits[code >> 4];
      line += kHexDigits[code & 0xF];
    } else {
      line.append(text, pos, length);
    }
    pos += length;
  }
}

}  // namespace tavimo::cli
