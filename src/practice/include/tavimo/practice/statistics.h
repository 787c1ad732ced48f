// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The player's statistics and how one hand's course changes them; their
// form as key-value entries for a settings file (its text in
// settings_file.h), checked when read back.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tavimo/practice/round.h"
#include "tavimo/practice/settings_file.h"
#include "tavimo/practice/statistics_text.h"
#include "tavimo/rating.h"

namespace tavimo::practice {

// No summed time is longer; the reader takes it as damage.
inline constexpr double kMaxSeconds = 1e15;

struct LevelRecord {
  std::int64_t solved = 0;
  double seconds = 0;  // summed over the solved hands
  bool operator==(const LevelRecord&) const = default;
};

struct Statistics {
  std::int64_t solved = 0;          // hands solved alone: no hint, no answer
  std::int64_t solvedWithHelp = 0;  // hands solved after a hint
  std::int64_t skipped = 0;         // hands left before they ended
  std::int64_t currentStreak = 0;   // hands solved alone in a row
  std::int64_t bestStreak = 0;
  std::int64_t hintsUsed = 0;       // hint presses that showed a step
  std::int64_t answersShown = 0;    // hands whose answer was shown
  // Hands solved alone per level, and their time: a hint's help would
  // make the mean say nothing of the player.
  std::array<LevelRecord, kLevelCount> levels{};

  // Mean seconds per hand of the level (1..kLevelCount) solved alone;
  // nothing before the first.
  std::optional<double> MeanSeconds(int level) const;
  // Every hand that ended: solved (alone or with help), answered or skipped.
  std::int64_t Played() const { return solved + solvedWithHelp + answersShown + skipped; }
  // Hands solved alone per hundred played, rounded down; nothing before the first.
  std::optional<int> SuccessPercent() const;
  bool operator==(const Statistics&) const = default;
};

// Applies a hand's change (round.h) to the totals.
void Apply(Statistics& statistics, const StatisticsChange& change);

// The entries of a settings file: names and values as text.
using SettingsEntries = std::vector<std::pair<std::string, std::string>>;
// Format 1 had no hands solved with help nor skipped ones (its hinted
// solves are in `solved`); it is read with those at zero.
inline constexpr int kStatisticsFormat = 2;

SettingsEntries ToEntries(const Statistics& statistics);
// Reads the entries back through `lookup` (nothing for a missing name).
// Nothing unless every entry is there, well formed, in range and the
// counts agree: a damaged or foreign file is never half taken.
using SettingsLookup = std::function<std::optional<std::string>(const std::string& name)>;
std::optional<Statistics> FromEntries(const SettingsLookup& lookup);

inline constexpr std::string_view kStatisticsGroup = "practice/";

// The statistics in a settings file: the defaults when it holds none,
// nothing when they are damaged.
std::optional<Statistics> StatisticsIn(const SettingsMap& entries);
// Applies a change to the statistics the entries hold, writing them all
// (the defaults when there were none); false (nothing changed) when those
// are damaged.
bool ApplyTo(SettingsMap& entries, const StatisticsChange& change);

}  // namespace tavimo::practice
