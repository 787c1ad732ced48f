// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The practice file's text: the INI form QSettings reads and writes, as
// entries by their full names.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tavimo::practice {

// A settings file's entries by their full names, "practice/solved": the
// statistics, the day's hands and the window's choices share one file.
using SettingsMap = std::map<std::string, std::string>;

// Reads the text of an INI file as QSettings writes it: "[group]" lines,
// "key=value" lines whose key may hold "\" for a subgroup, blank lines,
// ";" comments, after a UTF-8 byte-order mark if there is one. Values
// undo the escapes that FormatSettings writes. Nothing when a line is none
// of these or the text holds a control character: the file is damaged or
// not a settings file.
std::optional<SettingsMap> ParseSettings(std::string_view text);
// The text QSettings would read back as the same entries, groups sorted;
// a value's backslashes, control characters and outer blanks are escaped,
// so that every value reads back as it was.
std::string FormatSettings(const SettingsMap& entries);

}  // namespace tavimo::practice
