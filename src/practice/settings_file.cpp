// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/settings_file.h"

#include <utility>
#include <vector>

namespace tavimo::practice {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A value as a line holds it: every text reads back as it was written, a
// line break or a blank at either end included.
std::string EscapedValue(std::string_view value) {
  std::string out;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out.append("\\\\"); continue;
      case '\n': out.append("\\n"); continue;
      case '\r': out.append("\\r"); continue;
      case '\t': out.append("\\t"); continue;
      default: break;
    }
    if (byte < 0x20 || byte == 0x7F) {
      const char* const hex = "0123456789ABCDEF";
      out.append("\\x").push_back(hex[byte >> 4]);
      out.push_back(hex[byte & 0xF]);
    } else {
      out.push_back(c);
    }
  }
  const bool quoted = !out.empty() && (out.front() == ' ' || out.back() == ' ' ||
                                       (out.size() >= 2 && out.front() == '"' && out.back() == '"'));
  return quoted ? "\"" + out + "\"" : out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A backslash that starts no escape stands for itself, as in files
// written before values were escaped.
std::string UnescapedValue(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c != '\\' || i + 1 == value.size()) {
      out.push_back(c);
      continue;
    }
    const char next = value[i + 1];
    if (next == '\\' || next == 'n' || next == 'r' || next == 't') {
      out.push_back(next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : '\\');
      ++i;
    } else if (next == 'x' && i + 3 < value.size() && HexValue(value[i + 2]) >= 0 && HexValue(value[i + 3]) >= 0) {
      out.push_back(static_cast<char>(HexValue(value[i + 2]) * 16 + HexValue(value[i + 3])));
      i += 3;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::optional<SettingsMap> ParseSettings(std::string_view text) {
  // file = [byte-order mark] line*; line = blank | ";" comment | "#" comment
  //      | "[" group "]" | key "=" value, where value may be quoted "..."
  //      and holds "\\" "\n" "\r" "\t" "\xHH" escapes.
  // A text editor may save the file with a UTF-8 byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  SettingsMap entries;
  std::string group;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trimmed(text.substr(pos, end - pos));
    pos = end + 1;
    for (const char c : line) {
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return std::nullopt;
    }
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return std::nullopt;
      group = std::string(Trimmed(line.substr(1, line.size() - 2)));
      if (group == "General") group.clear();
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    std::string key(Trimmed(line.substr(0, equals)));
    for (char& c : key) {
      if (c == '\\') c = '/';
    }
    std::string_view value = Trimmed(line.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    entries[group.empty() ? key : group + "/" + key] = UnescapedValue(value);
  }
  return entries;
}

std::string FormatSettings(const SettingsMap& entries) {
  // Entries by group; a map's order keeps each group's keys together.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> groups;
  for (const auto& [name, value] : entries) {
    const std::size_t slash = name.find('/');
    std::string group = slash == std::string::npos ? "General" : name.substr(0, slash);
    std::string key = slash == std::string::npos ? name : name.substr(slash + 1);
    for (char& c : key) {
      if (c == '/') c = '\\';
    }
    groups[group].emplace_back(std::move(key), value);
  }
  std::string text;
  for (const auto& [group, keys] : groups) {
    if (!text.empty()) text.push_back('\n');
    text.append("[").append(group).append("]\n");
    for (const auto& [key, value] : keys) text.append(key).append("=").append(EscapedValue(value)).append("\n");
  }
  return text;
}

}  // namespace tavimo::practice
