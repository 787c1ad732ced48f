// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the core: walking the 16896 candidates of the default puzzle,
// evaluating them, and whole search runs with a host that does nothing.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "tavimo/candidate_walk.h"
#include "tavimo/candidates.h"
#include "tavimo/card_search.h"
#include "tavimo/engine.h"
#include "tavimo/evaluator.h"
#include "tavimo/hand_engine.h"
#include "tavimo/rating.h"
#include "tavimo/search_presenter.h"
#include "tavimo/solution_list.h"

namespace {

using tavimo::Extended;

const std::array<std::string, 4> kDefaultNumbers = {"7", "(0-7)", "3", "(0-3)"};

struct CountingConsumer : tavimo::CandidateConsumer {
  std::size_t bytes = 0;
  void OrderingStarted() override {}
  tavimo::WalkAnswer CandidateReady(std::string& candidate) override {
    bytes += candidate.size();
    return tavimo::WalkAnswer::GoOn;
  }
};

// What a search does with each candidate: evaluate, round to single.
struct EvaluatingConsumer : tavimo::CandidateConsumer {
  int matches = 0;
  void OrderingStarted() override {}
  tavimo::WalkAnswer CandidateReady(std::string& candidate) override {
    const tavimo::EvaluationOutcome outcome = tavimo::TryEvaluate(candidate);
    if (outcome.ok) {
      const float value = static_cast<float>(outcome.value);
      if (!std::isinf(value) && tavimo::MatchesTarget(value, 24.0f)) ++matches;
    }
    return tavimo::WalkAnswer::GoOn;
  }
};

// A window that shows nothing; the trace lines are still built.
struct NullHost : tavimo::SearchView {
  void AddTraceLine(const std::string& text) override { benchmark::DoNotOptimize(text.data()); }
  void SetProgressPositions(int, int) override {}
};

void BM_WalkOnly(benchmark::State& state) {
  for (auto _ : state) {
    CountingConsumer consumer;
    tavimo::WalkCandidates(kDefaultNumbers, consumer);
    benchmark::DoNotOptimize(consumer.bytes);
  }
  state.SetItemsProcessed(state.iterations() * tavimo::kCandidateCount);
}
BENCHMARK(BM_WalkOnly)->Unit(benchmark::kMicrosecond);

void BM_WalkAndEvaluate(benchmark::State& state) {
  for (auto _ : state) {
    EvaluatingConsumer consumer;
    tavimo::WalkCandidates(kDefaultNumbers, consumer);
    if (consumer.matches != 16) state.SkipWithError("wrong number of matches");
  }
  state.SetItemsProcessed(state.iterations() * tavimo::kCandidateCount);
}
BENCHMARK(BM_WalkAndEvaluate)->Unit(benchmark::kMicrosecond);

void BM_RunSearch(benchmark::State& state) {
  const bool fast = state.range(0) != 0;
  NullHost host;
  for (auto _ : state) tavimo::ShowSearch("7", "-7", "3", "-3", "24",
                                         {.FirstSolutionOnly = false, .FastMode = fast}, host);
  state.SetItemsProcessed(state.iterations() * tavimo::kCandidateCount);
}
BENCHMARK(BM_RunSearch)->Arg(1)->Arg(0)->ArgName("fast")->Unit(benchmark::kMicrosecond);

// Four decimal numbers of a million digits each, fast mode: each text is
// read once a run, not once a candidate.
void BM_RunSearchLongNumbers(benchmark::State& state) {
  const std::size_t digits = static_cast<std::size_t>(state.range(0));
  std::string numbers[4];
  std::uint64_t seed = 12345;
  for (int n = 0; n < 4; ++n) {
    std::string& text = numbers[n];
    if (n % 2 == 1) text.push_back('-');
    text.push_back('1');
    for (std::size_t i = 1; i < digits; ++i) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      if (i == 1) text.push_back('.');
      text.push_back(static_cast<char>('0' + (seed >> 33) % 10));
    }
  }
  NullHost host;
  for (auto _ : state) {
    const tavimo::SearchResult result =
        tavimo::ShowSearch(numbers[0], numbers[1], numbers[2], numbers[3], "24",
                          {.FirstSolutionOnly = false, .FastMode = true}, host);
    if (result.end != tavimo::SearchEnd::Finished) state.SkipWithError("run did not finish");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(4 * digits));
}
BENCHMARK(BM_RunSearchLongNumbers)->Arg(1000)->Arg(1000000)->ArgName("digits")->Unit(benchmark::kMillisecond);

// The 1820 hands of a deck of 1..13, as leaves, for the per-hand figures.
const std::vector<std::array<Extended, 4>>& DeckLeaves() {
  static const std::vector<std::array<Extended, 4>> deck = [] {
    std::vector<std::array<Extended, 4>> hands;
    for (int a = 1; a <= 13; ++a)
      for (int b = a; b <= 13; ++b)
        for (int c = b; c <= 13; ++c)
          for (int d = c; d <= 13; ++d) hands.push_back({Extended(a), Extended(b), Extended(c), Extended(d)});
    return hands;
  }();
  return deck;
}

// Matching trees of each hand of the deck: the hand-level engine.
void BM_DeckHandMatches(benchmark::State& state) {
  const tavimo::MatchWindow window = tavimo::MatchWindowOf(24.0f);
  std::vector<tavimo::HandMatch> matches;
  for (auto _ : state) {
    std::size_t found = 0;
    for (const auto& leaves : DeckLeaves()) {
      matches.clear();
      tavimo::FindHandMatches(leaves, window, matches);
      found += matches.size();
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(DeckLeaves().size()));
}
BENCHMARK(BM_DeckHandMatches)->Unit(benchmark::kMillisecond);

// The deck's hands as a batch reads them, with their matches for 24: what
// --rate and --distinct add to a hand after the search.
struct DeckHand {
  tavimo::PuzzleInput input;
  std::vector<tavimo::HandMatch> matches;
};
const std::vector<DeckHand>& DeckHands() {
  static const std::vector<DeckHand> deck = [] {
    std::vector<DeckHand> hands;
    for (int a = 1; a <= 13; ++a)
      for (int b = a; b <= 13; ++b)
        for (int c = b; c <= 13; ++c)
          for (int d = c; d <= 13; ++d) {
            DeckHand hand{tavimo::ReadPuzzleInput(std::to_string(a), std::to_string(b), std::to_string(c),
                                                  std::to_string(d), "24"),
                          {}};
            tavimo::FindHandMatches(hand.input.NumberValues, tavimo::MatchWindowOf(hand.input.TargetValue),
                                    hand.matches);
            hands.push_back(std::move(hand));
          }
    return hands;
  }();
  return deck;
}

// The rating of each hand of the deck from its matches (batch --rate).
void BM_DeckRating(benchmark::State& state) {
  for (auto _ : state) {
    double seconds = 0;
    for (const DeckHand& hand : DeckHands()) {
      if (const auto rating = tavimo::RateHand(hand.input, hand.matches)) seconds += rating->seconds;
    }
    benchmark::DoNotOptimize(seconds);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(DeckHands().size()));
}
BENCHMARK(BM_DeckRating)->Unit(benchmark::kMillisecond);

// The summary line of each hand of the deck, with and without the number
// of distinct solutions (batch --distinct, batch).
void BM_DeckSummary(benchmark::State& state) {
  const bool classes = state.range(0) != 0;
  for (auto _ : state) {
    std::int64_t count = 0;
    for (const DeckHand& hand : DeckHands()) {
      count += tavimo::SummariseMatches(hand.input, hand.matches, classes).distinctCount;
    }
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(DeckHands().size()));
}
BENCHMARK(BM_DeckSummary)->Arg(0)->Arg(1)->ArgName("distinct")->Unit(benchmark::kMillisecond);

// What one x87 operation costs with a normal and with a subnormal operand:
// the deck above does a few thousand of them a hand, so a subnormal
// constant in the filter shows there as a large multiple of this loop's
// normal figure (on Intel cores an assist costs about seventy operations).
void BM_X87Additions(benchmark::State& state) {
  const Extended step = state.range(0) != 0 ? std::numeric_limits<Extended>::denorm_min() : std::numeric_limits<Extended>::min();
  Extended sum = 1;
  for (auto _ : state) {
    for (int n = 0; n < 1000; ++n) {
      benchmark::DoNotOptimize(step);
      sum = sum + step;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_X87Additions)->Arg(0)->Arg(1)->ArgName("subnormal")->Unit(benchmark::kMicrosecond);

// The same with the per-ordering engine, every tree of every ordering.
void BM_DeckPerOrdering(benchmark::State& state) {
  tavimo::OrderingOutcomes outcomes;
  for (auto _ : state) {
    std::size_t found = 0;
    for (const auto& leaves : DeckLeaves()) {
      for (const auto& order : tavimo::kOrderings) {
        std::array<Extended, 4> ordered;
        for (std::size_t n = 0; n < 4; ++n) ordered[n] = leaves[order[n]];
        tavimo::EvaluateOrdering(ordered, outcomes);
        for (const auto& outcome : outcomes) {
          if (!outcome.ok()) continue;
          const float value = static_cast<float>(outcome.value);
          found += !std::isinf(value) && tavimo::MatchesTarget(value, 24.0f);
        }
      }
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(DeckLeaves().size()));
}
BENCHMARK(BM_DeckPerOrdering)->Unit(benchmark::kMillisecond);

// Five cards, every solution found and written.
void BM_FiveCardsAllSolutions(benchmark::State& state) {
  const std::vector<std::string_view> cards = {"1", "2", "3", "4", "5"};
  const tavimo::CardHand hand = tavimo::ReadCardHand(cards, "24");
  for (auto _ : state) {
    const tavimo::CardSearch search(hand);
    std::size_t bytes = 0;
    for (const tavimo::CardSolution& solution : search.Solutions()) bytes += search.Text(solution.tree).size();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_FiveCardsAllSolutions)->Unit(benchmark::kMillisecond);

// Five and six cards counted by value, as batch --cards does: the number
// of solutions and the first one.
// Under tavimo-cli's heap settings (src/cli/main.cpp): freed blocks stay in
// the heap instead of going back to the kernel after every hand.
void BM_CardsCountByValue(benchmark::State& state) {
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  const std::vector<std::string_view> all = {"1", "2", "3", "4", "5", "6"};
  const std::vector<std::string_view> cards(all.begin(), all.begin() + state.range(0));
  const tavimo::CardHand hand = tavimo::ReadCardHand(cards, "24");
  for (auto _ : state) benchmark::DoNotOptimize(tavimo::CountCardSolutions(hand).solutions);
}
BENCHMARK(BM_CardsCountByValue)->Arg(5)->Arg(6)->ArgName("cards")->Unit(benchmark::kMillisecond);

// For comparison: the straightforward solver, which concatenates each
// candidate from temporaries and parses it with std::stold and exceptions.
class NaiveParser {
 public:
  explicit NaiveParser(std::string text) : text_(std::move(text)) {}
  long double Parse() {
    long double v = Expr();
    if (pos_ != text_.size()) throw std::runtime_error("syntax");
    return v;
  }

 private:
  long double Expr() {
    long double v = Term();
    while (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      char op = text_[pos_++];
      long double r = Term();
      v = op == '+' ? v + r : v - r;
    }
    return v;
  }
  long double Term() {
    long double v = Factor();
    while (pos_ < text_.size() && (text_[pos_] == '*' || text_[pos_] == '/')) {
      char op = text_[pos_++];
      long double r = Factor();
      if (op == '/' && r == 0) throw std::runtime_error("division by zero");
      v = op == '*' ? v * r : v / r;
    }
    return v;
  }
  long double Factor() {
    if (pos_ < text_.size() && text_[pos_] == '(') {
      ++pos_;
      long double v = Expr();
      if (pos_ >= text_.size() || text_[pos_] != ')') throw std::runtime_error("syntax");
      ++pos_;
      return v;
    }
    std::size_t begin = pos_;
    while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) ++pos_;
    if (begin == pos_) throw std::runtime_error("syntax");
    return std::stold(text_.substr(begin, pos_ - begin));
  }
  std::string text_;
  std::size_t pos_ = 0;
};

void BM_NaiveSolver(benchmark::State& state) {
  const std::string ops = "+-*/";
  const char* patterns[11] = {"a1b2c3d",     "(a1b)2c3d",   "a1(b2c)3d",   "a1b2(c3d)",
                              "(a1b2c)3d",   "a1(b2c3d)",   "(a1b)2(c3d)", "((a1b)2c)3d",
                              "(a1(b2c))3d", "a1((b2c)3d)", "a1(b2(c3d))"};
  for (auto _ : state) {
    int matches = 0;
    std::array<int, 4> p = {0, 1, 2, 3};
    do {
      for (char o1 : ops)
        for (char o2 : ops)
          for (char o3 : ops)
            for (const char* pattern : patterns) {
              std::string text;
              for (const char* c = pattern; *c; ++c) {
                if (*c >= 'a' && *c <= 'd') text = text + kDefaultNumbers[p[*c - 'a']];
                else if (*c == '1') text = text + std::string(1, o1);
                else if (*c == '2') text = text + std::string(1, o2);
                else if (*c == '3') text = text + std::string(1, o3);
                else text = text + std::string(1, *c);
              }
              try {
                const float v = static_cast<float>(NaiveParser(text).Parse());
                if (std::fabs(v - 24.0f) < 0.00001f) ++matches;
              } catch (const std::exception&) {
              }
            }
    } while (std::next_permutation(p.begin(), p.end()));
    benchmark::DoNotOptimize(matches);
  }
  state.SetItemsProcessed(state.iterations() * tavimo::kCandidateCount);
}
BENCHMARK(BM_NaiveSolver)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
