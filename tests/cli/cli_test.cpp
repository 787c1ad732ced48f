// SPDX-License-Identifier: GPL-3.0-or-later
// tavimo-cli driven as a user or a script drives it: arguments and standard
// input in, standard output, standard error and exit status out.

#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "run_cli.h"
#include "tavimo/texts.h"

namespace tavimo::cli_test {
namespace {

using Args = std::vector<std::string>;

// Both lines are written by one finished run over 7 -7 3 -3. The 16896 candidates counted here are
// the lines a full trace prints, and the 16 solutions are the lines solve prints. These strings
// are copied into kRunCases during static initialisation, which follows the order of definition in
// a source file, so they must stay above that table.
const std::string kDefaultClosing =
    "找解结束!找了16896种可能。有可能解16个!\n"
    "找解结束!找了16896种可能。有可能解16个!如文本框所示!第一个解为7*(3+(-3)/(-7))=24\n";
// A --first run stops at candidate 2503, so its count is smaller than the 16896 of a complete
// walk.
const std::string kDefaultFirst = "找解结束!找了2503种可能。\n找到一个解7*(3+(-3)/(-7))=24\n";
// The count is that of a complete walk, which lets the same text serve runs with and without
// --first.
const std::string kNoSolution = "找解结束!找了16896种可能。有可能解0个!\n找解结束!无解！！！！！\n";
const std::string kInputFailure = std::string(texts::kInputFailure) + "\n";

// ---- solve and trace: one run ------------------------------------------

struct RunCase {
  // This becomes the last part of the test name, so it must be unique within its table and hold
  // only characters that GoogleTest accepts there: ASCII letters, digits and underscores.
  const char* name;
  Args args;
  std::size_t lineCount;  // lines on stdout
  std::string firstLine;  // first line on stdout, if any
  std::string err;        // all of stderr
  // In the table 0 goes with at least one solution, 1 with a complete search that found none, and
  // 2 with a number or target that could not be read.
  int status;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RunCase. Without it a failure message would show the struct as raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class SearchRun : public testing::TestWithParam<RunCase> {};

TEST_P(SearchRun, ListsStatusAndExitStatus) {
  const RunCase& c = GetParam();
  const CliResult r = RunCli(c.args);
  // The status is an exit status only if the process ended by itself; after a signal the same
  // field holds the signal number. Nothing below would mean anything then, so the test stops here.
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.err, c.err);
  const auto lines = Lines(r.out);
  // A wrong count does not stop the test, so the first line is still compared and a failure shows
  // both differences.
  EXPECT_EQ(lines.size(), c.lineCount);
  // front() on an empty vector is undefined. If lines were expected and none came, the count above
  // has already failed.
  if (!lines.empty()) {
    EXPECT_EQ(lines.front(), c.firstLine);
  }
}

// Rows that differ only in how the arguments are spelled share their expected output: an explicit
// target 24 equals the default, --first may follow the numbers, and -7 as the first number works
// with or without "--". In the --distinct rows the status still counts all solutions, while stdout
// holds one line per class, such as 1 line for 48 solutions. Unreadable input gives the failure
// text alone, with no distinct line after it.
const RunCase kRunCases[] = {
    {"DefaultPuzzle", {"solve", "7", "-7", "3", "-3"}, 16, "7*(3+(-3)/(-7))=24", kDefaultClosing, 0},
    {"TargetGiven", {"solve", "7", "-7", "3", "-3", "24"}, 16, "7*(3+(-3)/(-7))=24", kDefaultClosing, 0},
    {"FirstSolution", {"solve", "--first", "7", "-7", "3", "-3"}, 1, "7*(3+(-3)/(-7))=24", kDefaultFirst, 0},
    {"OptionAfterNumbers", {"solve", "7", "-7", "3", "-3", "--first"}, 1, "7*(3+(-3)/(-7))=24", kDefaultFirst, 0},
    // The candidate that stops the run gets no trace line.
    {"TraceFirstSolution", {"trace", "--first", "7", "-7", "3", "-3"}, 2502, "7+(-7)+3+(-3)=0", kDefaultFirst, 0},
    {"RepeatedNumbersKeepEqualLines", {"solve", "3", "3", "8", "8"}, 8, "8/(3-8/3)=24",
     "找解结束!找了16896种可能。有可能解8个!\n"
     "找解结束!找了16896种可能。有可能解8个!如文本框所示!第一个解为8/(3-8/3)=24\n", 0},
    {"NegativeFirstNumber", {"solve", "-7", "8", "-3", "3.5"}, 48, "(-7)+8*3.5-(-3)=24",
     "找解结束!找了16896种可能。有可能解48个!\n"
     "找解结束!找了16896种可能。有可能解48个!如文本框所示!第一个解为(-7)+8*3.5-(-3)=24\n", 0},
    {"DoubleDashEndsOptions", {"solve", "--", "-7", "8", "-3", "3.5"}, 48, "(-7)+8*3.5-(-3)=24",
     "找解结束!找了16896种可能。有可能解48个!\n"
     "找解结束!找了16896种可能。有可能解48个!如文本框所示!第一个解为(-7)+8*3.5-(-3)=24\n", 0},
    {"NoSolution", {"solve", "1", "1", "1", "1"}, 0, "", kNoSolution, 1},
    // Without a solution a first-solution run walks to the end all the same.
    {"NoSolutionFirst", {"solve", "--first", "1", "1", "1", "1"}, 0, "", kNoSolution, 1},
    {"InvalidNumber", {"solve", "7", "x", "3", "-3"}, 0, "", kInputFailure, 2},
    {"InvalidTarget", {"trace", "7", "-7", "3", "-3", "abc"}, 0, "", kInputFailure, 2},
    {"EmptyNumber", {"solve", "", "1", "1", "1"}, 0, "", kInputFailure, 2},
    {"LoneDashIsANumberText", {"solve", "-", "1", "1", "1"}, 0, "", kInputFailure, 2},
    {"FullWidthDigit", {"solve", "７", "1", "1", "1"}, 0, "", kInputFailure, 2},
    // --distinct lists the first solution of each class and adds a line
    // to the status; all 48 solutions of the example are one formula.
    {"DistinctExample", {"solve", "--distinct", "--", "-7", "8", "-3", "3.5"}, 1,
     "(-7)+8*3.5-(-3)=24",
     "找解结束!找了16896种可能。有可能解48个!\n"
     "找解结束!找了16896种可能。有可能解48个!如文本框所示!第一个解为(-7)+8*3.5-(-3)=24\n"
     "distinct solutions: 1 of 48\n", 0},
    {"DistinctSeveralClasses", {"solve", "2", "4", "6", "8", "--distinct"}, 8, "2/4*6*8=24",
     "找解结束!找了16896种可能。有可能解342个!\n"
     "找解结束!找了16896种可能。有可能解342个!如文本框所示!第一个解为2/4*6*8=24\n"
     "distinct solutions: 8 of 342\n", 0},
    {"DistinctNoSolution", {"solve", "--distinct", "1", "1", "1", "1"}, 0, "",
     kNoSolution + "distinct solutions: 0 of 0\n", 1},
    {"DistinctInvalid", {"solve", "--distinct", "1", "x", "1", "1"}, 0, "", kInputFailure, 2},
};

// The lambda replaces the numeric suffix with the case name, giving for example
// Cases/SearchRun.ListsStatusAndExitStatus/DefaultPuzzle, which can be used in a test filter.
INSTANTIATE_TEST_SUITE_P(Cases, SearchRun, testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Trace, ListsEveryCandidateInOrder) {
  const CliResult r = RunCli({"trace", "7", "-7", "3", "-3"});
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, kDefaultClosing);
  const auto lines = Lines(r.out);
  // This has to be an ASSERT, because the fixed indexes below would read past the end of a shorter
  // list.
  ASSERT_EQ(lines.size(), 16896u);
  EXPECT_EQ(lines[0], "7+(-7)+3+(-3)=0");
  // A failed candidate keeps its text as the evaluator saw it.
  EXPECT_EQ(lines[135], "7+(0-7)/(3+(0-3))=error");
  // Index 2502 is the 2503rd candidate, the number kDefaultFirst reports. The 2502 lines before it
  // are what trace --first prints for the same hand.
  EXPECT_EQ(lines[2502], "7*(3+(-3)/(-7))=24");
  const auto errors = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.ends_with("=error");
  });
  // Failed candidates are part of the 16896 and not left out of it. The one at index 135 divides
  // by 3+(0-3), which is 0.
  EXPECT_EQ(errors, 184);
}

// ---- calc -----------------------------------------------------------------

struct CalcCase {
  const char* name;
  std::string expression;
  // The newline is included, and the text is empty where the calculation fails.
  std::string out;
  int status;
};

void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.name; }

class Calc : public testing::TestWithParam<CalcCase> {};

// Each expression is passed as a single argument. Whatever goes wrong with it, whether syntax,
// nesting or division by zero, the same message is expected, so the table needs no column for
// stderr.
TEST_P(Calc, PrintsValueOrTheOneFailure) {
  const CalcCase& c = GetParam();
  const CliResult r = RunCli({"calc", c.expression});
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.status == 0 ? "" : std::string(texts::kCalculatorFailure) + "\n");
}

// Sample works out as 7 - 24 + 12 = -5. A negative value has to be written as a subtraction such
// as (0-3), since a leading sign is refused. "-7" ends with 2 and not with the usage status 64, so
// it gets as far as the calculator and is not taken for an unknown option.
const CalcCase kCalcCases[] = {
    {"Sample", "7+(0-3)*8-24/(0-2)", "-5\n", 0},
    {"FifteenDigits", "1/3", "0.333333333333333\n", 0},
    {"ExponentWithoutPadding", "1/100000", "1E-5\n", 0},
    {"NegativeZero", "(0-0)*(0-1)", "0\n", 0},
    {"DivisionByZero", "1/0", "", 2},
    {"ZeroByZero", "0/0", "", 2},
    {"SignIsNotRead", "-7", "", 2},
    {"Blanks", "1 + 2", "", 2},
    {"OpenBracket", "(1", "", 2},
    // The depth its help states: 256 nested brackets compute, 257 do not.
    {"DeepestBrackets", std::string(256, '(') + "7" + std::string(256, ')'), "7\n", 0},
    {"BracketsTooDeep", std::string(257, '(') + "7" + std::string(257, ')'), "", 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, Calc, testing::ValuesIn(kCalcCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- batch ----------------------------------------------------------------

TEST(Batch, OneLinePerHandInInputOrder) {
  // Of these eleven lines, two comments and one blank line are skipped, which leaves eight hands.
  // The odd spacing, the tab, the carriage return and the missing last newline each belong to a
  // hand that must still be read.
  const std::string input =
      "# a comment, then a blank line\n"
      "\n"
      "7 -7 3 -3\n"
      "  1\t1   1 1  \n"
      "3 3 8 8 24\n"
      "x 1 1 1\n"
      "1 2 3\n"
      "1 2 3 4 5 6\n"
      "  # an indented comment\n"
      "-7 8 -3 3.5\r\n"
      "1 1 1 1 24";  // no newline at the end
  const CliResult r = RunCli({"batch"}, input);
  ASSERT_TRUE(r.exited);
  // A valid hand gives three fields separated by tabs: the hand with its blanks reduced to single
  // spaces, the number of solutions and the first solution. Without a solution the last field is
  // empty but its tab stays. An invalid hand has only two fields.
  EXPECT_EQ(r.out,
            "7 -7 3 -3\t16\t7*(3+(-3)/(-7))=24\n"
            "1 1 1 1\t0\t\n"
            "3 3 8 8 24\t8\t8/(3-8/3)=24\n"
            "x 1 1 1\tinvalid\n"
            "1 2 3\tinvalid\n"
            "1 2 3 4 5 6\tinvalid\n"
            "-7 8 -3 3.5\t48\t(-7)+8*3.5-(-3)=24\n"
            "1 1 1 1 24\t0\t\n");
  // The eight hands are 3 solved, 3 invalid and 2 valid ones without a solution, which only the
  // total shows.
  EXPECT_EQ(r.err, "hands read: 8, with a solution: 3, invalid: 3\n");
  // One invalid hand is enough for status 2, although the other hands were still worked out and
  // printed.
  EXPECT_EQ(r.status, 2);
}

TEST(Batch, TargetOptionAppliesOnlyToHandsWithoutOne) {
  // A single run with the target 4 supplies the expected count and first solution, so neither is
  // written out here.
  const CliResult single = RunCli({"solve", "1", "1", "1", "1", "4"});
  const auto solutions = Lines(single.out);
  // This also guards solutions.front() below, which needs at least one line.
  ASSERT_EQ(single.status, 0);

  // The first hand takes 4 from the option, and 1+1+1+1 reaches it. The second brings its own 24
  // and has to stay without a solution.
  const CliResult r = RunCli({"batch", "--target", "4"}, "1 1 1 1\n1 1 1 1 24\n");
  ASSERT_TRUE(r.exited);
  // A valid hand without a solution does not raise the status of a batch, whereas solve would end
  // with 1.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "1 1 1 1\t" + std::to_string(solutions.size()) + "\t" + solutions.front() +
                       "\n1 1 1 1 24\t0\t\n");
  EXPECT_EQ(r.err, "hands read: 2, with a solution: 1, invalid: 0\n");
}

TEST(Batch, OrderDoesNotDependOnThreads) {
  // Invalid hands finish at once and solvable ones take a while, so a
  // writer that printed in finishing order would shuffle the lines.
  std::string input;
  // Hands are built with single spaces, so the text that batch echoes can be compared with them
  // unchanged.
  std::vector<std::string> hands;
  for (int i = 1; i <= 40; ++i) {
    // Every third hand is invalid, 13 of the 40, so quick and slow ones alternate. For i = 1 the
    // hand is "2 2 3 3", and for i = 7 it is "8 1 3 4".
    std::string hand = i % 3 == 0 ? "bad 1 1 1"
                                  : std::to_string(i % 13 + 1) + " " + std::to_string(i % 7 + 1) +
                                        " 3 " + std::to_string(i % 5 + 2);
    hands.push_back(hand);
    input += hand + "\n";
  }
  const CliResult one = RunCli({"batch", "--jobs", "1"}, input);
  // The two runs also cover both spellings of an option value, separate and joined with "=".
  const CliResult many = RunCli({"batch", "--jobs=4"}, input);
  ASSERT_TRUE(one.exited && many.exited);
  EXPECT_EQ(one.out, many.out);
  EXPECT_EQ(one.err, many.err);
  const auto lines = Lines(many.out);
  ASSERT_EQ(lines.size(), hands.size());
  // Equal output from both runs would not show that the order is right, since both could be wrong
  // in the same way. The text before the first tab is therefore checked against the input.
  for (std::size_t i = 0; i < hands.size(); ++i) {
    EXPECT_EQ(lines[i].substr(0, lines[i].find('\t')), hands[i]) << "line " << i;
  }
}

TEST(Batch, EmptyInput) {
  const CliResult r = RunCli({"batch"}, "");
  ASSERT_TRUE(r.exited);
  // No hands at all counts as success, and the summary is still written with zeros.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "hands read: 0, with a solution: 0, invalid: 0\n");
}

// ---- the decimal separator of the locale --------------------------------------

// The environment of a comma locale, or nothing when the machine has none
// (the build makes one with localedef when it can).
std::optional<std::vector<std::string>> CommaLocaleEnvironment() {
  // newlocale loads the locale into an object of its own, so the locale of the test process does
  // not change. It returns zero when the name cannot be loaded.
  const auto hasComma = [](const char* name) {
    const locale_t locale = newlocale(LC_NUMERIC_MASK, name, locale_t(0));
    if (locale == locale_t(0)) return false;
    // The comparison is finished before freelocale, because the returned string belongs to the
    // locale object.
    const bool comma = std::strcmp(nl_langinfo_l(RADIXCHAR, locale), ",") == 0;
    freelocale(locale);
    return comma;
  };
  // An installed locale is preferred, as the child process then needs no LOCPATH to find it.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
    if (hasComma(name)) return std::vector<std::string>{"LC_ALL=" + std::string(name)};
  }
  const char* oldPath = std::getenv("LOCPATH");
  // The value is copied because the setenv below may invalidate the pointer that getenv returned.
  const std::string saved = oldPath != nullptr ? oldPath : "";
  // newlocale looks in LOCPATH of the calling process, so the variable is changed here just for
  // the probe and put back afterwards.
  setenv("LOCPATH", TAVIMO_CLI_TEST_LOCPATH, 1);
  const bool built = hasComma("de_DE.UTF-8");
  // The pointer and not the copy decides, since an unset variable and an empty one both leave the
  // copy empty.
  if (oldPath != nullptr) {
    setenv("LOCPATH", saved.c_str(), 1);
  } else {
    unsetenv("LOCPATH");
  }
  if (!built) return std::nullopt;
  // The child gets LOCPATH as well, because this process has already restored its own value.
  return std::vector<std::string>{"LC_ALL=de_DE.UTF-8",
                                  std::string("LOCPATH=") + TAVIMO_CLI_TEST_LOCPATH};
}

struct LocaleCase {
  const char* name;
  Args args;
  std::string input;
  std::vector<std::string> environment;  // added to the comma locale's
  std::string out;
  int status;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class CommaLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(CommaLocale, SeparatorIsReadAndWrittenAsTheLocaleSays) {
  const LocaleCase& c = GetParam();
  auto environment = CommaLocaleEnvironment();
  // GTEST_SKIP returns from the test, so the environment is dereferenced below only when it holds
  // a value.
  if (!environment) GTEST_SKIP() << "no locale with a comma separator here, and localedef made none";
  // Later entries win: a case may put LC_ALL back to C.
  for (const std::string& entry : c.environment) {
    // The "=" is kept in the prefix, so "LC_ALL=C" gives "LC_ALL=" and cannot match a variable
    // whose name merely starts the same way.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    // The old entry is removed first, so that no variable is listed twice. {"LC_ALL=de_DE.UTF-8"}
    // with the case entry "LC_ALL=C" becomes {"LC_ALL=C"}.
    std::erase_if(*environment, [&](const std::string& e) { return e.starts_with(name); });
    environment->push_back(entry);
  }
  CliSetup setup;
  setup.environment = *environment;
  const CliResult r = RunCli(c.args, c.input, setup);
  ASSERT_TRUE(r.exited);
  // stderr is not compared in this suite, only shown when the status is wrong.
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.out, c.out);
}

// In the batch row the first hand keeps its own 24, as (3,5*2+1)*3 = 8*3, and the second takes 0,5
// from the option. The third is written with a point, is therefore invalid, and turns the status
// to 2. In the last row LC_ALL is set but empty, which counts as not set, so LC_NUMERIC decides
// over LANG.
const LocaleCase kLocaleCases[] = {
    {"CalcWritesComma", {"calc", "7/2"}, "", {}, "3,5\n", 0},
    {"CalcReadsComma", {"calc", "1,5+1"}, "", {}, "2,5\n", 0},
    {"CalcRefusesPoint", {"calc", "1.5+1"}, "", {}, "", 2},
    {"SolveReadsAndWritesComma", {"solve", "--distinct", "--", "-7", "8", "-3", "3,5"}, "", {},
     "(-7)+8*3,5-(-3)=24\n", 0},
    {"SolveRefusesPoint", {"solve", "--", "-7", "8", "-3", "3.5"}, "", {}, "", 2},
    {"IntegersStillWork", {"solve", "--first", "3", "3", "8", "8", "24"}, "", {}, "8/(3-8/3)=24\n", 0},
    {"BatchFollowsLcNumeric", {"batch", "--target", "0,5"},
     "3,5 1 2 3 24\n1 1 1 1\n3.5 1 1 1\n", {},
     "3,5 1 2 3 24\t16\t(3,5*2+1)*3=24\n"
     "1 1 1 1\t528\t1-1/(1+1)=0,5\n"
     "3.5 1 1 1\tinvalid\n", 2},
    // LC_ALL=C gives the point whatever LC_NUMERIC and LANG say.
    {"LcAllCGivesThePoint", {"calc", "7/2"}, "", {"LC_ALL=C", "LC_NUMERIC=de_DE.UTF-8", "LANG=de_DE.UTF-8"},
     "3.5\n", 0},
    {"LcNumericAloneDecides", {"calc", "7/2"}, "", {"LC_ALL=", "LANG=C", "LC_NUMERIC=de_DE.UTF-8"},
     "3,5\n", 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommaLocale, testing::ValuesIn(kLocaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- usage and help -------------------------------------------------------

struct ArgsCase {
  const char* name;
  // An empty list starts the program without any argument. The struct serves both UsageErrors and
  // Help.
  Args args;
};

void PrintTo(const ArgsCase& c, std::ostream* os) { *os << c.name; }

class UsageErrors : public testing::TestWithParam<ArgsCase> {};

TEST_P(UsageErrors, ExitWith64AndSayWhy) {
  const CliResult r = RunCli(GetParam().args);
  ASSERT_TRUE(r.exited);
  // 64 keeps a wrongly built command line apart from 2, which is for text in the right place that
  // cannot be read as a number or calculated.
  EXPECT_EQ(r.status, 64);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.starts_with("tavimo-cli: ")) << r.err;
  EXPECT_NE(r.err.find("Usage: tavimo-cli"), std::string::npos) << r.err;
}

// "-x" is refused as an option although "-7" passes as a number, so what follows the dash decides.
// 1e39 is a well-formed number but exceeds the largest single-precision value, about 3.4e38.
const ArgsCase kUsageCases[] = {
    {"NoCommand", {}},
    {"UnknownCommand", {"solver", "1", "2", "3", "4"}},
    {"OptionInsteadOfCommand", {"--first"}},
    {"NoNumbers", {"solve"}},
    {"ThreeNumbers", {"solve", "1", "2", "3"}},
    {"TooManyTexts", {"trace", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    {"UnknownOption", {"solve", "--fast", "1", "2", "3", "4"}},
    {"LetterAfterDash", {"solve", "-x", "1", "2", "3"}},
    {"ValueForFlag", {"solve", "--first=yes", "1", "2", "3", "4"}},
    {"CalcWithoutExpression", {"calc"}},
    {"CalcEmptyExpression", {"calc", ""}},
    {"CalcTwoExpressions", {"calc", "1", "2"}},
    {"BatchArgument", {"batch", "hands.txt"}},
    {"BatchTargetWithoutValue", {"batch", "--target"}},
    {"BatchZeroJobs", {"batch", "--jobs", "0"}},
    {"BatchJobsNotANumber", {"batch", "--jobs", "two"}},
    // A target that no hand could use is refused before any input is read.
    {"BatchTargetNan", {"batch", "--target", "nan"}},
    {"BatchTargetInf", {"batch", "--target=inf"}},
    {"BatchTargetEmpty", {"batch", "--target", ""}},
    {"BatchTargetNotANumber", {"batch", "--target", "abc"}},
    {"BatchTargetBeyondSingle", {"batch", "--target", "1e39"}},
    {"BatchTargetCommaInCLocale", {"batch", "--target", "3,5"}},
    // The first solution is always the first of its class.
    {"FirstWithDistinct", {"solve", "--first", "--distinct", "1", "2", "3", "4"}},
    {"DistinctWithFirst", {"solve", "1", "2", "3", "4", "--distinct", "--first"}},
    {"TraceDistinct", {"trace", "--distinct", "1", "2", "3", "4"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, UsageErrors, testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

class Help : public testing::TestWithParam<ArgsCase> {};

TEST_P(Help, GoesToStdoutWithStatus0) {
  const CliResult r = RunCli(GetParam().args);
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.out.starts_with("Usage: tavimo-cli")) << r.out;
}

// WinsOverBadArguments puts an unknown option and too few numbers before --help, and the help must
// still appear instead of a usage error.
const ArgsCase kHelpCases[] = {
    {"Global", {"--help"}},
    {"HelpCommand", {"help", "batch"}},
    {"Solve", {"solve", "--help"}},
    {"TraceShort", {"trace", "-h"}},
    {"WinsOverBadArguments", {"solve", "--bogus", "1", "--help"}},
    {"Calc", {"calc", "--help"}},
    {"Batch", {"batch", "--help"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Help, testing::ValuesIn(kHelpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DoubleDash, HelpAfterItIsANumberText) {
  // Four texts follow "--", so the number of arguments is right and only reading "--help" as a
  // number can fail. That is why 2 is expected and not 64.
  const CliResult r = RunCli({"solve", "--", "--help", "1", "1", "1"});
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, kInputFailure);
}

// ---- standard output that cannot be written -------------------------------

TEST(WriteFailure, ReaderGoneEndsQuietly) {
  const CliResult r = RunCli({"trace", "7", "-7", "3", "-3"}, "", Stdout::ClosedPipe);
  // Writing to a pipe without a reader raises SIGPIPE, which ends a process by default. The
  // program has to outlive it to report a status of its own.
  ASSERT_TRUE(r.exited) << "killed by signal " << r.status;
  EXPECT_EQ(r.status, 74);
  EXPECT_EQ(r.err.find("write error"), std::string::npos) << r.err;
}

TEST(WriteFailure, FullDiskIsReported) {
  const CliResult r = RunCli({"batch"}, "7 -7 3 -3\n", Stdout::DevFull);
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 74);
  // Only part of the message is looked for here; the FullDisk cases compare all of stderr.
  EXPECT_NE(r.err.find("write error"), std::string::npos) << r.err;
}

// Output that cannot be written makes every closing text of a run untrue:
// a full disk is said, and only that, whatever the command.
struct FullDiskCase {
  const char* name;
  Args args;
  std::string input;
};

void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class FullDisk : public testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDisk, SaysOnlyTheWriteError) {
  const FullDiskCase& c = GetParam();
  const CliResult r = RunCli(c.args, c.input, Stdout::DevFull);
  ASSERT_TRUE(r.exited) << "killed by signal " << r.status;
  EXPECT_EQ(r.status, 74);
  // Exact equality is what proves that no status text, summary or second error follows the
  // message.
  EXPECT_EQ(r.err, "tavimo-cli: write error: No space left on device\n");
}

// The batch row contains an invalid hand, which would normally give status 2; the write error must
// take precedence with 74. TwoCards has the solution 3*8 = 24, so there is something to write, and
// the failure may not show until the buffer is flushed.
const FullDiskCase kFullDiskCases[] = {
    {"Solve", {"solve", "1", "2", "3", "4"}, ""},
    {"SolveFirst", {"solve", "--first", "1", "2", "3", "4"}, ""},
    {"SolveDistinct", {"solve", "--distinct", "1", "2", "3", "4"}, ""},
    {"Trace", {"trace", "1", "2", "3", "4"}, ""},
    // A list short enough to wait in the buffer until the end.
    {"TwoCards", {"solve", "--target", "24", "3", "8"}, ""},
    {"TwoCardsFirst", {"solve", "--first", "--target", "24", "3", "8"}, ""},
    {"FiveCards", {"solve", "--distinct", "--target", "24", "1", "2", "3", "4", "5"}, ""},
    {"Calc", {"calc", "1+2"}, ""},
    {"Rate", {"rate", "1", "2", "3", "4"}, ""},
    {"Batch", {"batch", "--distinct", "--rate"}, "1 2 3 4\nx 1 1 1\n"},
    {"Help", {"solve", "--help"}, ""},
};

INSTANTIATE_TEST_SUITE_P(Commands, FullDisk, testing::ValuesIn(kFullDiskCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavimo::cli_test
