// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/challenge.h"

#include <gtest/gtest.h>

namespace tavimo::practice {
namespace {

TEST(ChallengeTest, HandsScoreOnlyWhileTimeIsLeft) {
  Challenge challenge(1, 3);
  EXPECT_EQ(challenge.SecondsLeft(0), 60);
  EXPECT_TRUE(challenge.Solve(12.5));
  challenge.Skip();
  EXPECT_TRUE(challenge.Solve(59.9));
  EXPECT_FALSE(challenge.Over(59.9));
  EXPECT_TRUE(challenge.Over(60));
  EXPECT_FALSE(challenge.Solve(60.2));  // too late
  EXPECT_EQ(challenge.Score(), 2);
  EXPECT_EQ(challenge.Skipped(), 1);
  EXPECT_EQ(challenge.SecondsLeft(75), 0);
}

TEST(ChallengeTest, CountdownRoundsUp) {
  EXPECT_EQ(CountdownText(300), "5:00");
  EXPECT_EQ(CountdownText(65), "1:05");
  EXPECT_EQ(CountdownText(0.2), "0:01");
  EXPECT_EQ(CountdownText(0), "0:00");
  EXPECT_EQ(CountdownText(-3), "0:00");
}

// Best scores per length and level: only a better score is kept, and
// each length and level has its own.
TEST(ChallengeTest, BestScoresPerLengthAndLevel) {
  SettingsMap file;
  EXPECT_FALSE(BestScore(file, 1, 2));
  EXPECT_TRUE(RecordScore(file, 1, 2, 4));
  EXPECT_FALSE(RecordScore(file, 1, 2, 3));
  EXPECT_FALSE(RecordScore(file, 1, 2, 4));
  EXPECT_TRUE(RecordScore(file, 3, 2, 1));
  EXPECT_TRUE(RecordScore(file, 1, 5, 0));
  file = ParseSettings(FormatSettings(file)).value();
  EXPECT_EQ(BestScore(file, 1, 2), 4);
  EXPECT_EQ(BestScore(file, 3, 2), 1);
  EXPECT_EQ(BestScore(file, 1, 5), 0);
  EXPECT_FALSE(BestScore(file, 5, 2));
  file["challenge/best-1min-level2"] = "lots";
  EXPECT_FALSE(BestScore(file, 1, 2));
  EXPECT_TRUE(RecordScore(file, 1, 2, 1));  // a damaged entry is replaced
}

}  // namespace
}  // namespace tavimo::practice
