// SPDX-License-Identifier: GPL-3.0-or-later
// Search runs on puzzles no one types: every byte in every box, numbers of
// thousands of digits, and many runs in a row. A bad box must give the one
// input failure message and leave the window alone; a good one a whole run.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "recording_host.h"
#include "reliability_support.h"
#include "tavimo/candidates.h"
#include "tavimo/search_run.h"
#include "tavimo/texts.h"

namespace tavimo {
namespace {

using WindowHost = testing::RecordingHost;

using Boxes = std::array<std::string, 5>;  // four numbers, then the target

const Boxes kDefault = {"7", "-7", "3", "-3", "24"};

WindowHost Search(const Boxes& boxes, bool fast = true) {
  WindowHost host;
  host.status.clear();
  host.trace = {"(earlier trace)"};
  host.solutions = {"(earlier solution)"};
  RecordRun(boxes[0], boxes[1], boxes[2], boxes[3], boxes[4],
            {.FirstSolutionOnly = false, .FastMode = fast}, host);
  return host;
}

void ExpectInputFailure(const WindowHost& host) {
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], texts::kInputFailure);
  // The window still shows what it showed before.
  EXPECT_EQ(host.trace, std::vector<std::string>{"(earlier trace)"});
  EXPECT_EQ(host.solutions, std::vector<std::string>{"(earlier solution)"});
  EXPECT_EQ(host.progressMax, -1);
  EXPECT_EQ(host.progressPosition, -1);
  EXPECT_EQ(host.status, "");
}

void ExpectWholeRun(const WindowHost& host) {
  EXPECT_EQ(host.progressMax, kCandidateCount);
  EXPECT_EQ(host.progressPosition, kCandidateCount);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0], texts::kInputFailure);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Which texts a box takes, by byte: a number box wants digits with at most
// one point inside, the target also takes a lone point (zero) and an
// exponent.
bool NumberBoxTakes(std::string_view text) {
  if (text.size() == 1) return IsDigit(text[0]);
  return IsDigit(text[1]) || text[1] == '.';  // "1?2"
}
bool TargetBoxTakes(std::string_view text) {
  if (text.size() == 1) return IsDigit(text[0]) || text[0] == '.';
  return IsDigit(text[1]) || text[1] == '.' || text[1] == 'e' || text[1] == 'E';
}

TEST(EveryByte, InEveryBoxFailsAsInputOrRunsWhole) {
  for (int box = 0; box < 5; ++box) {
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      for (const std::string& text : {std::string(1, c), std::string("1") + c + "2"}) {
        SCOPED_TRACE(::testing::Message() << "box " << box + 1 << ", byte " << b << ", text of "
                                          << text.size());
        Boxes boxes = kDefault;
        boxes[box] = text;
        const bool takes = box < 4 ? NumberBoxTakes(text) : TargetBoxTakes(text);
        const WindowHost host = Search(boxes);
        if (takes) {
          ExpectWholeRun(host);
        } else {
          ExpectInputFailure(host);
        }
      }
    }
  }
}

// 10^3999 is within the Extended range, 10^4999 is not.
const std::string k4000Digits = "1" + std::string(3999, '0');
const std::string k5000Digits = "1" + std::string(4999, '0');

TEST(LongNumbers, FiveThousandDigitsInAnyBoxAreAnInputFailure) {
  for (int box = 0; box < 5; ++box) {
    SCOPED_TRACE(::testing::Message() << "box " << box + 1);
    Boxes boxes = kDefault;
    boxes[box] = k5000Digits;
    ExpectInputFailure(Search(boxes));
    boxes[box] = "-" + k5000Digits;
    ExpectInputFailure(Search(boxes));
  }
  // A 4000-digit target is far too large for single precision.
  Boxes boxes = kDefault;
  boxes[4] = k4000Digits;
  ExpectInputFailure(Search(boxes));
}

// Two numbers of 4000 digits: products overflow and fail, quotients of the
// two give 1, so the run lists candidates like "A/A*1*1" and fails others.
TEST(LongNumbers, FourThousandDigitsRunWhole) {
  const WindowHost host = Search({k4000Digits, k4000Digits, "1", "-1", "-1"}, /*fast=*/false);
  ExpectWholeRun(host);
  ASSERT_EQ(host.trace.size(), static_cast<std::size_t>(kCandidateCount));
  std::size_t errors = 0;
  for (const std::string& line : host.trace) {
    if (line.ends_with(texts::kErrorSuffix)) ++errors;
  }
  EXPECT_GT(errors, 0u);
  EXPECT_LT(errors, static_cast<std::size_t>(kCandidateCount));
  ASSERT_FALSE(host.solutions.empty());
  const std::string quotient = k4000Digits + "/" + k4000Digits + "*1*(-1)=-1";
  EXPECT_NE(std::find(host.solutions.begin(), host.solutions.end(), quotient),
            host.solutions.end());
  for (const std::string& line : host.solutions) EXPECT_TRUE(line.ends_with("=-1")) << line;
}

// Runs in a row give the same result each time and leave nothing behind:
// under LeakSanitizer a leak per run would show.
TEST(RepeatedRuns, TwoHundredFastRunsAgree) {
  const WindowHost first = Search(kDefault);
  ExpectWholeRun(first);
  ASSERT_EQ(first.solutions.size(), 16u);
  for (int run = 1; run < 200; ++run) {
    const WindowHost host = Search(kDefault);
    ASSERT_EQ(host.solutions, first.solutions) << "run " << run + 1;
    ASSERT_EQ(host.messages, first.messages) << "run " << run + 1;
  }
}

}  // namespace
}  // namespace tavimo
