// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the search run as its host sees it, and of its match test and
// display rewrite.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "recording_host.h"
#include "extended_literal.h"
#include "tavimo/number_text.h"
#include "tavimo/match_rule.h"
#include "tavimo/search_run.h"
#include "tavimo/texts.h"
#include "test_support.h"

namespace tavimo {
namespace {

using testing::HostCall;
using testing::HostOp;
using testing::RecordingHost;
using testing::SeparatorScope;

// Runs whole searches against hosts that record the calls made to them, then compares call order,
// text lists, counters and progress with exact expected values. One slow run of the default puzzle
// is made once and read by a whole group of tests; the other searches get a host of their own.
// Case tables vary the options, the inputs and the expected outcomes, and a host that throws on
// demand shows how a run ends when its host fails. The match test and the display rewrite are
// called directly, without a host. Many expected numbers rest on one layout: 24 orderings of 704
// candidates each, 16896 in all.
const std::string kComputing = "正在计算请稍候！";
// The expected texts mix full-width and ASCII punctuation: the line above ends in a full-width
// exclamation mark, this one in an ASCII mark. Comparison is byte for byte, so an editor or input
// method that changes one mark breaks the tests.
const std::string kFastTrace = "快速方法只显示解!";
const std::string kDefaultClosing = "找解结束!找了16896种可能。有可能解16个!";
const std::string kDefaultFirst = "7*(3+(-3)/(-7))=24";
// Built from the two strings above, so it must stay below them: objects in one source file are
// initialised in the order of their definitions.
const std::string kDefaultMessage = kDefaultClosing + "如文本框所示!第一个解为" + kDefaultFirst;

// The size test has to come first. With a text shorter than the ending, the unsigned subtraction
// would wrap to a huge position and compare would throw std::out_of_range.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The first four texts are the puzzle's numbers and the fifth is the target. Each call makes a
// fresh host, so no lists or counters carry over between runs, and the caller owns the result.
std::unique_ptr<RecordingHost> RunPuzzle(std::array<const char*, 5> texts, bool firstSolutionOnly, bool fastMode) {
  auto host = std::make_unique<RecordingHost>();
  RecordRun(texts[0], texts[1], texts[2], texts[3], texts[4],
            {.FirstSolutionOnly = firstSolutionOnly, .FastMode = fastMode}, *host);
  return host;
}

const std::array<const char*, 5> kDefaultInput = {"7", "-7", "3", "-3", "24"};

// ---------------------------------------------------------------------------
// The default puzzle in slow mode, run once for the whole suite.

class DefaultSlowRun : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so the shared recording has to be static.
  // release() hands ownership to the raw pointer, and TearDownTestSuite deletes it. The tests may
  // only read it, since a change would show up in whichever test runs next.
  static void SetUpTestSuite() { host_ = RunPuzzle(kDefaultInput, false, false).release(); }
  static void TearDownTestSuite() {
    delete host_;
    host_ = nullptr;
  }
  static RecordingHost* host_;
};
RecordingHost* DefaultSlowRun::host_ = nullptr;

TEST_F(DefaultSlowRun, OpensByClearingHandlingEventsAndSettingUp) {
  // The list runs on to the second candidate's progress call to show that in slow mode a candidate
  // without a match costs exactly three calls: position, status text, trace line. Events are not
  // handled between candidates of one ordering.
  const std::vector<HostCall> expected = {
      {HostOp::ClearTrace},
      {HostOp::ClearSolutions},
      {HostOp::ProcessPendingEvents},
      {HostOp::SetProgressMax, "", 16896},
      {HostOp::SetStatusText, kComputing},
      {HostOp::ProcessPendingEvents},  // before the first ordering
      {HostOp::SetProgressPosition, "", 1},
      {HostOp::SetStatusText, "请稍候...正在计算第 1 个！共16896个!现有解0个"},
      {HostOp::AddTraceLine, "7+(-7)+3+(-3)=0"},
      {HostOp::SetProgressPosition, "", 2},
  };
  // Without this check, a run that stopped early would make the iterator sum below run past the
  // end of the recorded calls.
  ASSERT_GE(host_->calls.size(), expected.size());
  EXPECT_EQ(std::vector<HostCall>(host_->calls.begin(), host_->calls.begin() + expected.size()), expected);
}

TEST_F(DefaultSlowRun, TracesEveryCandidate) {
  const std::vector<std::string>& trace = host_->trace;
  ASSERT_EQ(trace.size(), 16896u);
  EXPECT_EQ(trace[0], "7+(-7)+3+(-3)=0");
  // Trace indexes start at 0 and candidate numbers at 1, so this line belongs to candidate 8179.
  // It lies in the twelfth ordering, which covers candidates 7745 to 8448.
  EXPECT_EQ(trace[8178], "(-7)*((-3)-3/7)=24");
  EXPECT_EQ(trace[16895], "(-3)/(3/((-7)/7))=1");
  EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](const std::string& line) { return EndsWith(line, "=error"); }),
            184);
  // The first failure is candidate 136, where 3+(0-3) gives 0 and the division by it fails. The
  // walk goes on after such a failure, as the full count of 16896 lines shows.
  auto firstError = std::find_if(trace.begin(), trace.end(), [](const std::string& line) { return EndsWith(line, "=error"); });
  ASSERT_NE(firstError, trace.end());
  EXPECT_EQ(firstError - trace.begin(), 135);
  // A failed candidate is traced as handed over, without the display rewrite.
  EXPECT_EQ(*firstError, "7+(0-7)/(3+(0-3))=error");
}

TEST_F(DefaultSlowRun, ListsEachSolutionBeforeItsTraceLine) {
  ASSERT_EQ(host_->solutions.size(), 16u);
  EXPECT_EQ(host_->solutions[0], kDefaultFirst);
  EXPECT_TRUE(Contains(host_->solutions, "(-7)*((-3)-3/7)=24"));
  const std::vector<HostCall>& calls = host_->calls;
  int seen = 0;
  // Walks the raw call list, because the separate solution and trace lists can't show how their
  // lines interleave. The call right after each solution line must be a trace line with the very
  // same text.
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].op != HostOp::AddSolutionLine) continue;
    ++seen;
    ASSERT_LT(i + 1, calls.size());
    EXPECT_EQ(calls[i + 1], (HostCall{HostOp::AddTraceLine, calls[i].text})) << "solution " << seen;
  }
  EXPECT_EQ(seen, 16);
}

TEST_F(DefaultSlowRun, ProgressTextCountsSolutionsBeforeTheCandidate) {
  const std::vector<std::string>& history = host_->statusHistory;
  // The opening text, one per candidate, the closing text.
  ASSERT_EQ(history.size(), 16896u + 2);
  // Index 0 holds the opening text, so index n is the text of candidate n. The first solution is
  // candidate 2503, yet its own text still says 0, because the text is set before the candidate is
  // evaluated; candidate 2504 is the first to show 1.
  EXPECT_EQ(history[2503], "请稍候...正在计算第 2503 个！共16896个!现有解0个");
  EXPECT_EQ(history[2504], "请稍候...正在计算第 2504 个！共16896个!现有解1个");
  EXPECT_EQ(history[16896], "请稍候...正在计算第 16896 个！共16896个!现有解16个");
}

TEST_F(DefaultSlowRun, HandlesEventsOnceAfterClearingAndBeforeEachOrdering) {
  // Each entry is the bar position at the moment of a call, with -1 standing for a bar not yet
  // moved in this recording.
  std::vector<int> expected = {-1, -1};  // after clearing; before ordering 1
  // When ordering k starts, the bar still shows the last candidate of ordering k-1. Ordering 2
  // therefore sees 704 and ordering 24 sees 23 * 704 = 16192, which makes 25 entries with the two
  // above.
  for (int ordering = 2; ordering <= 24; ++ordering) expected.push_back((ordering - 1) * 704);
  EXPECT_EQ(host_->positionAtPendingEvents, expected);
}

TEST_F(DefaultSlowRun, MovesTheProgressBarOncePerCandidate) {
  std::vector<HostCall> positions = host_->CallsOf(HostOp::SetProgressPosition);
  ASSERT_EQ(positions.size(), 16896u);
  for (size_t i = 0; i < positions.size(); ++i) {
    // ASSERT rather than EXPECT, so that one shifted position ends the test instead of printing
    // thousands of follow-on failures.
    ASSERT_EQ(positions[i].number, static_cast<int>(i) + 1);
  }
  EXPECT_EQ(host_->CallsOf(HostOp::SetProgressMax).size(), 1u);
  EXPECT_EQ(host_->progressMax, 16896);
}

TEST_F(DefaultSlowRun, ClosesWithStatusThenMessage) {
  const std::vector<HostCall>& calls = host_->calls;
  ASSERT_GE(calls.size(), 2u);
  // The status text has to be in place before the message box, which is the very last call of the
  // run.
  EXPECT_EQ(calls[calls.size() - 2], (HostCall{HostOp::SetStatusText, kDefaultClosing}));
  EXPECT_EQ(calls.back(), (HostCall{HostOp::ShowMessage, kDefaultMessage}));
  EXPECT_EQ(host_->messages.size(), 1u);
}

// ---------------------------------------------------------------------------
// The options

TEST(SearchRunFastMode, ShowsOnlySolutionsProgressAndClosing) {
  // The slow run serves as the reference for the solution list: fast mode may leave out output,
  // but must find the same solutions in the same order.
  std::unique_ptr<RecordingHost> slow = RunPuzzle(kDefaultInput, false, false);
  std::unique_ptr<RecordingHost> fast = RunPuzzle(kDefaultInput, false, true);
  // Two things differ from the slow opening. The notice is added right after the trace is cleared,
  // and the first candidate follows the status text directly, with no event handling before the
  // ordering.
  const std::vector<HostCall> opening = {
      {HostOp::ClearTrace},          {HostOp::AddTraceLine, kFastTrace},    {HostOp::ClearSolutions},
      {HostOp::ProcessPendingEvents}, {HostOp::SetProgressMax, "", 16896}, {HostOp::SetStatusText, kComputing},
      {HostOp::SetProgressPosition, "", 1},
  };
  ASSERT_GE(fast->calls.size(), opening.size());
  EXPECT_EQ(std::vector<HostCall>(fast->calls.begin(), fast->calls.begin() + opening.size()), opening);
  EXPECT_EQ(fast->trace, std::vector<std::string>{kFastTrace});
  EXPECT_EQ(fast->statusHistory, (std::vector<std::string>{kComputing, kDefaultClosing}));
  // Only the call after the clearing remains; the 24 calls before the orderings belong to slow
  // mode.
  EXPECT_EQ(fast->pendingEventsCalls, 1);
  EXPECT_EQ(fast->solutions, slow->solutions);
  EXPECT_EQ(fast->messages, std::vector<std::string>{kDefaultMessage});
  EXPECT_EQ(fast->progressPosition, 16896);
}

struct FirstSolutionCase {
  const char* name;
  bool fastMode;
  size_t traceLines;
  int pendingEventsCalls;
  // GoogleTest finds this by argument-dependent lookup and uses it to print the parameter;
  // otherwise a failure would show the struct as raw bytes.
  friend void PrintTo(const FirstSolutionCase& c, std::ostream* out) { *out << c.name; }
};

class SearchRunFirstSolution : public ::testing::TestWithParam<FirstSolutionCase> {};

TEST_P(SearchRunFirstSolution, StopsAtTheFirstMatch) {
  std::unique_ptr<RecordingHost> host = RunPuzzle(kDefaultInput, true, GetParam().fastMode);
  EXPECT_EQ(host->solutions, std::vector<std::string>{kDefaultFirst});
  // The matching candidate gets no trace line, because the run stops straight after listing the
  // solution. Slow mode thus leaves 2503 - 1 = 2502 lines, and fast mode only its notice.
  EXPECT_EQ(host->trace.size(), GetParam().traceLines);
  EXPECT_EQ(host->progressPosition, 2503);
  EXPECT_EQ(host->progressMax, 16896);
  // Three orderings cover 3 * 704 = 2112 candidates, so number 2503 falls in the fourth. Slow mode
  // handles events once after clearing and once before each of four orderings, 5 times in all;
  // fast mode does so once.
  EXPECT_EQ(host->pendingEventsCalls, GetParam().pendingEventsCalls);
  const std::vector<HostCall>& calls = host->calls;
  ASSERT_GE(calls.size(), 3u);
  // Taking the last three calls as a block also proves that nothing, such as a trace line, comes
  // between the solution and the closing status.
  const std::vector<HostCall> ending(calls.end() - 3, calls.end());
  EXPECT_EQ(ending, (std::vector<HostCall>{{HostOp::AddSolutionLine, kDefaultFirst},
                                           {HostOp::SetStatusText, "找解结束!找了2503种可能。"},
                                           {HostOp::ShowMessage, "找到一个解" + kDefaultFirst}}));
  EXPECT_EQ(host->messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(SearchRun, SearchRunFirstSolution,
                         // Candidate 2503 lies in the fourth ordering.
                         ::testing::Values(FirstSolutionCase{"Slow", false, 2502, 5},
                                           FirstSolutionCase{"Fast", true, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Asking for the first solution only changes the ending when there is one. Without a match the
// status uses the full-walk wording with a count of 0. This plain test can share its suite name
// with the parameterised one above, because that one is registered under the prefix "SearchRun/".
TEST(SearchRunFirstSolution, WithoutMatchWalksEverythingAndCloses) {
  std::unique_ptr<RecordingHost> host = RunPuzzle({"1", "1", "1", "1", "24"}, true, true);
  EXPECT_EQ(host->progressPosition, 16896);
  EXPECT_EQ(host->status, "找解结束!找了16896种可能。有可能解0个!");
  EXPECT_EQ(host->messages, std::vector<std::string>{"找解结束!无解！！！！！"});
  EXPECT_TRUE(host->solutions.empty());
}

// ---------------------------------------------------------------------------
// Input that does not convert

struct BadInputCase {
  const char* name;
  std::array<const char*, 5> texts;
  bool fastMode;
  friend void PrintTo(const BadInputCase& c, std::ostream* out) { *out << c.name; }
};

class SearchRunBadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(SearchRunBadInput, OnlyShowsTheInputMessage) {
  const auto& t = GetParam().texts;
  RecordingHost host;
  RecordRun(t[0], t[1], t[2], t[3], t[4],
            {.FirstSolutionOnly = false, .FastMode = GetParam().fastMode}, host);
  // Comparing the complete call list shows that the texts are checked before anything is cleared:
  // after a refused input the host keeps its old lists, progress and status.
  EXPECT_EQ(host.calls, (std::vector<HostCall>{{HostOp::ShowMessage,
                                               "你的输入的四个数或要求的解不合法！可能原因是没有关闭中文输入法，小数点不正确等"}}));
}

// The faults are spread over different number fields and the target, in both modes. The target
// 1e39 is a well-formed number but exceeds the largest single-precision value, about 3.4e38, and
// is refused with the same message.
INSTANTIATE_TEST_SUITE_P(
    SearchRun, SearchRunBadInput,
    ::testing::Values(BadInputCase{"EmptyFirstNumber", {"", "7", "3", "3", "24"}, false},
                      BadInputCase{"FullWidthDigit", {"7", "7", "\xEF\xBC\x93", "3", "24"}, true},
                      BadInputCase{"PlusSign", {"7", "7", "3", "+3", "24"}, false},
                      BadInputCase{"Comma", {"7", "3,5", "3", "3", "24"}, true},
                      BadInputCase{"TargetTooLargeForSingle", {"7", "7", "3", "3", "1e39"}, false},
                      BadInputCase{"TargetLetters", {"7", "7", "3", "3", "abc"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// What various puzzles list

struct OutcomeCase {
  const char* name;
  std::array<const char*, 5> texts;
  bool fastMode;
  int solutionCount;  // -1: not checked
  std::string firstSolution;  // empty: not checked
  std::vector<std::string> solutionsInclude;
  std::vector<std::string> traceIncludes;  // slow mode only
  int errorLines;  // -1: not checked
  std::string message;  // empty: not checked
  friend void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }
};

class SearchRunOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(SearchRunOutcome, Lists) {
  const OutcomeCase& c = GetParam();
  std::unique_ptr<RecordingHost> host = RunPuzzle(c.texts, false, c.fastMode);
  // A count of 0 is a real expectation, so -1 marks an unchecked count. The test must come before
  // the cast, which would turn -1 into a huge size.
  if (c.solutionCount >= 0) {
    EXPECT_EQ(host->solutions.size(), static_cast<size_t>(c.solutionCount));
    EXPECT_EQ(host->status, "找解结束!找了16896种可能。有可能解" + std::to_string(c.solutionCount) + "个!");
  }
  if (!c.firstSolution.empty()) {
    ASSERT_FALSE(host->solutions.empty());
    EXPECT_EQ(host->solutions[0], c.firstSolution);
  }
  for (const std::string& line : c.solutionsInclude) EXPECT_TRUE(Contains(host->solutions, line)) << line;
  for (const std::string& line : c.traceIncludes) EXPECT_TRUE(Contains(host->trace, line)) << line;
  if (c.errorLines >= 0) {
    // Fast mode traces only its notice, so an error count set for a fast case is a mistake in the
    // table; this reports it as such before the line count fails.
    ASSERT_FALSE(c.fastMode);
    EXPECT_EQ(host->trace.size(), 16896u);
    EXPECT_EQ(std::count_if(host->trace.begin(), host->trace.end(),
                            [](const std::string& line) { return EndsWith(line, "=error"); }),
              c.errorLines);
  }
  if (!c.message.empty()) {
    EXPECT_EQ(host->messages, std::vector<std::string>{c.message});
  }
}

// Some cases turn on rounding. Near 1000000 single-precision values are 0.0625 apart, so the
// target 1000000.03 becomes 1000000 and equals 1000*1000*1*1. In the negative zero case (-7)*0*3*3
// gives -0, which must match the target 0 and be written without a sign.
INSTANTIATE_TEST_SUITE_P(
    SearchRun, SearchRunOutcome,
    ::testing::Values(
        OutcomeCase{"NoSolution", {"1", "1", "1", "1", "24"}, false, 0, {}, {}, {}, 744, "找解结束!无解！！！！！"},
        OutcomeCase{"ExampleInput",
                    {"-7", "8", "-3", "3.5", "24"},
                    true,
                    48,
                    "(-7)+8*3.5-(-3)=24",
                    {},
                    {},
                    -1,
                    "找解结束!找了16896种可能。有可能解48个!如文本框所示!第一个解为(-7)+8*3.5-(-3)=24"},
        // A typed 0 right after "(" is rewritten like a wrapped negative number.
        OutcomeCase{"TypedZero",
                    {"0", "7", "3", "3", "-1"},
                    true,
                    -1,
                    {},
                    {"0-7+3+3=-1", "(-7)+3+3=-1", "(-7+3)+3=-1"},
                    {},
                    -1,
                    {}},
        OutcomeCase{"NegativeZeroMatchesZero",
                    {"0", "-7", "3", "3", "0"},
                    true,
                    -1,
                    {},
                    {"(-7)*0*3*3=0"},
                    {},
                    -1,
                    {}},
        // Evaluates to about 1e40: fine in Extended, too large for single.
        OutcomeCase{"TooLargeForSingleFails",
                    {"100000000000000000000", "100000000000000000000", "1", "1", "24"},
                    false,
                    -1,
                    {},
                    {},
                    {"100000000000000000000*100000000000000000000+1+1=error"},
                    -1,
                    {}},
        OutcomeCase{"TargetRoundedToSingle",
                    {"1000", "1000", "1", "1", "1000000.03"},
                    true,
                    -1,
                    {},
                    {"1000*1000*1*1=1000000"},
                    {},
                    -1,
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SearchRunOutcome, EqualSolutionLinesAreAllKept) {
  std::unique_ptr<RecordingHost> host = RunPuzzle({"3", "3", "8", "8", "24"}, false, true);
  std::vector<std::string> expected;
  // Swapping the two 3s or the two 8s gives 2 * 2 = 4 orderings with identical texts. Each yields
  // the same two bracketings next to each other, so the list holds the pair four times. Removing
  // duplicates or sorting would break this.
  for (int i = 0; i < 4; ++i) {
    expected.push_back("8/(3-8/3)=24");
    expected.push_back("8/(3-(8/3))=24");
  }
  EXPECT_EQ(host->solutions, expected);
  EXPECT_EQ(host->messages, std::vector<std::string>{"找解结束!找了16896种可能。有可能解8个!如文本框所示!第一个解为8/(3-8/3)=24"});
}

TEST(SearchRunOutcome, CommaSeparatorReadsTargetAndWritesValues) {
  // Has to stand before the run, because the separator decides both how the target "2,5" is read
  // and how values are written. Without it a comma in a number makes the input invalid, as the
  // "Comma" case above shows.
  SeparatorScope comma(',');
  std::unique_ptr<RecordingHost> host = RunPuzzle({"5", "1", "1", "1", "2,5"}, false, true);
  ASSERT_FALSE(host->solutions.empty());
  for (const std::string& line : host->solutions) EXPECT_TRUE(EndsWith(line, "=2,5")) << line;
  EXPECT_TRUE(Contains(host->solutions, "5/(1+1)*1=2,5"));
}

TEST(SearchRunOutcome, HostStateBeforeTheRunIsReplaced) {
  RecordingHost host;
  host.trace = {"old trace line"};
  host.solutions = {"old solution"};
  host.progressPosition = 12345;
  // Fast mode adds no line of its own for a candidate, so an old trace line or solution left
  // behind by the clearing would stand out in the exact checks below.
  RecordRun("3", "3", "8", "8", "24", {.FirstSolutionOnly = false, .FastMode = true}, host);
  EXPECT_EQ(host.trace, std::vector<std::string>{kFastTrace});
  EXPECT_EQ(host.solutions.size(), 8u);
  // The bar keeps the previous position until the first candidate moves it.
  EXPECT_EQ(host.positionAtPendingEvents.front(), 12345);
}

// ---------------------------------------------------------------------------
// A host that fails

// Fails once, as chosen: at the first solution line, or in the third
// ProcessPendingEvents (the start of the second ordering).
class FailingHost : public RecordingHost {
 public:
  // Throws before the base class records anything, so a refused line never appears in the solution
  // list or the call log. The flag is set first, so a run that wrongly went on would have its
  // later solutions accepted and be caught by the test.
  void AddSolutionLine(const std::string& text, bool opensClass) override {
    if (failSolutionLine && !failed) {
      failed = true;
      throw std::runtime_error("solutions list full");
    }
    RecordingHost::AddSolutionLine(text, opensClass);
  }
  void ProcessPendingEvents() override {
    // The base call comes first so that the count already includes the current call. Call 1
    // follows the clearing, call 2 precedes the first ordering and call 3 the second, after 704
    // candidates.
    RecordingHost::ProcessPendingEvents();
    if (failPendingEvents && pendingEventsCalls == 3) throw std::runtime_error("event handler failed");
  }
  bool failSolutionLine = false;
  bool failPendingEvents = false;
  bool failed = false;
};

// A failure that is not the candidate's own arithmetic is no "=error"
// candidate: the run ends there and claims no finished walk.
TEST(SearchRunHostFailure, FailureInsideACandidateEndsTheRun) {
  FailingHost host;
  host.failSolutionLine = true;
  const SearchResult result = RecordRun("7", "-7", "3", "-3", "24",
                                        {.FirstSolutionOnly = false, .FastMode = false}, host);
  EXPECT_EQ(result.end, SearchEnd::Failed);
  // The failing candidate counts as tried but not as a solution, and it leaves no trace line,
  // hence 2503 tried against 2502 lines. An "=error" line for it would make the two equal.
  EXPECT_EQ(result.triedCount, 2503);
  EXPECT_EQ(result.solutionCount, 0);
  EXPECT_EQ(host.trace.size(), 2502u);
  EXPECT_TRUE(host.solutions.empty());
  EXPECT_TRUE(host.messages.empty());
  // With start position 0, rfind can only match at the very beginning, so npos means that the
  // status does not start with the closing words.
  EXPECT_EQ(host.status.rfind("找解结束", 0), std::string::npos) << host.status;
}

TEST(SearchRunHostFailure, FailureBetweenCandidatesNeverReachesTheCaller) {
  FailingHost host;
  host.failPendingEvents = true;
  // Must return, not end the program.
  const SearchResult result = RecordRun("7", "-7", "3", "-3", "24",
                                        {.FirstSolutionOnly = false, .FastMode = false}, host);
  EXPECT_EQ(result.end, SearchEnd::Failed);
  // The count shows that the run stopped at once: going on to further orderings would have raised
  // it to as much as 25.
  EXPECT_EQ(host.pendingEventsCalls, 3);
  EXPECT_TRUE(host.messages.empty());
}

// ---------------------------------------------------------------------------
// The match test and the value texts of near matches

struct NeighbourCase {
  int steps;  // single-precision steps of 2^-19 away from 24
  bool matches;
  const char* valueText;
  friend void PrintTo(const NeighbourCase& c, std::ostream* out) { *out << c.steps; }
};

class NearTwentyFour : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(NearTwentyFour, MatchesWithinTolerance) {
  // Single-precision values from 16 to 32 are exactly 2^-19 apart, so whole steps around 24 are
  // neighbouring values and no rounding enters. The next line confirms this in the wider type.
  const Single value = 24.0f + static_cast<Single>(GetParam().steps) * std::ldexp(1.0f, -19);
  ASSERT_EQ(static_cast<Extended>(value), 24.0_ext + GetParam().steps * Extended(0x1p-19)) << "exact step";
  EXPECT_EQ(MatchesTarget(value, 24.0f), GetParam().matches);
  // The tolerance has to work the same way in both directions, so the arguments are also swapped.
  EXPECT_EQ(MatchesTarget(24.0f, value), GetParam().matches);
  EXPECT_EQ(FormatGeneral(value, 7, 3), GetParam().valueText);
}

// The shown text doesn't tell whether a value matches. Five steps are about 0.0000095 and match,
// six are about 0.0000114 and don't, yet both read 24.00001 with seven digits. Two steps, about
// 0.0000038, round away to plain 24.
INSTANTIATE_TEST_SUITE_P(
    MatchesTarget, NearTwentyFour,
    ::testing::Values(NeighbourCase{-6, false, "23.99999"}, NeighbourCase{-5, true, "23.99999"},
                      NeighbourCase{-3, true, "23.99999"}, NeighbourCase{-2, true, "24"},
                      NeighbourCase{0, true, "24"}, NeighbourCase{2, true, "24"},
                      NeighbourCase{3, true, "24.00001"}, NeighbourCase{5, true, "24.00001"},
                      NeighbourCase{6, false, "24.00001"}),
    [](const auto& info) {
      int steps = info.param.steps;
      // GoogleTest accepts only letters, digits and underscores in these names, so -6 becomes
      // "Minus6" and 0 becomes "Plus0".
      return (steps < 0 ? "Minus" : "Plus") + std::to_string(steps < 0 ? -steps : steps);
    });

TEST(MatchesTarget, FromOneHundredTwentyEightOnlyEqualValuesMatch) {
  // Neighbours 2^-16 apart are farther than the tolerance; below 128 they
  // are 2^-17 apart and still match.
  EXPECT_FALSE(MatchesTarget(std::nextafter(128.0f, 200.0f), 128.0f));
  // A gap of 2^-17, about 0.0000076, is within the tolerance, while 2^-16, about 0.0000153, is
  // not. As the tolerance is absolute, it loses its effect once neighbouring values lie farther
  // apart than it reaches.
  EXPECT_TRUE(MatchesTarget(std::nextafter(128.0f, 0.0f), 128.0f));
  EXPECT_TRUE(MatchesTarget(1e30f, 1e30f));
  EXPECT_FALSE(MatchesTarget(std::nextafter(1e30f, 0.0f), 1e30f));
}

TEST(MatchesTarget, ZerosAndSigns) {
  EXPECT_TRUE(MatchesTarget(-0.0f, 0.0f));
  EXPECT_TRUE(MatchesTarget(0.0f, -0.0f));
  EXPECT_FALSE(MatchesTarget(-24.0f, 24.0f));
  // The smallest positive value isn't equal to zero but is far inside the absolute tolerance; a
  // relative tolerance would reject it.
  EXPECT_TRUE(MatchesTarget(std::numeric_limits<Single>::denorm_min(), 0.0f));
}

// ---------------------------------------------------------------------------
// The display rewrite

struct RewriteCase {
  const char* name;
  const char* text;
  const char* display;
  friend void PrintTo(const RewriteCase& c, std::ostream* out) { *out << c.name; }
};

class DisplaysAs : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(DisplaysAs, Text) {
  std::string text = GetParam().text;
  // The rewrite changes the string in place, so the test works on its own copy of the table's
  // text.
  DisplayRewrite(text);
  EXPECT_EQ(text, GetParam().display);
}

// The zero is dropped only where the exact sequence "(0-" stands. "(00-7)" and "(0.0-7)" stay as
// they are because no minus follows the first zero, and "0-7+3+3" stays because no bracket
// precedes it. Nested and cut-off texts check that every occurrence is found, even at the very
// end.
INSTANTIATE_TEST_SUITE_P(
    DisplayRewrite, DisplaysAs,
    ::testing::Values(RewriteCase{"WrappedNumber", "(0-7)", "(-7)"},
                      RewriteCase{"Nested", "(0-(0-7))", "(-(-7))"},
                      RewriteCase{"ThreeDeep", "(0-(0-(0-1)))", "(-(-(-1)))"},
                      RewriteCase{"Several", "7+(0-7)/(3+(0-3))", "7+(-7)/(3+(-3))"},
                      RewriteCase{"TypedZeroAfterBracket", "(0-7+3)+3", "(-7+3)+3"},
                      RewriteCase{"ZeroNotAfterBracket", "0-7+3+3", "0-7+3+3"},
                      RewriteCase{"TwoZeros", "(00-7)", "(00-7)"},
                      RewriteCase{"DecimalZero", "(0.0-7)", "(0.0-7)"},
                      RewriteCase{"TailOfText", "3*(0-", "3*(-"},
                      RewriteCase{"Nothing", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavimo
