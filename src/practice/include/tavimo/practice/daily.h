// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The day's hand as a player's record: one counted attempt per date, its
// result kept in the settings file, days solved in a row, and the line a
// player shares.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tavimo/practice/statistics.h"

namespace tavimo::practice {

// A calendar date; the window passes the local one.
struct Day {
  int year = 1970;
  unsigned month = 1;
  unsigned day = 1;
  bool operator==(const Day&) const = default;
};
// "2026-12-15".
std::string DayText(const Day& day);
Day DayBefore(const Day& day);

// The day's hands are numbered from a fixed first day, as players cite
// them ("第 12 期"): 2026-01-01 is number 1, and the first day never moves,
// or every shared number would name another hand.
inline constexpr Day kFirstNumberedDay{2026, 1, 1};
// The number of a day's hand; 0 or less before the first day.
int DayNumber(const Day& day);

// The counted attempt of a date. It is written when the hand is dealt
// (not yet ended), so a second window, a crash or a restart replays the
// hand instead of counting it again, and again when it ends.
struct DailyRecord {
  bool ended = false;
  bool solved = false;
  bool answerShown = false;
  double seconds = 0;  // when solved
  std::int64_t hints = 0;
  bool operator==(const DailyRecord&) const = default;
};

// The record of a date; nothing when the day's hand was not dealt then,
// or its entries are damaged.
std::optional<DailyRecord> DailyRecordIn(const SettingsMap& entries, const Day& day);
void SetDailyRecord(SettingsMap& entries, const Day& day, const DailyRecord& record);

// Days in a row whose hand was solved, up to today; while today's hand is
// not yet solved (nor ended unsolved), the run up to yesterday still stands.
int DaysInARow(const SettingsMap& entries, const Day& today);

// "24点练习 第 349 期：已解，8.2 秒，提示 0 次": what a player shares,
// without the answer; a page adds its own link.
std::string DailyResultLine(const Day& day, const DailyRecord& record);

// The past days a player may play again, the newest first.
enum class PastDayState { NotPlayed, Unsolved, Solved };
struct PastDay {
  Day day;
  int number = 0;
  PastDayState state = PastDayState::NotPlayed;
};
inline constexpr int kPastDaysShown = 60;
// Up to `count` days before `today`, none before the first numbered day;
// each as `recordOf` gives its record.
std::vector<PastDay> PastDays(const Day& today, const std::function<std::optional<DailyRecord>(const Day&)>& recordOf,
                              int count = kPastDaysShown);

}  // namespace tavimo::practice
