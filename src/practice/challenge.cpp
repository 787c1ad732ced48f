// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/challenge.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tavimo::practice {
namespace {

// Scores are stored under this text, for example "challenge/best-5min-level2"; changing its form
// would orphan the saved ones.
std::string BestKey(int minutes, int level) {
  return "challenge/best-" + std::to_string(minutes) + "min-level" + std::to_string(level);
}

}  // namespace

double Challenge::SecondsLeft(double elapsed) const {
  return std::max(0.0, minutes_ * 60.0 - elapsed);
}

bool Challenge::Solve(double elapsed) {
  if (Over(elapsed)) return false;
  ++score_;
  return true;
}

// Rounds up, so "0:00" appears only when no time is left: 59.2 shows as "1:00" and 64.5 as "1:05".
std::string CountdownText(double secondsLeft) {
  const auto whole = static_cast<long long>(std::ceil(std::max(0.0, secondsLeft)));
  std::string seconds = std::to_string(whole % 60);
  if (seconds.size() < 2) seconds.insert(0, "0");
  return std::to_string(whole / 60) + ":" + seconds;
}

std::optional<int> BestScore(const SettingsMap& entries, int minutes, int level) {
  const auto found = entries.find(BestKey(minutes, level));
  if (found == entries.end()) return std::nullopt;
  int value = 0;
  const std::string& text = found->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole entry must be a non-negative int; trailing characters or overflow make it count as
  // no score.
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

bool RecordScore(SettingsMap& entries, int minutes, int level, int score) {
  const std::optional<int> best = BestScore(entries, minutes, level);
  // A tie is not a new best. A missing or unreadable entry is replaced by any score, even 0.
  if (best && *best >= score) return false;
  entries[BestKey(minutes, level)] = std::to_string(score);
  return true;
}

}  // namespace tavimo::practice
