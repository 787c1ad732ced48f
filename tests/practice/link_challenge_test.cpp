// SPDX-License-Identifier: GPL-3.0-or-later
// A same-hands challenge played in the session: the link's hands in order,
// each deal the next, an end that adds up the hands, time and hints, and
// nothing in the statistics.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tavimo/practice/hints.h"
#include "tavimo/practice/session.h"

namespace tavimo::practice {
namespace {

std::string RightAnswer(const Session& session) {
  const std::string line = HandHelp(*session.CurrentHand()).Answers().at(0);
  return line.substr(0, line.rfind('='));
}

// What the player does with one hand: solve it after `seconds` and
// `hints`, show the answer, or deal on without an end.
enum class Play { Solve, Answer, Skip };
struct HandPlay {
  Play play;
  double seconds;
  int hints = 0;
};

struct LinkCase {
  const char* name;
  int count;
  std::vector<HandPlay> hands;
  int solved;
  std::string end;    // the verdict at the end
  std::string share;  // the line to share, {1} for the page's link
};

std::ostream& operator<<(std::ostream& out, const LinkCase& test) { return out << test.name; }

class LinkChallenge : public ::testing::TestWithParam<LinkCase> {
 protected:
  MemoryStore store;
  Session session{store, 3};
};

TEST_P(LinkChallenge, PlaysTheLinksHandsAndAddsThemUp) {
  const LinkCase& test = GetParam();
  ChallengeLink link;
  link.seed = 77;
  link.count = test.count;
  const std::vector<DealtHand> hands = DealLinkHands(link);
  ASSERT_EQ(hands.size(), static_cast<std::size_t>(test.count));

  double now = 100;
  Outcome outcome = session.Act(act::StartLinkChallenge{link}, now);
  ASSERT_TRUE(outcome.dealt);
  for (std::size_t n = 0; n < test.hands.size(); ++n) {
    const SessionView view = session.View(now);
    ASSERT_TRUE(view.linkRunning) << n;
    EXPECT_EQ(view.linkHand, static_cast<int>(n) + 1);
    EXPECT_EQ(view.linkCount, test.count);
    EXPECT_EQ(view.handLine.rfind("挑战 " + std::to_string(n + 1) + "/" + std::to_string(test.count), 0), 0u)
        << view.handLine;
    EXPECT_EQ(session.CurrentHand()->cards, hands[n].hand.cards);
    const HandPlay& play = test.hands[n];
    for (int h = 0; h < play.hints; ++h) session.Act(act::Hint{}, now);
    now += play.seconds;
    if (play.play == Play::Solve) outcome = session.Act(act::Submit{RightAnswer(session)}, now);
    if (play.play == Play::Answer) outcome = session.Act(act::ShowAnswer{}, now);
    // Dealing on: the next hand, or, skipping the last, the end.
    if (play.play == Play::Skip || n + 1 < test.hands.size()) outcome = session.Act(act::Deal{}, now);
  }
  EXPECT_TRUE(outcome.linkEnded);
  const SessionView view = session.View(now);
  EXPECT_FALSE(view.linkRunning);
  ASSERT_TRUE(view.linkEnd);
  EXPECT_EQ(view.linkEnd->count, test.count);
  EXPECT_EQ(view.linkEnd->solved, test.solved);
  EXPECT_EQ(view.verdict, test.end);
  EXPECT_EQ(view.linkEnd->text, test.end);
  EXPECT_EQ(view.linkEnd->shareLine, test.share);
  EXPECT_EQ(store.StoredStatistics(), Statistics{});
  // The next deal is an ordinary hand again.
  ASSERT_TRUE(session.Act(act::Deal{}, now + 1).dealt);
  EXPECT_FALSE(session.View(now + 1).linkEnd);
  EXPECT_FALSE(session.View(now + 1).linkRunning);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, LinkChallenge,
    ::testing::Values(
        LinkCase{"AllSolved",
                 3,
                 {{Play::Solve, 2.5}, {Play::Solve, 4, 1}, {Play::Solve, 1.2}},
                 3,
                 "挑战结束：3 手全部解出，用时 7.7 秒，提示 1 次。按 F2 发下一手。",
                 "24点练习 挑战：3 手全部解出，用时 7.7 秒，提示 1 次 {1}"},
        LinkCase{"OneSkippedOneAnswered",
                 3,
                 {{Play::Solve, 2}, {Play::Skip, 3}, {Play::Answer, 5, 2}},
                 1,
                 "挑战结束：3 手解出 1 手，用时 10.0 秒，提示 2 次。按 F2 发下一手。",
                 "24点练习 挑战：3 手解出 1 手，用时 10.0 秒，提示 2 次 {1}"},
        LinkCase{"TheLastSkipped",
                 2,
                 {{Play::Solve, 1}, {Play::Skip, 30}},
                 1,
                 "挑战结束：2 手解出 1 手，用时 31.0 秒，提示 0 次。按 F2 发下一手。",
                 "24点练习 挑战：2 手解出 1 手，用时 31.0 秒，提示 0 次 {1}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinkChallengeSession, AHandCountsNoStatisticsEvenWithAStreak) {
  MemoryStore store;
  Session session(store, 5);
  session.Act(act::Deal{}, 0);
  session.Act(act::Submit{RightAnswer(session)}, 1);
  const Statistics before = store.StoredStatistics();
  ASSERT_EQ(before.currentStreak, 1);
  ChallengeLink link;
  link.count = 2;
  ASSERT_TRUE(session.Act(act::StartLinkChallenge{link}, 2).dealt);  // the hand had ended: no question
  session.Act(act::Hint{}, 3);
  session.Act(act::Deal{}, 4);  // skipped: no skip counted, the streak stands
  session.Act(act::ShowAnswer{}, 5);
  EXPECT_EQ(store.StoredStatistics(), before);
  EXPECT_TRUE(session.View(5).linkEnd);
}

TEST(LinkChallengeSession, TheActionFromTheLinksText) {
  const std::optional<Action> action = MakeAction(ActionKind::StartLinkChallenge, 0, "v1.2k.3.1.4.10");
  ASSERT_TRUE(action);
  const auto& start = std::get<act::StartLinkChallenge>(*action);
  EXPECT_EQ(start.link.seed, 2u * 36 + 20);
  EXPECT_EQ(start.link.level, 3);
  EXPECT_EQ(start.link.range, CardRange::OneToTen);
  EXPECT_EQ(start.link.count, 4);
  EXPECT_EQ(start.link.target, "10");
  EXPECT_FALSE(MakeAction(ActionKind::StartLinkChallenge, 0, "v1.2k.3.1.4"));
  EXPECT_EQ(KindOf(*action), ActionKind::StartLinkChallenge);
  EXPECT_EQ(KindOf(act::DealPastDay{}), ActionKind::DealPastDay);
}

TEST(LinkChallengeSession, AnotherModeEndsItWithoutAnEnd) {
  MemoryStore store;
  Session session(store, 5);
  session.SetToday({2026, 12, 15});
  ChallengeLink link;
  link.count = 3;
  session.Act(act::StartLinkChallenge{link}, 0);
  session.Act(act::DealDaily{}, 1);
  EXPECT_FALSE(session.View(1).linkRunning);
  EXPECT_FALSE(session.View(1).linkEnd);
  session.Act(act::Submit{RightAnswer(session)}, 2);
  EXPECT_EQ(store.StoredStatistics().solved, 1);  // the day's hand counts as ever
}

}  // namespace
}  // namespace tavimo::practice
