// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of reading the puzzle input and of the candidate walk.

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tavimo/candidate_walk.h"
#include "tavimo/candidates.h"
#include "test_support.h"

namespace tavimo {
namespace {

using testing::SeparatorScope;

// Records the walk: every candidate text as handed over, and the number of
// candidates seen before each OrderingStarted. Can stop at a given
// candidate and can scribble over each text it gets.
class RecordingConsumer : public CandidateConsumer {
 public:
  // The count at this moment is the zero-based index of the ordering's first candidate: 0 for the
  // first ordering, 704 for the second.
  void OrderingStarted() override { orderingStarts.push_back(static_cast<int>(candidates.size())); }
  WalkAnswer CandidateReady(std::string& candidate) override {
    // The copy is taken before any scribbling, so the record holds the text as the walk handed it
    // over.
    candidates.push_back(candidate);
    if (scribble) candidate = "scribbled over";
    // The candidate is already counted here, so stopAt is a number counted from 1. The default 0
    // can never match, because the size is at least 1, and the walk then runs to its end.
    return static_cast<int>(candidates.size()) == stopAt ? WalkAnswer::Stop : WalkAnswer::GoOn;
  }

  // Candidate by its number, counted from 1.
  const std::string& Candidate(int number) const { return candidates.at(static_cast<size_t>(number - 1)); }

  std::vector<std::string> candidates;
  std::vector<int> orderingStarts;
  int stopAt = 0;
  bool scribble = false;
};

// Already in prepared form: a negative number stands as a subtraction from zero in brackets, as
// PrepareNumberText writes it. The walk puts these texts into its candidates unchanged.
const std::array<std::string, 4> kDefaultTexts = {"7", "(0-7)", "3", "(0-3)"};

// Uses a consumer with its defaults, which neither stops nor scribbles, so the result is the full
// record of one walk.
RecordingConsumer WalkAll(const std::array<std::string, 4>& texts) {
  RecordingConsumer consumer;
  WalkCandidates(texts, consumer);
  return consumer;
}

// ---------------------------------------------------------------------------
// The walk

TEST(WalkCandidates, HandsOverEveryCandidateWithOrderingStarts) {
  RecordingConsumer consumer = WalkAll(kDefaultTexts);
  ASSERT_EQ(consumer.candidates.size(), static_cast<size_t>(kCandidateCount));
  // Must be an ASSERT: the loop below indexes orderingStarts without a bounds check, and a short
  // record would be read past its end.
  ASSERT_EQ(consumer.orderingStarts.size(), static_cast<size_t>(kOrderingCount));
  for (int ordering = 0; ordering < kOrderingCount; ++ordering) {
    // One ordering has 11 bracket patterns times 4 * 4 * 4 operator choices, which is 704
    // candidates. The last of the 24 orderings so starts after 23 * 704 = 16192, and 16192 + 704 =
    // 16896 is the full count.
    EXPECT_EQ(consumer.orderingStarts[static_cast<size_t>(ordering)], ordering * 704)
        << "ordering " << ordering + 1 << " starts before candidate " << ordering * 704 + 1;
  }
}

struct CandidateCase {
  int number;
  const char* text;
  // GoogleTest finds this by argument-dependent lookup and prints the number in messages instead
  // of the raw bytes of the struct.
  friend void PrintTo(const CandidateCase& c, std::ostream* out) { *out << c.number; }
};

class DefaultInputCandidate : public ::testing::TestWithParam<CandidateCase> {
 protected:
  // One walk serves the whole suite, since the cases just read from it; walking in each case would
  // build all 16896 texts again for a single comparison.
  static void SetUpTestSuite() { walk_ = new RecordingConsumer(WalkAll(kDefaultTexts)); }
  static void TearDownTestSuite() {
    delete walk_;
    walk_ = nullptr;
  }
  // Owned by the suite: set before its first case and deleted after its last. Cases must not
  // change it, or they would depend on their order.
  static RecordingConsumer* walk_;
};
RecordingConsumer* DefaultInputCandidate::walk_ = nullptr;

TEST_P(DefaultInputCandidate, HasItsText) {
  // Checked first so that a walk of the wrong length is reported as such, not as an out_of_range
  // exception from Candidate or a shifted text.
  ASSERT_EQ(walk_->candidates.size(), static_cast<size_t>(kCandidateCount));
  EXPECT_EQ(walk_->Candidate(GetParam().number), GetParam().text);
}

// With the operators + - * / counted 0 to 3, a candidate's number is ordering * 704 + first * 176
// + second * 44 + third * 11 + pattern + 1, ordering and pattern counted from 0. For 8179: 11 *
// 704 = 7744 leaves 434 of 8178, then 2 * 176 leaves 82 (*), 1 * 44 leaves 38 (-), 3 * 11 leaves 5
// (/), and 5 is the sixth pattern.
INSTANTIATE_TEST_SUITE_P(
    WalkCandidates, DefaultInputCandidate,
    ::testing::Values(
        // The eleven bracket patterns, in their order.
        CandidateCase{1, "7+(0-7)+3+(0-3)"}, CandidateCase{2, "(7+(0-7))+3+(0-3)"},
        CandidateCase{3, "7+((0-7)+3)+(0-3)"}, CandidateCase{4, "7+(0-7)+(3+(0-3))"},
        CandidateCase{5, "(7+(0-7)+3)+(0-3)"}, CandidateCase{6, "7+((0-7)+3+(0-3))"},
        CandidateCase{7, "(7+(0-7))+(3+(0-3))"}, CandidateCase{8, "((7+(0-7))+3)+(0-3)"},
        CandidateCase{9, "(7+((0-7)+3))+(0-3)"}, CandidateCase{10, "7+(((0-7)+3)+(0-3))"},
        CandidateCase{11, "7+((0-7)+(3+(0-3)))"},
        // The third operator runs fastest, then the second, then the first.
        CandidateCase{12, "7+(0-7)+3-(0-3)"}, CandidateCase{23, "7+(0-7)+3*(0-3)"},
        CandidateCase{34, "7+(0-7)+3/(0-3)"}, CandidateCase{45, "7+(0-7)-3+(0-3)"},
        CandidateCase{177, "7-(0-7)+3+(0-3)"},
        // Orderings: (1,2,4,3) second, (2,1,3,4) seventh, (2,4,3,1) twelfth,
        // (4,3,2,1) last.
        CandidateCase{705, "7+(0-7)+(0-3)+3"}, CandidateCase{4225, "(0-7)+7+3+(0-3)"},
        CandidateCase{8179, "(0-7)*((0-3)-3/7)"}, CandidateCase{16896, "(0-3)/(3/((0-7)/7))"}),
    [](const auto& info) { return "Candidate" + std::to_string(info.param.number); });

TEST(WalkCandidates, DifferentTextsGiveDifferentCandidatesEachUsingAllFour) {
  // Single digits that differ, with no "(0-n)" among them, so each digit found in a candidate
  // comes from exactly one of the four texts.
  RecordingConsumer consumer = WalkAll({"1", "2", "3", "4"});
  std::set<std::string> distinct(consumer.candidates.begin(), consumer.candidates.end());
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kCandidateCount));
  for (const std::string& candidate : consumer.candidates) {
    std::string digits;
    for (char c : candidate) {
      if (c >= '0' && c <= '9') digits += c;
    }
    // Sorting removes the ordering from the comparison: "3142" and "4321" both become "1234",
    // while a text used twice or left out would still show.
    std::sort(digits.begin(), digits.end());
    ASSERT_EQ(digits, "1234") << candidate;
  }
}

TEST(WalkCandidates, EqualTextsAreNotDeduplicated) {
  RecordingConsumer consumer = WalkAll({"3", "3", "8", "8"});
  ASSERT_EQ(consumer.candidates.size(), static_cast<size_t>(kCandidateCount));
  std::set<std::string> distinct(consumer.candidates.begin(), consumer.candidates.end());
  // Swapping the two threes or the two eights changes nothing in the text, so the 24 orderings
  // give 24 / 4 = 6 different sequences, and 6 * 704 = 4224.
  EXPECT_EQ(distinct.size(), 4224u);
  // These are the first candidates of orderings 1, 2, 7 and 8, which differ just by swaps of equal
  // texts; 4929, for example, is 7 * 704 + 1.
  for (int number : {1, 705, 4225, 4929}) EXPECT_EQ(consumer.Candidate(number), "3+3+8+8") << number;
}

TEST(WalkCandidates, ExampleInputStartsWithItsTextsInOrder) {
  RecordingConsumer consumer = WalkAll({"(0-7)", "8", "(0-3)", "3.5"});
  ASSERT_FALSE(consumer.candidates.empty());
  EXPECT_EQ(consumer.Candidate(1), "(0-7)+8+(0-3)+3.5");
}

// The expected number of ordering starts is (stopAt - 1) / 704 + 1 in whole numbers: 704 gives 1,
// 705 gives 2, and 2503 gives 2502 / 704 = 3, plus 1.
struct StopCase {
  const char* name;
  int stopAt;
  size_t orderingStarts;
  friend void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }
};

class WalkStops : public ::testing::TestWithParam<StopCase> {};

// The consumer keeps recording if it is called after its Stop, so one call too many makes a count
// too large. Stopping at 704 also shows that the next ordering is not announced once the walk has
// been stopped.
TEST_P(WalkStops, NothingFollowsTheStop) {
  RecordingConsumer consumer;
  consumer.stopAt = GetParam().stopAt;
  WalkCandidates(kDefaultTexts, consumer);
  EXPECT_EQ(consumer.candidates.size(), static_cast<size_t>(GetParam().stopAt));
  EXPECT_EQ(consumer.orderingStarts.size(), GetParam().orderingStarts);
}

INSTANTIATE_TEST_SUITE_P(WalkCandidates, WalkStops,
                         ::testing::Values(StopCase{"AtFirst", 1, 1},
                                           StopCase{"AtLastOfFirstOrdering", 704, 1},
                                           StopCase{"AtFirstOfSecondOrdering", 705, 2},
                                           StopCase{"AtSolution", 2503, 4},
                                           StopCase{"AtLast", kCandidateCount, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

// The consumer gets the text by non-const reference. If the walk built a candidate from what was
// left in that string, "scribbled over" would leak into later texts and the two records would
// differ.
TEST(WalkCandidates, ConsumerMayChangeTheTextItGets) {
  RecordingConsumer scribbling;
  scribbling.scribble = true;
  WalkCandidates(kDefaultTexts, scribbling);
  RecordingConsumer plain = WalkAll(kDefaultTexts);
  EXPECT_EQ(scribbling.candidates, plain.candidates);
}

// ---------------------------------------------------------------------------
// Number texts of the puzzle

struct PreparedCase {
  const char* name;
  std::string text;
  std::string prepared;
  friend void PrintTo(const PreparedCase& c, std::ostream* out) { *out << c.name; }
};

class PreparesAs : public ::testing::TestWithParam<PreparedCase> {};

TEST_P(PreparesAs, Text) {
  // Declared outside the macro, because ASSERT_NO_THROW runs its statement in a block of its own
  // and the value is needed afterwards.
  std::string prepared;
  ASSERT_NO_THROW(prepared = PrepareNumberText(GetParam().text)) << '"' << GetParam().text << '"';
  EXPECT_EQ(prepared, GetParam().prepared);
}

// Apart from the wrapping of a minus sign, the characters are kept as typed: leading zeros and a
// trailing point survive, and a huge number is not rewritten with an exponent.
INSTANTIATE_TEST_SUITE_P(
    PrepareNumberText, PreparesAs,
    ::testing::Values(PreparedCase{"Whole", "7", "7"},
                      PreparedCase{"Zero", "0", "0"},
                      PreparedCase{"LeadingZeros", "007", "007"},
                      PreparedCase{"Decimal", "3.5", "3.5"},
                      PreparedCase{"TrailingPoint", "5.", "5."},
                      PreparedCase{"Negative", "-7", "(0-7)"},
                      PreparedCase{"NegativeDecimal", "-0.5", "(0-0.5)"},
                      PreparedCase{"NegativeTrailingPoint", "-5.", "(0-5.)"},
                      // The evaluator cannot read "-0": it is wrapped like any other.
                      PreparedCase{"NegativeZero", "-0", "(0-0)"},
                      PreparedCase{"NegativeZeroDecimal", "-0.0", "(0-0.0)"},
                      PreparedCase{"Huge", "100000000000000000000", "100000000000000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RejectedNumberCase {
  const char* name;
  std::string text;
  // The default lets a case leave the separator out; just the last two cases name it.
  char separator = '.';
  friend void PrintTo(const RejectedNumberCase& c, std::ostream* out) { *out << c.name; }
};

class RejectsNumber : public ::testing::TestWithParam<RejectedNumberCase> {};

TEST_P(RejectsNumber, AsInputFailure) {
  // Has to be in place before PrepareNumberText is called, since the separator decides which texts
  // count as decimals.
  SeparatorScope separator(GetParam().separator);
  try {
    std::string prepared = PrepareNumberText(GetParam().text);
    ADD_FAILURE() << '"' << GetParam().text << "\" was prepared as \"" << prepared << '"';
  } catch (const InputFailure& failure) {
    // PrepareNumberText is given one text without its position, so it reports Number1 for each
    // failure; the position is checked in the ReadPuzzleInput tests. An exception of another type
    // is not caught here and fails the test.
    EXPECT_EQ(failure.kind(), InputFailureKind::Number1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    PrepareNumberText, RejectsNumber,
    ::testing::Values(
        // Forms the conversion takes but the evaluator could not read.
        RejectedNumberCase{"LeadingBlank", " 7"}, RejectedNumberCase{"TrailingBlank", "7 "},
        RejectedNumberCase{"PlusSign", "+7"}, RejectedNumberCase{"LeadingPoint", ".5"},
        RejectedNumberCase{"NegativeLeadingPoint", "-.5"}, RejectedNumberCase{"LonePoint", "."},
        RejectedNumberCase{"Exponent", "1e2"}, RejectedNumberCase{"EmptyExponent", "2e"},
        // Texts that do not convert at all.
        RejectedNumberCase{"Empty", ""}, RejectedNumberCase{"BlanksOnly", "   "},
        RejectedNumberCase{"MinusOnly", "-"}, RejectedNumberCase{"Letters", "abc"},
        RejectedNumberCase{"Comma", "3,5"}, RejectedNumberCase{"TwoPoints", "1.2.3"},
        RejectedNumberCase{"TwoMinus", "--7"}, RejectedNumberCase{"PlusMinus", "+-7"},
        RejectedNumberCase{"BlankInside", "7 5"}, RejectedNumberCase{"BlankAfterSign", "- 7"},
        RejectedNumberCase{"FullWidthDigit", "\xEF\xBC\x97"},
        // The right form, but beyond the Extended range.
        RejectedNumberCase{"DigitsBeyondRange", "1" + std::string(4933, '0')},
        // With a comma separator the point is no separator, and the other way round.
        RejectedNumberCase{"PointUnderCommaSeparator", "3.5", ','},
        RejectedNumberCase{"CommaUnderPointSeparator", "3,5", '.'}),
    [](const auto& info) { return std::string(info.param.name); });

// The comma stays in the prepared text and is not turned into a point, and the zero put in front
// of a negative number needs no separator.
TEST(PrepareNumberText, CommaSeparatorTakesWholeNumbersAndCommaDecimals) {
  SeparatorScope comma(',');
  EXPECT_EQ(PrepareNumberText("7"), "7");
  EXPECT_EQ(PrepareNumberText("-7"), "(0-7)");
  EXPECT_EQ(PrepareNumberText("3,5"), "3,5");
  EXPECT_EQ(PrepareNumberText("-0,5"), "(0-0,5)");
}

// ---------------------------------------------------------------------------
// The whole input

TEST(ReadPuzzleInput, PreparesAllFourAndTheTarget) {
  PuzzleInput input = ReadPuzzleInput("-7", "8", "-3", "3.5", "24");
  EXPECT_EQ(input.NumberTexts, (std::array<std::string, 4>{"(0-7)", "8", "(0-3)", "3.5"}));
  // 24 is exact in single precision, so plain equality is enough.
  EXPECT_EQ(input.TargetValue, 24.0f);
}

// The texts are the four numbers in order, followed by the target.
struct FirstFailureCase {
  const char* name;
  std::array<const char*, 5> texts;
  InputFailureKind kind;
  friend void PrintTo(const FirstFailureCase& c, std::ostream* out) { *out << c.name; }
};

class ReportsFirstFailure : public ::testing::TestWithParam<FirstFailureCase> {};

TEST_P(ReportsFirstFailure, Kind) {
  const auto& t = GetParam().texts;
  try {
    (void)ReadPuzzleInput(t[0], t[1], t[2], t[3], t[4]);
    // Reached just when nothing was thrown; without it, accepted input would pass the test
    // silently.
    ADD_FAILURE() << "input accepted";
  } catch (const InputFailure& failure) {
    EXPECT_EQ(failure.kind(), GetParam().kind);
  }
}

// Some cases hold later bad texts too, which fixes the order of the checks: "Second" is also wrong
// in its third number and target, and "Fourth" in its target. 3.4028236e38 lies above the midpoint
// between FLT_MAX and 2^128, about 3.40282357e38, so it would round to infinity, and 1e4999
// exceeds even the Extended range.
INSTANTIATE_TEST_SUITE_P(
    ReadPuzzleInput, ReportsFirstFailure,
    ::testing::Values(
        FirstFailureCase{"FirstOfAll", {"x", "x", "x", "x", "x"}, InputFailureKind::Number1},
        FirstFailureCase{"Second", {"7", "+7", "x", "7", "x"}, InputFailureKind::Number2},
        FirstFailureCase{"Third", {"7", "7", " 7", "7", "24"}, InputFailureKind::Number3},
        FirstFailureCase{"Fourth", {"7", "7", "7", "", "x"}, InputFailureKind::Number4},
        FirstFailureCase{"TargetDoesNotConvert", {"7", "7", "7", "7", "abc"}, InputFailureKind::Target},
        FirstFailureCase{"TargetEmpty", {"7", "7", "7", "7", ""}, InputFailureKind::Target},
        FirstFailureCase{"TargetBeyondSingle", {"7", "7", "7", "7", "1e39"}, InputFailureKind::Target},
        FirstFailureCase{"TargetJustBeyondSingle", {"7", "7", "7", "7", "3.4028236e38"},
                         InputFailureKind::Target},
        FirstFailureCase{"NegativeTargetBeyondSingle", {"7", "7", "7", "7", "-1e39"},
                         InputFailureKind::Target},
        FirstFailureCase{"TargetBeyondExtended", {"7", "7", "7", "7", "1e4999"}, InputFailureKind::Target}),
    [](const auto& info) { return std::string(info.param.name); });

struct TargetCase {
  const char* name;
  const char* text;
  Single expected;
  friend void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }
};

class ReadsTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ReadsTarget, AsSingle) {
  PuzzleInput input;
  ASSERT_NO_THROW(input = ReadPuzzleInput("7", "-7", "3", "-3", GetParam().text));
  EXPECT_EQ(input.TargetValue, GetParam().expected);
  // Needed beside the comparison above, because -0.0 == 0.0 holds and a zero with the wrong sign
  // would pass unseen.
  EXPECT_EQ(std::signbit(input.TargetValue), std::signbit(GetParam().expected));
  EXPECT_EQ(input.NumberTexts, (std::array<std::string, 4>{"7", "(0-7)", "3", "(0-3)"}));
}

// The target becomes a value and takes forms that number texts may not have, such as blanks, a
// plus sign and exponents. Rounding is to the nearest Single: 16777217 is halfway between 16777216
// and 16777218 and goes to the even one, and near a million the step is 0.0625, so 0.03 is less
// than half of it and is lost. 1e-45 is more than half of the smallest subnormal, about 1.4e-45,
// and rounds up to it, while 1e-50 falls to zero.
INSTANTIATE_TEST_SUITE_P(
    ReadPuzzleInput, ReadsTarget,
    ::testing::Values(
        TargetCase{"Plain", "24", 24.0f}, TargetCase{"Blanks", " 24 ", 24.0f},
        TargetCase{"Exponent", "2.4e1", 24.0f}, TargetCase{"PlusSign", "+24", 24.0f},
        TargetCase{"Negative", "-1", -1.0f}, TargetCase{"LonePointIsZero", ".", 0.0f},
        TargetCase{"EmptyExponent", "2e", 2.0f}, TargetCase{"OneTenth", "0.1", 0.1f},
        TargetCase{"RoundedToSingle", "16777217", 16777216.0f},
        TargetCase{"NearMillion", "1000000.03", 1000000.0f},
        TargetCase{"LargestSingle", "3.4028235e38", FLT_MAX},
        TargetCase{"NegativeLargestSingle", "-3.4028235e38", -FLT_MAX},
        TargetCase{"BelowSingleIsZero", "1e-50", 0.0f},
        TargetCase{"SubnormalSingle", "1e-45", std::numeric_limits<Single>::denorm_min()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavimo
