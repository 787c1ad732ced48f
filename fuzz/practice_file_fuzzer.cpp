// SPDX-License-Identifier: GPL-3.0-or-later
// The practice file's texts: the settings file and the journal. The first
// byte picks what the rest is.
//
// 0: entries, as key and value pairs split by NUL bytes, keys made of the
//    characters the program's keys use and values of any bytes: written
//    and read back, they are the same entries. A value that does not read
//    back as it was (a line break, a blank at an end, a quote) would cut
//    the file or change the player's choices.
// 1: a settings file of any bytes: read, written and read again, it is
//    the same entries when its keys are the program's kind.
// 2: a journal of any bytes: what reads as a journal is written and read
//    back as the same edits.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "tavimo/practice/journal_file.h"
#include "tavimo/practice/statistics.h"
#include "tavimo/practice/store_edit.h"

namespace {

using tavimo::practice::SettingsMap;

// Keys as the program writes them: "group/name" or "group/sub/name".
bool IsProgramKey(std::string_view key) {
  if (key.empty() || key.front() == '/' || key.back() == '/' || key.find("//") != std::string_view::npos) {
    return false;
  }
  for (const char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '/' || c == '.';
    if (!ok) return false;
  }
  return key.substr(0, key.find('/')) != "General";
}

void EntriesReadBack(std::string_view data) {
  SettingsMap entries;
  std::size_t pos = 0;
  while (pos < data.size()) {
    std::size_t split = data.find('\0', pos);
    if (split == std::string_view::npos) break;
    std::size_t end = data.find('\0', split + 1);
    if (end == std::string_view::npos) end = data.size();
    const std::string key(data.substr(pos, split - pos));
    if (IsProgramKey(key)) entries[key] = std::string(data.substr(split + 1, end - split - 1));
    pos = end + 1;
  }
  const std::optional<SettingsMap> read = tavimo::practice::ParseSettings(tavimo::practice::FormatSettings(entries));
  FUZZ_CHECK(read.has_value());
  FUZZ_CHECK(*read == entries);
}

void FileReadsBack(std::string_view data) {
  const std::optional<SettingsMap> read = tavimo::practice::ParseSettings(data);
  if (!read) return;
  for (const auto& [key, value] : *read) {
    if (!IsProgramKey(key)) return;
  }
  const std::optional<SettingsMap> again = tavimo::practice::ParseSettings(tavimo::practice::FormatSettings(*read));
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == *read);
}

void JournalReadsBack(std::string_view data) {
  // What a damaged journal gives is whole: written again, it reads back
  // as a whole journal of the same edits.
  const std::optional<tavimo::practice::JournalRead> read = tavimo::practice::ReadJournal(data);
  if (read) {
    const std::optional<tavimo::practice::Journal> rewritten =
        tavimo::practice::ParseJournal(tavimo::practice::FormatJournal(read->journal));
    FUZZ_CHECK(rewritten.has_value());
    FUZZ_CHECK(*rewritten == read->journal);
  }
  const std::optional<tavimo::practice::Journal> journal = tavimo::practice::ParseJournal(data);
  FUZZ_CHECK(journal.has_value() == (read && read->whole));
  if (!journal) return;
  const std::optional<tavimo::practice::Journal> again =
      tavimo::practice::ParseJournal(tavimo::practice::FormatJournal(*journal));
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == *journal);
  // Applied to an empty file, a journal leaves readable statistics.
  SettingsMap file;
  tavimo::practice::ApplyJournals(file, {*journal});
  FUZZ_CHECK(tavimo::practice::StatisticsIn(file).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view data(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  switch (bytes[0] % 3) {
    case 0: EntriesReadBack(data); break;
    case 1: FileReadsBack(data); break;
    default: JournalReadsBack(data); break;
  }
  return 0;
}
