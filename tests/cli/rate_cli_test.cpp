// SPDX-License-Identifier: GPL-3.0-or-later
// tavimo-cli rate as a user runs it: one line of seconds, level and name,
// and the exit statuses of solve for the same input.

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "run_cli.h"
#include "tavimo/texts.h"

namespace tavimo::cli_test {
namespace {

using Args = std::vector<std::string>;

struct RateCase {
  const char* name;
  Args args;
  std::string out;  // a regular expression for all of stdout
  std::string err;  // a regular expression for all of stderr
  int status;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class RateRun : public testing::TestWithParam<RateCase> {};

TEST_P(RateRun, PrintsOneLineOrSaysWhyNot) {
  const RateCase& c = GetParam();
  const CliResult r = RunCli(c.args);
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_TRUE(std::regex_match(r.out, std::regex(c.out))) << r.out;
  EXPECT_TRUE(std::regex_match(r.err, std::regex(c.err))) << r.err;
}

const std::string kUsage = "tavimo-cli: [^\n]+\nUsage: tavimo-cli rate A B C D \\[TARGET\\]\n"
                           "Try 'tavimo-cli rate --help' for more information.\n";
const std::string kNoSolution = "tavimo-cli: [^\n]*no solution[^\n]*\n";
const std::string kInputFailure = std::string(texts::kInputFailure) + "\n";

const RateCase kRateCases[] = {
    {"EasyHand", {"rate", "1", "1", "4", "6"}, "[0-9]+\\.[0-9]\t1\t简单\n", "", 0},
    {"HardHand", {"rate", "3", "3", "8", "8"}, "[0-9]+\\.[0-9]\t5\t极难\n", "", 0},
    {"TargetGiven", {"rate", "1", "2", "3", "4", "10"}, "[0-9]+\\.[0-9]\t[1-5]\t[^\t\n]+\n", "", 0},
    {"NegativesAndDecimal", {"rate", "--", "-7", "8", "-3", "3.5"},
     "[0-9]+\\.[0-9]\t[1-5]\t[^\t\n]+\n", "", 0},
    {"NoSolution", {"rate", "1", "1", "1", "1"}, "", kNoSolution, 1},
    {"TargetOutOfReach", {"rate", "1", "2", "3", "4", "1000"}, "", kNoSolution, 1},
    {"InvalidNumber", {"rate", "1", "x", "3", "4"}, "", kInputFailure, 2},
    {"InvalidTarget", {"rate", "1", "2", "3", "4", "abc"}, "", kInputFailure, 2},
    {"ThreeNumbers", {"rate", "1", "2", "3"}, "", kUsage, 64},
    {"TooManyArguments", {"rate", "1", "2", "3", "4", "24", "5"}, "", kUsage, 64},
    {"UnknownOption", {"rate", "--first", "1", "2", "3", "4"}, "", kUsage, 64},
    {"Help", {"rate", "--help"}, "Usage: tavimo-cli rate A B C D \\[TARGET\\]\n[^]*", "", 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, RateRun, testing::ValuesIn(kRateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The level's number and name agree, and the seconds put the hands in the
// order everyone agrees on.
TEST(Rate, OrdersHandsAsPlayersDo) {
  const auto seconds = [](const Args& hand) {
    Args args = {"rate"};
    args.insert(args.end(), hand.begin(), hand.end());
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::smatch m;
    const std::string out = r.out;
    EXPECT_TRUE(std::regex_match(out, m, std::regex("([0-9.]+)\t([1-5])\t([^\t\n]+)\n"))) << out;
    if (m.empty()) return 0.0;
    EXPECT_EQ(m[3].str(), texts::kLevelNames[std::stoul(m[2].str()) - 1]);
    return std::stod(m[1].str());
  };
  EXPECT_LT(seconds({"1", "1", "4", "6"}), seconds({"3", "3", "8", "8"}));
  EXPECT_LT(seconds({"1", "2", "3", "4"}), seconds({"1", "4", "5", "6"}));
}

// ---- batch --rate ---------------------------------------------------------------

struct BatchRateCase {
  const char* name;
  Args args;
  std::string out;  // a regular expression for all of stdout
  int status;
};

void PrintTo(const BatchRateCase& c, std::ostream* os) { *os << c.name; }

class BatchRate : public testing::TestWithParam<BatchRateCase> {};

// A solvable hand, one without a solution, one that is not valid and one
// with a target of its own; the two columns follow the count columns.
TEST_P(BatchRate, AddsSecondsAndLevelAfterTheCounts) {
  const BatchRateCase& c = GetParam();
  const CliResult r = RunCli(c.args, "1 1 4 6\n1 1 1 1\nx 1 2 3\n1 2 3 4 10\n");
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_TRUE(std::regex_match(r.out, std::regex(c.out))) << r.out;
}

const BatchRateCase kBatchRateCases[] = {
    {"Rate", {"batch", "--rate"},
     "1 1 4 6\t984\t[0-9]+\\.[0-9]\t1\t1-1\\+4\\*6=24\n"
     "1 1 1 1\t0\t-\t-\t\n"
     "x 1 2 3\tinvalid\n"
     "1 2 3 4 10\t624\t[0-9]+\\.[0-9]\t[1-5]\t1\\+2\\+3\\+4=10\n", 2},
    {"RateAfterDistinct", {"batch", "--rate", "--distinct", "--jobs", "1"},
     "1 1 4 6\t984\t3\t[0-9]+\\.[0-9]\t1\t1-1\\+4\\*6=24\n"
     "1 1 1 1\t0\t0\t-\t-\t\n"
     "x 1 2 3\tinvalid\n"
     "1 2 3 4 10\t624\t[0-9]+\t[0-9]+\\.[0-9]\t[1-5]\t1\\+2\\+3\\+4=10\n", 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, BatchRate, testing::ValuesIn(kBatchRateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The columns batch --rate writes are the ones rate writes.
TEST(BatchRate, AgreesWithRate) {
  const std::vector<std::string> hands = {"3 3 8 8", "1 2 3 4", "-7 8 -3 3.5", "5 5 5 1"};
  std::string input;
  for (const auto& hand : hands) input += hand + "\n";
  const auto lines = Lines(RunCli({"batch", "--rate"}, input).out);
  ASSERT_EQ(lines.size(), hands.size());
  for (std::size_t i = 0; i < hands.size(); ++i) {
    Args args = {"rate", "--"};
    for (std::size_t at = 0, next; at < hands[i].size(); at = next + 1) {
      next = hands[i].find(' ', at);
      if (next == std::string::npos) next = hands[i].size();
      args.push_back(hands[i].substr(at, next - at));
    }
    const std::string rate = RunCli(args).out;
    const std::string columns = rate.substr(0, rate.rfind('\t'));  // without the name
    EXPECT_NE(lines[i].find("\t" + columns + "\t"), std::string::npos) << lines[i] << " / " << rate;
  }
}

// Under a comma locale the seconds are written with a comma, as every
// number the program writes.
TEST(Rate, WritesTheLocaleSeparator) {
  CliSetup setup;
  setup.environment = {"LC_ALL=de_DE.UTF-8", std::string("LOCPATH=") + TAVIMO_CLI_TEST_LOCPATH};
  if (RunCli({"calc", "7/2"}, "", setup).out != "3,5\n") {
    GTEST_SKIP() << "no locale with a comma separator here";
  }
  const CliResult r = RunCli({"rate", "--", "-7", "8", "-3", "3,5"}, "", setup);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::regex_match(r.out, std::regex("[0-9]+,[0-9]\t[1-5]\t[^\t\n]+\n"))) << r.out;
}

}  // namespace
}  // namespace tavimo::cli_test
