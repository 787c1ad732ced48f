// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/daily.h"

#include <gtest/gtest.h>

namespace tavimo::practice {
namespace {

// Checks the daily puzzle's calendar arithmetic, its records in a SettingsMap, and what is derived
// from them: the run of solved days, the result line and the list of past days. Every date,
// today's included, is a literal, so no result depends on the clock. Each test that needs records
// fills its own map, and the tests can run in any order.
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
  // By position: ended, solved, answer shown, seconds, hints. 12.25 is exact in binary, so the
  // equality below does not hinge on rounding.
  const DailyRecord records[] = {{}, {true, true, false, 12.25, 0}, {true, false, true, 0, 3},
                                 {true, false, false, 0, 1}};
  for (const DailyRecord& record : records) {
    // Each record overwrites the one before under the same day, so a stale value that is read
    // back, such as the 12.25 seconds, would break the comparison.
    SetDailyRecord(file, day, record);
    const SettingsMap reread = ParseSettings(FormatSettings(file)).value();
    EXPECT_EQ(DailyRecordIn(reread, day), record);
  }
  // An unknown state makes the whole record read as absent instead of falling back to some
  // default.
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
  // Writes the keys by hand and not through SetDailyRecord, which pins their format. Only the
  // state entry exists, so the count has to work from that alone.
  for (const auto& [day, state] : GetParam().days) file["daily/" + DayText(day) + "/state"] = state;
  EXPECT_EQ(DaysInARow(file, {2027, 1, 2}), GetParam().expected);
}

// An unfinished today adds nothing but keeps yesterday's run, while "answered" today ends it at 0.
// In AGap, 1 January has no entry, so 31 December is not reached and only today counts.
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

TEST(DailyResultLineTest, SaysTheResultWithoutTheAnswer) {
  const Day day{2026, 12, 15};
  // The time is shown to one decimal, 12.34 as 12.3, and only for a solved day.
  EXPECT_EQ(DailyResultLine(day, {true, true, false, 12.34, 0}), "24点练习 第 349 期：已解，12.3 秒，提示 0 次");
  EXPECT_EQ(DailyResultLine(day, {true, false, true, 0, 2}), "24点练习 第 349 期：未解（看了答案），提示 2 次");
  EXPECT_EQ(DailyResultLine(day, {true, false, false, 0, 0}), "24点练习 第 349 期：未解，提示 0 次");
  EXPECT_EQ(DailyResultLine(day, {false, false, false, 0, 1}), "24点练习 第 349 期：进行中，提示 1 次");
}

// The numbers count days from the first one, across month ends, leap days
// and years; nothing before it has a number.
struct NumberCase {
  Day day;
  int number;
};

class DayNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(DayNumberTest, CountsFromTheFirstDay) { EXPECT_EQ(DayNumber(GetParam().day), GetParam().number); }

// 2026 has 365 days, so 2027 starts at 366. 1 March 2028 is 365 + 365 + 31 + 29 + 1 = 791. Earlier
// days continue the same count downwards through 0 instead of failing.
INSTANTIATE_TEST_SUITE_P(Days, DayNumberTest,
                         ::testing::Values(NumberCase{{2026, 1, 1}, 1}, NumberCase{{2026, 1, 2}, 2},
                                           NumberCase{{2026, 2, 1}, 32}, NumberCase{{2026, 12, 15}, 349},
                                           NumberCase{{2026, 12, 31}, 365}, NumberCase{{2027, 1, 1}, 366},
                                           NumberCase{{2028, 3, 1}, 791},  // after 2028-02-29
                                           NumberCase{{2025, 12, 31}, 0}, NumberCase{{2025, 1, 1}, -364}));

TEST(PastDaysTest, ListsTheDaysBeforeTodayWithTheirRecords) {
  SettingsMap file;
  SetDailyRecord(file, {2026, 12, 14}, {true, true, false, 3, 0});
  SetDailyRecord(file, {2026, 12, 13}, {true, false, true, 0, 1});
  SetDailyRecord(file, {2026, 12, 12}, {false, false, false, 0, 0});  // dealt, never ended
  // PastDays gets its records through this lookup; the lambda refers to the map, which must
  // outlive it.
  const auto recordOf = [&](const Day& day) { return DailyRecordIn(file, day); };
  const std::vector<PastDay> days = PastDays({2026, 12, 15}, recordOf);
  ASSERT_EQ(days.size(), static_cast<std::size_t>(kPastDaysShown));
  EXPECT_EQ(days[0].day, (Day{2026, 12, 14}));
  EXPECT_EQ(days[0].number, 348);
  EXPECT_EQ(days[0].state, PastDayState::Solved);
  EXPECT_EQ(days[1].state, PastDayState::Unsolved);
  // A day that was dealt but never ended counts as unsolved; only a day without a record is
  // NotPlayed.
  EXPECT_EQ(days[2].state, PastDayState::Unsolved);
  EXPECT_EQ(days[3].state, PastDayState::NotPlayed);
  // Today is 349 and the list starts at 348, so its last entry lies kPastDaysShown days before
  // today.
  EXPECT_EQ(days.back().number, 349 - kPastDaysShown);
  // Near the first day the list stops there.
  const std::vector<PastDay> early = PastDays({2026, 1, 4}, recordOf);
  // Before 4 January there are only the 3rd, 2nd and 1st, numbers 3 to 1.
  ASSERT_EQ(early.size(), 3u);
  EXPECT_EQ(early.back().day, kFirstNumberedDay);
  // Today itself is not listed, so on the first numbered day nothing is left.
  EXPECT_TRUE(PastDays(kFirstNumberedDay, recordOf).empty());
}

}  // namespace
}  // namespace tavimo::practice
