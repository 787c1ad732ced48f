// SPDX-License-Identifier: GPL-3.0-or-later
// tavimo-cli batch as a stream: input that keeps coming or never ends,
// strange lines, signals, read errors, memory that runs out, the distinct
// column, and the decimal separator of the locale.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "run_cli.h"

namespace tavimo::cli_test {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

// Long enough for a loaded machine; the tests wait on events, not on time.
constexpr auto kPatience = 20s;

std::string Deck() {
  std::string hands;
  for (int a = 1; a <= 13; ++a)
    for (int b = a; b <= 13; ++b)
      for (int c = b; c <= 13; ++c)
        for (int d = c; d <= 13; ++d)
          hands += std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
                   std::to_string(d) + "\n";
  return hands;
}

bool EndsWithWholeLine(const std::string& text) { return text.empty() || text.back() == '\n'; }

// ---- line handling ----------------------------------------------------------

struct LineCase {
  const char* name;
  std::string input;
  std::string out;
  std::string err;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class BatchLines : public testing::TestWithParam<LineCase> {};

TEST_P(BatchLines, ReadAsAHandOrSkipped) {
  const LineCase& c = GetParam();
  const CliResult r = RunCli({"batch"}, c.input);
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
}

const std::string kLimitNote = "[line 1 longer than 65536 bytes]\tinvalid\n";

// 65536 bytes: "1 1 ... 1 " (tokens), or `fill` repeated.
std::string Bytes(std::size_t count, const std::string& fill) {
  std::string text;
  while (text.size() < count) text += fill;
  text.resize(count);
  return text;
}

std::string JoinedOnes(std::size_t count) {
  std::string text = "1";
  for (std::size_t i = 1; i < count; ++i) text += " 1";
  return text;
}

const LineCase kLineCases[] = {
    {"ByteOrderMarkSkipped", "\xEF\xBB\xBF" "3 3 8 8\n", "3 3 8 8\t8\t8/(3-8/3)=24\n",
     "hands read: 1, with a solution: 1, invalid: 0\n"},
    {"ByteOrderMarkBeforeComment", "\xEF\xBB\xBF# hands\n3 3 8 8\n", "3 3 8 8\t8\t8/(3-8/3)=24\n",
     "hands read: 1, with a solution: 1, invalid: 0\n"},
    // Only the start of the input may carry one.
    {"ByteOrderMarkLaterIsText", "3 3 8 8\n\xEF\xBB\xBF" "3 3 8 8\n",
     "3 3 8 8\t8\t8/(3-8/3)=24\n\xEF\xBB\xBF" "3 3 8 8\tinvalid\n",
     "hands read: 2, with a solution: 1, invalid: 1\n"},
    // 65535 bytes of "1 1 ..." are 32768 texts: read, echoed, invalid.
    {"LineAtTheLimit", Bytes(65535, "1 ") + "\r\n", JoinedOnes(32768) + "\tinvalid\n",
     "hands read: 1, with a solution: 0, invalid: 1\n"},
    {"LineOverTheLimit", Bytes(65537, "1 ") + "\n3 3 8 8\n", kLimitNote + "3 3 8 8\t8\t8/(3-8/3)=24\n",
     "hands read: 2, with a solution: 1, invalid: 1\n"},
    {"HugeLineWithoutNewline", Bytes(3'000'000, "1 "), kLimitNote,
     "hands read: 1, with a solution: 0, invalid: 1\n"},
    {"HugeLineWithByteOrderMark", "\xEF\xBB\xBF" + Bytes(100'000, "7 "), kLimitNote,
     "hands read: 1, with a solution: 0, invalid: 1\n"},
    {"HugeCommentSkipped", "  #" + Bytes(100'000, "x") + "\n3 3 8 8\n", "3 3 8 8\t8\t8/(3-8/3)=24\n",
     "hands read: 1, with a solution: 1, invalid: 0\n"},
    {"HugeLineOfNulBytes", std::string(100'000, '\0') + "\n", kLimitNote,
     "hands read: 1, with a solution: 0, invalid: 1\n"},
    {"HugeBlankLineSkipped", Bytes(100'000, " \t") + "\n", "",
     "hands read: 0, with a solution: 0, invalid: 0\n"},
    // An invalid line is shown, never passed on: a terminal would act on
    // its control characters (here: set the window's title, ring the bell).
    {"EscapeSequenceShown", "\x1b]0;pwned\x07 1 2 3 4\n", "U+001B]0;pwnedU+0007 1 2 3 4\tinvalid\n",
     "hands read: 1, with a solution: 0, invalid: 1\n"},
    {"CarriageReturnDeleteAndNulShown", "1\r2 3\x7f 4 \0 5\n"s,
     "1U+000D2 3U+007F 4 U+0000 5\tinvalid\n", "hands read: 1, with a solution: 0, invalid: 1\n"},
    // C1 controls in UTF-8 (CSI, NEL, the last one), not the letters after them.
    {"C1ControlsShown", "\xC2\x9B" "31m \xC2\x85 \xC2\x80\xC2\x9F 1 2\n",
     "U+009B31m U+0085 U+0080U+009F 1 2\tinvalid\n", "hands read: 1, with a solution: 0, invalid: 1\n"},
    // Bytes that are not UTF-8: a stray one, an overlong ESC, a surrogate,
    // a sequence cut short, beyond U+10FFFF.
    {"BytesThatAreNotUtf8Shown", "\xFF \xC0\x9B \xED\xA0\x80 \xE2\x82 \xF4\x90\x80\x80 \x80\n",
     "\\xFF \\xC0\\x9B \\xED\\xA0\\x80 \\xE2\\x82 \\xF4\\x90\\x80\\x80 \\x80\tinvalid\n",
     "hands read: 1, with a solution: 0, invalid: 1\n"},
    // Other characters stay as they are: a no-break space, letters, CJK.
    {"PrintableCharactersKept", "\xC2\xA0 \xC3\xA9 \xE4\xB8\x83 \xF0\x9F\x82\xA1\n",
     "\xC2\xA0 \xC3\xA9 \xE4\xB8\x83 \xF0\x9F\x82\xA1\tinvalid\n",
     "hands read: 1, with a solution: 0, invalid: 1\n"},
    // A valid hand is written as read.
    {"ValidHandUnchanged", "3   3\t8 8\r\n", "3 3 8 8\t8\t8/(3-8/3)=24\n",
     "hands read: 1, with a solution: 1, invalid: 0\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BatchLines, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- streaming --------------------------------------------------------------

TEST(BatchStream, WritesEachResultWhileTheInputStaysOpen) {
  CliProcess batch({"batch"});
  batch.Write("3 3 8 8\n");
  ASSERT_TRUE(batch.PumpUntil([&] { return Lines(batch.Out()).size() == 1; }, kPatience))
      << "no result before the end of the input; stdout: " << batch.Out();
  EXPECT_EQ(batch.Out(), "3 3 8 8\t8\t8/(3-8/3)=24\n");

  batch.Write("x 1 1 1\n");
  ASSERT_TRUE(batch.PumpUntil([&] { return Lines(batch.Out()).size() == 2; }, kPatience));
  const CliResult r = batch.Finish();
  EXPECT_EQ(r.out, "3 3 8 8\t8\t8/(3-8/3)=24\nx 1 1 1\tinvalid\n");
  EXPECT_EQ(r.err, "hands read: 2, with a solution: 1, invalid: 1\n");
  EXPECT_EQ(r.status, 2);
}

TEST(BatchStream, ManyHandsKeepTheirOrder) {
  // More hands than the window holds, of very different costs.
  std::string input;
  for (int i = 0; i < 3; ++i) input += Deck() + "bad 1 1 1\n";
  const CliResult one = RunCli({"batch", "--jobs", "1"}, input);
  const CliResult many = RunCli({"batch", "--jobs", "3"}, input);
  ASSERT_TRUE(one.exited && many.exited);
  EXPECT_EQ(one.out, many.out);
  EXPECT_EQ(many.err, "hands read: 5463, with a solution: 4086, invalid: 3\n");
  const auto lines = Lines(many.out);
  const auto hands = Lines(input);
  ASSERT_EQ(lines.size(), hands.size());
  for (std::size_t i = 0; i < hands.size(); ++i) {
    ASSERT_EQ(lines[i].substr(0, lines[i].find('\t')), hands[i]) << "line " << i;
  }
}

// `tavimo-cli batch | head`: once the reader has gone, the batch ends
// without a word (status 74, as its help says), though its input stays open.
TEST(BatchStream, EndsQuietlyWhenTheReaderGoes) {
  CliSetup setup;
  setup.stdoutMode = Stdout::ClosedPipe;
  CliProcess batch({"batch"}, setup);
  batch.Write(Deck());
  ASSERT_TRUE(batch.PumpUntil([&] { return batch.OutputEnded(); }, kPatience))
      << "still running; stderr: " << batch.Err();
  const CliResult r = batch.Finish();
  ASSERT_TRUE(r.exited) << "killed by signal " << r.status;
  EXPECT_EQ(r.status, 74);
  EXPECT_EQ(r.err, "");
}

// ---- signals ----------------------------------------------------------------

struct SignalCase {
  const char* name;
  int signal;
  int status;
  bool inputKeepsComing;  // more hands queued when the signal comes
  int times = 1;          // sent back to back, as `timeout` sends it twice
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class BatchSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(BatchSignal, EndsWithWholeLinesAndAnInterruptedSummary) {
  const SignalCase& c = GetParam();
  const std::string deck = Deck();
  const CliResult reference = RunCli({"batch"}, deck);
  const auto expected = Lines(reference.out);

  CliProcess batch({"batch"});
  if (c.inputKeepsComing) {
    for (int i = 0; i < 40; ++i) batch.Write(deck);
  } else {
    batch.Write(deck.substr(0, deck.find('\n') + 1));
  }
  ASSERT_TRUE(batch.PumpUntil([&] { return !batch.Out().empty(); }, kPatience));
  for (int n = 0; n < c.times; ++n) {
    // A repeat comes once the first is being handled.
    if (n > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    batch.Signal(c.signal);
  }
  // The input stays open until the batch has ended, so that only the
  // signal can end it.
  ASSERT_TRUE(batch.PumpUntil([&] { return batch.Err().ends_with("\n"); }, kPatience));
  const CliResult r = batch.Finish();

  ASSERT_TRUE(r.exited) << "killed by signal " << r.status;
  EXPECT_EQ(r.status, c.status);
  EXPECT_TRUE(EndsWithWholeLine(r.out)) << "output ends in a cut line";
  const auto lines = Lines(r.out);
  std::size_t solved = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(lines[i], expected[i % expected.size()]) << "line " << i;
    solved += lines[i].ends_with("\t0\t") ? 0 : 1;
  }
  if (c.inputKeepsComing) {
    EXPECT_LT(lines.size(), 40 * expected.size());
  }
  const std::string name = c.signal == SIGINT ? "SIGINT" : "SIGTERM";
  EXPECT_EQ(r.err, "hands read: " + std::to_string(lines.size()) +
                       ", with a solution: " + std::to_string(solved) + ", invalid: 0" +
                       " (interrupted by " + name + "; later hands were not solved)\n");
}

const SignalCase kSignalCases[] = {
    {"InterruptWhileWaitingForInput", SIGINT, 130, false},
    {"TerminateWhileWaitingForInput", SIGTERM, 143, false},
    {"InterruptWhileSolving", SIGINT, 130, true},
    {"TerminateWhileSolving", SIGTERM, 143, true},
    // `timeout` signals the program, then its process group: one request.
    {"InterruptRepeatedAtOnce", SIGINT, 130, true, 2},
    {"TerminateRepeatedAtOnce", SIGTERM, 143, false, 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, BatchSignal, testing::ValuesIn(kSignalCases),
                         [](const auto& info) { return std::string(info.param.name); });

class BatchIgnoredSignal : public testing::TestWithParam<int> {};

// A signal the shell set to ignored (a background job's SIGINT) stays
// ignored: the batch reads and solves on to the end of its input.
TEST_P(BatchIgnoredSignal, DoesNotStopTheBatch) {
  CliSetup setup;
  setup.ignoredSignals = {GetParam()};
  CliProcess batch({"batch"}, setup);
  batch.Write("3 3 8 8\n");
  ASSERT_TRUE(batch.PumpUntil([&] { return !batch.Out().empty(); }, kPatience));
  batch.Signal(GetParam());
  batch.Write("x 1 1 1\n");
  batch.CloseInput();
  ASSERT_TRUE(batch.PumpUntil([&] { return batch.Err().ends_with("\n"); }, kPatience))
      << "stdout: " << batch.Out();
  const CliResult r = batch.Finish();
  ASSERT_TRUE(r.exited) << "killed by signal " << r.status;
  EXPECT_EQ(r.out, "3 3 8 8\t8\t8/(3-8/3)=24\nx 1 1 1\tinvalid\n");
  EXPECT_EQ(r.err, "hands read: 2, with a solution: 1, invalid: 1\n");
  EXPECT_EQ(r.status, 2);
}

INSTANTIATE_TEST_SUITE_P(Signals, BatchIgnoredSignal, testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return info.param == SIGINT ? "SIGINT" : "SIGTERM"; });

// ---- read errors ------------------------------------------------------------

TEST(BatchReadError, IsReportedWithStatus74) {
  CliSetup setup;
  setup.stdinPath = "/";  // reading a directory fails with EISDIR
  const CliResult r = RunCli({"batch"}, "", setup);
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 74);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tavimo-cli: read error: Is a directory\n");
}

// With descriptor 0 closed, reading fails at once; the batch must not take
// the free descriptor for itself and wait on it.
TEST(BatchReadError, ClosedStandardInputIsOne) {
  CliSetup setup;
  setup.stdinClosed = true;
  CliProcess batch({"batch"}, setup);
  ASSERT_TRUE(batch.PumpUntil([&] { return batch.Err().ends_with("\n"); }, kPatience))
      << "no end with standard input closed";
  const CliResult r = batch.Finish();
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 74);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tavimo-cli: read error: Bad file descriptor\n");
}

// ---- distinct solutions ------------------------------------------------------

TEST(BatchDistinct, CountFollowsTheNumberOfSolutions) {
  const CliResult r = RunCli({"batch", "--distinct"},
                             "3 3 8 8\n1 5 5 5\n4 4 10 10\n1 3 4 6\n2 4 6 8\n2 4 8 10\n"
                             "-7 8 -3 3.5\n3 3.0 8 8\n1 1 1 1\nx 1 1 1\n");
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.out,
            "3 3 8 8\t8\t1\t8/(3-8/3)=24\n"
            "1 5 5 5\t24\t1\t(5-1/5)*5=24\n"
            "4 4 10 10\t8\t1\t(10*10-4)/4=24\n"
            "1 3 4 6\t2\t1\t6/(1-3/4)=24\n"
            "2 4 6 8\t342\t8\t2/4*6*8=24\n"
            "2 4 8 10\t444\t11\t2+4+8+10=24\n"
            "-7 8 -3 3.5\t48\t1\t(-7)+8*3.5-(-3)=24\n"
            // Equal values written differently are one card value.
            "3 3.0 8 8\t8\t1\t8/(3-8/3.0)=24\n"
            "1 1 1 1\t0\t0\t\n"
            "x 1 1 1\tinvalid\n");
  EXPECT_EQ(r.err, "hands read: 10, with a solution: 8, invalid: 1\n");
  EXPECT_EQ(r.status, 2);
}

// ---- memory that runs out -----------------------------------------------------

#if defined(TAVIMO_FAILING_MALLOC)

struct MemoryCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string failEvery;  // "1" with a single failure, or every M-th from then on
};

void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }

CliResult RunWithFailingMemory(const MemoryCase& c, long long failAfter, bool report = false) {
  CliSetup setup;
  setup.environment = {std::string("LD_PRELOAD=") + TAVIMO_FAILING_MALLOC};
  if (report) {
    setup.environment.push_back("FAIL_REPORT=1");
  } else {
    setup.environment.push_back("FAIL_AFTER=" + std::to_string(failAfter));
    setup.environment.push_back("FAIL_EVERY=" + c.failEvery);
    if (c.failEvery == "1") setup.environment.push_back("FAIL_TIMES=1");
  }
  return RunCli(c.args, c.input, setup);
}

bool IsLinePrefix(const std::string& part, const std::string& whole) {
  return whole.starts_with(part) && EndsWithWholeLine(part);
}

class OutOfMemory : public testing::TestWithParam<MemoryCase> {};

// Every allocation of a run is made to fail in turn: the run either did
// not notice (then its output is exactly the normal one) or says that
// memory ran out and exits with 70, never a wrong result with success.
TEST_P(OutOfMemory, NeverPassesForSuccess) {
  const MemoryCase& c = GetParam();
  const CliResult normal = RunCli(c.args, c.input);
  const CliResult counted = RunWithFailingMemory(c, 0, true);
  std::smatch match;
  ASSERT_TRUE(std::regex_search(counted.err, match, std::regex("allocations: (\\d+)\n$")))
      << counted.err;
  const long long allocations = std::stoll(match[1]);
  const bool batch = c.args.front() == "batch";
  const std::regex handFailure("tavimo-cli: out of memory at hand (\\d+) \\(line \\d+\\); "
                               "the batch stopped there\n$");

  const long long step = std::max(1LL, allocations / 120);
  int failures = 0;
  long long latestHand = 0;
  for (long long after = 0; after < allocations; after += step) {
    SCOPED_TRACE("FAIL_AFTER=" + std::to_string(after));
    const CliResult r = RunWithFailingMemory(c, after);
    ASSERT_TRUE(r.exited) << "killed by signal " << r.status;
    if (r.status == normal.status && r.out == normal.out && r.err == normal.err) continue;
    ++failures;
    ASSERT_EQ(r.status, 70) << r.err;
    EXPECT_TRUE(IsLinePrefix(r.out, normal.out)) << r.out;
    // A thread needs memory too: failing to start one is said as such.
    EXPECT_TRUE(std::regex_search(r.err, std::regex("out of memory|cannot start a thread")))
        << r.err;
    if (batch && std::regex_search(r.err, match, handFailure)) {
      // Every hand before the one named is written, and nothing after.
      const long long hand = std::stoll(match[1]);
      EXPECT_EQ(static_cast<long long>(Lines(r.out).size()), hand - 1) << r.err;
      latestHand = std::max(latestHand, hand);
    }
  }
  EXPECT_GT(failures, 0) << "no allocation failure was noticed";
  if (batch) {
    EXPECT_GE(latestHand, 2) << "no run stopped at a hand after the first";
  }
}

const std::string kMemoryHands = "3 3 8 8\nx 1 1 1\n1 2 3 4\n-7 8 -3 3.5\n1 1 1 1\n";
// Enough hands that allocations fifty apart fall inside the batch, however
// few a hand needs.
const std::string kManyMemoryHands = kMemoryHands + kMemoryHands + kMemoryHands + kMemoryHands;

const MemoryCase kMemoryCases[] = {
    {"Solve", {"solve", "1", "2", "3", "4"}, "", "1"},
    {"SolveDistinct", {"solve", "--distinct", "2", "4", "6", "8"}, "", "1"},
    {"TraceEveryFiftieth", {"trace", "1", "2", "3", "4"}, "", "50"},
    {"Trace", {"trace", "3", "3", "8", "8"}, "", "1"},
    {"Calc", {"calc", "1234567890123456789/7+(0-3)*8-24/(0-2)"}, "", "1"},
    // Numbers of more than 19 digits take the conversion's long path.
    {"CalcLongNumber", {"calc", "12345678901234567890123456789/7"}, "", "1"},
    {"SolveLongNumber", {"solve", "1234567890123456789012345", "1", "2", "3"}, "", "1"},
    {"BatchLongNumbers",
     {"batch", "--jobs", "2"},
     "1 2 3 4\n1234567890123456789012345 1 2 3\n3 3 8 8 24.000000000000000000000001\n",
     "1"},
    {"BatchOneJob", {"batch", "--jobs", "1"}, kMemoryHands, "1"},
    {"BatchTwoJobs", {"batch", "--jobs", "2", "--distinct"}, kMemoryHands, "1"},
    {"BatchEveryFiftieth", {"batch", "--jobs", "2"}, kManyMemoryHands, "50"},
    {"Rate", {"rate", "3", "3", "8", "8"}, "", "1"},
    {"BatchRate", {"batch", "--jobs", "2", "--rate"}, kMemoryHands, "1"},
};

INSTANTIATE_TEST_SUITE_P(Cases, OutOfMemory, testing::ValuesIn(kMemoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A long number (more than 19 digits) is read with big integers, which
// allocate. Memory that runs out anywhere in the last hand of a batch, the
// one with such a number, or after it, ends the batch with the lines
// before that hand written whole, and names the hand; only with every line
// written may the message name none. The lines before it are more than a
// stdio block, so a block flushed on the way out would show as a cut line.
TEST(OutOfMemoryAtALongNumber, NamesTheHandAfterWholeLines) {
  std::string plain;
  for (int i = 0; i < 300; ++i) plain += "1 2 3 4\n";
  const MemoryCase before{"", {"batch", "--jobs", "1"}, plain, "1"};
  const MemoryCase c{"", before.args, plain + "1 2 3 4.00000000000000000000000001\n", "1"};
  const CliResult normal = RunCli(c.args, c.input);
  ASSERT_EQ(normal.status, 0) << normal.err;
  ASSERT_GT(normal.out.size(), 4096u);
  long long counts[2] = {};
  for (int i = 0; i < 2; ++i) {
    const CliResult counted = RunWithFailingMemory(i == 0 ? before : c, 0, true);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(counted.err, match, std::regex("allocations: (\\d+)\n$"))) << counted.err;
    counts[i] = std::stoll(match[1]);
  }
  const std::regex handFailure("^tavimo-cli: out of memory at hand (\\d+) \\(line \\1\\); "
                               "the batch stopped there\n$");
  long long latestHand = 0;
  // From the last plain hands on, every allocation fails in turn.
  for (long long after = counts[0] - 30; after < counts[1]; ++after) {
    SCOPED_TRACE("FAIL_AFTER=" + std::to_string(after));
    const CliResult r = RunWithFailingMemory(c, after);
    ASSERT_TRUE(r.exited) << "killed by signal " << r.status;
    if (r.status == normal.status && r.out == normal.out && r.err == normal.err) continue;
    ASSERT_EQ(r.status, 70) << r.err;
    ASSERT_TRUE(IsLinePrefix(r.out, normal.out)) << r.out.size() << " bytes; " << r.err;
    if (r.out == normal.out && r.err == "tavimo-cli: out of memory\n") continue;  // the summary's
    std::smatch match;
    ASSERT_TRUE(std::regex_search(r.err, match, handFailure)) << r.err;
    const long long hand = std::stoll(match[1]);
    EXPECT_EQ(static_cast<long long>(Lines(r.out).size()), hand - 1) << r.err;
    latestHand = std::max(latestHand, hand);
  }
  EXPECT_EQ(latestHand, 301) << "no failure in the hand of the long number";
}

// No allocation succeeds, not even the runtime's reserve for exceptions at
// start-up: every command still ends as out of memory, never by abort.
struct NoMemoryCase {
  const char* name;
  std::vector<std::string> args;
};

void PrintTo(const NoMemoryCase& c, std::ostream* os) { *os << c.name; }

class NoMemoryAtAll : public testing::TestWithParam<NoMemoryCase> {};

TEST_P(NoMemoryAtAll, EndsAsOutOfMemory) {
  CliSetup setup;
  setup.environment = {std::string("LD_PRELOAD=") + TAVIMO_FAILING_MALLOC, "FAIL_AFTER=0"};
  const CliResult r = RunCli(GetParam().args, "1 2 3 4\n", setup);
  ASSERT_TRUE(r.exited) << "killed by signal " << r.status;
  EXPECT_EQ(r.status, 70);
  EXPECT_EQ(r.err, "tavimo-cli: out of memory\n");
}

const NoMemoryCase kNoMemoryCases[] = {
    {"Rate", {"rate", "1", "2", "3", "4"}},
    {"Help", {"--help"}},
    {"FiveCards", {"solve", "--target", "24", "1", "2", "3", "4", "5"}},
    {"Batch", {"batch", "--jobs", "2"}},
};

INSTANTIATE_TEST_SUITE_P(Commands, NoMemoryAtAll, testing::ValuesIn(kNoMemoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

#else

TEST(OutOfMemory, NeverPassesForSuccess) {
  GTEST_SKIP() << "a failing malloc cannot be preloaded under the sanitizers' allocator; "
                  "these tests run in the plain build";
}

#endif

}  // namespace
}  // namespace tavimo::cli_test
