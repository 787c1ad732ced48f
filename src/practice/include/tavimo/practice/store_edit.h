// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A change of the practice file as a value: the window's choices, the
// day's claimed attempt, the end of a hand, a challenge's score. Applied to
// whatever the file holds when it is written, so two windows add up; and
// kept in a journal (its text in journal_file.h) when the file cannot be
// written at once, so the next write that can applies it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "tavimo/practice/daily.h"
#include "tavimo/practice/statistics.h"

namespace tavimo::practice {

// Entries set as they stand ("choices/level" = "3"); never the statistics
// nor the journals' record, which only their own edits change.
struct SetEntries {
  std::vector<std::pair<std::string, std::string>> entries;
  bool operator==(const SetEntries&) const = default;
};
// The day's counted attempt: taken when the date has no record yet.
struct ClaimDay {
  Day day;
  bool operator==(const ClaimDay&) const = default;
};
// What a hand's event does to the statistics, and the day's record when
// the hand is the day's counted attempt.
struct RecordHand {
  StatisticsChange change;
  std::optional<std::pair<Day, DailyRecord>> daily;
  bool operator==(const RecordHand&) const = default;
};
// A challenge's score, kept when it beats the best of its length and level.
struct RecordBest {
  int minutes = 0;
  int level = 0;
  int score = 0;
  bool operator==(const RecordBest&) const = default;
};

using StoreEdit = std::variant<SetEntries, ClaimDay, RecordHand, RecordBest>;

// Applies the edit. True when it did what it asks: the day claimed by this
// edit, a new best score; for the others, true.
bool ApplyEdit(SettingsMap& entries, const StoreEdit& edit);

// The journal: edits that could not be written yet, under a name of its
// own. The same journal applied twice would
// count twice (a crash between the write of the file and the removal of
// the journal, two windows finding it), so the file records the names of
// the journals it took in (kJournalKey), the latest kJournalNamesKept of
// them, and a journal so named is not applied again.
inline constexpr std::string_view kJournalKey = "journal/applied";
// Far more journals than a file meets between two writes that remove them.
inline constexpr std::size_t kJournalNamesKept = 1000;

struct Journal {
  std::string name;  // letters and digits, unique to the journal
  std::vector<StoreEdit> edits;
  bool operator==(const Journal&) const = default;
};
// The name of a journal: letters and digits, at most 64.
bool IsJournalName(std::string_view name);

// The entries a SetEntries edit may set: the window's own, never the
// statistics nor the journals' record, which only their own edits change.
bool SettableEntry(std::string_view name);

// Applies the journals that the file has not taken in yet and records all
// their names; false when none was applied (the statistics damaged, or
// every journal taken in before).
bool ApplyJournals(SettingsMap& entries, const std::vector<Journal>& journals);

}  // namespace tavimo::practice
