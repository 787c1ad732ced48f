// SPDX-License-Identifier: GPL-3.0-or-later
// Hands of one to six cards on the command line: solve and trace with
// --target, batch --cards, the usage errors, and a long run stopped by a
// signal.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "run_cli.h"
#include "tavimo/texts.h"

namespace tavimo::cli_test {
namespace {

using Args = std::vector<std::string>;

// Runs the command-line program as a child process and compares its output, error text and exit
// status with exact expectations. Runs that end by themselves go through RunCli, most of them from
// the table of cases, with Closing building the expected error text for hands that have solutions.
// Runs too long to finish use CliProcess: the test waits until enough output has arrived, sends
// SIGINT, and then checks what was written up to the stop.
std::string Closing(long long tried, long long solutions, const std::string& first) {
  // The status sentence is expected twice, once on a line of its own and once joined to the first
  // solution.
  const std::string status = "找解结束!找了" + std::to_string(tried) + "种可能。有可能解" +
                             std::to_string(solutions) + "个!";
  return status + "\n" + status + "如文本框所示!第一个解为" + first + "\n";
}

// `lineCount` and `firstLine` describe standard output, and `err` is the whole of standard error.
// `firstLine` is not looked at when the run prints nothing.
struct CardCase {
  const char* name;
  Args args;
  std::size_t lineCount;
  std::string firstLine;
  std::string err;
  int status;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class CardRun : public testing::TestWithParam<CardCase> {};

TEST_P(CardRun, ListsStatusAndExitStatus) {
  const CardCase& c = GetParam();
  const CliResult r = RunCli(c.args);
  // Stops here if a signal killed the program, since `status` is then no exit status to compare.
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(c.status, r.status);
  EXPECT_EQ(c.err, r.err);
  const auto lines = Lines(r.out);
  EXPECT_EQ(c.lineCount, lines.size());
  if (!lines.empty()) {
    EXPECT_EQ(c.firstLine, lines.front());
  }
}

const std::string kUsageSolve =
    "Usage: tavimo-cli solve [--first | --distinct] A B C D [TARGET]\n"
    "Try 'tavimo-cli solve --help' for more information.\n";

// The candidate counts are orders times bracketings times operator choices. Five different cards
// give 120 * 14 * 256 = 430080, two give 2 * 1 * 4 = 8, and five equal cards have a single order,
// so 14 * 256 = 3584. Exit status is 0 with a solution, 1 without, 2 for a card that cannot be
// read and 64 for wrong usage. In the trace of 0 and 5 all 8 candidates are listed, but only 0+5,
// 5+0 and 5-0 make 5.
const CardCase kCardCases[] = {
    {"FiveCards", {"solve", "--target", "24", "1", "2", "3", "4", "5"}, 2258, "1+(2*4+3*5)=24",
     Closing(430080, 2258, "1+(2*4+3*5)=24"), 0},
    {"FiveCardsFirst", {"solve", "--first", "--target", "24", "1", "2", "3", "4", "5"}, 1, "1+(2*4+3*5)=24",
     "找解结束!找了2579种可能。\n找到一个解1+(2*4+3*5)=24\n", 0},
    {"FiveCardsDistinct", {"solve", "--distinct", "--target", "24", "1", "2", "3", "4", "5"}, 77,
     "1+(2*4+3*5)=24", Closing(430080, 2258, "1+(2*4+3*5)=24") + "distinct solutions: 77 of 2258\n", 0},
    {"TwoCards", {"solve", "--target", "24", "3", "8"}, 2, "3*8=24", Closing(8, 2, "3*8=24"), 0},
    {"TwoEqualCardsOneCandidateEach", {"solve", "--target", "16", "8", "8"}, 1, "8+8=16", Closing(4, 1, "8+8=16"), 0},
    {"OneCard", {"solve", "--target", "24", "24"}, 1, "24=24", Closing(1, 1, "24=24"), 0},
    // Cards of one text exchanged give no new candidate: 192 / 2.
    {"NegativeCardsInBrackets", {"solve", "--target", "-1", "--", "-7", "3", "3"}, 6, "(-7)+(3+3)=-1",
     Closing(96, 6, "(-7)+(3+3)=-1"), 0},
    {"NoSolution", {"solve", "--target", "24", "1", "1", "1", "1", "1"}, 0, "",
     "找解结束!找了3584种可能。有可能解0个!\n找解结束!无解！！！！！\n", 1},
    {"TraceEveryCandidate", {"trace", "--target", "5", "0", "5"}, 8, "0+5=5", Closing(8, 3, "0+5=5"), 0},
    // Four cards with --target are the fixed walk of 16896 candidates.
    {"FourCardsKeepTheirWalk", {"solve", "--target", "24", "1", "1", "4", "6"}, 984, "1-1+4*6=24",
     Closing(16896, 984, "1-1+4*6=24"), 0},
    {"BadCard", {"solve", "--target", "24", "1", "2", "x", "4", "5"}, 0, "",
     std::string(texts::kInputFailure) + "\n", 2},
    {"SixArgumentsWithoutTarget", {"solve", "1", "2", "3", "4", "5", "6"}, 0, "",
     "tavimo-cli: too many arguments: four numbers and a target at most; for more cards give the target "
     "with --target\n" + kUsageSolve, 64},
    {"SevenCards", {"solve", "--target", "24", "1", "2", "3", "4", "5", "6", "7"}, 0, "",
     "tavimo-cli: too many cards: six at most\n" + kUsageSolve, 64},
    {"NoCards", {"solve", "--target", "24"}, 0, "", "tavimo-cli: one to six cards are needed\n" + kUsageSolve, 64},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CardRun, testing::ValuesIn(kCardCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every listed line is the candidate's value as calc computes it (with a
// negative card written back as a subtraction from zero).
TEST(CardLines, ReadBackThroughCalc) {
  // The "--" ends the options, so that -2 is read as a card.
  const CliResult r = RunCli({"solve", "--target", "10", "--", "-2", "3", "4", "0.5", "6"});
  ASSERT_EQ(0, r.status) << r.err;
  const auto lines = Lines(r.out);
  // Also guards the loop's step: with fewer than 20 lines, lines.size() / 20 would be 0 and the
  // loop would never advance. With 65 lines the step is 3 and 22 lines are sampled.
  ASSERT_GT(lines.size(), 20u);
  for (std::size_t n = 0; n < lines.size(); n += lines.size() / 20) {
    std::string expression = lines[n].substr(0, lines[n].rfind('='));
    // Turns "(-2)+3" into "(0-2)+3". The search may resume at the same position, because the
    // bracket there is now followed by 0 and no longer matches.
    for (std::size_t at = expression.find("(-"); at != std::string::npos; at = expression.find("(-", at)) {
      expression.insert(at + 1, "0");
    }
    const CliResult calc = RunCli({"calc", expression});
    EXPECT_EQ("10\n", calc.out) << lines[n];
  }
}

// A sixth number is the hand's own target, so the second hand aims at 100 and the first at 24.
// Results must keep the input order although two jobs share the work. The two invalid lines do not
// stop the batch, but they make its exit status 2.
TEST(BatchCards, HandsOfFiveWithTheirOwnTargets) {
  const CliResult r = RunCli({"batch", "--cards", "5", "--distinct", "--jobs", "2"},
                             "1 2 3 4 5\n2 3 4 5 6 100\n1 1 1 1 1\n1 2 3 4\nx 1 2 3 4\n");
  EXPECT_EQ(2, r.status);
  EXPECT_EQ("1 2 3 4 5\t2258\t77\t1+(2*4+3*5)=24\n"
            "2 3 4 5 6 100\t464\t18\t4+2*((3+5)*6)=100\n"
            "1 1 1 1 1\t0\t0\t\n"
            "1 2 3 4\tinvalid\n"
            "x 1 2 3 4\tinvalid\n",
            r.out);
}

TEST(BatchCards, CountOutsideOneToSixIsAUsageError) {
  // 0 and 7 lie just outside the range, and "five" is no number.
  for (const char* cards : {"0", "7", "five"}) {
    const CliResult r = RunCli({"batch", "--cards", cards}, "1 2 3 4\n");
    EXPECT_EQ(64, r.status) << cards;
  }
}

// Six cards traced: 30965760 lines, far more than a test waits for. SIGINT
// ends the run with whole lines and 130.
TEST(CardSignals, InterruptedTraceEndsWithWholeLines) {
  CliProcess process({"trace", "--target", "24", "1", "2", "3", "4", "5", "6"});
  // Waiting for output first makes sure that the signal lands while lines are being written, not
  // during start-up.
  ASSERT_TRUE(process.PumpUntil([&] { return process.Out().size() > 100000; }, std::chrono::seconds(30)));
  process.Signal(SIGINT);
  const CliResult r = process.Finish();
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(130, r.status);
  // back() on an empty string is undefined, so the test must stop here if nothing was written.
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ('\n', r.out.back());
  EXPECT_NE(std::string::npos, r.err.find("interrupted by SIGINT")) << r.err;
}

// The same signal twice from one sender at once, as `timeout` sends it to
// the program and then to its process group, is one request: the trace
// still ends with whole lines and its closing status.
TEST(CardSignals, RepeatedInterruptIsOneRequest) {
  for (int trial = 0; trial < 5; ++trial) {
    CliProcess process({"trace", "--target", "24", "1", "2", "3", "4", "5", "6"});
    ASSERT_TRUE(process.PumpUntil([&] { return process.Out().size() > 100000; }, std::chrono::seconds(30)));
    // The second arrives once the first is being handled, as it does
    // from `timeout` about half the time.
    process.Signal(SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    process.Signal(SIGINT);
    const CliResult r = process.Finish();
    ASSERT_TRUE(r.exited) << "killed by signal " << r.status;
    EXPECT_EQ(130, r.status);
    EXPECT_EQ('\n', r.out.back());
    EXPECT_NE(std::string::npos, r.err.find("interrupted by SIGINT")) << r.err;
  }
}

// SIGINT and then, a moment later, SIGTERM: the second request ends the
// program at once, but between two writes of its output, never inside a
// line, and with a word rather than silently by the signal. SIGINT came
// first, whichever thread takes which: it is the one any summary names.
struct SecondSignalCase {
  const char* name;
  Args args;
  std::string hands;  // repeated as the input, when not empty
  // The reader of the output stops reading before the signals: the
  // program waits in a write, and must still end at once.
  bool readerStalls = false;
  // Between the two signals. Sent back to back, they are handled at the
  // same moment if two threads take them.
  int gapMs = 1;
  // Two threads that take the two signals at the same moment are rare: a
  // fault there shows in about one trial of a hundred or two.
  int trials = 30;
};

void PrintTo(const SecondSignalCase& c, std::ostream* os) { *os << c.name; }

class SecondSignal : public testing::TestWithParam<SecondSignalCase> {};

TEST_P(SecondSignal, EndsAtOnceWithWholeLinesAndAWord) {
  const SecondSignalCase& c = GetParam();
#if defined(TAVIMO_CLI_THREAD_SANITIZED)
  // The sanitizer's own handler keeps the signal until the write returns,
  // which it never does while the reader waits: the program cannot end.
  if (c.readerStalls) GTEST_SKIP() << "ThreadSanitizer delivers no signal during a write that waits";
#endif
  // The lines a batch writes, in the order of its hands.
  std::vector<std::string> expected;
  std::string input;
  if (!c.hands.empty()) {
    const CliResult reference = RunCli(c.args, c.hands);
    ASSERT_EQ(0, reference.status) << reference.err;
    expected = Lines(reference.out);
    for (int i = 0; i < 4000; ++i) input += c.hands;
  }
  const std::string atOnce = "tavimo-cli: stopped at once by SIGTERM; the output ends with its last whole line\n";
  int endedAtOnce = 0;
#if defined(TAVIMO_CLI_THREAD_SANITIZED)
  // Each trial takes the sanitizer's start and a slow first line.
  const int trials = std::min(c.trials, 30);
#else
  const int trials = c.trials;
#endif
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    CliProcess process(c.args);
    process.Write(input);
    process.CloseInput();
    ASSERT_TRUE(process.PumpUntil([&] { return process.Out().size() > 20000; }, std::chrono::seconds(30)));
    // Long enough for the pipe to fill.
    if (c.readerStalls) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    process.Signal(SIGINT);
    if (c.gapMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(c.gapMs));
    process.Signal(SIGTERM);
    if (c.readerStalls) {
      ASSERT_TRUE(process.EndsUnread(std::chrono::seconds(20))) << "the program waits for its reader";
    }
    const CliResult r = process.Finish();
    ASSERT_TRUE(r.exited) << "killed by signal " << r.status << "; stderr: " << r.err;
    ASSERT_EQ('\n', r.out.back()) << "the output ends inside a line";
    EXPECT_EQ(std::string::npos, r.err.find("interrupted by SIGTERM")) << r.err;
    if (r.status == 143) {
      ++endedAtOnce;
      EXPECT_TRUE(r.err.ends_with(atOnce)) << r.err;
    } else {
      // SIGTERM came after the end of the first request's run.
      EXPECT_EQ(130, r.status) << r.err;
      EXPECT_NE(std::string::npos, r.err.find("interrupted by SIGINT")) << r.err;
    }
    const std::vector<std::string> lines = Lines(r.out);
    for (std::size_t i = 0; i < lines.size() && !expected.empty(); ++i) {
      ASSERT_EQ(expected[i % expected.size()], lines[i]) << "line " << i;
    }
  }
  // The second signal mostly comes while the run still goes.
  EXPECT_GT(endedAtOnce, 0);
}

const std::string kFiveCardHands = "1 2 3 4 5\n2 3 4 5 6 100\n1 1 1 1 1\n3 3 8 8 1\n13 12 11 10 9\n1 5 5 5 7\n";

const SecondSignalCase kSecondSignalCases[] = {
    {"TraceOfSixCards", {"trace", "--target", "24", "1", "2", "3", "4", "5", "6"}, ""},
    {"BatchOfFiveCards", {"batch", "--cards", "5"}, kFiveCardHands},
    {"TraceIntoAStalledPipe", {"trace", "--target", "24", "1", "2", "3", "4", "5", "6"}, "", true, 1, 5},
    {"BatchIntoAStalledPipe", {"batch", "--cards", "5"}, kFiveCardHands, true, 1, 5},
    {"BatchSignalsBackToBack", {"batch", "--cards", "5"}, kFiveCardHands, false, 0, 150},
};

INSTANTIATE_TEST_SUITE_P(Runs, SecondSignal, testing::ValuesIn(kSecondSignalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The closing status of an interrupted trace counts the lines written, no
// more and no fewer, and the solutions among them; stopped early, midway
// and late in the first million lines.
class InterruptedTraceCounts : public testing::TestWithParam<std::size_t> {};

// The parameter is the number of output bytes to wait for before the signal, so the stop comes at
// different depths of the same trace.
TEST_P(InterruptedTraceCounts, StatusCountsTheLinesWritten) {
  CliProcess process({"trace", "--target", "24", "1", "2", "3", "4", "5", "6"});
  const std::size_t bytes = GetParam();
  ASSERT_TRUE(process.PumpUntil([&] { return process.Out().size() > bytes; }, std::chrono::seconds(60)));
  process.Signal(SIGINT);
  const CliResult r = process.Finish();
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(130, r.status);
  std::smatch match;
  // `match` refers into r.err, which therefore has to stay alive and unchanged until the last
  // comparison.
  ASSERT_TRUE(std::regex_search(
      r.err, match, std::regex(R"(interrupted by SIGINT after (\d+) candidates \((\d+) solutions listed\))")))
      << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // A trace lists candidates of any value, so solutions are told apart by their ending. The equals
  // sign belongs to it, or a line ending in "=124" would count too.
  const auto solutions = std::count_if(lines.begin(), lines.end(),
                                       [](const std::string& line) { return line.ends_with("=24"); });
  EXPECT_EQ(std::to_string(lines.size()), match[1].str());
  EXPECT_EQ(std::to_string(solutions), match[2].str());
}

// 100000 bytes, 4 MiB and 24 MiB; the last is why this test waits up to 60 seconds.
INSTANTIATE_TEST_SUITE_P(Points, InterruptedTraceCounts,
                         testing::Values(std::size_t{100000}, std::size_t{4} << 20, std::size_t{24} << 20));

}  // namespace
}  // namespace tavimo::cli_test
