// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/statistics_text.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "tavimo/number_text.h"
#include "tavimo/practice/statistics.h"
#include "tavimo/texts.h"

namespace tavimo::practice {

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
  const std::optional<int> percent = statistics.SuccessPercent();
  const std::string rate =
      percent ? texts::Format(texts::kPracticePercent, {std::to_string(*percent)}) : std::string(texts::kPracticeNoTime);
  return texts::Format(texts::kPracticeSummary,
                       {std::to_string(statistics.solved), std::to_string(statistics.solvedWithHelp),
                        std::to_string(statistics.skipped), rate, std::to_string(statistics.currentStreak),
                        std::to_string(statistics.bestStreak), std::to_string(statistics.hintsUsed),
                        std::to_string(statistics.answersShown)});
}

std::string MeanTimesText(const Statistics& statistics) {
  std::string levels;
  for (int level = 1; level <= kLevelCount; ++level) {
    if (level > 1) levels.append("  ");
    const std::optional<double> mean = statistics.MeanSeconds(level);
    levels.append(mean ? texts::Format(texts::kPracticeLevelMean, {LevelName(level), SecondsText(*mean)})
                       : texts::Format(texts::kPracticeLevelNoMean, {LevelName(level)}));
  }
  return texts::Format(texts::kPracticeMeans, {levels});
}

}  // namespace tavimo::practice
