// SPDX-License-Identifier: GPL-3.0-or-later
// The practice session without a window: time is passed in, so the clock,
// a pause and a challenge's end are checked to the tenth of a second
// without waiting; the store is kept in memory, and two sessions on one
// store stand for two windows on one file.

#include "tavimo/practice/session.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "tavimo/texts.h"

namespace tavimo::practice {
namespace {

// The day's hand of 2026-12-15 is 12 4 1 9: (9-1)*(12/4) = 24.
constexpr Day kDay{2026, 12, 15};

// A right answer for the hand on the table: its first distinct solution
// without "=value".
std::string RightAnswer(const Session& session) {
  // The dereference needs a hand on the table, and at(0) throws for a hand without a solution. The
  // answers are worked out from the hand as dealt, not from the merges made so far.
  const HandHelp help(*session.CurrentHand());
  const std::string line = help.Answers().at(0);
  // Cuts at the last "=", so "8/(3-8/3)=24" becomes "8/(3-8/3)", which is what a player would
  // type.
  return line.substr(0, line.rfind('='));
}

// Every test gets its own empty store and a session with a fixed seed, so ordinary deals repeat
// from run to run and no test sees another's statistics.
class SessionTest : public ::testing::Test {
 protected:
  // The date has to be set before any DealDaily: the expected cards, issue number and day records
  // in these tests all belong to kDay.
  SessionTest() { session.SetToday(kDay); }

  // Presses as the keys play them: "1"-"4" a card, + - * / an operator.
  void Press(const std::string& keys, double now) {
    // All presses of one call happen at the same time `now`, so a sequence adds nothing to the
    // clock. Anything other than 1 to 4 goes to the session as an operator, without a check here.
    for (const char key : keys) {
      if (key >= '1' && key <= '4') {
        // Keys count from 1 and slots from 0: key "4" presses slot 3.
        session.Act(act::PressCard{key - '1'}, now);
      } else {
        session.Act(act::PressOperator{key}, now);
      }
    }
  }
  // (9-1), (12/4), then their product.
  void SolveDaily(double now) { Press("4-31/23*2", now); }

  // The store stands before the session because members are built in this order and destroyed in
  // reverse: the session is built on the store and must not outlive it.
  MemoryStore store;
  Session session{store, 2024};
};

TEST_F(SessionTest, SolvedAloneByPressingCountsItsTime) {
  // Dealt at 100 rather than 0, so the times below show that the clock counts from the deal and
  // not from zero.
  ASSERT_TRUE(session.Act(act::DealDaily{}, 100.0).dealt);
  EXPECT_EQ(session.View(112.0).time, "用时 12 秒");
  // A merge leaves its result in the slot of the second card pressed. On 12 4 1 9, "4-3" puts
  // 9-1=8 in slot 3, "1/2" puts 12/4=3 in slot 2, and "3*2" multiplies them to 24.
  SolveDaily(112.34);
  const SessionView view = session.View(200.0);  // the time stands once solved
  EXPECT_EQ(view.verdictKind, VerdictKind::Right);
  // 112.34-100 is 12.34 seconds, shown as 12.3. A finished hand shows tenths, while the running
  // clock above showed whole seconds.
  EXPECT_EQ(view.verdict, "正确！(9-1)×(12÷4) = 24，用时 12.3 秒。按 F2 发下一手。");
  EXPECT_EQ(view.time, "用时 12.3 秒");
  EXPECT_EQ(session.CurrentStatistics().solved, 1);
  EXPECT_EQ(session.CurrentStatistics().currentStreak, 1);
  EXPECT_EQ(store.StoredStatistics(), session.CurrentStatistics());
  EXPECT_EQ(view.days, "今日一题连续解出 1 天");
  // Issue 349 is the day's place counted from 2026-01-01 as 1: 334 days up to the end of November,
  // plus 15.
  EXPECT_EQ(session.DailyResult(), "24点练习 第 349 期：已解，12.3 秒，提示 0 次");
}

TEST_F(SessionTest, AMissNamesWhatThePressesBuiltAndItsExactValue) {
  session.Act(act::DealDaily{}, 0);
  // 12/9 = 4/3, +1 = 7/3, /4 = 7/12: a fraction, as the last card shows it.
  Press("1/4", 1);
  // 12/9 went into slot 4, the second card pressed, so the value is read from cards[3]. It stays
  // an exact fraction instead of turning into 1.333333.
  EXPECT_EQ(session.View(1).cards[3].text, "4/3");
  Press("4+3", 1);
  EXPECT_EQ(session.View(1).expression, "((12÷9)+1)");  // the card the step made
  Press("3/", 1);
  EXPECT_EQ(session.View(1).expression, "((12÷9)+1)÷");
  Press("2", 1);
  const SessionView view = session.View(1);
  EXPECT_EQ(view.verdictKind, VerdictKind::Wrong);
  // The outer brackets that an intermediate card carries are dropped once the last two cards are
  // merged, here and in the expression below.
  EXPECT_EQ(view.verdict, "((12÷9)+1)÷4 等于 7/12，不是 24。");
  EXPECT_EQ(view.expression, "((12÷9)+1)÷4");
  // A wrong end result is a verdict, not an end that counts: the solved total stays at 0.
  EXPECT_EQ(session.CurrentStatistics().solved, 0);
}

TEST_F(SessionTest, ASolveAfterAHintSaysItIsOutsideTheStreak) {
  session.Act(act::DealDaily{}, 0);
  session.Act(act::Hint{}, 1);
  session.Act(act::Hint{}, 2);
  SessionView view = session.View(2);
  ASSERT_EQ(view.notes.size(), 2u);
  // rfind with position 0 can match only at the very start, so this is a prefix test that leaves
  // the rest of the hint open.
  EXPECT_EQ(view.notes[0].rfind("第1步：", 0), 0u);
  // Operators as the buttons show them.
  for (const std::string& line : view.notes) {
    EXPECT_EQ(line.find('*'), std::string::npos) << line;
    EXPECT_EQ(line.find('/'), std::string::npos) << line;
  }
  // A typed answer may use the signs × and ÷ as well as * and /; other tests submit the same
  // solution in the plain form.
  session.Act(act::Submit{"(9-1)×(12÷4)"}, 30);
  view = session.View(30);
  EXPECT_EQ(view.verdictKind, VerdictKind::Right);
  EXPECT_EQ(view.verdict, "正确！(9-1)×(12÷4) = 24，用时 30.0 秒。看过提示，这手不计入连对。按 F2 发下一手。");
  // A solve after hints has its own counter, solvedWithHelp. The hints are added up separately,
  // one for each Hint action.
  EXPECT_EQ(session.CurrentStatistics().solvedWithHelp, 1);
  EXPECT_EQ(session.CurrentStatistics().hintsUsed, 2);
  // The day's line keeps the time of a solve with help.
  EXPECT_EQ(session.DailyResult(), "24点练习 第 349 期：已解，30.0 秒，提示 2 次");
}

TEST_F(SessionTest, TheAnswersListTheDistinctSolutions) {
  session.Act(act::DealDaily{}, 0);
  session.Act(act::ShowAnswer{}, 5);
  const SessionView view = session.View(5);
  const HandHelp help(*session.CurrentHand());
  // One note for each distinct solution, plus the heading in front of them.
  ASSERT_EQ(view.notes.size(), help.Answers().size() + 1);
  EXPECT_EQ(view.notes[0], texts::Format(texts::kPracticeAnswersHeading, {std::to_string(help.Answers().size())}));
  EXPECT_EQ(session.CurrentStatistics().answersShown, 1);
  // Showing the answer stops the clock at 5 seconds, as a solve would.
  EXPECT_EQ(view.time, "用时 5.0 秒");
  // A right answer typed after the hand has ended is still called right, but the verdict says the
  // hand is over and the solved count stays at 0.
  session.Act(act::Submit{RightAnswer(session)}, 6);
  EXPECT_EQ(session.View(6).verdict, "正确！这手牌已经结束了，按 F2 发下一手。");
  EXPECT_EQ(session.CurrentStatistics().solved, 0);
}

// Leaving a hand in play while a streak runs asks once; the same action
// again leaves it, and anything else in between asks again.
enum class LeaveBy { Deal, Daily, Challenge };
// SessionTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class LeavingAStreak : public SessionTest, public ::testing::WithParamInterface<LeaveBy> {
 protected:
  // True when the hand was really left. The routes report this in different fields of the outcome:
  // a deal sets dealt, a challenge sets challengeStarted.
  bool Leave(double now) {
    switch (GetParam()) {
      case LeaveBy::Deal: return session.Act(act::Deal{}, now).dealt;
      case LeaveBy::Daily: return session.Act(act::DealDaily{}, now).dealt;
      case LeaveBy::Challenge: return session.Act(act::StartChallenge{}, now).challengeStarted;
    }
    // Reached by no listed value; it gives the function a result on the path after the switch.
    return false;
  }
};

TEST_P(LeavingAStreak, AsksOnceThenLeaves) {
  ASSERT_TRUE(session.Act(act::Deal{}, 0).dealt);
  // Solving the first hand builds the streak of 1 that the question is about. The deal after it
  // asks nothing, since that hand has ended.
  session.Act(act::Submit{RightAnswer(session)}, 1);
  ASSERT_TRUE(session.Act(act::Deal{}, 2).dealt);
  ASSERT_EQ(session.CurrentStatistics().currentStreak, 1);
  const Hand* const inPlay = session.CurrentHand();
  // The cards are copied here so that the later comparison does not depend on the hand behind the
  // pointer staying the same object.
  const std::array<std::string, 4> cards = inPlay->cards;

  EXPECT_FALSE(Leave(3));
  EXPECT_EQ(session.View(3).verdict, "再按一次跳过，连对 1 将中断");
  EXPECT_EQ(session.View(3).verdictKind, VerdictKind::Notice);
  EXPECT_EQ(session.CurrentHand()->cards, cards);
  session.Act(act::PressCard{0}, 4);  // another action: the question is asked again
  EXPECT_FALSE(Leave(5));
  // Being asked costs nothing: after two refused attempts no skip is counted. Only the attempt at
  // 6, directly after the one at 5, leaves the hand and ends the streak.
  EXPECT_EQ(session.CurrentStatistics().skipped, 0);
  EXPECT_TRUE(Leave(6));
  EXPECT_EQ(session.CurrentStatistics().skipped, 1);
  EXPECT_EQ(session.CurrentStatistics().currentStreak, 0);
}

INSTANTIATE_TEST_SUITE_P(ByEveryRoute, LeavingAStreak,
                         ::testing::Values(LeaveBy::Deal, LeaveBy::Daily, LeaveBy::Challenge));

TEST_F(SessionTest, NoQuestionWithoutAStreakOrAfterTheHandEnded) {
  ASSERT_TRUE(session.Act(act::Deal{}, 0).dealt);
  // The first hand was still in play, so leaving it counts a skip at once; with a streak of 0
  // there is nothing to ask about.
  EXPECT_TRUE(session.Act(act::Deal{}, 1).dealt);  // no streak to lose
  EXPECT_EQ(session.CurrentStatistics().skipped, 1);
  session.Act(act::Submit{RightAnswer(session)}, 2);
  // The solve at 2 made a streak of 1, but the hand it belongs to is over, so this deal neither
  // asks nor counts a skip.
  EXPECT_TRUE(session.Act(act::Deal{}, 3).dealt);  // the hand had ended
  // The third hand is in play with a streak running, yet Leave takes effect the first time and
  // brings the skips from 1 to 2.
  session.Act(act::Leave{}, 4);              // a window's close never asks
  EXPECT_EQ(session.CurrentStatistics().skipped, 2);
}

TEST_F(SessionTest, APauseStopsTheClockAndCoversTheCards) {
  session.Act(act::DealDaily{}, 0);
  session.Act(act::Pause{}, 10);
  SessionView view = session.View(300);
  EXPECT_TRUE(view.covered);
  // 290 seconds have passed since the pause, and the clock still reads the 10 played before it.
  EXPECT_EQ(view.time, "用时 10 秒");
  // Two presses of the same card make no merge, so all four cards are still on the table when
  // SolveDaily starts.
  session.Act(act::PressCard{0}, 300);  // paused sessions still take what the front end forwards
  session.Act(act::PressCard{0}, 300);
  session.Act(act::Resume{}, 300);
  EXPECT_FALSE(session.View(300).covered);
  SolveDaily(304.5);
  // 10 seconds before the pause and 4.5 after it, from 300 to 304.5; the 290 in between do not
  // count.
  EXPECT_EQ(session.View(305).time, "用时 14.5 秒");
  session.Act(act::Resume{}, 400);  // twice is once
  EXPECT_EQ(session.View(405).time, "用时 14.5 秒");
}

TEST_F(SessionTest, AChallengeRunsOutClosesItsHandAndKeepsTheBest) {
  Choices choices = session.CurrentChoices();
  choices.level = 1;
  // The field is an index into the lengths on offer, not a number of minutes.
  choices.challengeLength = 0;  // one minute
  session.Act(act::Choose{choices}, 0);
  EXPECT_EQ(session.View(0).challenge, "限时挑战 1 分钟 简单  还没有成绩");
  ASSERT_TRUE(session.Act(act::StartChallenge{}, 0).challengeStarted);
  EXPECT_EQ(session.View(0).challenge, "限时挑战 1 分钟 简单    剩余 1:00  得分 0");
  session.Act(act::Submit{RightAnswer(session)}, 10);
  EXPECT_EQ(session.View(10).verdict, "正确！得分 1");
  // Hints are refused in a challenge: the verdict says so instead of a note being added.
  session.Act(act::Hint{}, 11);
  EXPECT_EQ(session.View(11).verdict, texts::kPracticeChallengeNoHelp);
  // A pause stops the challenge's clock too.
  session.Act(act::Pause{}, 20);
  // 480 seconds go by between the pause and this tick. Without the stopped clock the minute would
  // be long over.
  EXPECT_FALSE(session.Act(act::Tick{}, 500).challengeEnded);
  session.Act(act::Resume{}, 500);
  // 20 seconds before the pause and 30 after it make 50, which leaves 0:10.
  EXPECT_EQ(session.View(530).challenge, "限时挑战 1 分钟 简单    剩余 0:10  得分 1");
  // 20+40 is exactly 60 seconds, and the challenge ends at that moment, not only after it. The
  // Tick is what notices the end.
  EXPECT_TRUE(session.Act(act::Tick{}, 540).challengeEnded);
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
  session.Act(act::Submit{RightAnswer(session)}, 541);
  EXPECT_EQ(session.View(541).verdict, texts::kPracticeChallengeClosed);
  EXPECT_EQ(store.BestScoreOf(1, 1), 1);
  // A challenge keeps its best score and nothing else: its solved hand leaves the statistics as a
  // new player has them.
  EXPECT_EQ(session.CurrentStatistics(), Statistics{});
  // The next hand is an ordinary one.
  EXPECT_TRUE(session.Act(act::Deal{}, 542).dealt);
  EXPECT_FALSE(session.View(542).closed);
  EXPECT_FALSE(session.View(542).challengeEnd);
}

TEST_F(SessionTest, AnAnswerAfterTheTimeIsUpEndsTheChallengeUnscored) {
  // An earlier best of 3 is stored first, so the end can show both that 0 is no new record and
  // that the old best is kept.
  store.KeepScore(1, 1, 3);
  Choices choices = session.CurrentChoices();
  choices.level = 1;
  session.Act(act::Choose{choices}, 0);
  session.Act(act::StartChallenge{}, 0).challengeStarted;
  // No Tick comes between the start and this answer, so the submit itself has to see that 61
  // seconds exceed the minute. It ends the challenge before the answer can score, which is why the
  // verdict says 0.
  session.Act(act::Submit{RightAnswer(session)}, 61);
  const SessionView view = session.View(61);
  EXPECT_EQ(view.verdict, "时间到！得分 0。");
  ASSERT_TRUE(view.challengeEnd);
  EXPECT_FALSE(view.challengeEnd->newBest);
  EXPECT_EQ(view.challengeEnd->best, 3);
  EXPECT_FALSE(session.CurrentChallenge());
}

TEST_F(SessionTest, TheDaysHandCountsOnceAcrossSessionsOnOneStore) {
  session.Act(act::DealDaily{}, 0);
  SolveDaily(5);
  // The second session shares only the store, so what it knows of the day's solve comes from
  // there.
  Session other(store, 7);
  other.SetToday(kDay);
  other.Act(act::DealDaily{}, 10);
  EXPECT_EQ(other.View(10).verdict, texts::kPracticeDailyReplay);
  // The replay has its own clock: dealt at 10 and answered at 12, it reads 2.0 seconds. It is
  // judged like any hand, but the verdict adds that it does not count.
  other.Act(act::Submit{"(9-1)*(12/4)"}, 12);
  EXPECT_EQ(other.View(12).verdict, "正确！(9-1)×(12÷4) = 24，用时 2.0 秒。按 F2 发下一手。（不计入统计）");
  other.Act(act::ShowAnswer{}, 13);
  EXPECT_EQ(store.StoredStatistics().solved, 1);
  // Neither the replayed solve nor the request for the answer after it reaches the statistics.
  EXPECT_EQ(store.StoredStatistics().answersShown, 0);
  // Both sessions' counted hands add up in the store.
  other.Act(act::Deal{}, 20);
  other.Act(act::Submit{RightAnswer(other)}, 21);
  session.Act(act::Deal{}, 22);
  session.Act(act::Submit{RightAnswer(session)}, 23);
  EXPECT_EQ(store.StoredStatistics().solved, 3);
  // One daily solve and one ordinary solve from each session make 3. This session made only two of
  // them, so its figure must come from the store and not from a count of its own.
  EXPECT_EQ(session.CurrentStatistics().solved, 3);
}

TEST_F(SessionTest, ChoicesAreKeptWithADealAndABadTargetIsRefused) {
  Choices choices = session.CurrentChoices();
  choices.level = 4;
  choices.range = CardRange::OneToTen;
  choices.target = "10";
  session.Act(act::Choose{choices}, 0);
  ASSERT_TRUE(session.Act(act::Deal{}, 0).dealt);
  EXPECT_EQ(session.CurrentHand()->input.TargetValue, 10.0f);
  // A deal that succeeds is what writes the choices to the store; Choose alone is not what this
  // test relies on.
  EXPECT_EQ(store.StoredChoices(), choices);
  session.Act(act::EditTarget{"12"}, 0);
  // An edited target is for the next deal. The hand in play keeps the target 10 it was dealt with,
  // as the check further down confirms.
  EXPECT_EQ(session.View(1).verdict, texts::kPracticeTargetNext);
  choices.target = "abc";
  session.Act(act::Choose{choices}, 0);
  const Outcome refused = session.Act(act::Deal{}, 2);
  EXPECT_FALSE(refused.dealt);
  // targetRejected tells a front end that the target is what stopped the deal, apart from a
  // question about the streak, which also leaves dealt false.
  EXPECT_TRUE(refused.targetRejected);
  EXPECT_EQ(session.View(2).verdict, texts::kPracticeTargetInvalid);
  EXPECT_EQ(session.CurrentHand()->input.TargetValue, 10.0f);  // the old hand stays
  session.Act(act::Leave{}, 3);
  // Leave comes after both "12" and "abc" were entered, and neither replaces the "10" of the last
  // hand dealt.
  EXPECT_EQ(store.StoredChoices().target, "10");  // only a target that deals is kept
  EXPECT_EQ(Session(store, 1).CurrentChoices().level, 4);
}

TEST_F(SessionTest, NothingToPlayBeforeTheFirstHand) {
  SessionView view = session.View(0);
  EXPECT_FALSE(view.hasHand);
  // The view always has card places to draw; without a hand they show "?".
  EXPECT_EQ(view.cards[0].text, "?");
  EXPECT_EQ(view.handLine, texts::kPracticeNoHand);
  session.Act(act::PressCard{0}, 1);
  session.Act(act::Submit{"1+2"}, 1);
  session.Act(act::Hint{}, 1);
  EXPECT_EQ(session.View(1).verdict, texts::kPracticeNoHand);
  // With no day's hand played there is no line to copy: copied stays empty and the verdict gives
  // the reason.
  EXPECT_EQ(session.Act(act::CopyResult{}, 1).copied, std::nullopt);
  EXPECT_EQ(session.View(1).verdict, texts::kPracticeNoDailyYet);
}

// The rules of one hand as the view shows them: the day's hand (12 4 1 9)
// dealt at 0, then the actions, then the fields that must read so.
struct Rule {
  // The name is used as the test's name, so it has to be unique and made of letters, digits or
  // underscores, as googletest demands.
  const char* name;
  std::vector<Action> actions{};  // one a second from 1 on
  // From here on a field left out, or given as {}, is not checked. Table rows fill the fields by
  // position, so a new field belongs at the end.
  std::optional<std::string> verdict{};
  std::optional<VerdictKind> kind{};
  std::optional<std::string> expression{};
  std::optional<bool> playable{};
  std::optional<bool> canUndo{};
  std::optional<bool> canHint{};
  std::optional<bool> ended{};
  std::optional<std::size_t> notes{};
};

// Lets googletest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Rule& rule) { return out << rule.name; }

// (9-1), (12/4), their product: the day's hand solved by pressing.
const std::vector<Action> kSolve = {act::PressCard{3}, act::PressOperator{'-'}, act::PressCard{2},
                                    act::PressCard{0}, act::PressOperator{'/'}, act::PressCard{1},
                                    act::PressCard{2}, act::PressOperator{'*'}, act::PressCard{1}};

// Takes the list by value, so kSolve itself is never extended and each row starts from the same
// nine presses.
std::vector<Action> Then(std::vector<Action> actions, std::initializer_list<Action> more) {
  actions.insert(actions.end(), more);
  return actions;
}

// Nine presses at one a second from 1 on end at 9, hence 9.0 seconds for a hand dealt at 0.
const std::string kSolvedVerdict = "正确！(9-1)×(12÷4) = 24，用时 9.0 秒。按 F2 发下一手。";

// The rows copy kSolve and kSolvedVerdict while this array is being initialised, which works
// because both are defined above it in the same source file. Moving them below would leave the
// rows reading objects not yet built.
const Rule kRules[] = {
    {"AMergeKeepsWhatItBuiltInSight", {act::PressCard{3}, act::PressOperator{'-'}, act::PressCard{2}},
     "", VerdictKind::None, "(9-1)", true, true, true, false, 0},
    {"UndoBringsBackThePreviousStep",
     {act::PressCard{3}, act::PressOperator{'-'}, act::PressCard{2}, act::PressCard{0}, act::PressOperator{'/'},
      act::PressCard{1}, act::Undo{}},
     "", {}, "(9-1)", true, true},
    {"UndoOfAChoiceKeepsTheStep",
     {act::PressCard{3}, act::PressOperator{'-'}, act::PressCard{2}, act::PressCard{0}, act::Undo{}},
     {}, {}, "(9-1)", true, true},
    {"AChoiceShowsItsCardAndOperator", {act::PressCard{3}, act::PressOperator{'-'}}, {}, {}, "9-", true, true},
    {"ARightPressNamesTheExpressionAndItsValue", kSolve, kSolvedVerdict, VerdictKind::Right,
     "(9-1)×(12÷4)", false, false, false, true},
    {"ASolvedHandTakesNoUndoAndKeepsItsVerdict", Then(kSolve, {act::Undo{}, act::Restart{}}), kSolvedVerdict,
     VerdictKind::Right, "(9-1)×(12÷4)", false, false},
    {"ASolvedHandTakesNoPress", Then(kSolve, {act::PressCard{1}, act::PressOperator{'+'}}), kSolvedVerdict,
     VerdictKind::Right, {}, false},
    {"ASolvedHandGivesNoHint", Then(kSolve, {act::Hint{}}), kSolvedVerdict, VerdictKind::Right, {}, {}, {},
     false, true, 0},
    {"TheAnswerEndsTheHandWithAVerdict", {act::PressCard{3}, act::ShowAnswer{}},
     std::string(texts::kPracticeAnswerShown), VerdictKind::Notice, {}, false, false, false, true},
    {"ATypedRightAnswerNamesItself", {act::Submit{" (9-1)*(12/4) "}},
     "正确！(9-1)×(12÷4) = 24，用时 1.0 秒。按 F2 发下一手。", VerdictKind::Right, {}, false, false, false, true},
    {"ADanglingOperatorIsUnfinished", {act::Submit{"(12-4)*"}}, std::string(texts::kCheckUnfinished),
     VerdictKind::Wrong, {}, true},
    {"AnOpenBracketIsUnfinished", {act::Submit{"(9-1)*(12/4"}}, std::string(texts::kCheckUnfinished),
     VerdictKind::Wrong},
    {"AStepBackClearsTheVerdict", {act::PressOperator{'+'}, act::PressCard{0}, act::Undo{}}, "",
     VerdictKind::None, "", true, false},
    {"AHintIsANote", {act::Hint{}, act::Hint{}}, "", {}, {}, true, false, true, false, 2},
};

class SessionRules : public SessionTest, public ::testing::WithParamInterface<Rule> {};

TEST_P(SessionRules, TheViewReads) {
  const Rule& rule = GetParam();
  ASSERT_TRUE(session.Act(act::DealDaily{}, 0).dealt);
  double now = 0;
  // The time is advanced before it is passed, so the first action comes at 1. The view below is
  // then taken at the time of the last action.
  for (const Action& action : rule.actions) session.Act(action, now += 1);
  const SessionView view = session.View(now);
  if (rule.verdict) {
    EXPECT_EQ(view.verdict, *rule.verdict);
  }
  if (rule.kind) {
    EXPECT_EQ(view.verdictKind, *rule.kind);
  }
  if (rule.expression) {
    EXPECT_EQ(view.expression, *rule.expression);
  }
  if (rule.playable) {
    EXPECT_EQ(view.playable, *rule.playable);
  }
  if (rule.canUndo) {
    EXPECT_EQ(view.canUndo, *rule.canUndo);
    // Holds a one-way rule: where undo is expected to be off, restart must be off too. Where undo
    // is expected on, this passes whatever canRestart says.
    EXPECT_EQ(view.canRestart && !*rule.canUndo, false);
  }
  if (rule.canHint) {
    EXPECT_EQ(view.canHint, *rule.canHint);
  }
  if (rule.ended) {
    EXPECT_EQ(view.ended, *rule.ended);
  }
  if (rule.notes) {
    EXPECT_EQ(view.notes.size(), *rule.notes);
  }
}

INSTANTIATE_TEST_SUITE_P(OneHand, SessionRules, ::testing::ValuesIn(kRules),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, AnActionSaysWhatItChanged) {
  Outcome outcome = session.Act(act::DealDaily{}, 0);
  EXPECT_TRUE(outcome.dealt);
  // The day claimed in the store.
  ASSERT_EQ(outcome.edits.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<ClaimDay>(outcome.edits[0]));
  outcome = session.Act(act::Hint{}, 1);
  EXPECT_TRUE(outcome.hintAdded);
  EXPECT_FALSE(outcome.verdictGiven);
  ASSERT_EQ(outcome.edits.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<RecordHand>(outcome.edits[0]));
  outcome = session.Act(act::PressCard{0}, 2);  // a choice says nothing and writes nothing
  EXPECT_FALSE(outcome.verdictGiven);
  EXPECT_TRUE(outcome.edits.empty());
  outcome = session.Act(act::Submit{"1+2"}, 3);
  EXPECT_TRUE(outcome.verdictGiven);
  // The same verdict again is announced again.
  const std::uint64_t serial = session.View(3).verdictSerial;
  EXPECT_TRUE(session.Act(act::Submit{"1+2"}, 4).verdictGiven);
  // The text is the same both times, so only the serial lets a front end see that there is
  // something new to announce.
  EXPECT_EQ(session.View(4).verdictSerial, serial + 1);
  EXPECT_TRUE(session.Act(act::Tick{}, 5).edits.empty());
}

TEST_F(SessionTest, CopyingTheDaysLineIsAnActionAndTheQueryChangesNothing) {
  session.Act(act::DealDaily{}, 0);
  SolveDaily(5);
  const std::uint64_t serial = session.View(5).verdictSerial;
  const std::string verdict = session.View(5).verdict;
  EXPECT_TRUE(session.DailyResult());
  // DailyResult is only a query: asking for the line must not replace the verdict on show or count
  // as a new one. CopyResult below gives the same line and does replace the verdict.
  EXPECT_EQ(session.View(5).verdict, verdict);
  EXPECT_EQ(session.View(5).verdictSerial, serial);
  const Outcome copied = session.Act(act::CopyResult{}, 6);
  EXPECT_EQ(copied.copied, session.DailyResult());
  EXPECT_EQ(session.View(6).verdict, "已复制：" + *copied.copied);
}

TEST_F(SessionTest, TheViewReadsTheStatisticsAsStored) {
  session.Act(act::Deal{}, 0);
  // Another session on the store ends a hand: this one's line shows it at once.
  Session other(store, 7);
  other.Act(act::Deal{}, 0);
  other.Act(act::Submit{RightAnswer(other)}, 1);
  // This session has not acted since the other one solved its hand, so the summary matches only if
  // View reads the store each time.
  EXPECT_EQ(session.View(2).summary, SummaryText(store.StoredStatistics()));
  EXPECT_EQ(store.StoredStatistics().solved, 1);
}

// Closing with a hand in play keeps it for the next start, whole.
TEST_F(SessionTest, AClosedHandComesBackWithItsPressesTimeAndHints) {
  session.Act(act::DealDaily{}, 0);
  session.Act(act::Hint{}, 2);
  // 9-1 leaves 8 in slot 3 and empties slot 4, the position the resumed view must show again.
  Press("4-3", 3);
  const Outcome closed = session.Act(act::Close{}, 7.5);
  EXPECT_FALSE(closed.edits.empty());
  // A close with a hand in play is no skip, unlike Leave.
  EXPECT_EQ(store.StoredStatistics().skipped, 0);

  Session next(store, 5);
  next.SetToday({2026, 12, 16});  // a new date: the kept hand is still the 15th's
  // The first Tick of a new session is what brings the kept hand back; building the session does
  // not report it.
  const Outcome back = next.Act(act::Tick{}, 100);
  EXPECT_TRUE(back.resumed);
  const SessionView view = next.View(102);
  EXPECT_EQ(view.cards[2].text, "8");
  EXPECT_FALSE(view.cards[3].present);
  EXPECT_EQ(view.expression, "(9-1)");
  // 7.5 seconds from before the close and 2 since the resume make 9.5, shown as 9 while the clock
  // runs. The hours or days between the sessions add nothing.
  EXPECT_EQ(view.time, "用时 9 秒");
  EXPECT_EQ(view.notes.size(), 1u);
  EXPECT_EQ(view.handLine.rfind("今日一题 第 349 期 2026-12-15", 0), 0u);
  EXPECT_EQ(view.verdict, texts::kPracticeResumed);
  // It counts once, as the day's attempt, with its hint.
  next.Act(act::Submit{"(9-1)*(12/4)"}, 110);
  EXPECT_EQ(store.StoredStatistics().solvedWithHelp, 1);
  EXPECT_EQ(store.StoredStatistics().hintsUsed, 1);
  // The record belongs to the day the hand was dealt for, not to the 16th, on which it was
  // finished.
  const std::optional<DailyRecord> day = store.DayRecord(kDay);
  ASSERT_TRUE(day);
  EXPECT_TRUE(day->solved);
  EXPECT_EQ(day->hints, 1);
  // 7.5 seconds before the close plus 10 after the resume, from 100 to 110.
  EXPECT_NEAR(day->seconds, 17.5, 1e-9);
  // Taken once: a third start finds nothing.
  Session third(store, 6);
  EXPECT_FALSE(third.Act(act::Tick{}, 0).resumed);
  EXPECT_FALSE(third.View(0).hasHand);
}

TEST_F(SessionTest, ACloseLeavesTheStreakAlone) {
  session.Act(act::Deal{}, 0);
  session.Act(act::Submit{RightAnswer(session)}, 1);
  session.Act(act::Deal{}, 2);
  const std::array<std::string, 4> cards = session.CurrentHand()->cards;
  session.Act(act::Close{}, 3);
  EXPECT_EQ(store.StoredStatistics().currentStreak, 1);
  EXPECT_EQ(store.StoredStatistics().skipped, 0);
  Session next(store, 5);
  next.Act(act::Tick{}, 0);
  ASSERT_TRUE(next.CurrentHand());
  EXPECT_EQ(next.CurrentHand()->cards, cards);
  // No step had been made before the close, so the returned hand has nothing to restart.
  EXPECT_EQ(next.View(0).canRestart, false);
  // Left by a deal, it is skipped as any hand.
  next.Act(act::Deal{}, 1);
  // The streak of 1 survived the close, so the deal at 1 only asks. This second one in a row
  // leaves the hand, and that is the single skip counted.
  next.Act(act::Deal{}, 2);
  EXPECT_EQ(store.StoredStatistics().skipped, 1);
}

TEST_F(SessionTest, NothingIsKeptOfAFinishedHandOrAChallenge) {
  session.Act(act::DealDaily{}, 0);
  SolveDaily(1);
  session.Act(act::Close{}, 2);
  EXPECT_FALSE(store.StoredKeptHand());
  Session challenge(store, 3);
  challenge.Act(act::StartChallenge{}, 0);
  challenge.Act(act::Close{}, 10);
  EXPECT_FALSE(store.StoredKeptHand());
  // A challenge closed after 10 seconds is dropped: no hand is kept and no score is stored.
  EXPECT_FALSE(store.BestScoreOf(1, 2));
}

// A hand of the player's choosing: the one kept at a close.
SettingsMap KeptHandOf(const char* cards) {
  // The entries have the form of the store's settings, all of them text, with the cards in one
  // string separated by spaces. Resuming such a hand is how a test gets cards no seed has to deal.
  return {{"hand/cards", cards}, {"hand/target", "24"}, {"hand/day", ""},  {"hand/counted", "1"},
          {"hand/presses", ""}, {"hand/seconds", "0"}, {"hand/hints", "0"}};
}

TEST(SessionKeptHand, ADivisionByZeroIsRefusedAndChangesNothing) {
  MemoryStore store(KeptHandOf("5 0 3 8"));
  Session session(store, 1);
  ASSERT_TRUE(session.Act(act::Tick{}, 0).resumed);
  session.Act(act::PressCard{0}, 1);
  session.Act(act::PressOperator{'/'}, 1);
  // The second card would complete 5/0. The merge is refused as a whole, so both cards stay in
  // their places and no step exists to restart from.
  session.Act(act::PressCard{1}, 1);
  const SessionView view = session.View(1);
  EXPECT_EQ(view.verdict, texts::kPlayDivisionByZero);
  EXPECT_EQ(view.verdictKind, VerdictKind::Wrong);
  EXPECT_EQ(view.cards[0].text, "5");
  EXPECT_EQ(view.cards[1].text, "0");
  EXPECT_TRUE(view.cards[0].present);
  EXPECT_FALSE(view.canRestart);
}

TEST(SessionKeptHand, ADamagedKeptHandIsIgnored) {
  // Too few cards, too many, and cards that are not numbers: each must be passed over as if no
  // hand had been kept, not dealt in part or thrown on.
  for (const char* cards : {"1 2 3", "1 2 3 4 5", "x y z w", ""}) {
    MemoryStore store(SettingsMap{{"hand/cards", cards}, {"hand/target", "24"}, {"hand/day", ""},
                                  {"hand/counted", "1"}, {"hand/presses", ""}, {"hand/seconds", "3"},
                                  {"hand/hints", "0"}});
    Session session(store, 1);
    EXPECT_FALSE(session.Act(act::Tick{}, 0).resumed) << cards;
    EXPECT_FALSE(session.View(0).hasHand) << cards;
  }
}

// The keys of every front end.
struct KeyCase {
  const char* key;
  // Empty when the key should lead to no action that can be compared here.
  std::optional<Action> action;
  bool global = false;
  KeyFront front = KeyFront::Desktop;
};

std::ostream& operator<<(std::ostream& out, const KeyCase& key) { return out << key.key; }

class Keys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keys, NameTheirAction) {
  const KeyCase& expected = GetParam();
  const KeyBinding* key = FindKey(expected.key, expected.front);
  if (!expected.action) {
    // Such a key is either unbound on this front end or bound to one of these three kinds, which
    // the table marks by an empty action. There is nothing further to compare, so the test
    // returns.
    EXPECT_TRUE(key == nullptr || key->kind == ActionKind::Help || key->kind == ActionKind::Submit ||
                key->kind == ActionKind::DealPastDay);
    return;
  }
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->global, expected.global);
  const std::optional<Action> action =
      MakeAction(key->kind, key->slot, key->op ? std::string_view(&key->op, 1) : std::string_view());
  ASSERT_TRUE(action);
  // The index tells only which kind of action it is. The slot and the operator, the two values a
  // key can carry, are compared separately below.
  EXPECT_EQ(action->index(), expected.action->index());
  if (const auto* card = std::get_if<act::PressCard>(&*action)) {
    EXPECT_EQ(card->slot, std::get<act::PressCard>(*expected.action).slot);
  }
  if (const auto* op = std::get_if<act::PressOperator>(&*action)) {
    EXPECT_EQ(op->op, std::get<act::PressOperator>(*expected.action).op);
  }
}

INSTANTIATE_TEST_SUITE_P(
    OneTable, Keys,
    ::testing::Values(KeyCase{"1", act::PressCard{0}}, KeyCase{"4", act::PressCard{3}}, KeyCase{"5", {}},
                      KeyCase{"+", act::PressOperator{'+'}}, KeyCase{"-", act::PressOperator{'-'}},
                      KeyCase{"−", act::PressOperator{'-'}}, KeyCase{"*", act::PressOperator{'*'}},
                      KeyCase{"×", act::PressOperator{'*'}}, KeyCase{"/", act::PressOperator{'/'}},
                      KeyCase{"÷", act::PressOperator{'/'}}, KeyCase{"Backspace", act::Undo{}},
                      KeyCase{"F2", act::Deal{}, true}, KeyCase{"F3", act::Hint{}, true},
                      KeyCase{"F4", act::ShowAnswer{}, true}, KeyCase{"F5", act::DealDaily{}, true},
                      KeyCase{"F6", act::StartChallenge{}, true}, KeyCase{"F1", {}}, KeyCase{"Enter", {}},
                      KeyCase{"F7", {}},
                      // The browser keeps F6 (its address bar): the page's challenge is C.
                      KeyCase{"F6", {}, false, KeyFront::Browser},
                      KeyCase{"c", act::StartChallenge{}, false, KeyFront::Browser},
                      KeyCase{"C", act::StartChallenge{}, false, KeyFront::Browser},
                      KeyCase{"c", {}}, KeyCase{"−", act::PressOperator{'-'}, false, KeyFront::Browser}));

// The same hands from the same seed, whatever front end drives it.
TEST(SessionSeed, TheSameSeedDealsTheSameHands) {
  // Each session has its own store, so the seed is the only thing they share.
  MemoryStore first, second;
  Session a(first, 99), b(second, 99);
  // No hand is solved, so no streak ever makes a deal stop to ask, and each of the five deals
  // brings a new hand. Comparing all five shows that the generators stay in step after the first
  // draw.
  for (int n = 0; n < 5; ++n) {
    ASSERT_TRUE(a.Act(act::Deal{}, n).dealt);
    ASSERT_TRUE(b.Act(act::Deal{}, n).dealt);
    EXPECT_EQ(a.CurrentHand()->cards, b.CurrentHand()->cards);
  }
}

}  // namespace
}  // namespace tavimo::practice
