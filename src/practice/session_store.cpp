// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/session_store.h"

#include <charconv>
#include <iterator>
#include <memory>

#include "tavimo/practice/challenge.h"

namespace tavimo::practice {
namespace {

std::optional<int> NumberIn(const SettingsMap& entries, const char* key, int low, int high) {
  const auto found = entries.find(key);
  if (found == entries.end()) return std::nullopt;
  int value = 0;
  const std::string& text = found->second;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || stop != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

Statistics EntriesStore::ApplyChange(const StatisticsChange& change,
                                     const std::optional<DayRecordWrite>& daily) {
  Edit([change, daily](SettingsMap& entries) {
    ApplyTo(entries, change);
    if (daily) SetDailyRecord(entries, daily->day, daily->record);
  });
  return StoredStatistics();
}

bool EntriesStore::ClaimDay(const Day& day) {
  // The result is what the first application found; a storage that
  // applies the edit again later (once it can write) must not change it.
  auto claimed = std::make_shared<std::optional<bool>>();
  Edit([day, claimed](SettingsMap& entries) {
    const bool free = !DailyRecordIn(entries, day).has_value();
    if (free) SetDailyRecord(entries, day, {});
    if (!*claimed) *claimed = free;
  });
  return claimed->value_or(false);
}

bool EntriesStore::KeepScore(int minutes, int level, int score) {
  auto best = std::make_shared<std::optional<bool>>();
  Edit([minutes, level, score, best](SettingsMap& entries) {
    const bool kept = RecordScore(entries, minutes, level, score);
    if (!*best) *best = kept;
  });
  return best->value_or(false);
}

void EntriesStore::SaveChoices(const Choices& choices) {
  const std::string level = std::to_string(choices.level);
  const std::string range = std::to_string(static_cast<int>(choices.range));
  const std::string target = choices.target;
  const std::string challenge = std::to_string(choices.challengeLength);
  const SettingsMap& stored = Entries();
  const auto same = [&](const char* key, const std::string& value) {
    const auto found = stored.find(key);
    return found != stored.end() && found->second == value;
  };
  if (same("choices/level", level) && same("choices/range", range) && same("choices/target", target) &&
      same("choices/challenge", challenge)) {
    return;
  }
  Edit([level, range, target, challenge](SettingsMap& entries) {
    entries["choices/level"] = level;
    entries["choices/range"] = range;
    entries["choices/target"] = target;
    entries["choices/challenge"] = challenge;
  });
}

Statistics EntriesStore::StoredStatistics() const {
  return StatisticsIn(Entries()).value_or(Statistics{});
}

std::optional<DailyRecord> EntriesStore::DayRecord(const Day& day) const {
  return DailyRecordIn(Entries(), day);
}

int EntriesStore::DaysSolvedInARow(const Day& today) const { return DaysInARow(Entries(), today); }

std::optional<int> EntriesStore::BestScoreOf(int minutes, int level) const {
  return BestScore(Entries(), minutes, level);
}

Choices EntriesStore::StoredChoices() const {
  const SettingsMap& entries = Entries();
  Choices choices;
  if (const auto level = NumberIn(entries, "choices/level", 1, kLevelCount)) choices.level = *level;
  if (const auto range = NumberIn(entries, "choices/range", 0, kCardRangeCount - 1)) {
    choices.range = static_cast<CardRange>(*range);
  }
  if (const auto length = NumberIn(entries, "choices/challenge", 0,
                                   static_cast<int>(std::size(kChallengeMinutes)) - 1)) {
    choices.challengeLength = *length;
  }
  if (const auto target = entries.find("choices/target"); target != entries.end()) {
    choices.target = target->second;
  }
  return choices;
}

}  // namespace tavimo::practice
