// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A flat JSON object of texts and numbers, for the module's replies.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tavimo::web {

class JsonObject {
 public:
  void Text(std::string_view name, std::string_view value) {
    Name(name);
    Quote(value);
  }
  template <std::size_t N>
  void Text(std::string_view name, const std::string_view (&values)[N]) {
    Name(name);
    text_ += '[';
    for (std::size_t n = 0; n < N; ++n) {
      if (n != 0) text_ += ',';
      Quote(values[n]);
    }
    text_ += ']';
  }
  void Number(std::string_view name, std::int64_t value) {
    Name(name);
    text_ += std::to_string(value);
  }
  void Double(std::string_view name, double value) {
    Name(name);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    text_ += buffer;
  }
  void Bool(std::string_view name, bool value) {
    Name(name);
    text_ += value ? "true" : "false";
  }
  // A value already written as JSON: an object or an array.
  void Json(std::string_view name, std::string_view json) {
    Name(name);
    text_ += json;
  }
  std::string Close() { return text_ + '}'; }

  // A JSON array of the given texts.
  template <typename Range>
  static std::string TextArray(const Range& values) {
    JsonObject out;
    out.text_ = "[";
    bool first = true;
    for (const auto& value : values) {
      if (!first) out.text_ += ',';
      first = false;
      out.Quote(value);
    }
    return out.text_ + ']';
  }

 private:
  void Name(std::string_view name) {
    text_ += text_.size() == 1 ? "" : ",";
    Quote(name);
    text_ += ':';
  }
  // UTF-8 passes as it is; quotes, backslashes and control characters are escaped.
  void Quote(std::string_view value) {
    text_ += '"';
    for (const char c : value) {
      const auto byte = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        text_ += '\\';
        text_ += c;
      } else if (byte < 0x20) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", byte);
        text_ += escape;
      } else {
        text_ += c;
      }
    }
    text_ += '"';
  }

  std::string text_ = "{";
};

}  // namespace tavimo::web
