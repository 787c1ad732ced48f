// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/session_store.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "tavimo/candidates.h"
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
  RecordHand edit{change, std::nullopt};
  if (daily) edit.daily.emplace(daily->day, daily->record);
  Apply(edit);
  return StoredStatistics();
}

bool EntriesStore::ClaimDay(const Day& day) { return Apply(practice::ClaimDay{day}); }

bool EntriesStore::KeepScore(int minutes, int level, int score) {
  return Apply(RecordBest{minutes, level, score});
}

void EntriesStore::SaveChoices(const Choices& choices) {
  SetEntries edit{{{"choices/level", std::to_string(choices.level)},
                   {"choices/range", std::to_string(static_cast<int>(choices.range))},
                   {"choices/challenge", std::to_string(choices.challengeLength)}}};
  // Only a target that deals is remembered; the box may hold anything.
  try {
    ReadTarget(choices.target);
    edit.entries.emplace_back("choices/target", choices.target);
  } catch (const InputFailure&) {
  }
  const SettingsMap& stored = Entries();
  const bool same = std::all_of(edit.entries.begin(), edit.entries.end(), [&](const auto& entry) {
    const auto found = stored.find(entry.first);
    return found != stored.end() && found->second == entry.second;
  });
  if (!same) Apply(edit);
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
