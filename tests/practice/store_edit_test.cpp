// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/store_edit.h"

#include <gtest/gtest.h>

#include "tavimo/practice/challenge.h"

namespace tavimo::practice {
namespace {

Journal SampleJournal(std::string name) {
  Round solved(2), hinted(1), left(3);
  hinted.Hint();
  RecordHand daily{solved.Solve(12.5), {{Day{2026, 12, 15}, DailyRecord{true, true, false, 12.5, 0}}}};
  return {std::move(name),
          {SetEntries{{{"choices/target", "2\n4 \\x"}, {"choices/level", "3"}}},
           ClaimDay{Day{2026, 12, 15}}, daily, RecordHand{hinted.Solve(3), std::nullopt},
           RecordHand{left.Leave(), std::nullopt}, RecordBest{3, 2, 7}}};
}

TEST(JournalTest, TextReadsBackAsTheSameEdits) {
  const Journal journal = SampleJournal("a1B2");
  EXPECT_EQ(ParseJournal(FormatJournal(journal)), journal);
  EXPECT_EQ(ParseJournal(FormatJournal({"empty", {}})), (Journal{"empty", {}}));
}

// A journal cut short by a crash, or another file, is not taken at all.
TEST(JournalTest, RefusesAnythingButAWholeJournal) {
  const std::string text = FormatJournal(SampleJournal("n1"));
  for (std::size_t cut = 0; cut < text.size(); ++cut) {
    EXPECT_FALSE(ParseJournal(text.substr(0, cut))) << cut;
  }
  for (const char* damaged : {"tavimo-practice-journal 1 n/1\nend\n", "tavimo-practice-journal 1 n1\nhand 1\nend\n",
                              "tavimo-practice-journal 1 n1\nclaim 2026-13-01\nend\n",
                              "tavimo-practice-journal 1 n1\nhand -1 0 0 0 0 1 0 K\nend\n",
                              "tavimo-practice-journal 1 n1\nset a\nend\n",
                              // A journal that would set the statistics is none of ours.
                              "tavimo-practice-journal 1 n1\nset practice/hintsUsed x\nend\n",
                              "tavimo-practice-journal 1 n1\nset journal/applied n1\nend\n", "[practice]\nformat=2\n"}) {
    EXPECT_FALSE(ParseJournal(damaged)) << damaged;
  }
}

TEST(JournalTest, AppliesOnceWhateverCrashesBetween) {
  SettingsMap file;
  const std::vector<Journal> journals = {SampleJournal("first"), SampleJournal("second")};
  ASSERT_TRUE(ApplyJournals(file, journals));
  const SettingsMap once = file;
  const std::optional<Statistics> statistics = StatisticsIn(once);
  ASSERT_TRUE(statistics);
  EXPECT_EQ(statistics->solved, 2);
  EXPECT_EQ(statistics->solvedWithHelp, 2);
  EXPECT_EQ(statistics->skipped, 2);
  EXPECT_EQ(once.at("choices/target"), "2\n4 \\x");
  EXPECT_EQ(BestScore(once, 3, 2), 7);
  EXPECT_EQ(DailyRecordIn(once, {2026, 12, 15}), (DailyRecord{true, true, false, 12.5, 0}));
  // The file was written but the journals not yet removed: the next start
  // finds them again and takes in nothing twice.
  EXPECT_FALSE(ApplyJournals(file, journals));
  EXPECT_EQ(file, once);
  EXPECT_FALSE(ApplyJournals(file, {journals[1]}));
  EXPECT_EQ(StatisticsIn(file), statistics);
  // A new journal beside one already taken in.
  EXPECT_TRUE(ApplyJournals(file, {journals[1], SampleJournal("third")}));
  EXPECT_EQ(StatisticsIn(file)->solved, 3);
}

TEST(StoreEditTest, ClaimsTheDayOnceAndKeepsTheBestScore) {
  SettingsMap file;
  EXPECT_TRUE(ApplyEdit(file, ClaimDay{{2026, 12, 15}}));
  EXPECT_FALSE(ApplyEdit(file, ClaimDay{{2026, 12, 15}}));
  EXPECT_TRUE(ApplyEdit(file, ClaimDay{{2026, 12, 16}}));
  EXPECT_TRUE(ApplyEdit(file, RecordBest{1, 3, 4}));
  EXPECT_FALSE(ApplyEdit(file, RecordBest{1, 3, 4}));
  EXPECT_TRUE(ApplyEdit(file, RecordBest{1, 3, 5}));
  // Every edit leaves the statistics in the file.
  EXPECT_EQ(StatisticsIn(file), Statistics{});
  EXPECT_TRUE(file.contains("practice/format"));
}

TEST(StoreEditTest, DamagedStatisticsTakeNoHand) {
  SettingsMap file = {{"practice/format", "2"}, {"practice/solved", "many"}};
  const SettingsMap before = file;
  EXPECT_FALSE(ApplyEdit(file, RecordHand{Round(1).Solve(3), std::nullopt}));
  EXPECT_EQ(file, before);
  EXPECT_FALSE(ApplyJournals(file, {SampleJournal("x")}));
  EXPECT_EQ(file, before);
}

}  // namespace
}  // namespace tavimo::practice
