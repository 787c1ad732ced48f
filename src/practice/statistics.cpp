// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/statistics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>


namespace tavimo::practice {
namespace {

// No player solves more hands than this; a larger count is damage.
constexpr std::int64_t kMaxCount = 1'000'000'000'000;

// Gives names such as "level3/solved", without the statistics prefix, which StatisticsIn and
// ApplyTo put in front. ToEntries and FromEntries both build their level names here, so the two
// stay in step.
std::string LevelKey(int level, const char* what) {
  return "level" + std::to_string(level) + "/" + what;
}

// Absent, empty, negative, too large or partly numeric text all give nothing; "12a" stops before
// its end and is refused. The upper bound also keeps the sum over the levels in FromEntries far
// from overflow.
std::optional<std::int64_t> ReadCount(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::int64_t value = 0;
  const char* const end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, value);
  if (error != std::errc() || stop != end || value < 0 || value > kMaxCount) return std::nullopt;
  return value;
}

std::optional<double> ReadSeconds(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  double value = 0;
  const char* const end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, value);
  // from_chars accepts "inf" and "nan" as doubles, so a parse without error is not enough.
  if (error != std::errc() || stop != end || !std::isfinite(value) || value < 0 ||
      value > kMaxSeconds) {
    return std::nullopt;
  }
  return value;
}

std::string WriteSeconds(double seconds) {
  // Shortest text that reads back as the same double, whatever the locale.
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

// Levels count from 1 and the array from 0. A level without solves has no mean, which also avoids
// a division by zero: 30 seconds over 4 solves give 7.5, over 0 solves nothing.
std::optional<double> Statistics::MeanSeconds(int level) const {
  if (level < 1 || level > kLevelCount) return std::nullopt;
  const LevelRecord& record = levels[static_cast<std::size_t>(level - 1)];
  if (record.solved == 0) return std::nullopt;
  return record.seconds / static_cast<double>(record.solved);
}

std::optional<int> Statistics::SuccessPercent() const {
  const std::int64_t played = Played();
  if (played <= 0) return std::nullopt;
  // Integer division rounds down, so 199 solved of 200 played shows 99 and not 100. Multiplying
  // first keeps the fraction from becoming 0, and a count within kMaxCount leaves ample room for
  // it.
  return static_cast<int>(solved * 100 / played);
}

// Keeps what FromEntries checks on reading: the levels' solves add up to solved, and currentStreak
// <= bestStreak <= solved. A change here that broke one of these would make the saved statistics
// unreadable.
void Apply(Statistics& statistics, const StatisticsChange& change) {
  // Counts stop at the largest the file's reader takes, so that the file
  // never holds what its own reader refuses. A solve that no longer fits
  // adds nowhere: the level's count and the streaks stay bound by it.
  const auto add = [](std::int64_t& count, std::int64_t more) {
    // Compares with the room left instead of adding first, so the sum cannot overflow. A negative
    // amount adds nothing.
    count = more > kMaxCount - count ? kMaxCount : count + std::max<std::int64_t>(more, 0);
  };
  // Only the solves that fit are counted, and the same number goes to the total and to the level.
  // With room for 2 and a change of 5, both grow by 2.
  const std::int64_t solved = std::clamp<std::int64_t>(change.solved, 0, kMaxCount - statistics.solved);
  add(statistics.solved, solved);
  add(statistics.solvedWithHelp, change.solvedWithHelp);
  add(statistics.skipped, change.skipped);
  add(statistics.hintsUsed, change.hintsUsed);
  add(statistics.answersShown, change.answersShown);
  if (solved > 0) {
    // A level outside the range goes to the nearest end, so 9 counts as level 5. Dropping it
    // instead would leave the levels' sum short of the total.
    LevelRecord& record =
        statistics.levels[static_cast<std::size_t>(std::clamp(change.level, 1, kLevelCount) - 1)];
    record.solved += solved;
    // The sum is capped as well as the addition, because ReadSeconds refuses anything above
    // kMaxSeconds.
    record.seconds = std::min(record.seconds + std::clamp(change.seconds, 0.0, kMaxSeconds), kMaxSeconds);
  }
  switch (change.streak) {
    case StatisticsChange::Streak::Keep: break;
    case StatisticsChange::Streak::Extend:
      // Must come after the solves are added: going from 3 solved in a row to 4, the limit has to
      // be the new total of 4, or the streak would stay at 3.
      statistics.currentStreak = std::min(statistics.currentStreak + 1, statistics.solved);
      statistics.bestStreak = std::max(statistics.bestStreak, statistics.currentStreak);
      break;
    case StatisticsChange::Streak::End: statistics.currentStreak = 0; break;
  }
}

// Writes the current format number whatever format was read, so statistics of format 1 move to the
// current one at their next write. The names must match those FromEntries looks up.
SettingsEntries ToEntries(const Statistics& statistics) {
  SettingsEntries entries = {
      {"format", std::to_string(kStatisticsFormat)},
      {"solved", std::to_string(statistics.solved)},
      {"solvedWithHelp", std::to_string(statistics.solvedWithHelp)},
      {"skipped", std::to_string(statistics.skipped)},
      {"currentStreak", std::to_string(statistics.currentStreak)},
      {"bestStreak", std::to_string(statistics.bestStreak)},
      {"hintsUsed", std::to_string(statistics.hintsUsed)},
      {"answersShown", std::to_string(statistics.answersShown)},
  };
  for (int level = 1; level <= kLevelCount; ++level) {
    const LevelRecord& record = statistics.levels[static_cast<std::size_t>(level - 1)];
    entries.emplace_back(LevelKey(level, "solved"), std::to_string(record.solved));
    entries.emplace_back(LevelKey(level, "seconds"), WriteSeconds(record.seconds));
  }
  return entries;
}

// All or nothing: one count or time that is missing or out of range refuses the whole set, so
// totals are not mixed with defaults.
std::optional<Statistics> FromEntries(const SettingsLookup& lookup) {
  const std::optional<std::int64_t> format = ReadCount(lookup("format"));
  // A missing format is an empty optional, which equals neither number and is refused here.
  if (format != kStatisticsFormat && format != 1) return std::nullopt;
  Statistics statistics;
  // Format 1 is read without these two counts, which then keep their initial values.
  if (format == kStatisticsFormat) {
    const std::pair<const char*, std::int64_t*> added[] = {
        {"solvedWithHelp", &statistics.solvedWithHelp}, {"skipped", &statistics.skipped}};
    for (const auto& [name, field] : added) {
      const std::optional<std::int64_t> value = ReadCount(lookup(name));
      if (!value) return std::nullopt;
      *field = *value;
    }
  }
  const std::pair<const char*, std::int64_t*> counts[] = {
      {"solved", &statistics.solved},
      {"currentStreak", &statistics.currentStreak},
      {"bestStreak", &statistics.bestStreak},
      {"hintsUsed", &statistics.hintsUsed},
      {"answersShown", &statistics.answersShown},
  };
  for (const auto& [name, field] : counts) {
    const std::optional<std::int64_t> value = ReadCount(lookup(name));
    if (!value) return std::nullopt;
    *field = *value;
  }
  std::int64_t levelSolved = 0;
  for (int level = 1; level <= kLevelCount; ++level) {
    LevelRecord& record = statistics.levels[static_cast<std::size_t>(level - 1)];
    const std::optional<std::int64_t> solved = ReadCount(lookup(LevelKey(level, "solved")));
    const std::optional<double> seconds = ReadSeconds(lookup(LevelKey(level, "seconds")));
    if (!solved || !seconds) return std::nullopt;
    record = {*solved, *seconds};
    levelSolved += *solved;
  }
  // Values that are each in range must also agree: levels of 3, 2, 0, 0 and 0 with a total of 6
  // are refused.
  if (levelSolved != statistics.solved || statistics.currentStreak > statistics.bestStreak ||
      statistics.bestStreak > statistics.solved) {
    return std::nullopt;
  }
  return statistics;
}

// No entries with the prefix means a fresh start and gives new Statistics; entries that are there
// but do not read give nothing. Callers rely on this difference.
std::optional<Statistics> StatisticsIn(const SettingsMap& entries) {
  const std::string prefix(kStatisticsGroup);
  bool any = false;
  // The map is sorted, so if any name starts with the prefix, the first one not before it does.
  // One look is enough.
  for (auto it = entries.lower_bound(prefix); it != entries.end() && it->first.starts_with(prefix); ++it) {
    any = true;
    break;
  }
  if (!any) return Statistics{};
  return FromEntries([&](const std::string& name) -> std::optional<std::string> {
    const auto found = entries.find(prefix + name);
    if (found == entries.end()) return std::nullopt;
    return found->second;
  });
}

// Returns false and leaves the entries untouched when the stored statistics cannot be read, so
// damaged figures are not replaced by zeros.
bool ApplyTo(SettingsMap& entries, const StatisticsChange& change) {
  std::optional<Statistics> statistics = StatisticsIn(entries);
  if (!statistics) return false;
  // Written even for no change: a file holds its statistics from the start.
  Apply(*statistics, change);
  const std::string prefix(kStatisticsGroup);
  for (const auto& [name, value] : ToEntries(*statistics)) entries[prefix + name] = value;
  return true;
}

}  // namespace tavimo::practice
