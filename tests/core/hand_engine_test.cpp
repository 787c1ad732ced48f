// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-level engine against the per-ordering one: every outcome bit for
// bit, and exactly the same matching trees, filter or no filter.

#include <gtest/gtest.h>
#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "extended_literal.h"
#include "tavimo/candidates.h"
#include "tavimo/distinct.h"
#include "tavimo/engine.h"
#include "tavimo/hand_engine.h"
#include "tavimo/number_text.h"
#include "tavimo/match_rule.h"
#include "tavimo/solution_list.h"
#include "hand_roots.h"
#include "simd_paths.h"

namespace tavimo {
namespace {

using Match = std::tuple<int, int, std::uint32_t>;  // ordering, tree, value bits

std::uint32_t Bits(Single value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

std::array<Extended, 4> Leaves(const std::array<std::string, 4>& numbers) {
  return ReadPuzzleInput(numbers[0], numbers[1], numbers[2], numbers[3], "24").NumberValues;
}

// What the per-ordering engine and the run's match test say.
std::vector<Match> ReferenceMatches(const std::array<Extended, 4>& leaves, Single target) {
  std::vector<Match> matches;
  OrderingOutcomes outcomes;
  for (int ordering = 0; ordering < kOrderingCount; ++ordering) {
    std::array<Extended, 4> ordered;
    for (std::size_t n = 0; n < 4; ++n) ordered[n] = leaves[kOrderings[static_cast<std::size_t>(ordering)][n]];
    EvaluateOrdering(ordered, outcomes);
    for (int tree = 0; tree < kTreesPerOrdering; ++tree) {
      const Operand& outcome = outcomes[static_cast<std::size_t>(tree)];
      if (!outcome.ok()) continue;
      const Single value = static_cast<Single>(outcome.value);
      if (!std::isinf(value) && MatchesTarget(value, target)) matches.emplace_back(ordering, tree, Bits(value));
    }
  }
  return matches;
}

std::vector<Match> Sorted(const std::vector<HandMatch>& found) {
  std::vector<Match> matches;
  for (const HandMatch& m : found) matches.emplace_back(m.ordering, m.tree, Bits(m.value));
  std::sort(matches.begin(), matches.end());
  return matches;
}

struct Hand {
  const char* name;
  std::array<std::string, 4> numbers;
  std::vector<std::string> targets;
  friend void PrintTo(const Hand& hand, std::ostream* out) { *out << hand.name; }
};

const std::string kHuge = "1" + std::string(2470, '0');
const std::string kTiny = "0." + std::string(2469, '0') + "1";

const Hand kHands[] = {
    {"DefaultPuzzle", {"7", "-7", "3", "-3"}, {"24", "0", "-1", "1000000"}},
    {"Example", {"-7", "8", "-3", "3.5"}, {"24", "-24", "0.1"}},
    {"RepeatedCards", {"3", "3", "8", "8"}, {"24", "1", "3.0000001"}},
    {"Fractions", {"1", "3", "4", "6"}, {"24", "0.25", "-0.5"}},
    {"Decimals", {"0.1", "0.2", "0.3", "0.7"}, {"1", "0.00002", "0.000001"}},
    {"Zeros", {"0", "0", "0", "0"}, {"0", "24"}},
    {"ZeroCard", {"0", "7", "3", "3"}, {"-1", "0", "21", "-21"}},
    {"TooLargeForSingle", {"100000000000000000000", "100000000000000000000", "1", "1"},
     {"24", "340282346638528859811704183484516925440", "1e20"}},
    {"ExtendedOverflow", {kHuge, kHuge, "2", "-3"}, {"24", "-1", "0"}},
    {"Underflow", {kTiny, kTiny, "1", "7"}, {"7", "8", "0"}},
    {"HugeOverTiny", {kHuge, kTiny, "0", "1"}, {"1", "0", "-1"}},
    {"HugeCancels", {kHuge, kHuge, "24", "1"}, {"24", "25", "0"}},
    {"NearSingleMaximum", {"170141173319264429905852091742258462720", "2", "1", "1"},
     {"340282346638528859811704183484516925440", "-340282346638528859811704183484516925440"}},
    {"Negatives", {"-1", "-2", "-3", "-4"}, {"24", "-24", "10", "-10"}},
    // 3.3 - (1.1 + 2.2) is -2^-62 in long double and -2^-51 in double: the
    // trees of three leaves that cancel must not be filtered in double.
    {"CancelsInDouble", {"1.1", "2.2", "3.3", "1"}, {"-4611686018427387904", "4611686018427387904", "2.5"}},
};

class HandEngine : public ::testing::TestWithParam<Hand> {};

TEST_P(HandEngine, EveryOutcomeAsThePerOrderingEngine) {
  const auto leaves = Leaves(GetParam().numbers);
  static HandOutcomes hand;
  EvaluateHand(leaves, hand);
  OrderingOutcomes reference;
  for (int ordering = 0; ordering < kOrderingCount; ++ordering) {
    std::array<Extended, 4> ordered;
    for (std::size_t n = 0; n < 4; ++n) ordered[n] = leaves[kOrderings[static_cast<std::size_t>(ordering)][n]];
    EvaluateOrdering(ordered, reference);
    for (int tree = 0; tree < kTreesPerOrdering; ++tree) {
      const Operand& want = reference[static_cast<std::size_t>(tree)];
      const Operand& got = hand[static_cast<std::size_t>(ordering)][static_cast<std::size_t>(tree)];
      ASSERT_EQ(want.failure, got.failure) << "ordering " << ordering << " tree " << tree;
      if (want.ok()) {
        ASSERT_EQ(BitsOf(want.value), BitsOf(got.value)) << "ordering " << ordering << " tree " << tree;
      }
    }
  }
}

TEST_P(HandEngine, SameMatchesWithAndWithoutTheFilter) {
  const auto leaves = Leaves(GetParam().numbers);
  for (const std::string& text : GetParam().targets) {
    SCOPED_TRACE("target " + text);
    const Single target = static_cast<Single>(*ConvertNumberText(text));
    const MatchWindow window = MatchWindowOf(target);
    std::vector<HandMatch> exact;
    FindHandMatchesExactly(leaves, window, exact);
    const std::vector<Match> want = ReferenceMatches(leaves, target);
    EXPECT_EQ(want, Sorted(exact));
    OnEverySimdPath([&] {
      std::vector<HandMatch> filtered;
      FindHandMatches(leaves, window, filtered);
      EXPECT_EQ(want, Sorted(filtered));
    });
  }
}

// Equal leaves are equal in all 80 bits: 0 and -0 are two leaves.
TEST_P(HandEngine, FirstOrderingWithSameLeavesComparesEveryBit) {
  for (const bool negativeZero : {false, true}) {
    auto leaves = Leaves(GetParam().numbers);
    if (negativeZero) leaves[3] = -leaves[3];
    const auto first = FirstOrderingsWithSameLeaves(leaves);
    for (int ordering = 0; ordering < kOrderingCount; ++ordering) {
      int want = 0;
      for (; want < ordering; ++want) {
        bool same = true;
        for (std::size_t n = 0; n < 4; ++n) {
          same = same && BitsOf(leaves[kOrderings[static_cast<std::size_t>(want)][n]]) ==
                             BitsOf(leaves[kOrderings[static_cast<std::size_t>(ordering)][n]]);
        }
        if (same) break;
      }
      EXPECT_EQ(want, first[static_cast<std::size_t>(ordering)]) << "ordering " << ordering;
    }
  }
}

// The classes of many trees at once (sharing their first operations, one
// inversion) are those of the trees added one by one, whether the batch
// comes first, second or before single trees. Every tree of every first
// ordering is added, so formulas with no value at the residues' points
// (a division by c-c) are among them.
TEST_P(HandEngine, DistinctClassesAtOnceAsOneByOne) {
  const auto leaves = Leaves(GetParam().numbers);
  const auto first = FirstOrderingsWithSameLeaves(leaves);
  // Every tree, more than a hand's usual matches, and a sample of them.
  for (const int stride : {1, 37}) {
    SCOPED_TRACE("every " + std::to_string(stride) + " trees");
    std::vector<DistinctSolutions::TreeOfOrdering> trees;
    int at = 0;
    for (int ordering = 0; ordering < kOrderingCount; ++ordering) {
      if (first[static_cast<std::size_t>(ordering)] != ordering) continue;
      for (int tree = 0; tree < kTreesPerOrdering; ++tree) {
        if (at++ % stride != 0) continue;
        trees.push_back({static_cast<std::uint8_t>(ordering), static_cast<std::uint16_t>(tree),
                         static_cast<std::uint8_t>(1 + tree % 3)});
      }
    }
    DistinctSolutions oneByOne(leaves);
    for (const auto& t : trees)
      for (int n = 0; n < t.times; ++n) oneByOne.Add(t.ordering, t.tree);

    DistinctSolutions atOnce(leaves);
    atOnce.AddAll(trees);
    EXPECT_EQ(oneByOne.size(), atOnce.size());

    const std::size_t half = trees.size() / 2;
    DistinctSolutions inTwo(leaves);
    inTwo.AddAll(std::span(trees).first(half));
    inTwo.AddAll(std::span(trees).subspan(half));
    EXPECT_EQ(oneByOne.size(), inTwo.size());

    DistinctSolutions thenSingly(leaves);
    thenSingly.AddAll(std::span(trees).first(half));
    for (const auto& t : std::span(trees).subspan(half))
      for (int n = 0; n < t.times; ++n) thenSingly.Add(t.ordering, t.tree);
    EXPECT_EQ(oneByOne.size(), thenSingly.size());
  }
}

// A batch's count of classes, made from the hand's matches at once (the
// orderings that repeat an earlier one's leaves left out), is the count the
// candidates of every matching tree open when added one by one: when the
// trees' keys are worked out, and again when they are looked up.
TEST_P(HandEngine, SummaryCountsTheClassesOfTheCandidates) {
  const auto& numbers = GetParam().numbers;
  for (const std::string& target : GetParam().targets) {
    SCOPED_TRACE("target " + target);
    const PuzzleInput input = ReadPuzzleInput(numbers[0], numbers[1], numbers[2], numbers[3], target);
    std::vector<HandMatch> matches;
    FindHandMatches(input.NumberValues, MatchWindowOf(input.TargetValue), matches);
    const auto first = FirstOrderingsWithSameLeaves(input.NumberValues);
    DistinctSolutions oneByOne(input.NumberValues);
    for (const HandMatch& m : matches) {
      if (first[m.ordering] != m.ordering) continue;
      for (int n = 0; n < kTreeShapes[m.tree].count; ++n) oneByOne.Add(m.ordering, m.tree);
    }
    for (const char* pass : {"first", "again"}) {
      EXPECT_EQ(static_cast<std::int64_t>(oneByOne.size()), SummariseMatches(input, matches, true).distinctCount)
          << pass;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Hands, HandEngine, ::testing::ValuesIn(kHands),
                         [](const auto& info) { return std::string(info.param.name); });

// Random hands of small whole numbers, decimals and negatives, against
// random targets, most of them reachable ones.
TEST(HandEngineRandom, SameMatchesAsThePerOrderingEngine) {
  std::mt19937 random(20261215);
  const char* const kCards[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13",
                                "0", "-1", "-7", "0.5", "2.5", "-3.5", "0.1", "1000", "-0.25"};
  for (int round = 0; round < 300; ++round) {
    std::array<std::string, 4> numbers;
    for (auto& n : numbers) n = kCards[random() % std::size(kCards)];
    const auto leaves = Leaves(numbers);
    static HandOutcomes all;
    EvaluateHand(leaves, all);
    // A target some candidate reaches, so that matches are there to find.
    const Operand& pick = all[random() % kOrderingCount][random() % kTreesPerOrdering];
    const Single target = pick.ok() && Abs(pick.value) < 1e30_ext ? static_cast<Single>(pick.value) : 24.0f;
    const MatchWindow window = MatchWindowOf(target);
    const std::vector<Match> want = ReferenceMatches(leaves, target);
    OnEverySimdPath([&] {
      std::vector<HandMatch> filtered;
      FindHandMatches(leaves, window, filtered);
      ASSERT_EQ(want, Sorted(filtered))
          << numbers[0] << " " << numbers[1] << " " << numbers[2] << " " << numbers[3] << " target " << target;
    });
  }
}

// Each vector path of the scan finds what the scan one value at a time
// finds: hits in every lane of a block and in the last block, interval ends
// that are exactly a value, NaN padding, infinite ends and empty intervals.
TEST(RootScan, EveryPathFindsWhatTheScalarScanFinds) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-40.0f, 40.0f);
  for (int round = 0; round < 200; ++round) {
    std::vector<float> values(kScanBlock * (1 + random() % 12));
    for (float& v : values) v = round % 5 == 0 ? std::round(spread(random)) : spread(random);
    for (std::size_t k = values.size() - random() % kScanBlock; k < values.size(); ++k) values[k] = NAN;
    const Extended x = round % 7 == 0 ? 0 : static_cast<Extended>(spread(random));
    RootIntervals intervals(x, RealResultsOf(MatchWindowOf(24.0f)));
    if (round % 3 == 0) {  // ends on values, an infinite end, an empty form
      intervals.low[0] = values[random() % values.size()];
      intervals.high[1] = values[random() % values.size()];
      intervals.high[2] = INFINITY;
      intervals.low[3] = -INFINITY;
      intervals.low[4] = 1;
      intervals.high[4] = 0;
    }
    std::vector<std::uint32_t> want(values.size()), got(values.size());
    want.resize(ScanRootsOneByOne(values.data(), values.size(), intervals, want.data()));
    ASSERT_FALSE(round % 3 == 0 && want.empty());
    OnEverySimdPath([&] {
      got.resize(values.size());
      got.resize(ScanRoots(values.data(), values.size(), intervals, got.data()));
      ASSERT_EQ(want, got) << "round " << round;
    });
  }
}

#if defined(__x86_64__)
// The flags for a subnormal operand, of the x87 status word and of the SSE
// control register, cleared first. Such an operand costs a microcode assist
// of about seventy operations' time on Intel cores, so no constant of the
// filter may be one, nor a value of its double-precision paths: a deck of
// ordinary hands must never raise either flag. (The flags are sticky; they
// say nothing of time, only that a slow operation happened.)
bool SubnormalOperandSeen(auto&& work) {
  constexpr unsigned kX87Denormal = 0x2, kSseDenormal = 0x2;
  std::uint16_t status = 0;
  asm volatile("fnclex");
  _mm_setcsr(_mm_getcsr() & ~0x3fu);
  work();
  asm volatile("fnstsw %0" : "=am"(status));
  return (status & kX87Denormal) != 0 || (_mm_getcsr() & kSseDenormal) != 0;
}

TEST(HandEngine, NoSubnormalOperandOnTheDeck) {
  OnEverySimdPath([] {
    for (const Single target : {24.0f, 10.0f, -3.5f}) {
      const MatchWindow window = MatchWindowOf(target);
      std::vector<HandMatch> matches;
      for (int a = 1; a <= 13; ++a)
        for (int b = a; b <= 13; ++b)
          for (int c = b; c <= 13; ++c)
            for (int d = c; d <= 13; ++d) {
              const std::array<Extended, 4> leaves{Extended(a), Extended(b), Extended(c), Extended(d)};
              ASSERT_FALSE(SubnormalOperandSeen([&] { FindHandMatches(leaves, window, matches); }))
                  << a << " " << b << " " << c << " " << d << " target " << target;
            }
    }
  });
}
#endif  // __x86_64__: the cost of a subnormal operand is the x87's and SSE's

// The window holds exactly the long doubles whose single rounding matches.
TEST(MatchWindow, EndsAreTheLastMatchingValues) {
  for (const Single target : {24.0f, -24.0f, 0.0f, 1e-6f, 0.1f, 3.0e38f, -3.4028235e38f, 1e-40f, 16777216.0f}) {
    const MatchWindow window = MatchWindowOf(target);
    const auto matches = [target](Extended value) {
      const Single rounded = static_cast<Single>(value);
      return !std::isinf(rounded) && MatchesTarget(rounded, target);
    };
    EXPECT_TRUE(matches(window.low)) << target;
    EXPECT_TRUE(matches(window.high)) << target;
    EXPECT_FALSE(matches(NextAfter(window.low, -INFINITY))) << target;
    EXPECT_FALSE(matches(NextAfter(window.high, INFINITY))) << target;
  }
}

TEST(TreeCount, GrowsAsOrderedTreesWithOperators) {
  EXPECT_EQ(1, TreeCount(1));
  EXPECT_EQ(8, TreeCount(2));
  EXPECT_EQ(192, TreeCount(3));
  EXPECT_EQ(7680, TreeCount(4));
  EXPECT_EQ(430080, TreeCount(5));
  EXPECT_EQ(30965760, TreeCount(6));
}

}  // namespace
}  // namespace tavimo
