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

#include "tavimo/practice/settings_file.h"
#include "tavimo/rating.h"

namespace tavimo::practice {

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

// What one event of a hand does to the statistics, as a change rather
// than as totals: applied to whatever the file holds when it is written,
// two windows on one file add up instead of overwriting each other.
struct StatisticsChange {
  enum class Streak { Keep, Extend, End };
  std::int64_t solved = 0;
  std::int64_t solvedWithHelp = 0;
  std::int64_t skipped = 0;
  std::int64_t hintsUsed = 0;
  std::int64_t answersShown = 0;
  int level = 0;  // 1..kLevelCount with `solved`: the level whose time grows
  double seconds = 0;
  Streak streak = Streak::Keep;

  bool Empty() const {
    return solved == 0 && solvedWithHelp == 0 && skipped == 0 && hintsUsed == 0 &&
           answersShown == 0 && streak == Streak::Keep;
  }
  bool operator==(const StatisticsChange&) const = default;
};
void Apply(Statistics& statistics, const StatisticsChange& change);

// One hand from the deal to its end. Only its first end counts. A hand
// that does not count (the day's hand played again) changes nothing.
class Round {
 public:
  explicit Round(int level, bool counted = true) : level_(level), counted_(counted) {}
  bool Ended() const { return ended_; }
  bool Hinted() const { return hinted_; }
  bool Counted() const { return counted_; }
  bool AnswerShown() const { return answerShown_; }
  int HintsShown() const { return hints_; }

  // A hint step was shown.
  StatisticsChange Hint();
  // The answer was shown: the hand ends unsolved.
  StatisticsChange ShowAnswer();
  // Solved after `seconds`: alone, or with help after a hint.
  StatisticsChange Solve(double seconds);
  // Left before it ended (another hand, the window closed): skipped, and
  // the streak ends.
  StatisticsChange Leave();

  // The same, applied at once.
  void Hint(Statistics& statistics) { Apply(statistics, Hint()); }
  void ShowAnswer(Statistics& statistics) { Apply(statistics, ShowAnswer()); }
  void Solve(Statistics& statistics, double seconds) { Apply(statistics, Solve(seconds)); }
  void Leave(Statistics& statistics) { Apply(statistics, Leave()); }

 private:
  StatisticsChange IfCounted(StatisticsChange change) const {
    return counted_ ? change : StatisticsChange{};
  }

  int level_;
  bool counted_;
  bool hinted_ = false;
  bool answerShown_ = false;
  bool ended_ = false;
  int hints_ = 0;
};

// Seconds with one decimal and the program's separator: "12.3".
std::string SecondsText(double seconds);
// "已解 12 手  提示后解出 2 手  跳过 1 手  成功率 70%  当前连对 3  最佳连对 5
// 提示 4 次  看答案 2 次".
std::string SummaryText(const Statistics& statistics);
// "平均用时 简单 8.2 秒  一般 —  ...": each level's mean, a dash before its first.
std::string MeanTimesText(const Statistics& statistics);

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
