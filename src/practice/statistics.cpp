#include "tavimo/practice/statistics.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "tavimo/number_text.h"
#include "tavimo/texts.h"

namespace tavimo::practice {
namespace {

// No player solves more hands than this; a larger count is damage.
constexpr std::int64_t kMaxCount = 1'000'000'000'000;
constexpr double kMaxSeconds = 1e15;

std::string LevelKey(int level, const char* what) {
  return "level" + std::to_string(level) + "/" + what;
}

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

std::optional<double> Statistics::MeanSeconds(int level) const {
  if (level < 1 || level > kLevelCount) return std::nullopt;
  const LevelRecord& record = levels[static_cast<std::size_t>(level - 1)];
  if (record.solved == 0) return std::nullopt;
  return record.seconds / static_cast<double>(record.solved);
}

void Round::Hint(Statistics& statistics) {
  ++statistics.hintsUsed;
  hinted_ = true;
}

void Round::ShowAnswer(Statistics& statistics) {
  if (ended_) return;
  ended_ = true;
  ++statistics.answersShown;
  statistics.currentStreak = 0;
}

void Round::Solve(Statistics& statistics, double seconds) {
  if (ended_) return;
  ended_ = true;
  ++statistics.solved;
  LevelRecord& record = statistics.levels[static_cast<std::size_t>(std::clamp(level_, 1, kLevelCount) - 1)];
  ++record.solved;
  record.seconds += std::max(0.0, seconds);
  if (hinted_) {
    statistics.currentStreak = 0;
  } else {
    ++statistics.currentStreak;
    statistics.bestStreak = std::max(statistics.bestStreak, statistics.currentStreak);
  }
}

void Round::Leave(Statistics& statistics) {
  if (ended_) return;
  ended_ = true;
  statistics.currentStreak = 0;
}

std::string SecondsText(double seconds) {
  // to_chars, not printf: the C library's locale is not the program's separator.
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer,
                                          std::clamp(seconds, 0.0, kMaxSeconds),
                                          std::chars_format::fixed, 1);
  std::string text(buffer, error == std::errc() ? end : buffer);
  for (char& c : text) {
    if (c == '.') c = DecimalSeparator();
  }
  return text;
}

std::string SummaryText(const Statistics& statistics) {
  std::string text(texts::kPracticeSolved);
  text.append(std::to_string(statistics.solved)).append(texts::kPracticeHands);
  text.append(texts::kPracticeStreak).append(std::to_string(statistics.currentStreak));
  text.append(texts::kPracticeBestStreak).append(std::to_string(statistics.bestStreak));
  text.append(texts::kPracticeHintsUsed).append(std::to_string(statistics.hintsUsed));
  text.append(texts::kPracticeTimes);
  text.append(texts::kPracticeAnswersShown).append(std::to_string(statistics.answersShown));
  text.append(texts::kPracticeTimes);
  return text;
}

std::string MeanTimesText(const Statistics& statistics) {
  std::string text(texts::kPracticeMeanTime);
  for (int level = 1; level <= kLevelCount; ++level) {
    if (level > 1) text.append("  ");
    text.append(LevelName(level)).append(" ");
    const std::optional<double> mean = statistics.MeanSeconds(level);
    if (mean) {
      text.append(SecondsText(*mean)).append(texts::kPracticeSeconds);
    } else {
      text.append(texts::kPracticeNoTime);
    }
  }
  return text;
}

SettingsEntries ToEntries(const Statistics& statistics) {
  SettingsEntries entries = {
      {"format", std::to_string(kStatisticsFormat)},
      {"solved", std::to_string(statistics.solved)},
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

std::optional<Statistics> FromEntries(const SettingsLookup& lookup) {
  if (ReadCount(lookup("format")) != kStatisticsFormat) return std::nullopt;
  Statistics statistics;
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
  if (levelSolved != statistics.solved || statistics.currentStreak > statistics.bestStreak ||
      statistics.bestStreak > statistics.solved) {
    return std::nullopt;
  }
  return statistics;
}

}  // namespace tavimo::practice
