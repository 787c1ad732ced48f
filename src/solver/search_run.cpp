// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/search_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "tavimo/candidates.h"
#include "tavimo/distinct.h"
#include "tavimo/engine.h"
#include "tavimo/hand_engine.h"
#include "tavimo/match_rule.h"
#include "tavimo/number_text.h"
#include "tavimo/solution_line.h"
#include "tavimo/texts.h"

namespace tavimo {
namespace {

using Counter = std::int64_t;

// What a run needs of one tree of an ordering: its value in single
// precision, whether it failed (in the evaluator, or too large for single
// precision) and whether it matches the target.
struct TreeResult {
  Single value = 0;
  bool failed = false;
  bool match = false;
};
using OrderingResults = std::array<TreeResult, kTreesPerOrdering>;

// One run: its flags, input, counters and first solution live here and
// nowhere else, so a run started from inside a Yield has its own and
// leaves this one's alone.
class SearchRun {
 public:
  SearchRun(SearchHost& host, SearchOptions options, const PuzzleInput& input)
      : host_(host),
        firstSolutionOnly_(options.FirstSolutionOnly),
        fastMode_(options.FastMode),
        input_(input) {
    if (!fastMode_) {
      results_.resize(kOrderingCount);
      outcomes_ = std::make_unique<HandOutcomes>();
    }
    valueTexts_.resize(std::size_t{1} << kValueTextBits);
    if (options.Distinct) classes_.emplace(input_.NumberValues);
    repeats_ = FirstOrderingsWithSameLeaves(input_.NumberValues);
  }

  // The 16896 candidates in walking order, until the end or the first
  // solution with FirstSolutionOnly.
  void Walk() {
    if (fastMode_) {
      WalkFast();
      return;
    }
    EvaluateHand(input_.NumberValues, *outcomes_);
    for (int ordering = 0; ordering < kOrderingCount; ++ordering) {
      host_.Yield();
      const OrderingResults& results = ResultsOf(ordering);
      texts_.LayOut(input_.NumberTexts, kOrderings[static_cast<std::size_t>(ordering)]);
      for (int shape = 0; shape < kShapesPerOrdering; ++shape) {
        ++TriedCount;
        host_.Progress(TriedCount, SolutionCount);
        const int tree = kShapeTrees[static_cast<std::size_t>(shape)];
        const TreeResult& result = results[static_cast<std::size_t>(tree)];
        texts_.Build(shape, candidate_);
        if (result.failed) {
          candidate_.append(texts::kErrorSuffix);
          host_.Candidate(candidate_, CandidateOutcome::Failed, false);
          continue;
        }
        DisplayRewrite(candidate_);
        AppendValueText(candidate_, CachedValueText(result.value));
        if (result.match) {
          if (Solution(ordering, tree)) return;
        } else {
          host_.Candidate(candidate_, CandidateOutcome::Value, false);
        }
      }
    }
  }

  // A fast run shows only its solutions: the hand's matching trees are
  // found at once, and the walk goes from one of their candidates to the
  // next, handing the bar the candidates in between in one call.
  void WalkFast() {
    FindHandMatches(input_.NumberValues, MatchWindowOf(input_.TargetValue), matches_);
    found_.clear();
    for (const HandMatch& match : matches_) {
      const TreeShapes& shapes = kTreeShapes[match.tree];
      for (int n = 0; n < shapes.count; ++n) {
        const int shape = kShapesByTree[static_cast<std::size_t>(shapes.begin + n)];
        found_.push_back({match.ordering * kShapesPerOrdering + shape, match.tree, match.value});
      }
    }
    std::sort(found_.begin(), found_.end(),
              [](const Found& x, const Found& y) { return x.position < y.position; });
    auto next = found_.begin();
    for (int ordering = 0; ordering < kOrderingCount; ++ordering) {
      const int end = (ordering + 1) * kShapesPerOrdering;
      if (next != found_.end() && next->position < end) {
        texts_.LayOut(input_.NumberTexts, kOrderings[static_cast<std::size_t>(ordering)]);
      }
      for (; next != found_.end() && next->position < end; ++next) {
        TriedCount = next->position + 1;
        ShowProgress();
        texts_.Build(next->position - ordering * kShapesPerOrdering, candidate_);
        DisplayRewrite(candidate_);
        AppendValueText(candidate_, CachedValueText(next->value));
        if (Solution(ordering, next->tree)) return;
      }
      TriedCount = end;
      ShowProgress();
    }
  }

  bool stopped() const noexcept { return stopped_; }
  Counter triedCount() const noexcept { return TriedCount; }
  Counter solutionCount() const noexcept { return SolutionCount; }
  Counter distinctCount() const noexcept {
    return classes_ ? static_cast<Counter>(classes_->size()) : 0;
  }
  const std::string& firstSolution() const noexcept { return firstSolution_; }

 private:
  // The results of one ordering, from the hand's outcomes. An ordering
  // whose leaves repeat an earlier one's has its results already.
  const OrderingResults& ResultsOf(int ordering) {
    const int earlier = repeats_[static_cast<std::size_t>(ordering)];
    OrderingResults& results = results_[static_cast<std::size_t>(earlier)];
    if (earlier != ordering) return results;
    const OrderingOutcomes& outcomes = (*outcomes_)[static_cast<std::size_t>(ordering)];
    for (int tree = 0; tree < kTreesPerOrdering; ++tree) {
      const Operand& outcome = outcomes[static_cast<std::size_t>(tree)];
      TreeResult& result = results[static_cast<std::size_t>(tree)];
      result.value = outcome.ok() ? static_cast<Single>(outcome.value) : Single{0};
      result.failed = !outcome.ok() || std::isinf(result.value);
      result.match = !result.failed && MatchesTarget(result.value, input_.TargetValue);
    }
    return results;
  }

  // Moves the bar over the candidates taken since it last moved.
  void ShowProgress() {
    if (progressShown_ == TriedCount) return;
    host_.Progress(TriedCount, SolutionCount);
    progressShown_ = TriedCount;
  }

  // The value text of a single-precision value. A run writes many of them
  // but meets far fewer values, so it keeps the recent ones.
  const std::string& CachedValueText(Single value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    ValueTextSlot& slot = valueTexts_[(bits * 0x9e3779b1u) >> (32 - kValueTextBits)];
    if (!slot.used || slot.bits != bits) {
      slot.text = tavimo::ValueText(value);
      slot.bits = bits;
      slot.used = true;
    }
    return slot.text;
  }

  // A matching candidate, its line in candidate_. True when the run stops.
  bool Solution(int ordering, int tree) {
    bool opensClass = true;
    if (classes_) {
      // An ordering that repeats an earlier one's leaves repeats its
      // formulas too: each of its solutions is in a class already.
      const bool repeats = repeats_[static_cast<std::size_t>(ordering)] != ordering;
      opensClass = !repeats && classes_->Add(ordering, tree);
    }
    host_.Candidate(candidate_, CandidateOutcome::Solution, opensClass);
    ++SolutionCount;
    if (SolutionCount == 1) firstSolution_ = candidate_;
    if (!firstSolutionOnly_) return false;
    stopped_ = true;
    return true;
  }

  SearchHost& host_;
  const bool firstSolutionOnly_;
  const bool fastMode_;
  const PuzzleInput& input_;
  Counter TriedCount = 0;
  Counter SolutionCount = 0;
  Counter progressShown_ = 0;  // fast mode: the bar's position as handed over
  std::string firstSolution_;  // kept here: the list may have been refilled by a nested run
  bool stopped_ = false;

  std::array<int, kOrderingCount> repeats_{};  // the first ordering with the same leaves
  std::vector<OrderingResults> results_;      // slow mode, by ordering
  std::unique_ptr<HandOutcomes> outcomes_;    // slow mode
  struct Found {
    int position;  // in the walk, 0..16895
    int tree;
    Single value;
  };
  std::vector<HandMatch> matches_;  // fast mode
  std::vector<Found> found_;
  std::optional<DistinctSolutions> classes_;
  OrderingTexts texts_;
  std::string candidate_;  // the candidate in hand, then its line
  struct ValueTextSlot {
    std::uint32_t bits = 0;
    bool used = false;
    std::string text;
  };
  static constexpr int kValueTextBits = 10;
  std::vector<ValueTextSlot> valueTexts_;
};

}  // namespace

void DisplayRewrite(std::string& text) {
  // In place: the text only gets shorter, and the written part never
  // overtakes the part still to be read. Every slow-mode line goes through
  // here, so it looks for "(" with memchr and compares by hand.
  char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* read = begin;
  char* write = begin;
  while (true) {
    const char* bracket = static_cast<const char*>(std::memchr(read, '(', static_cast<std::size_t>(end - read)));
    if (bracket == nullptr) break;
    if (end - bracket >= 3 && bracket[1] == '0' && bracket[2] == '-') {
      const std::size_t keep = static_cast<std::size_t>(bracket - read);
      if (write != read) std::memmove(write, read, keep);
      write += keep;
      *write++ = '(';
      *write++ = '-';
      read = bracket + 3;
    } else {
      const std::size_t keep = static_cast<std::size_t>(bracket + 1 - read);
      if (write != read) std::memmove(write, read, keep);
      write += keep;
      read = bracket + 1;
    }
  }
  if (write != read) {
    std::memmove(write, read, static_cast<std::size_t>(end - read));
    text.resize(text.size() - static_cast<std::size_t>(read - write));
  }
}

SearchResult RunSearch(std::string_view number1, std::string_view number2,
                       std::string_view number3, std::string_view number4,
                       std::string_view target, SearchOptions options, SearchHost& host) noexcept {
  SearchResult result;
  // Both outlive the try block, so that a failure can still tell how far
  // the run came.
  PuzzleInput input;
  std::optional<SearchRun> run;
  const auto countsSoFar = [&] {
    if (!run) return;
    result.triedCount = run->triedCount();
    result.solutionCount = run->solutionCount();
    result.distinctCount = run->distinctCount();
    result.firstSolution = run->firstSolution();
  };
  try {
    try {
      input = ReadPuzzleInput(number1, number2, number3, number4, target);
    } catch (const InputFailure&) {
      host.Finished(result);
      return result;
    }

    host.InputAccepted();
    host.Yield();
    run.emplace(host, options, input);
    host.Started(kCandidateCount);

    run->Walk();
    countsSoFar();
    result.end = run->stopped() ? SearchEnd::FirstSolution : SearchEnd::Finished;
    host.Finished(result);
    return result;
  } catch (const std::bad_alloc&) {
    try {
      countsSoFar();
    } catch (...) {
    }
    result.end = SearchEnd::OutOfMemory;
    // Telling it may need memory too.
    try {
      host.Finished(result);
    } catch (...) {
    }
  } catch (...) {
    // A failing host ends the run; nothing reaches the window's handler.
    try {
      countsSoFar();
    } catch (...) {
    }
    result.end = SearchEnd::Failed;
  }
  return result;
}

}  // namespace tavimo
