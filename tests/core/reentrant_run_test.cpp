// SPDX-License-Identifier: GPL-3.0-or-later
// A window handles clicks while a slow run lets pending events through, so
// a second run can start and finish inside the first. The outer run must
// then go on with its own options, counters and walk position.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "recording_host.h"
#include "tavimo/search_run.h"

namespace tavimo {
namespace {

using testing::HostCall;
using testing::HostOp;
using testing::RecordingHost;

const std::string kOuterClosing = "找解结束!找了16896种可能。有可能解16个!";
const std::string kOuterMessage = kOuterClosing + "如文本框所示!第一个解为7*(3+(-3)/(-7))=24";

struct NestedCase {
  const char* name;
  int triggerCall;  // which ProcessPendingEvents of the outer run starts the inner one
  std::array<const char*, 5> innerTexts;
  bool innerFirstOnly;
  bool innerFast;
  std::vector<std::string> innerMessages;
  friend void PrintTo(const NestedCase& c, std::ostream* out) { *out << c.name; }
};

// The outer run is always the default puzzle in slow mode; the candidates it
// walks after the inner run are those after the trigger's ordering start.
class NestedRun : public ::testing::TestWithParam<NestedCase> {
 protected:
  static void SetUpTestSuite() {
    plain_ = new RecordingHost;
    RecordRun("7", "-7", "3", "-3", "24", {.FirstSolutionOnly = false, .FastMode = false}, *plain_);
  }
  static void TearDownTestSuite() {
    delete plain_;
    plain_ = nullptr;
  }

  // Candidates the outer run has taken when the trigger call comes: the
  // first call follows the clearing, the others start orderings 1, 2, ...
  static int TakenBeforeTrigger(int triggerCall) { return triggerCall <= 2 ? 0 : (triggerCall - 2) * 704; }

  static RecordingHost* plain_;
};
RecordingHost* NestedRun::plain_ = nullptr;

TEST_P(NestedRun, InnerRunCompletesAndOuterGoesOnWithItsOwnState) {
  const NestedCase& c = GetParam();
  RecordingHost host;
  bool started = false;
  size_t innerBegin = 0, innerEnd = 0;
  host.onPendingEvents = [&](int call) {
    if (started || call != c.triggerCall) return;
    started = true;
    innerBegin = host.calls.size();
    RecordRun(c.innerTexts[0], c.innerTexts[1], c.innerTexts[2], c.innerTexts[3], c.innerTexts[4],
              {.FirstSolutionOnly = c.innerFirstOnly, .FastMode = c.innerFast}, host);
    innerEnd = host.calls.size();
  };
  RecordRun("7", "-7", "3", "-3", "24", {.FirstSolutionOnly = false, .FastMode = false}, host);
  ASSERT_TRUE(started);

  // The inner run went through to its own message box inside the outer one.
  ASSERT_LT(innerBegin, innerEnd);
  EXPECT_EQ(host.calls[innerBegin], (HostCall{HostOp::ClearTrace}));
  EXPECT_EQ(host.calls[innerEnd - 1].op, HostOp::ShowMessage);
  ASSERT_EQ(host.messages.size(), c.innerMessages.size() + 1);
  EXPECT_EQ(std::vector<std::string>(host.messages.begin(), host.messages.end() - 1), c.innerMessages);

  // The outer run's remaining lines follow what the inner run left.
  const size_t taken = static_cast<size_t>(TakenBeforeTrigger(c.triggerCall));
  const std::vector<std::string> outerRest(plain_->trace.begin() + static_cast<long>(taken), plain_->trace.end());
  ASSERT_GE(host.trace.size(), outerRest.size());
  EXPECT_EQ(std::vector<std::string>(host.trace.end() - static_cast<long>(outerRest.size()), host.trace.end()),
            outerRest)
      << "the outer run stays slow and resumes at candidate " << taken + 1;
  ASSERT_GE(host.solutions.size(), plain_->solutions.size());
  EXPECT_EQ(std::vector<std::string>(host.solutions.end() - static_cast<long>(plain_->solutions.size()),
                                     host.solutions.end()),
            plain_->solutions);
  EXPECT_GT(host.solutions.size(), plain_->solutions.size()) << "the inner run's solutions stay in the list";

  // Its first candidate after the inner run counts on from where it stood.
  size_t next = innerEnd;
  while (next < host.calls.size() && host.calls[next].op != HostOp::SetProgressPosition) ++next;
  ASSERT_LT(next + 1, host.calls.size());
  EXPECT_EQ(host.calls[next], (HostCall{HostOp::SetProgressPosition, "", static_cast<int>(taken) + 1}));
  EXPECT_EQ(host.calls[next + 1],
            (HostCall{HostOp::SetStatusText,
                      "请稍候...正在计算第 " + std::to_string(taken + 1) + " 个！共16896个!现有解0个"}));

  // Its closing counts only its own candidates and names its own first
  // solution, though line 0 of the list is now the inner run's.
  EXPECT_EQ(host.status, kOuterClosing);
  EXPECT_EQ(host.messages.back(), kOuterMessage);
  EXPECT_EQ(host.progressPosition, 16896);
}

INSTANTIATE_TEST_SUITE_P(
    SearchRun, NestedRun,
    ::testing::Values(
        NestedCase{"FastRunAtThirdOrdering",
                   4,
                   {"3", "3", "8", "8", "24"},
                   false,
                   true,
                   {"找解结束!找了16896种可能。有可能解8个!如文本框所示!第一个解为8/(3-8/3)=24"}},
        NestedCase{"SlowFirstSolutionRunAtSecondOrdering",
                   3,
                   {"-7", "8", "-3", "3.5", "24"},
                   true,
                   false,
                   {"找到一个解(-7)+8*3.5-(-3)=24"}},
        NestedCase{"RunRightAfterClearing",
                   1,
                   {"3", "3", "8", "8", "24"},
                   false,
                   false,
                   {"找解结束!找了16896种可能。有可能解8个!如文本框所示!第一个解为8/(3-8/3)=24"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavimo
