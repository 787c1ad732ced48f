#pragma once

// The player's statistics and how one hand's course changes them; their
// form as key-value entries for a settings file, checked when read back.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tavimo/rating.h"

namespace tavimo::practice {

struct LevelRecord {
  std::int64_t solved = 0;
  double seconds = 0;  // summed over the solved hands
  bool operator==(const LevelRecord&) const = default;
};

struct Statistics {
  std::int64_t solved = 0;         // hands solved before their answer was shown
  std::int64_t currentStreak = 0;  // hands solved in a row without hint or answer
  std::int64_t bestStreak = 0;
  std::int64_t hintsUsed = 0;      // hint presses that showed a step
  std::int64_t answersShown = 0;   // hands whose answer was shown
  std::array<LevelRecord, kLevelCount> levels{};

  // Mean seconds per solved hand of the level (1..kLevelCount); nothing
  // before the first.
  std::optional<double> MeanSeconds(int level) const;
  bool operator==(const Statistics&) const = default;
};

// One hand from the deal to its end. Only its first end counts.
class Round {
 public:
  explicit Round(int level) : level_(level) {}
  bool Ended() const { return ended_; }
  bool Hinted() const { return hinted_; }

  // A hint step was shown.
  void Hint(Statistics& statistics);
  // The answer was shown: the hand ends unsolved.
  void ShowAnswer(Statistics& statistics);
  // Solved after `seconds`; a hint before keeps it out of the streak.
  void Solve(Statistics& statistics, double seconds);
  // Left for another hand before it ended: the streak ends.
  void Leave(Statistics& statistics);

 private:
  int level_;
  bool hinted_ = false;
  bool ended_ = false;
};

// Seconds with one decimal and the program's separator: "12.3".
std::string SecondsText(double seconds);
// "已解 12 题  当前连对 3  最佳连对 5  提示 4 次  看答案 2 次".
std::string SummaryText(const Statistics& statistics);
// "平均用时 简单 8.2秒  一般 —  ...": each level's mean, a dash before its first.
std::string MeanTimesText(const Statistics& statistics);

// The entries of a settings file: names and values as text.
using SettingsEntries = std::vector<std::pair<std::string, std::string>>;
inline constexpr int kStatisticsFormat = 1;

SettingsEntries ToEntries(const Statistics& statistics);
// Reads the entries back through `lookup` (nothing for a missing name).
// Nothing unless every entry is there, well formed, in range and the
// counts agree: a damaged or foreign file is never half taken.
using SettingsLookup = std::function<std::optional<std::string>(const std::string& name)>;
std::optional<Statistics> FromEntries(const SettingsLookup& lookup);

}  // namespace tavimo::practice
