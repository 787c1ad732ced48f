// SPDX-License-Identifier: GPL-3.0-or-later
// The archive of past days in the session: each plays its own day's hand,
// marked as past, and leaves the statistics, the days in a row and every
// day's record as they were, however the hand ends.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tavimo/practice/hints.h"
#include "tavimo/practice/session.h"
#include "tavimo/texts.h"

namespace tavimo::practice {
namespace {

constexpr Day kToday{2026, 12, 15};
constexpr Day kYesterday{2026, 12, 14};

std::string RightAnswer(const Session& session) {
  const std::string line = HandHelp(*session.CurrentHand()).Answers().at(0);
  return line.substr(0, line.rfind('='));
}

// The day records and statistics as the store holds them.
SettingsMap DailyEntries(const MemoryStore& store) {
  SettingsMap daily;
  for (const auto& [key, value] : store.Entries()) {
    if (key.rfind("daily/", 0) == 0) daily.emplace(key, value);
  }
  return daily;
}

class PastDayTest : public ::testing::Test {
 protected:
  // Yesterday's hand was played on its day and the answer shown; today's
  // is solved: a streak of 1, one day in a row.
  PastDayTest() {
    session.SetToday(kYesterday);
    session.Act(act::DealDaily{}, 0);
    session.Act(act::ShowAnswer{}, 1);
    session.SetToday(kToday);
    session.Act(act::DealDaily{}, 2);
    session.Act(act::Submit{RightAnswer(session)}, 3);
    statistics = store.StoredStatistics();
    daily = DailyEntries(store);
  }

  void ExpectNothingCounted() {
    EXPECT_EQ(store.StoredStatistics(), statistics);
    EXPECT_EQ(DailyEntries(store), daily);
    EXPECT_EQ(store.DaysSolvedInARow(kToday), 1);
  }

  MemoryStore store;
  Session session{store, 11};
  Statistics statistics;
  SettingsMap daily;
};

TEST_F(PastDayTest, DealsThatDaysHandMarkedAsPast) {
  const Outcome outcome = session.Act(act::DealPastDay{{2026, 12, 10}}, 10);
  ASSERT_TRUE(outcome.dealt);
  // No claim of the day, no hand recorded.
  for (const StoreEdit& edit : outcome.edits) {
    EXPECT_FALSE(std::holds_alternative<ClaimDay>(edit));
    EXPECT_FALSE(std::holds_alternative<RecordHand>(edit));
  }
  EXPECT_EQ(session.CurrentHand()->cards, DailyHand(2026, 12, 10).hand.cards);
  const SessionView view = session.View(10);
  EXPECT_EQ(view.handLine.rfind("往期 第 344 期 2026-12-10", 0), 0u) << view.handLine;
  EXPECT_TRUE(view.pastDay);
  EXPECT_EQ(view.dayNumber, 344);
  EXPECT_EQ(view.verdict, texts::kPracticePastNotCounted);
  // Today's hand reads as today's.
  session.Act(act::DealDaily{}, 11);
  EXPECT_FALSE(session.View(11).pastDay);
  EXPECT_EQ(session.View(11).dayNumber, 349);
  EXPECT_EQ(session.View(11).handLine.rfind("今日一题 第 349 期 2026-12-15", 0), 0u);
}

// However a past hand ends, or is left, nothing is counted.
struct Ending {
  const char* name;
  std::vector<Action> actions;  // after the past hand is dealt; "right" is the right answer
};

class PastDayEndings : public PastDayTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(PastDayEndings, CountNothing) {
  ASSERT_TRUE(session.Act(act::DealPastDay{kYesterday}, 10).dealt);
  double now = 10;
  for (Action action : GetParam().actions) {
    if (auto* submit = std::get_if<act::Submit>(&action); submit && submit->text == "right") {
      submit->text = RightAnswer(session);
    }
    session.Act(action, now += 1);
  }
  ExpectNothingCounted();
  EXPECT_EQ(session.PastDays().at(0).state, PastDayState::Unsolved);  // as played on its day
}

INSTANTIATE_TEST_SUITE_P(
    Ends, PastDayEndings,
    ::testing::Values(Ending{"Solved", {act::Submit{"right"}}},
                      Ending{"SolvedAfterHints", {act::Hint{}, act::Hint{}, act::Submit{"right"}}},
                      Ending{"AnswerShown", {act::Hint{}, act::ShowAnswer{}}},
                      Ending{"LeftForAnotherPastDay", {act::DealPastDay{{2026, 12, 1}}}},
                      Ending{"Left", {act::PressCard{0}, act::Leave{}}},
                      Ending{"Closed", {act::Close{}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PastDayTest, LeavingAStreakForAPastDayAsksFirst) {
  session.Act(act::Deal{}, 10);  // a counted hand in play, streak 1
  EXPECT_FALSE(session.Act(act::DealPastDay{kYesterday}, 11).dealt);
  EXPECT_EQ(session.View(11).verdict, "再按一次跳过，连对 1 将中断");
  EXPECT_TRUE(session.Act(act::DealPastDay{kYesterday}, 12).dealt);
  EXPECT_EQ(store.StoredStatistics().skipped, statistics.skipped + 1);
}

struct OutOfRange {
  const char* name;
  Day day;
};

class PastDaysOutOfRange : public PastDayTest, public ::testing::WithParamInterface<OutOfRange> {};

TEST_P(PastDaysOutOfRange, AreRefused) {
  const Outcome outcome = session.Act(act::DealPastDay{GetParam().day}, 10);
  EXPECT_FALSE(outcome.dealt);
  EXPECT_EQ(session.View(10).verdict, texts::kPracticePastOutOfRange);
  ExpectNothingCounted();
}

INSTANTIATE_TEST_SUITE_P(Days, PastDaysOutOfRange,
                         ::testing::Values(OutOfRange{"Today", kToday}, OutOfRange{"Tomorrow", {2026, 12, 16}},
                                           OutOfRange{"BeforeTheFirstDay", {2025, 12, 31}},
                                           OutOfRange{"NoSuchMonth", {2026, 13, 1}},
                                           OutOfRange{"NoSuchDay", {2026, 2, 30}},
                                           OutOfRange{"FarYear", {-2000000000, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PastDayTest, AClosedPastHandComesBackAsPast) {
  session.Act(act::DealPastDay{{2026, 12, 10}}, 10);
  session.Act(act::Hint{}, 11);
  session.Act(act::Close{}, 12);
  Session next(store, 5);
  next.SetToday(kToday);
  ASSERT_TRUE(next.Act(act::Tick{}, 20).resumed);
  const SessionView view = next.View(20);
  EXPECT_TRUE(view.pastDay);
  EXPECT_EQ(view.handLine.rfind("往期 第 344 期", 0), 0u) << view.handLine;
  next.Act(act::Submit{RightAnswer(next)}, 21);
  ExpectNothingCounted();
}

TEST_F(PastDayTest, TheArchiveListsSixtyDaysWithTheirRecords) {
  const std::vector<PastDay> days = session.PastDays();
  ASSERT_EQ(days.size(), 60u);
  EXPECT_EQ(days[0].day, kYesterday);
  EXPECT_EQ(days[0].number, 348);
  EXPECT_EQ(days[0].state, PastDayState::Unsolved);
  EXPECT_EQ(days[1].state, PastDayState::NotPlayed);
}

}  // namespace
}  // namespace tavimo::practice
