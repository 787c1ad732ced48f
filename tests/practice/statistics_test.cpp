// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/statistics.h"

#include <gtest/gtest.h>

#include <map>

#include "tavimo/number_text.h"
#include "tavimo/practice/statistics_text.h"

namespace tavimo::practice {
namespace {

// A hand's course as letters: h hint, s solve (10 s), a answer, l leave.
struct CourseCase {
  const char* name;
  std::vector<std::pair<int, const char*>> hands;  // level and course
  // Expected values sit in the order the rows below give them: after the hands come solved, solved
  // with help, skipped, current streak, best streak, hints, answers. Seven bare integers convert
  // silently into one another, so a field moved here must move in every row.
  std::int64_t solved, withHelp, skipped, current, best, hints, answers;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CourseCase; without it a failure would print the case as raw bytes.
void PrintTo(const CourseCase& c, std::ostream* out) { *out << c.name; }

class CourseTest : public ::testing::TestWithParam<CourseCase> {};

TEST_P(CourseTest, CountsAndStreaks) {
  const CourseCase& c = GetParam();
  Statistics statistics;
  for (const auto& [level, course] : c.hands) {
    // A new Round for each hand: it remembers whether a hint was taken and whether the hand has
    // ended. The streaks run across hands, so they live in the shared Statistics.
    Round round(level);
    for (const char* step = course; *step; ++step) {
      switch (*step) {
        case 'h': round.Hint(statistics); break;
        case 's': round.Solve(statistics, 10); break;
        case 'a': round.ShowAnswer(statistics); break;
        case 'l': round.Leave(statistics); break;
      }
    }
  }
  EXPECT_EQ(statistics.solved, c.solved);
  EXPECT_EQ(statistics.solvedWithHelp, c.withHelp);
  EXPECT_EQ(statistics.skipped, c.skipped);
  EXPECT_EQ(statistics.currentStreak, c.current);
  EXPECT_EQ(statistics.bestStreak, c.best);
  EXPECT_EQ(statistics.hintsUsed, c.hints);
  EXPECT_EQ(statistics.answersShown, c.answers);
}

// In AnswerEndsTheStreak the streak runs 1, 2, 0, 1, which gives current 1, best 2 and three
// solved. In OnlyTheFirstEndCounts "as" counts as an answer and leaves the streak at 0, then "sa"
// and "sl" each count as a solve, so the streak ends at 2 with nothing skipped. The last argument
// turns the names into test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Courses, CourseTest,
    ::testing::Values(
        CourseCase{"ThreeInARow", {{1, "s"}, {2, "s"}, {3, "s"}}, 3, 0, 0, 3, 3, 0, 0},
        CourseCase{"AnswerEndsTheStreak", {{1, "s"}, {1, "s"}, {1, "a"}, {1, "s"}}, 3, 0, 0, 1, 2, 0, 1},
        // Solved after hints: solved with help, outside the streak.
        CourseCase{"HintedSolveIsSolvedWithHelp", {{1, "s"}, {2, "hhs"}}, 1, 1, 0, 0, 1, 2, 0},
        CourseCase{"LeavingIsASkipAndEndsTheStreak", {{1, "s"}, {1, "l"}}, 1, 0, 1, 0, 1, 0, 0},
        CourseCase{"HintThenLeave", {{1, "s"}, {1, "hl"}, {1, "s"}}, 2, 0, 1, 1, 1, 1, 0},
        // Only a hand's first end counts: solving after the answer, or
        // answering after solving, changes nothing.
        CourseCase{"OnlyTheFirstEndCounts", {{1, "as"}, {1, "sa"}, {1, "sl"}}, 2, 0, 0, 2, 2, 0, 1}),
    [](const ::testing::TestParamInfo<CourseCase>& info) { return info.param.name; });

TEST(StatisticsTest, MeanTimePerLevel) {
  Statistics statistics;
  Round(2).Solve(statistics, 10);  // a temporary is enough for one call
  Round(2).Solve(statistics, 20);
  Round(5).Solve(statistics, 7.5);
  // Level 2 stays at (10 + 20) / 2 = 15; with the 1000 seconds counted it would be 1030 / 3, about
  // 343.
  Round helped(2);  // a hint's help stays out of the mean
  helped.Hint(statistics);
  helped.Solve(statistics, 1000);
  EXPECT_EQ(statistics.MeanSeconds(2), 15.0);
  EXPECT_EQ(statistics.MeanSeconds(5), 7.5);
  // A level with no unaided solve gives an empty optional, not 0, so "no time yet" can't be taken
  // for a very fast one. Level 0, below the five levels the texts list, gives the same.
  EXPECT_FALSE(statistics.MeanSeconds(1).has_value());
  EXPECT_FALSE(statistics.MeanSeconds(0).has_value());
}

TEST(StatisticsTest, TextsUseTheProgramsSeparator) {
  Statistics statistics;
  Round(2).Solve(statistics, 12.34);
  Round hinted(4);
  hinted.Hint(statistics);
  hinted.Solve(statistics, 3);
  Round(1).Leave(statistics);
  EXPECT_EQ(SummaryText(statistics),
            "已解 1 手  提示后解出 1 手  跳过 1 手  成功率 33%  当前连对 0  最佳连对 1  提示 1 次  "
            "看答案 0 次");
  EXPECT_EQ(SummaryText(Statistics{}),
            "已解 0 手  提示后解出 0 手  跳过 0 手  成功率 —  当前连对 0  最佳连对 0  提示 0 次  "
            "看答案 0 次");
  EXPECT_EQ(MeanTimesText(statistics), "平均用时 简单 —  一般 12.3 秒  较难 —  困难 —  极难 —");
  SetDecimalSeparator(',');
  EXPECT_EQ(SecondsText(12.34), "12,3");
  SetDecimalSeparator('.');
}

using Entries = std::map<std::string, std::string>;

// A map lets the tests overwrite or erase one entry by name.
Entries AsMap(const SettingsEntries& entries) { return Entries(entries.begin(), entries.end()); }

// FromEntries pulls its values through a lookup. An absent name comes back as nullopt, which keeps
// a missing entry distinct from one with empty text.
std::optional<Statistics> Read(const Entries& entries) {
  return FromEntries([&](const std::string& name) -> std::optional<std::string> {
    const auto found = entries.find(name);
    if (found == entries.end()) return std::nullopt;
    return found->second;
  });
}

// Covers an unaided solve, a hinted solve and a shown answer, and leaves level 5 without any.
// Totals are 3 solved, 1 with help, 1 hint, 1 answer; the streak runs 1, 2, 0, 0, 1, so the best
// is 2. The seconds 40.1 and 0.1 have no exact binary form, so they come back equal only if the
// text carries enough digits.
Statistics Sample() {
  Statistics statistics;
  Round(1).Solve(statistics, 12.25);
  Round(3).Solve(statistics, 40.1);
  Round hinted(3);
  hinted.Hint(statistics);
  hinted.Solve(statistics, 3);
  Round(4).ShowAnswer(statistics);
  Round(2).Solve(statistics, 0.1);
  return statistics;
}

// The grid and the lines are two views of one set of totals: a figure
// that drifted from its line would show the player two answers.
class FiguresTest : public ::testing::TestWithParam<Statistics> {};

TEST_P(FiguresTest, AgreeWithTheLines) {
  const Statistics& statistics = GetParam();
  const std::vector<Figure> figures = StatisticsFigures(statistics, 3);
  ASSERT_EQ(figures.size(), 8u + kLevelCount + 1u);
  const std::string summary = SummaryText(statistics);
  const std::string means = MeanTimesText(statistics);
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const std::string item = figures[i].label + " " + figures[i].value;
    if (i < 8) {
      EXPECT_NE(summary.find(item), std::string::npos) << item << " not in " << summary;
    } else if (i < 8u + kLevelCount) {
      // The line says "一般 12.3 秒"; a level without a time "一般 —".
      EXPECT_NE(means.find(item), std::string::npos) << item << " not in " << means;
    }
  }
  EXPECT_EQ(figures.back(), (Figure{"今日一题连续", "3 天"}));
}

Statistics Played() {
  Statistics statistics;
  Round(2).Solve(statistics, 12.34);
  Round(2).Solve(statistics, 7);
  Round hinted(4);
  hinted.Hint(statistics);
  hinted.Solve(statistics, 3);
  Round(1).Leave(statistics);
  Round(5).Solve(statistics, 100);
  return statistics;
}

Statistics Large() {
  Statistics statistics;
  statistics.solved = 1234567;
  statistics.solvedWithHelp = 89;
  statistics.skipped = 3;
  statistics.currentStreak = 40;
  statistics.bestStreak = 400;
  statistics.hintsUsed = 77;
  statistics.answersShown = 5;
  return statistics;
}

INSTANTIATE_TEST_SUITE_P(Totals, FiguresTest, ::testing::Values(Statistics{}, Played(), Large()));

TEST(StatisticsEntriesTest, RoundTripsExactly) {
  const Statistics statistics = Sample();
  EXPECT_EQ(Read(AsMap(ToEntries(statistics))), statistics);
  EXPECT_EQ(Read(AsMap(ToEntries(Statistics{}))), Statistics{});
}

// A damaged or foreign file is refused as a whole, never half read.
struct DamageCase {
  const char* name;
  const char* key;
  const char* value;  // nullptr: the entry is missing
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedEntriesTest : public ::testing::TestWithParam<DamageCase> {};

// One entry is changed in a set that RoundTripsExactly shows to be accepted, so a refusal can come
// only from that entry.
TEST_P(DamagedEntriesTest, AreRefused) {
  Entries entries = AsMap(ToEntries(Sample()));
  const DamageCase& c = GetParam();
  if (c.value) {
    entries[c.key] = c.value;
  } else {
    entries.erase(c.key);
  }
  EXPECT_FALSE(Read(entries).has_value());
}

// Two rows hold well-formed numbers that contradict the rest of Sample(): level2/solved of 7 makes
// the levels add up to 9 against a total of 3, and a current streak of 9 exceeds the best of 2.
// "Huge" has twenty digits, more than a 64-bit integer holds.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedEntriesTest,
    ::testing::Values(DamageCase{"NoFormat", "format", nullptr},
                      DamageCase{"NewerFormat", "format", "3"},
                      DamageCase{"MissingSkipped", "skipped", nullptr},
                      DamageCase{"MissingCount", "hintsUsed", nullptr},
                      DamageCase{"MissingLevel", "level5/seconds", nullptr},
                      DamageCase{"NotANumber", "solved", "many"},
                      DamageCase{"TrailingText", "bestStreak", "3x"},
                      DamageCase{"Negative", "answersShown", "-1"},
                      DamageCase{"Huge", "hintsUsed", "99999999999999999999"},
                      DamageCase{"SecondsNotFinite", "level1/seconds", "inf"},
                      DamageCase{"SecondsNegative", "level1/seconds", "-4"},
                      DamageCase{"LevelsDisagreeWithTotal", "level2/solved", "7"},
                      DamageCase{"StreakAboveBest", "currentStreak", "9"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// A file written before hands solved with help and skipped ones were
// counted is read with those at zero.
TEST(StatisticsEntriesTest, ReadsTheFirstFormat) {
  Entries entries = AsMap(ToEntries(Sample()));
  // The format number decides what may be absent: without this line the missing "skipped" would be
  // refused, as in the MissingSkipped case.
  entries["format"] = "1";
  entries.erase("solvedWithHelp");
  entries.erase("skipped");
  Statistics expected = Sample();
  // Sample() has one hand solved with help, so the zero here is a real difference; the other
  // counts must survive unchanged.
  expected.solvedWithHelp = expected.skipped = 0;
  EXPECT_EQ(Read(entries), expected);
}

// Two windows on one file: each applies its own changes to what the file
// holds, so the totals add up whatever order they come in.
TEST(SettingsFileTest, ChangesFromTwoWindowsAddUp) {
  SettingsMap file;
  Round first(1), second(3), third(2);
  // These overloads take no Statistics and return the change alone. All four are made before any
  // is applied, so none can carry totals read from the file.
  const StatisticsChange a = first.Solve(10);
  // The change returned here is dropped, so hintsUsed ends at 1: a change holds its own step, not
  // what the round has gathered. The round still remembers the hint, which makes the later solve
  // one with help.
  second.Hint();
  const StatisticsChange b = second.Hint();
  const StatisticsChange c = second.Solve(4);
  const StatisticsChange d = third.ShowAnswer();
  for (const StatisticsChange& change : {a, b, c, d}) {
    // The first change meets an empty map and starts from zero statistics. The streak is worked
    // out against the file: 1 after the first solve, then 0 from the hinted hand on, while the
    // best stays 1.
    ASSERT_TRUE(ApplyTo(file, change));
    // Each write goes through the file's text and back.
    file = ParseSettings(FormatSettings(file)).value();
  }
  const std::optional<Statistics> statistics = StatisticsIn(file);
  ASSERT_TRUE(statistics);
  EXPECT_EQ(statistics->solved, 1);
  EXPECT_EQ(statistics->solvedWithHelp, 1);
  EXPECT_EQ(statistics->hintsUsed, 1);
  EXPECT_EQ(statistics->answersShown, 1);
  EXPECT_EQ(statistics->bestStreak, 1);
  EXPECT_EQ(statistics->currentStreak, 0);
  EXPECT_EQ(statistics->MeanSeconds(1), 10.0);
}

TEST(SettingsFileTest, DamagedStatisticsAreNotChanged) {
  SettingsMap file = {{"practice/format", "1"}, {"practice/solved", "many"}};
  const SettingsMap before = file;
  EXPECT_FALSE(ApplyTo(file, Round(1).Solve(3)));
  // Comparing the whole map also catches a change that was half written before the bad count was
  // met.
  EXPECT_EQ(file, before);
  // Other groups alone are no statistics: they start from zero.
  SettingsMap choices = {{"choices/level", "2"}};
  EXPECT_EQ(StatisticsIn(choices), Statistics{});
}

// The file as QSettings wrote it before, and what it reads as.
struct ParseCase {
  const char* name;
  const char* text;
  // nullopt means the text is refused as a whole; an empty map is a valid result, as for the empty
  // text.
  std::optional<SettingsMap> entries;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class ParseSettingsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseSettingsTest, ReadsWhatQSettingsWrites) {
  EXPECT_EQ(ParseSettings(GetParam().text), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseSettingsTest,
    ::testing::Values(
        ParseCase{"Groups", "[practice]\nformat=1\nlevel1\\seconds=2.5\n\n[choices]\nlevel=3\n",
                  SettingsMap{{"practice/format", "1"},
                              {"practice/level1/seconds", "2.5"},
                              {"choices/level", "3"}}},
        ParseCase{"GeneralBlanksCommentsQuotes",
                  "; written by hand\r\n[General]\r\n  colour = \"blue\"  \r\n",
                  SettingsMap{{"colour", "blue"}}},
        ParseCase{"Empty", "", SettingsMap{}},
        ParseCase{"LineWithoutValue", "[practice]\nsolved\n", std::nullopt},
        ParseCase{"OpenGroup", "[practice\n", std::nullopt},
        ParseCase{"ControlCharacter", "[practice]\nsolved=1\x01\n", std::nullopt},
        // What a text editor may put before the first line.
        ParseCase{"ByteOrderMark", "\xEF\xBB\xBF[practice]\nformat=2\n", SettingsMap{{"practice/format", "2"}}},
        ParseCase{"ByteOrderMarkOnly", "\xEF\xBB\xBF", SettingsMap{}},
        // A backslash before no escape, as files held it before values
        // were escaped, stands for itself.
        ParseCase{"LoneBackslash", "[choices]\ntarget=2\\q\\\n", SettingsMap{{"choices/target", "2\\q\\"}}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// Pins the round trip, not the layout of the text. The keys cover a nested name, two groups and
// "top", which has no group and must come back without a prefix.
TEST(SettingsFileTest, FormatReadsBack) {
  const SettingsMap entries = {{"practice/level1/seconds", "2.5"},
                               {"practice/format", "2"},
                               {"daily/2026-12-15/state", "solved"},
                               {"top", "x"}};
  EXPECT_EQ(ParseSettings(FormatSettings(entries)), entries);
}

// Whatever a value holds, it reads back as it was, and the rest of the file
// with it: a line break pasted into a box must not end its line.
class ValueRoundTripTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ValueRoundTripTest, ReadsBackAsItWas) {
  const SettingsMap entries = {{"choices/target", GetParam()}, {"practice/format", "2"}, {"top", "x"}};
  EXPECT_EQ(ParseSettings(FormatSettings(entries)), entries) << FormatSettings(entries);
}

INSTANTIATE_TEST_SUITE_P(Values, ValueRoundTripTest,
                         ::testing::Values("2\n4", "2\r\n4", "\x01\x1f\x7f", "tab\there", "a\\nb",
                                           "\\", " 24 ", "\"24\"", "\"", "", "=;#[x]", "目标"));

// Counts stop at the largest the reader takes: after any change at the
// edge, what is written reads back.
struct EdgeCase {
  const char* name;
  std::int64_t solved;      // on file, all in level 1
  std::int64_t streak;      // current and best
  double seconds;           // level 1's time on file
  char event;               // s solve, h hinted solve, l leave, a answer
};

void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }

class CountEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(CountEdgeTest, WhatIsWrittenReadsBack) {
  const EdgeCase& c = GetParam();
  constexpr std::int64_t kMax = 1'000'000'000'000;
  Statistics statistics;
  statistics.solved = c.solved;
  statistics.solvedWithHelp = statistics.skipped = statistics.hintsUsed = statistics.answersShown = kMax;
  statistics.currentStreak = statistics.bestStreak = c.streak;
  statistics.levels[0] = {c.solved, c.seconds};
  SettingsMap file;
  for (const auto& [name, value] : ToEntries(statistics)) file["practice/" + name] = value;
  ASSERT_TRUE(StatisticsIn(file));

  Round round(1);
  StatisticsChange change;
  switch (c.event) {
    case 's': change = round.Solve(1e9); break;
    case 'h': round.Hint(); change = round.Solve(1); break;
    case 'l': change = round.Leave(); break;
    case 'a': change = round.ShowAnswer(); break;
  }
  ASSERT_TRUE(ApplyTo(file, change));
  const std::optional<Statistics> after = StatisticsIn(ParseSettings(FormatSettings(file)).value());
  ASSERT_TRUE(after);
  EXPECT_LE(after->solved, kMax);
  EXPECT_LE(after->currentStreak, after->bestStreak);
  EXPECT_LE(after->bestStreak, after->solved);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, CountEdgeTest,
    ::testing::Values(EdgeCase{"SolvedAtMost", 1'000'000'000'000, 1'000'000'000'000, 5, 's'},
                      EdgeCase{"SolvedOneBelow", 999'999'999'999, 999'999'999'999, 5, 's'},
                      EdgeCase{"SolvedAtMostShortStreak", 1'000'000'000'000, 3, 5, 's'},
                      EdgeCase{"SecondsAtMost", 10, 1, 1e15, 's'},
                      EdgeCase{"HelpAtMost", 10, 1, 5, 'h'},
                      EdgeCase{"SkippedAtMost", 10, 1, 5, 'l'},
                      EdgeCase{"AnswersAtMost", 10, 1, 5, 'a'}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tavimo::practice
