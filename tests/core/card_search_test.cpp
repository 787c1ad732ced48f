// SPDX-License-Identifier: GPL-3.0-or-later
// Hands of one to six cards against a small enumerator of their own: every
// tree over the cards, computed with exact fractions, written with the
// fewest brackets. For small whole cards a fraction equal to the target is
// exactly what the search's match rule accepts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "simd_paths.h"
#include "tavimo/candidates.h"
#include "tavimo/card_search.h"
#include "tavimo/evaluator.h"
#include "tavimo/number_text.h"

namespace tavimo {
namespace {

struct Fraction {
  std::int64_t num = 0, den = 1;  // den > 0, lowest terms
  bool ok = true;
};

Fraction Make(std::int64_t num, std::int64_t den) {
  if (den == 0) return {0, 1, false};
  if (den < 0) num = -num, den = -den;
  const std::int64_t g = std::gcd(num < 0 ? -num : num, den);
  return {num / (g ? g : 1), den / (g ? g : 1), true};
}

Fraction Apply(char op, Fraction a, Fraction b) {
  if (!a.ok || !b.ok) return {0, 1, false};
  switch (op) {
    case '+': return Make(a.num * b.den + b.num * a.den, a.den * b.den);
    case '-': return Make(a.num * b.den - b.num * a.den, a.den * b.den);
    case '*': return Make(a.num * b.num, a.den * b.den);
    default: return Make(a.num * b.den, a.den * b.num);
  }
}

struct Written {
  std::string text;
  int precedence;  // 1 for + -, 2 for * /, 3 for a card
  Fraction value;
};

// Every tree over the cards in `sequence` (left to right), written.
std::vector<Written> Trees(const std::vector<std::string>& sequence, std::size_t from, std::size_t to) {
  if (to - from == 1) {
    const std::int64_t v = std::stoll(sequence[from]);
    std::string text = sequence[from];
    if (v < 0) text = "(" + text + ")";
    return {{text, 3, Make(v, 1)}};
  }
  std::vector<Written> all;
  for (std::size_t cut = from + 1; cut < to; ++cut) {
    const auto left = Trees(sequence, from, cut);
    const auto right = Trees(sequence, cut, to);
    for (const char op : {'+', '-', '*', '/'}) {
      const int own = op == '+' || op == '-' ? 1 : 2;
      for (const Written& l : left)
        for (const Written& r : right) {
          std::string text = l.precedence < own ? "(" + l.text + ")" : l.text;
          text += op;
          text += r.precedence <= own ? "(" + r.text + ")" : r.text;
          all.push_back({text, own, Apply(op, l.value, r.value)});
        }
    }
  }
  return all;
}

// Every candidate of a hand: every distinct order of the card texts, every
// tree over it.
std::vector<Written> Candidates(std::vector<std::string> cards) {
  std::sort(cards.begin(), cards.end());
  std::vector<Written> all;
  do {
    auto trees = Trees(cards, 0, cards.size());
    all.insert(all.end(), trees.begin(), trees.end());
  } while (std::next_permutation(cards.begin(), cards.end()));
  return all;
}

struct SmallHand {
  const char* name;
  std::vector<std::string> cards;
  std::int64_t target;
  friend void PrintTo(const SmallHand& hand, std::ostream* out) { *out << hand.name; }
};

const SmallHand kSmallHands[] = {
    {"OneCard", {"24"}, 24},
    {"OneCardMisses", {"7"}, 24},
    {"TwoCards", {"4", "6"}, 24},
    {"TwoEqualCards", {"5", "5"}, 1},
    {"ThreeCards", {"2", "3", "4"}, 24},
    {"ThreeWithNegative", {"-2", "3", "4"}, -24},
    {"ThreeEqual", {"8", "8", "8"}, 8},
    {"FiveCards", {"1", "2", "3", "4", "5"}, 24},
    {"FiveWithRepeats", {"2", "2", "3", "3", "7"}, 24},
    {"FiveWithZero", {"0", "1", "5", "5", "9"}, 10},
};

class CardSearchAgainstEnumerator : public ::testing::TestWithParam<SmallHand> {};

TEST_P(CardSearchAgainstEnumerator, SameCandidatesAndSolutions) {
  const SmallHand& hand = GetParam();
  std::vector<std::string_view> views(hand.cards.begin(), hand.cards.end());
  const CardHand input = ReadCardHand(views, std::to_string(hand.target));
  const CardSearch search(input);

  const std::vector<Written> candidates = Candidates(hand.cards);
  std::set<std::string> texts;
  std::multiset<std::string> expected;
  for (const Written& c : candidates) {
    texts.insert(c.text);
    if (c.value.ok && c.value.den == 1 && c.value.num == hand.target) expected.insert(c.text);
  }
  // Equal-text cards exchanged give one candidate: no text twice.
  EXPECT_EQ(candidates.size(), texts.size());
  EXPECT_EQ(static_cast<std::int64_t>(candidates.size()), search.CandidateCount());

  OnEverySimdPath([&] {
    std::multiset<std::string> found;
    std::int64_t previous = -1;
    for (const CardSolution& solution : search.Solutions()) {
      EXPECT_LT(previous, solution.tree) << "solutions in order";
      previous = solution.tree;
      found.insert(search.Text(solution.tree));
    }
    EXPECT_EQ(expected, found);
  });
}

INSTANTIATE_TEST_SUITE_P(Hands, CardSearchAgainstEnumerator, ::testing::ValuesIn(kSmallHands),
                         [](const auto& info) { return std::string(info.param.name); });

// Every candidate, read back by the evaluator (a negative card written back
// as a subtraction from zero), is worth what the search says.
TEST(CardSearch, EveryTextReadsBackAsItsValue) {
  const std::vector<std::string_view> cards = {"3", "-2", "0.5", "7", "4"};
  const CardHand input = ReadCardHand(cards, "24");
  const CardSearch search(input);
  std::int64_t count = 0, failed = 0;
  search.ForEachCandidate([&](std::int64_t tree, std::optional<Single> value) {
    if (++count % 97 != 0) return true;  // a spread sample of the 430080
    std::string text = search.Text(tree);
    for (std::size_t at = text.find("(-"); at != std::string::npos; at = text.find("(-", at)) {
      text.insert(at + 1, "0");
    }
    const EvaluationOutcome outcome = TryEvaluate(text);
    const bool evaluatorFails = !outcome.ok || std::isinf(static_cast<Single>(outcome.value));
    EXPECT_EQ(!value.has_value(), evaluatorFails) << text;
    if (value && outcome.ok) {
      EXPECT_EQ(*value, static_cast<Single>(outcome.value)) << text;
    }
    failed += !value;
    return true;
  });
  EXPECT_EQ(search.CandidateCount(), count);
  EXPECT_GT(failed, 0);
}

TEST(CardSearch, CountsOfDistinctCards) {
  const std::vector<std::string_view> six = {"1", "2", "3", "4", "5", "6"};
  EXPECT_EQ(30965760, CardSearch(ReadCardHand(six, "24")).CandidateCount());
  const std::vector<std::string_view> repeated = {"3", "3", "3.0", "8", "8"};
  EXPECT_EQ(430080 / 4, CardSearch(ReadCardHand(repeated, "24")).CandidateCount());
}

// The progress of building the list: it grows after each split, ends at
// every tree of the hand, and the list is the one built without it; on
// the unfiltered path (a target of 0, or three cards) and the filtered one.
struct BuildCase {
  const char* name;
  std::vector<std::string_view> cards;
  const char* target;
};
class BuildProgress : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildProgress, GrowsToEveryTreeWithTheSameList) {
  const CardHand hand = ReadCardHand(GetParam().cards, GetParam().target);
  const CardSearch search(hand);
  std::vector<std::int64_t> told;
  std::int64_t totalTold = 0;
  const std::vector<CardSolution> found = search.Solutions([&](std::int64_t done, std::int64_t total) {
    told.push_back(done);
    totalTold = total;
  });
  const std::int64_t trees = TreeCount(static_cast<int>(hand.values.size()));
  ASSERT_GE(told.size(), 2u);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_GT(told.front(), 0);
  EXPECT_EQ(trees, told.back());
  EXPECT_EQ(trees, totalTold);
  const std::vector<CardSolution> plain = search.Solutions();
  ASSERT_EQ(plain.size(), found.size());
  for (std::size_t n = 0; n < plain.size(); ++n) EXPECT_EQ(plain[n].tree, found[n].tree);
}

const BuildCase kBuildCases[] = {
    {"ThreeCards", {"2", "3", "4"}, "24"},
    {"FiveUnfiltered", {"1", "2", "3", "4", "5"}, "0"},
    {"FiveFiltered", {"1", "2", "3", "4", "5"}, "24"},
    {"FiveRepeats", {"2", "2", "3", "3", "7"}, "24"},
};
INSTANTIATE_TEST_SUITE_P(Hands, BuildProgress, ::testing::ValuesIn(kBuildCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Counting by value against the trees' search: the same number of
// solutions and the same first one (index and value), for one to six cards,
// equal texts ("3" and "3.0" are two cards, "8" and "8" one), zeros and
// windows that hold zero (the unfiltered path), negatives, decimals, huge
// and tiny cards, on every vector path.
const std::string kHuge = "1" + std::string(2470, '0');
const std::string kTiny = "0." + std::string(2469, '0') + "1";

struct CountCase {
  const char* name;
  std::vector<std::string> cards;
  std::vector<std::string> targets;
};
const CountCase kCountCases[] = {
    {"One", {"24"}, {"24", "7"}},
    {"Two", {"4", "-6"}, {"-24", "10", "-2"}},
    {"ThreeEqual", {"8", "8", "8"}, {"8", "0", "72"}},
    {"FourDecimals", {"0.5", "2.5", "-3", "7"}, {"24", "1.75", "0"}},
    {"FiveDistinct", {"1", "2", "3", "4", "5"}, {"24", "0", "-1", "0.001", "100000000000000000000"}},
    {"FiveRepeats", {"2", "2", "3", "3", "7"}, {"24", "1", "-12"}},
    {"FiveSameValueOtherText", {"3", "3.0", "3", "8", "8"}, {"24", "0.375"}},
    {"FiveZeros", {"0", "0", "1", "5", "9"}, {"10", "0", "-9"}},
    {"FiveHugeAndTiny", {kHuge, kTiny, "3", "-3", kHuge}, {"1", "9", "0"}},
    {"FiveNegativeDecimals", {"-0.1", "0.2", "-7.5", "13", "0.3"}, {"24", "-1.3", "97"}},
    {"SixRepeats", {"1", "1", "2", "2", "13", "13"}, {"24", "0"}},
    {"SixMixed", {"-4", "0.5", "6", "6", "9", "11"}, {"97", "-3.5"}},
};

class CountByValue : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountByValue, SameCountAndFirstAsTheTrees) {
  const CountCase& hand = GetParam();
  const std::vector<std::string_view> cards(hand.cards.begin(), hand.cards.end());
  for (const std::string& target : hand.targets) {
    SCOPED_TRACE("target " + target);
    const CardHand input = ReadCardHand(cards, target);
    const std::vector<CardSolution> want = CardSearch(input).Solutions();
    OnEverySimdPath([&] {
      const CardCount got = CountCardSolutions(input);
      EXPECT_EQ(static_cast<std::int64_t>(want.size()), got.solutions);
      ASSERT_EQ(!want.empty(), got.first.has_value());
      if (!want.empty()) {
        EXPECT_EQ(want.front().tree, got.first->tree);
        EXPECT_EQ(want.front().value, got.first->value);
      }
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Hands, CountByValue, ::testing::ValuesIn(kCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Random five-card hands of a deck, with targets some tree reaches.
TEST(CountByValue, RandomFiveCardHands) {
  std::mt19937 random(23);
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> texts;
    for (int n = 0; n < 5; ++n) texts.push_back(std::to_string(1 + random() % 13));
    const std::vector<std::string_view> cards(texts.begin(), texts.end());
    const std::string target = std::to_string(static_cast<int>(random() % 60) - 10);
    const CardHand input = ReadCardHand(cards, target);
    const std::vector<CardSolution> want = CardSearch(input).Solutions();
    const CardCount got = CountCardSolutions(input);
    ASSERT_EQ(static_cast<std::int64_t>(want.size()), got.solutions) << texts[0] << " " << texts[1] << " "
                                                                     << texts[2] << " " << texts[3] << " "
                                                                     << texts[4] << " target " << target;
    if (!want.empty()) {
      ASSERT_EQ(want.front().tree, got.first->tree);
    }
  }
}

TEST(CardSearch, BadCardOrTargetNamesIt) {
  const std::vector<std::string_view> cards = {"1", "2", "3", "4", "x"};
  try {
    ReadCardHand(cards, "24");
    FAIL();
  } catch (const InputFailure& failure) {
    EXPECT_EQ(InputFailureKind::Number5, failure.kind());
  }
  const std::vector<std::string_view> good = {"1", "2", "3", "4", "5"};
  try {
    ReadCardHand(good, "1e40");
    FAIL();
  } catch (const InputFailure& failure) {
    EXPECT_EQ(InputFailureKind::Target, failure.kind());
  }
}

}  // namespace
}  // namespace tavimo
