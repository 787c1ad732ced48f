// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The timed challenge: hands of one level one after another until the
// time is up; each hand solved scores one, a skipped hand is lost. The best
// score of each length and level is kept in the settings file.

#include <optional>
#include <string>

#include "tavimo/practice/statistics.h"

namespace tavimo::practice {

inline constexpr int kChallengeMinutes[] = {1, 3, 5};

class Challenge {
 public:
  Challenge(int minutes, int level) : minutes_(minutes), level_(level) {}
  int Minutes() const { return minutes_; }
  int Level() const { return level_; }
  int Score() const { return score_; }
  int Skipped() const { return skipped_; }

  // Seconds left `elapsed` seconds after the start; 0 once the time is up.
  double SecondsLeft(double elapsed) const;
  bool Over(double elapsed) const { return SecondsLeft(elapsed) <= 0; }
  // A hand solved `elapsed` seconds after the start: it scores while
  // there is time left. False when it came too late.
  bool Solve(double elapsed);
  // A hand skipped: it is lost.
  void Skip() { ++skipped_; }

 private:
  int minutes_;
  int level_;
  int score_ = 0;
  int skipped_ = 0;
};

// "1:05": minutes and seconds left, rounded up so that 0:00 means over.
std::string CountdownText(double secondsLeft);

// The best score of a length and level in the settings entries.
std::optional<int> BestScore(const SettingsMap& entries, int minutes, int level);
// Keeps `score` when it beats the best; true when it did.
bool RecordScore(SettingsMap& entries, int minutes, int level, int score);

}  // namespace tavimo::practice
