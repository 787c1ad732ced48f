// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/statistics_text.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "tavimo/number_text.h"
#include "tavimo/practice/statistics.h"
#include "tavimo/texts.h"

namespace tavimo::practice {

// Turns Statistics into text for display: a summary line, a line of mean times, and a list of name
// and value figures. SummaryText and StatisticsFigures share RateText, and MeanTimesText and
// StatisticsFigures share MeanText, so both views show the same numbers. Times go through
// SecondsText, which limits them to 0..kMaxSeconds and writes one decimal with the program's
// separator: 12.34 becomes "12.3", or "12,3" where DecimalSeparator() gives a comma. Nothing is
// stored or changed here.
std::string SecondsText(double seconds) {
  // to_chars, not printf: the C library's locale is not the program's separator.
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer,
                                          std::clamp(seconds, 0.0, kMaxSeconds),
                                          std::chars_format::fixed, 1);
  // If the number did not fit the buffer, both ends are the same and the text is empty.
  std::string text(buffer, error == std::errc() ? end : buffer);
  for (char& c : text) {
    if (c == '.') c = DecimalSeparator();
  }
  return text;
}

namespace {

// The success rate as both the line and the grid show it.
std::string RateText(const Statistics& statistics) {
  // No percentage exists until a hand has been played; the placeholder text is shown then instead
  // of 0.
  const std::optional<int> percent = statistics.SuccessPercent();
  return percent ? texts::Format(texts::kPracticePercent, {std::to_string(*percent)})
                 : std::string(texts::kPracticeNoTime);
}

// An empty result means that the level has no solves yet. Both callers test for it and put their
// own wording in its place.
std::string MeanText(const Statistics& statistics, int level) {
  const std::optional<double> mean = statistics.MeanSeconds(level);
  return mean ? SecondsText(*mean) : std::string();
}

}  // namespace

std::string SummaryText(const Statistics& statistics) {
  const std::string rate = RateText(statistics);
  // The values carry no names, so their order has to match the places in kPracticeSummary.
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
    const std::string mean = MeanText(statistics, level);
    levels.append(!mean.empty() ? texts::Format(texts::kPracticeLevelMean, {LevelName(level), mean})
                                : texts::Format(texts::kPracticeLevelNoMean, {LevelName(level)}));
  }
  return texts::Format(texts::kPracticeMeans, {levels});
}

// The order is that of the list shown: eight overall figures, one for each level, then the days in
// a row. That last number is passed in because it is not taken from the Statistics.
std::vector<Figure> StatisticsFigures(const Statistics& statistics, std::int64_t daysInARow) {
  const auto count = [](std::string_view format, std::int64_t n) {
    return texts::Format(format, {std::to_string(n)});
  };
  std::vector<Figure> figures = {
      {std::string(texts::kFigureSolved), count(texts::kFigureHands, statistics.solved)},
      {std::string(texts::kFigureSolvedWithHelp), count(texts::kFigureHands, statistics.solvedWithHelp)},
      {std::string(texts::kFigureSkipped), count(texts::kFigureHands, statistics.skipped)},
      {std::string(texts::kFigureSuccessRate), RateText(statistics)},
      {std::string(texts::kFigureStreak), std::to_string(statistics.currentStreak)},
      {std::string(texts::kFigureBestStreak), std::to_string(statistics.bestStreak)},
      {std::string(texts::kFigureHints), count(texts::kFigureTimes, statistics.hintsUsed)},
      {std::string(texts::kFigureAnswers), count(texts::kFigureTimes, statistics.answersShown)},
  };
  for (int level = 1; level <= kLevelCount; ++level) {
    const std::string mean = MeanText(statistics, level);
    // A level without a mean still gets its row, so the number of figures does not depend on what
    // has been played.
    figures.push_back({std::string(LevelName(level)), mean.empty() ? std::string(texts::kPracticeNoTime)
                                                      : texts::Format(texts::kFigureMean, {mean})});
  }
  figures.push_back({std::string(texts::kFigureDaysInARow), count(texts::kFigureDays, daysInARow)});
  return figures;
}

}  // namespace tavimo::practice
