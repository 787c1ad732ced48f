// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/store_edit.h"

#include <algorithm>
#include <cstddef>

#include "tavimo/practice/challenge.h"

namespace tavimo::practice {

// Applies edits to a map of entries, both single ones and those gathered in journals. ApplyEdit
// picks the branch for the edit's type, and each branch brings the statistics up to date through
// ApplyTo; ApplyJournals runs it over the journals whose names are not yet listed under
// kJournalKey. SettableEntry keeps SetEntries away from the statistics and that list, which have
// their own writers here.
bool SettableEntry(std::string_view name) {
  return !name.empty() && !name.starts_with(kStatisticsGroup) && name != kJournalKey;
}

// Letters and digits only: the names are stored in one entry with blanks between them, so a blank
// inside a name would split it.
bool IsJournalName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

bool ApplyEdit(SettingsMap& entries, const StoreEdit& edit) {
  if (const auto* set = std::get_if<SetEntries>(&edit)) {
    for (const auto& [name, value] : set->entries) {
      // A protected name is passed over, and the rest of the edit still applies.
      if (SettableEntry(name)) entries[name] = value;
    }
    // Every write holds the statistics, from the first one on.
    ApplyTo(entries, {});
    return true;
  }
  if (const auto* claim = std::get_if<ClaimDay>(&edit)) {
    ApplyTo(entries, {});
    // The first claim writes an empty record, and a day that has a record is refused.
    if (DailyRecordIn(entries, claim->day)) return false;
    SetDailyRecord(entries, claim->day, {});
    return true;
  }
  if (const auto* best = std::get_if<RecordBest>(&edit)) {
    ApplyTo(entries, {});
    return RecordScore(entries, best->minutes, best->level, best->score);
  }
  const auto& hand = std::get<RecordHand>(edit);
  // The day's record is written only after the statistics took the change, so a refused hand
  // leaves neither.
  if (!ApplyTo(entries, hand.change)) return false;
  if (hand.daily) SetDailyRecord(entries, hand.daily->first, hand.daily->second);
  return true;
}

bool ApplyJournals(SettingsMap& entries, const std::vector<Journal>& journals) {
  // Leaves before any name is noted, so journals met while the statistics are unreadable do not
  // count as taken.
  if (journals.empty() || !StatisticsIn(entries)) return false;
  const std::string key(kJournalKey);
  std::vector<std::string> taken;
  if (const auto found = entries.find(key); found != entries.end()) {
    std::string_view names = found->second;
    while (!names.empty()) {
      // The last name has no blank after it, so its end is the end of the text.
      const std::size_t blank = std::min(names.find(' '), names.size());
      if (IsJournalName(names.substr(0, blank))) taken.emplace_back(names.substr(0, blank));
      names.remove_prefix(std::min(blank + 1, names.size()));
    }
  }
  bool applied = false;
  for (const Journal& journal : journals) {
    const auto known = std::find(taken.begin(), taken.end(), journal.name);
    if (known == taken.end()) {
      for (const StoreEdit& edit : journal.edits) ApplyEdit(entries, edit);
      applied = true;
    } else {
      taken.erase(known);
    }
    // The names of journals still found stay last, the latest to go.
    taken.push_back(journal.name);
  }
  if (taken.size() > kJournalNamesKept) {
    // Drops names from the front, where those not found for longest stand.
    taken.erase(taken.begin(), taken.end() - static_cast<std::ptrdiff_t>(kJournalNamesKept));
  }
  std::string names;
  for (const std::string& name : taken) {
    if (!names.empty()) names.push_back(' ');
    names.append(name);
  }
  entries[key] = names;
  return applied;
}

}  // namespace tavimo::practice
