// SPDX-License-Identifier: GPL-3.0-or-later
// The practice session without a window: time is passed in, so the clock,
// a pause and a challenge's end are checked to the tenth of a second
// without waiting; the store is kept in memory, and two sessions on one
// store stand for two windows on one file.

#include "tavimo/practice/session.h"

#include <gtest/gtest.h>

#include <string>

#include "tavimo/texts.h"

namespace tavimo::practice {
namespace {

// The day's hand of 2026-12-15 is 12 4 1 9: (9-1)*(12/4) = 24.
constexpr Day kDay{2026, 12, 15};

// A right answer for the hand on the table: its first distinct solution
// without "=value".
std::string RightAnswer(const Session& session) {
  const HandHelp help(*session.CurrentHand());
  const std::string line = help.Answers().at(0);
  return line.substr(0, line.rfind('='));
}

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() { session.SetToday(kDay); }

  // Presses as the keys play them: "1"-"4" a card, + - * / an operator.
  void Press(const std::string& keys, double now) {
    for (const char key : keys) {
      if (key >= '1' && key <= '4') {
        session.PressCard(key - '1', now);
      } else {
        session.PressOperator(key, now);
      }
    }
  }
  // (9-1), (12/4), then their product.
  void SolveDaily(double now) { Press("4-31/23*2", now); }

  MemoryStore store;
  Session session{store, 2024};
};

TEST_F(SessionTest, SolvedAloneByPressingCountsItsTime) {
  ASSERT_TRUE(session.DealDaily(100.0));
  EXPECT_EQ(session.View(112.0).time, "用时 12 秒");
  SolveDaily(112.34);
  const SessionView view = session.View(200.0);  // the time stands once solved
  EXPECT_EQ(view.verdictKind, VerdictKind::Right);
  EXPECT_EQ(view.verdict, "正确！用时 12.3 秒。按 F2 发下一手。");
  EXPECT_EQ(view.time, "用时 12.3 秒");
  EXPECT_EQ(session.CurrentStatistics().solved, 1);
  EXPECT_EQ(session.CurrentStatistics().currentStreak, 1);
  EXPECT_EQ(store.StoredStatistics(), session.CurrentStatistics());
  EXPECT_EQ(view.days, "今日一题连续解出 1 天");
  EXPECT_EQ(session.DailyResult(), "24点练习 今日一题 2026-12-15：已解，用时 12.3 秒，提示 0 次");
}

TEST_F(SessionTest, AMissNamesWhatThePressesBuiltAndItsExactValue) {
  session.DealDaily(0);
  // 12/9 = 4/3, +1 = 7/3, /4 = 7/12: a fraction, as the last card shows it.
  Press("1/4", 1);
  EXPECT_EQ(session.View(1).cards[3].text, "4/3");
  Press("4+3", 1);
  EXPECT_EQ(session.View(1).expression, "");
  Press("3/", 1);
  EXPECT_EQ(session.View(1).expression, "((12÷9)+1)÷");
  Press("2", 1);
  const SessionView view = session.View(1);
  EXPECT_EQ(view.verdictKind, VerdictKind::Wrong);
  EXPECT_EQ(view.verdict, "((12÷9)+1)÷4 等于 7/12，不是 24。");
  EXPECT_EQ(view.expression, "((12÷9)+1)÷4");
  EXPECT_EQ(session.CurrentStatistics().solved, 0);
}

TEST_F(SessionTest, ASolveAfterAHintSaysItIsOutsideTheStreak) {
  session.DealDaily(0);
  session.Hint(1);
  session.Hint(2);
  SessionView view = session.View(2);
  ASSERT_EQ(view.notes.size(), 2u);
  EXPECT_EQ(view.notes[0].rfind("第1步：", 0), 0u);
  // Operators as the buttons show them.
  for (const std::string& line : view.notes) {
    EXPECT_EQ(line.find('*'), std::string::npos) << line;
    EXPECT_EQ(line.find('/'), std::string::npos) << line;
  }
  session.SubmitAnswer("(9-1)×(12÷4)", 30);
  view = session.View(30);
  EXPECT_EQ(view.verdictKind, VerdictKind::Right);
  EXPECT_EQ(view.verdict, "正确！用时 30.0 秒。看过提示，这手不计入连对。按 F2 发下一手。");
  EXPECT_EQ(session.CurrentStatistics().solvedWithHelp, 1);
  EXPECT_EQ(session.CurrentStatistics().hintsUsed, 2);
  // The day's line keeps the time of a solve with help.
  EXPECT_EQ(session.DailyResult(), "24点练习 今日一题 2026-12-15：已解，用时 30.0 秒，提示 2 次");
}

TEST_F(SessionTest, TheAnswersListTheDistinctSolutions) {
  session.DealDaily(0);
  session.ShowAnswer(5);
  const SessionView view = session.View(5);
  const HandHelp help(*session.CurrentHand());
  ASSERT_EQ(view.notes.size(), help.Answers().size() + 1);
  EXPECT_EQ(view.notes[0], texts::Format(texts::kPracticeAnswersHeading, {std::to_string(help.Answers().size())}));
  EXPECT_EQ(session.CurrentStatistics().answersShown, 1);
  EXPECT_EQ(view.time, "用时 5.0 秒");
  session.SubmitAnswer(RightAnswer(session), 6);
  EXPECT_EQ(session.View(6).verdict, "正确！这手牌已经结束了，按 F2 发下一手。");
  EXPECT_EQ(session.CurrentStatistics().solved, 0);
}

// Leaving a hand in play while a streak runs asks once; the same action
// again leaves it, and anything else in between asks again.
enum class LeaveBy { Deal, Daily, Challenge };
class LeavingAStreak : public SessionTest, public ::testing::WithParamInterface<LeaveBy> {
 protected:
  bool Leave(double now) {
    switch (GetParam()) {
      case LeaveBy::Deal: return session.Deal(now);
      case LeaveBy::Daily: return session.DealDaily(now);
      case LeaveBy::Challenge: return session.StartChallenge(now);
    }
    return false;
  }
};

TEST_P(LeavingAStreak, AsksOnceThenLeaves) {
  ASSERT_TRUE(session.Deal(0));
  session.SubmitAnswer(RightAnswer(session), 1);
  ASSERT_TRUE(session.Deal(2));
  ASSERT_EQ(session.CurrentStatistics().currentStreak, 1);
  const Hand* const inPlay = session.CurrentHand();
  const std::array<std::string, 4> cards = inPlay->cards;

  EXPECT_FALSE(Leave(3));
  EXPECT_EQ(session.View(3).verdict, "再按一次跳过，连对 1 将中断");
  EXPECT_EQ(session.View(3).verdictKind, VerdictKind::Notice);
  EXPECT_EQ(session.CurrentHand()->cards, cards);
  session.PressCard(0, 4);  // another action: the question is asked again
  EXPECT_FALSE(Leave(5));
  EXPECT_EQ(session.CurrentStatistics().skipped, 0);
  EXPECT_TRUE(Leave(6));
  EXPECT_EQ(session.CurrentStatistics().skipped, 1);
  EXPECT_EQ(session.CurrentStatistics().currentStreak, 0);
}

INSTANTIATE_TEST_SUITE_P(ByEveryRoute, LeavingAStreak,
                         ::testing::Values(LeaveBy::Deal, LeaveBy::Daily, LeaveBy::Challenge));

TEST_F(SessionTest, NoQuestionWithoutAStreakOrAfterTheHandEnded) {
  ASSERT_TRUE(session.Deal(0));
  EXPECT_TRUE(session.Deal(1));  // no streak to lose
  EXPECT_EQ(session.CurrentStatistics().skipped, 1);
  session.SubmitAnswer(RightAnswer(session), 2);
  EXPECT_TRUE(session.Deal(3));  // the hand had ended
  session.Leave(4);              // a window's close never asks
  EXPECT_EQ(session.CurrentStatistics().skipped, 2);
}

TEST_F(SessionTest, APauseStopsTheClockAndCoversTheCards) {
  session.DealDaily(0);
  session.Pause(10);
  SessionView view = session.View(300);
  EXPECT_TRUE(view.covered);
  EXPECT_EQ(view.time, "用时 10 秒");
  session.PressCard(0, 300);  // paused sessions still take what the front end forwards
  session.PressCard(0, 300);
  session.Resume(300);
  EXPECT_FALSE(session.View(300).covered);
  SolveDaily(304.5);
  EXPECT_EQ(session.View(305).time, "用时 14.5 秒");
  session.Resume(400);  // twice is once
  EXPECT_EQ(session.View(405).time, "用时 14.5 秒");
}

TEST_F(SessionTest, AChallengeRunsOutClosesItsHandAndKeepsTheBest) {
  Choices choices = session.CurrentChoices();
  choices.level = 1;
  choices.challengeLength = 0;  // one minute
  session.Choose(choices);
  EXPECT_EQ(session.View(0).challenge, "限时挑战 1 分钟 简单  还没有成绩");
  ASSERT_TRUE(session.StartChallenge(0));
  EXPECT_EQ(session.View(0).challenge, "限时挑战 1 分钟 简单    剩余 1:00  得分 0");
  session.SubmitAnswer(RightAnswer(session), 10);
  EXPECT_EQ(session.View(10).verdict, "正确！得分 1");
  session.Hint(11);
  EXPECT_EQ(session.View(11).verdict, texts::kPracticeChallengeNoHelp);
  // A pause stops the challenge's clock too.
  session.Pause(20);
  EXPECT_FALSE(session.Tick(500));
  session.Resume(500);
  EXPECT_EQ(session.View(530).challenge, "限时挑战 1 分钟 简单    剩余 0:10  得分 1");
  EXPECT_TRUE(session.Tick(540));
  const SessionView view = session.View(540);
  ASSERT_TRUE(view.challengeEnd);
  EXPECT_EQ(view.challengeEnd->score, 1);
  EXPECT_TRUE(view.challengeEnd->newBest);
  EXPECT_EQ(view.challengeEnd->best, 1);
  EXPECT_EQ(view.verdict, "时间到！得分 1，新纪录。");
  EXPECT_TRUE(view.closed);
  EXPECT_FALSE(view.playable);
  EXPECT_EQ(view.challenge, "限时挑战 1 分钟 简单  最佳 1");
  // The last hand takes nothing more.
  session.SubmitAnswer(RightAnswer(session), 541);
  EXPECT_EQ(session.View(541).verdict, texts::kPracticeChallengeClosed);
  EXPECT_EQ(store.BestScoreOf(1, 1), 1);
  EXPECT_EQ(session.CurrentStatistics(), Statistics{});
  // The next hand is an ordinary one.
  EXPECT_TRUE(session.Deal(542));
  EXPECT_FALSE(session.View(542).closed);
  EXPECT_FALSE(session.View(542).challengeEnd);
}

TEST_F(SessionTest, AnAnswerAfterTheTimeIsUpEndsTheChallengeUnscored) {
  store.KeepScore(1, 1, 3);
  Choices choices = session.CurrentChoices();
  choices.level = 1;
  session.Choose(choices);
  session.StartChallenge(0);
  session.SubmitAnswer(RightAnswer(session), 61);
  const SessionView view = session.View(61);
  EXPECT_EQ(view.verdict, "时间到！得分 0。");
  ASSERT_TRUE(view.challengeEnd);
  EXPECT_FALSE(view.challengeEnd->newBest);
  EXPECT_EQ(view.challengeEnd->best, 3);
  EXPECT_FALSE(session.CurrentChallenge());
}

TEST_F(SessionTest, TheDaysHandCountsOnceAcrossSessionsOnOneStore) {
  session.DealDaily(0);
  SolveDaily(5);
  Session other(store, 7);
  other.SetToday(kDay);
  other.DealDaily(10);
  EXPECT_EQ(other.View(10).verdict, texts::kPracticeDailyReplay);
  other.SubmitAnswer("(9-1)*(12/4)", 12);
  EXPECT_EQ(other.View(12).verdict, "正确！用时 2.0 秒。按 F2 发下一手。（不计入统计）");
  other.ShowAnswer(13);
  EXPECT_EQ(store.StoredStatistics().solved, 1);
  EXPECT_EQ(store.StoredStatistics().answersShown, 0);
  // Both sessions' counted hands add up in the store.
  other.Deal(20);
  other.SubmitAnswer(RightAnswer(other), 21);
  session.Deal(22);
  session.SubmitAnswer(RightAnswer(session), 23);
  EXPECT_EQ(store.StoredStatistics().solved, 3);
  EXPECT_EQ(session.CurrentStatistics().solved, 3);
}

TEST_F(SessionTest, ChoicesAreKeptWithADealAndABadTargetIsRefused) {
  Choices choices = session.CurrentChoices();
  choices.level = 4;
  choices.range = CardRange::OneToTen;
  choices.target = "10";
  session.Choose(choices);
  ASSERT_TRUE(session.Deal(0));
  EXPECT_EQ(session.CurrentHand()->input.TargetValue, 10.0f);
  EXPECT_EQ(store.StoredChoices(), choices);
  session.TargetEdited("12");
  EXPECT_EQ(session.View(1).verdict, texts::kPracticeTargetNext);
  choices.target = "abc";
  session.Choose(choices);
  EXPECT_FALSE(session.Deal(2));
  EXPECT_TRUE(session.TargetRejected());
  EXPECT_EQ(session.View(2).verdict, texts::kPracticeTargetInvalid);
  EXPECT_EQ(session.CurrentHand()->input.TargetValue, 10.0f);  // the old hand stays
  session.Leave(3);
  EXPECT_EQ(store.StoredChoices().target, "10");  // only a target that deals is kept
  EXPECT_EQ(Session(store, 1).CurrentChoices().level, 4);
}

TEST_F(SessionTest, NothingToPlayBeforeTheFirstHand) {
  SessionView view = session.View(0);
  EXPECT_FALSE(view.hasHand);
  EXPECT_EQ(view.cards[0].text, "?");
  EXPECT_EQ(view.handLine, texts::kPracticeNoHand);
  session.PressCard(0, 1);
  session.SubmitAnswer("1+2", 1);
  session.Hint(1);
  EXPECT_EQ(session.View(1).verdict, texts::kPracticeNoHand);
  EXPECT_EQ(session.DailyResult(), std::nullopt);
  EXPECT_EQ(session.View(1).verdict, texts::kPracticeNoDailyYet);
}

// The same hands from the same seed, whatever front end drives it.
TEST(SessionSeed, TheSameSeedDealsTheSameHands) {
  MemoryStore first, second;
  Session a(first, 99), b(second, 99);
  for (int n = 0; n < 5; ++n) {
    ASSERT_TRUE(a.Deal(n));
    ASSERT_TRUE(b.Deal(n));
    EXPECT_EQ(a.CurrentHand()->cards, b.CurrentHand()->cards);
  }
}

}  // namespace
}  // namespace tavimo::practice
