// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/store_edit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tavimo/practice/challenge.h"
#include "tavimo/practice/journal_file.h"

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

// A journal written before edits carried checksums is still taken in.
TEST(JournalTest, ReadsTheFirstFormat) {
  const std::string text =
      "tavimo-practice-journal 1 abc\nset choices/target 2\\x0A4\nclaim 2026-12-15\n"
      "hand 1 0 0 0 0 2 12.5 E 2026-12-15 3 12.5 0\nbest 3 2 7\nend\n";
  const std::optional<Journal> journal = ParseJournal(text);
  ASSERT_TRUE(journal);
  EXPECT_EQ(journal->name, "abc");
  ASSERT_EQ(journal->edits.size(), 4u);
  EXPECT_EQ(journal->edits[3], StoreEdit(RecordBest{3, 2, 7}));
  // Cut short, it gives nothing: without checksums a cut line may read as another edit.
  const std::optional<JournalRead> cut = ReadJournal(text.substr(0, text.find(" 2026-12-15 3")));
  ASSERT_TRUE(cut);
  EXPECT_FALSE(cut->whole);
  EXPECT_TRUE(cut->journal.edits.empty());
}

// Cut anywhere, a journal gives the edits whose lines are whole, and says
// it is not whole; a damaged line loses only its own edit.
TEST(JournalTest, DamagedJournalGivesItsWholeEdits) {
  const Journal journal = SampleJournal("n1");
  const std::string text = FormatJournal(journal);
  const std::size_t header = text.find('\n') + 1;
  for (std::size_t cut = header; cut < text.size(); ++cut) {
    const std::optional<JournalRead> read = ReadJournal(text.substr(0, cut));
    ASSERT_TRUE(read) << cut;
    EXPECT_FALSE(read->whole) << cut;
    EXPECT_EQ(read->journal.name, "n1");
    // The edits are those whose line breaks are before the cut.
    std::size_t lines = 0;
    for (std::size_t i = header; i < cut; ++i) lines += text[i] == '\n' ? 1 : 0;
    const std::size_t whole = std::min(lines, journal.edits.size());
    EXPECT_EQ(read->journal.edits,
              std::vector<StoreEdit>(journal.edits.begin(), journal.edits.begin() + static_cast<std::ptrdiff_t>(whole)))
        << cut;
  }
  for (std::size_t at = header; at + 1 < text.size(); ++at) {
    if (text[at] == '\n') continue;
    std::string damaged = text;
    damaged[at] = damaged[at] == 'Q' ? 'R' : 'Q';
    const std::optional<JournalRead> read = ReadJournal(damaged);
    ASSERT_TRUE(read) << at;
    EXPECT_FALSE(read->whole) << at;
    EXPECT_GE(read->journal.edits.size() + 1, journal.edits.size()) << at;
  }
  EXPECT_FALSE(ReadJournal(std::string(500, '\x9c')));
  EXPECT_FALSE(ReadJournal("tavimo-practice-journal 2 n1"));
}

// A record of one journal copied into another does not check.
TEST(JournalTest, RecordsBelongToTheirJournal) {
  const std::string first = FormatJournal({"one", {ClaimDay{{2026, 12, 15}}}});
  const std::string line = first.substr(first.find('\n') + 1, first.find('\n', first.find('\n') + 1) - first.find('\n'));
  std::string other = FormatJournal({"two", {}});
  other.insert(other.find('\n') + 1, line);
  const std::optional<JournalRead> read = ReadJournal(other);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->whole);
  EXPECT_TRUE(read->journal.edits.empty());
}

// Journals met in any order, and met again after a crash kept one from
// being removed, are taken in once.
TEST(JournalTest, RemembersEveryJournalTakenIn) {
  SettingsMap file;
  const Journal a = SampleJournal("a"), b = SampleJournal("b");
  ASSERT_TRUE(ApplyJournals(file, {a}));
  ASSERT_TRUE(ApplyJournals(file, {b}));
  EXPECT_FALSE(ApplyJournals(file, {a}));
  EXPECT_EQ(StatisticsIn(file)->solved, 2);
  // The oldest names go only when far more journals came since.
  for (std::size_t n = 0; n < kJournalNamesKept - 2; ++n) {
    ASSERT_TRUE(ApplyJournals(file, {Journal{"j" + std::to_string(n), {}}}));
  }
  EXPECT_FALSE(ApplyJournals(file, {a}));
  EXPECT_FALSE(ApplyJournals(file, {b}));
  EXPECT_TRUE(ApplyJournals(file, {Journal{"last", {}}}));
  EXPECT_EQ(StatisticsIn(file)->solved, 2);
  const std::string& names = file.at(std::string(kJournalKey));
  EXPECT_EQ(std::count(names.begin(), names.end(), ' ') + 1, static_cast<std::ptrdiff_t>(kJournalNamesKept));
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
