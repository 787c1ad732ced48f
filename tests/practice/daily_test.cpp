// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/daily.h"

#include <gtest/gtest.h>

namespace tavimo::practice {
namespace {

// Checks the calendar steps, the stored record of a daily hand, the count of days solved in a row
// and the line that tells a result. Records live in a SettingsMap under keys made from DayText,
// and the run tests write those keys directly. Dates are fixed, so no result depends on the clock.
TEST(DayTest, DayBeforeCrossesMonthsYearsAndLeapDays) {
  EXPECT_EQ(DayBefore({2027, 1, 1}), (Day{2026, 12, 31}));
  EXPECT_EQ(DayBefore({2024, 3, 1}), (Day{2024, 2, 29}));
  EXPECT_EQ(DayBefore({2023, 3, 1}), (Day{2023, 2, 28}));
  EXPECT_EQ(DayText({2026, 2, 5}), "2026-02-05");
}

TEST(DailyRecordTest, RoundTripsThroughTheFile) {
  SettingsMap file;
  const Day day{2026, 12, 15};
  EXPECT_FALSE(DailyRecordIn(file, day));
  // The default record comes first: once stored, it must read back as a record and not as a day
  // without one.
  const DailyRecord records[] = {{}, {true, true, false, 12.25, 0}, {true, false, true, 0, 3},
                                 {true, false, false, 0, 1}};
  for (const DailyRecord& record : records) {
    // Each record overwrites the one before in the same map, so the 12.25 of the solved one must
    // not show up in the next.
    SetDailyRecord(file, day, record);
    const SettingsMap reread = ParseSettings(FormatSettings(file)).value();
    EXPECT_EQ(DailyRecordIn(reread, day), record);
  }
  // A state that is not known makes the day read as having no record.
  file["daily/2026-12-15/state"] = "won";
  EXPECT_FALSE(DailyRecordIn(file, day));
}

// Days solved in a row: today's result, when there is one, decides
// whether the run goes on; before it, the run up to yesterday stands.
struct RunCase {
  const char* name;
  std::vector<std::pair<Day, const char*>> days;  // date and state
  int expected;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class DaysInARowTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(DaysInARowTest, Counts) {
  SettingsMap file;
  for (const auto& [day, state] : GetParam().days) file["daily/" + DayText(day) + "/state"] = state;
  // Today is 2 January, so a run of three days has to cross the new year.
  EXPECT_EQ(DaysInARow(file, {2027, 1, 2}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DaysInARowTest,
    ::testing::Values(
        RunCase{"None", {}, 0},
        RunCase{"TodayAcrossTheYear",
                {{{2027, 1, 2}, "solved"}, {{2027, 1, 1}, "solved"}, {{2026, 12, 31}, "solved"}},
                3},
        RunCase{"NotYetPlayedToday", {{{2027, 1, 1}, "solved"}, {{2026, 12, 31}, "solved"}}, 2},
        RunCase{"PlayingToday", {{{2027, 1, 2}, "playing"}, {{2027, 1, 1}, "solved"}}, 1},
        RunCase{"FailedToday", {{{2027, 1, 2}, "answered"}, {{2027, 1, 1}, "solved"}}, 0},
        RunCase{"AGap", {{{2027, 1, 2}, "solved"}, {{2026, 12, 31}, "solved"}}, 1},
        RunCase{"LeftYesterday", {{{2027, 1, 2}, "solved"}, {{2027, 1, 1}, "left"}}, 1}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// 12.34 is shown as 12.3, and the time is left out when the hand was not solved.
TEST(DailyResultLineTest, SaysTheResultWithoutTheAnswer) {
  const Day day{2026, 12, 15};
  EXPECT_EQ(DailyResultLine(day, {true, true, false, 12.34, 0}),
            "24点练习 今日一题 2026-12-15：已解，用时 12.3 秒，提示 0 次");
  EXPECT_EQ(DailyResultLine(day, {true, false, true, 0, 2}),
            "24点练习 今日一题 2026-12-15：未解（看了答案），提示 2 次");
  EXPECT_EQ(DailyResultLine(day, {true, false, false, 0, 0}),
            "24点练习 今日一题 2026-12-15：未解，提示 0 次");
}

}  // namespace
}  // namespace tavimo::practice
