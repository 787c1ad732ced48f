// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/daily.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "tavimo/texts.h"

namespace tavimo::practice {
namespace {

// Keeps the player's daily puzzle results as text entries in a settings map and derives streaks,
// past days and a result line from them. Each day has three entries, state, seconds and hints,
// whose keys share the day's text. SetDailyRecord writes them and DailyRecordIn reads them back,
// refusing damaged values. DaysInARow walks backwards through these records, while PastDays gets
// its records from a function the caller passes in.
std::string Key(const Day& day, const char* what) {
  return "daily/" + DayText(day) + "/" + what;
}

// Nothing means the key is absent; an entry with empty text is still returned, so the defaults of
// the reader cover absent keys only.
std::optional<std::string> Entry(const SettingsMap& entries, const std::string& key) {
  const auto found = entries.find(key);
  if (found == entries.end()) return std::nullopt;
  return found->second;
}

}  // namespace

// This text is part of the stored keys, so another format would leave existing records unfound.
std::string DayText(const Day& day) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", day.year, day.month, day.day);
  return buffer;
}

// Subtracts on a plain count of days, which takes care of month ends and leap years: the first of
// March leads to 28 or 29 February.
Day DayBefore(const Day& day) {
  const std::chrono::sys_days date{std::chrono::year{day.year} / std::chrono::month{day.month} /
                                   std::chrono::day{day.day}};
  const std::chrono::year_month_day before{date - std::chrono::days{1}};
  return {static_cast<int>(before.year()), static_cast<unsigned>(before.month()),
          static_cast<unsigned>(before.day())};
}

// The first numbered day is 1, the day before it 0, and earlier ones are negative. PastDays relies
// on this to know where to stop.
int DayNumber(const Day& day) {
  using namespace std::chrono;
  // The parameter hides chrono's type of the same name, so that type needs its full qualification
  // here.
  const sys_days date{year{day.year} / month{day.month} / std::chrono::day{day.day}};
  const sys_days first{year{kFirstNumberedDay.year} / month{kFirstNumberedDay.month} /
                       std::chrono::day{kFirstNumberedDay.day}};
  return static_cast<int>((date - first).count()) + 1;
}

std::optional<DailyRecord> DailyRecordIn(const SettingsMap& entries, const Day& day) {
  const std::optional<std::string> state = Entry(entries, Key(day, "state"));
  if (!state) return std::nullopt;
  DailyRecord record;
  if (*state == "solved") {
    record.ended = record.solved = true;
  } else if (*state == "answered") {
    record.ended = record.answerShown = true;
  } else if (*state == "left") {
    record.ended = true;
  } else if (*state != "playing") {
    return std::nullopt;
  }
  // A missing count reads as zero, but one that is present and malformed voids the whole record
  // below.
  const std::string seconds = Entry(entries, Key(day, "seconds")).value_or("0");
  const std::string hints = Entry(entries, Key(day, "hints")).value_or("0");
  const char* const secondsEnd = seconds.data() + seconds.size();
  const char* const hintsEnd = hints.data() + hints.size();
  const auto [secondsStop, secondsError] = std::from_chars(seconds.data(), secondsEnd, record.seconds);
  const auto [hintsStop, hintsError] = std::from_chars(hints.data(), hintsEnd, record.hints);
  // Comparing the stop position with the end rejects trailing text such as "12x". The finite test
  // is needed because from_chars accepts "inf" and "nan", and a NaN would pass the test for
  // negative values.
  if (secondsError != std::errc() || secondsStop != secondsEnd || !std::isfinite(record.seconds) ||
      record.seconds < 0 || hintsError != std::errc() || hintsStop != hintsEnd || record.hints < 0) {
    return std::nullopt;
  }
  return record;
}

void SetDailyRecord(SettingsMap& entries, const Day& day, const DailyRecord& record) {
  // The order decides: a record not yet ended is stored as playing whatever its other flags, and
  // solved wins over answerShown.
  const char* state = !record.ended       ? "playing"
                      : record.solved      ? "solved"
                      : record.answerShown ? "answered"
                                           : "left";
  entries[Key(day, "state")] = state;
  char buffer[64];
  // Without a format or precision, to_chars writes the shortest text that from_chars reads back to
  // the same value, independent of the locale.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, record.seconds);
  entries[Key(day, "seconds")] = error == std::errc() ? std::string(buffer, end) : "0";
  entries[Key(day, "hints")] = std::to_string(record.hints);
}

int DaysInARow(const SettingsMap& entries, const Day& today) {
  Day day = today;
  const std::optional<DailyRecord> current = DailyRecordIn(entries, today);
  // A day still open does not break the row. After three solved days, today counts 3 while
  // unplayed or playing, 4 once solved, and 0 if it ended unsolved.
  if (!current || !current->solved) {
    if (current && current->ended) return 0;
    day = DayBefore(today);
  }
  int days = 0;
  for (;; day = DayBefore(day)) {
    const std::optional<DailyRecord> record = DailyRecordIn(entries, day);
    if (!record || !record->solved) return days;
    ++days;
  }
}

std::string DailyResultLine(const Day& day, const DailyRecord& record) {
  const std::string date = std::to_string(DayNumber(day));
  const std::string hints = std::to_string(record.hints);
  if (record.solved) return texts::Format(texts::kPracticeShareSolvedLine, {date, SecondsText(record.seconds), hints});
  if (record.answerShown) return texts::Format(texts::kPracticeShareAnsweredLine, {date, hints});
  if (record.ended) return texts::Format(texts::kPracticeShareLeftLine, {date, hints});
  return texts::Format(texts::kPracticeSharePlayingLine, {date, hints});
}

}  // namespace tavimo::practice

namespace tavimo::practice {

// Lists days from yesterday backwards, and fewer than count once the numbering runs out. A day
// without a record keeps the default state; one still marked as playing counts as unsolved.
std::vector<PastDay> PastDays(const Day& today, const std::function<std::optional<DailyRecord>(const Day&)>& recordOf,
                              int count) {
  std::vector<PastDay> days;
  Day day = today;
  for (int n = 0; n < count; ++n) {
    day = DayBefore(day);
    const int number = DayNumber(day);
    if (number < 1) break;
    PastDay past;
    past.day = day;
    past.number = number;
    if (const std::optional<DailyRecord> record = recordOf(day)) {
      past.state = record->solved ? PastDayState::Solved : PastDayState::Unsolved;
    }
    days.push_back(past);
  }
  return days;
}

}  // namespace tavimo::practice
