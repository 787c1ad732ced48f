// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Holds the search engine to the text evaluator: every candidate of an
// input evaluated from its text and by the engine, in each of its forms
// (an ordering's shared trees, one tree at a time, the compiled templates),
// must give the same outcome bit for bit: the same value, or the same
// failure.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "tavimo/candidates.h"
#include "tavimo/card_search.h"
#include "tavimo/engine.h"
#include "tavimo/engine_forms.h"
#include "tavimo/hand_engine.h"
#include "tavimo/match_rule.h"
#include "tavimo/simd_path.h"
#include "tavimo/evaluator.h"

namespace tavimo::engine_check {

using CompiledTree = Operand (*)(const Operand&, const Operand&, const Operand&, const Operand&);

template <std::size_t... Trees>
constexpr std::array<CompiledTree, sizeof...(Trees)> CompiledTrees(std::index_sequence<Trees...>) {
  return {&EvaluateTree<static_cast<int>(Trees)>...};
}
inline constexpr auto kCompiledTrees = CompiledTrees(std::make_index_sequence<kTreesPerOrdering>());

// The 80 bits of the value, not the padding of long double.
inline bool SameOutcome(const EvaluationOutcome& text, const Operand& engine) {
  if (text.ok != engine.ok()) return false;
  if (!text.ok) return text.kind == engine.kind();
  return BitsOf(text.value) == BitsOf(engine.value);
}

inline std::string Describe(const EvaluationOutcome& outcome) {
  if (!outcome.ok) return "failure " + std::to_string(static_cast<int>(outcome.kind));
  const ExtendedBits bits = BitsOf(outcome.value);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04x:%016llx", bits.signExponent,
                static_cast<unsigned long long>(bits.significand));
  return buffer;
}

inline std::string Describe(const Operand& outcome) {
  EvaluationOutcome as;
  as.ok = outcome.ok();
  as.value = outcome.value;
  if (!as.ok) as.kind = outcome.kind();
  return Describe(as);
}

// The first candidate on which the engine and the evaluator differ, as a
// message; empty when they agree on all 16896.
inline std::string FirstDifference(const PuzzleInput& input) {
  OrderingTexts texts;
  OrderingOutcomes shared;
  std::string candidate;
  for (const auto& ordering : kOrderings) {
    std::array<Extended, 4> leaves;
    for (std::size_t n = 0; n < 4; ++n) leaves[n] = input.NumberValues[ordering[n]];
    const Operand a{leaves[0]}, b{leaves[1]}, c{leaves[2]}, d{leaves[3]};
    EvaluateOrdering(leaves, shared);
    texts.LayOut(input.NumberTexts, ordering);
    for (int shape = 0; shape < kShapesPerOrdering; ++shape) {
      texts.Build(shape, candidate);
      const int tree = kShapeTrees[static_cast<std::size_t>(shape)];
      const EvaluationOutcome reference = TryEvaluate(candidate);
      const Operand forms[3] = {shared[static_cast<std::size_t>(tree)], EvaluateTreeAt(tree, leaves),
                                kCompiledTrees[static_cast<std::size_t>(tree)](a, b, c, d)};
      static const char* const kFormNames[3] = {"shared", "one tree", "compiled"};
      for (int form = 0; form < 3; ++form) {
        if (!SameOutcome(reference, forms[form])) {
          return candidate + ": evaluator " + Describe(reference) + ", " + kFormNames[form] +
                 " engine " + Describe(forms[form]);
        }
      }
    }
  }
  return {};
}

// The hand-level engine against the per-ordering one: every outcome, and
// the matching trees found with the filter, on every vector path, and
// without it, for the target.
inline std::string HandDifference(const PuzzleInput& input, Single target) {
  static HandOutcomes hand;
  EvaluateHand(input.NumberValues, hand);
  OrderingOutcomes reference;
  std::vector<std::uint32_t> want;
  for (int ordering = 0; ordering < kOrderingCount; ++ordering) {
    std::array<Extended, 4> leaves;
    for (std::size_t n = 0; n < 4; ++n) leaves[n] = input.NumberValues[kOrderings[static_cast<std::size_t>(ordering)][n]];
    EvaluateOrdering(leaves, reference);
    for (int tree = 0; tree < kTreesPerOrdering; ++tree) {
      const Operand& expected = reference[static_cast<std::size_t>(tree)];
      const Operand& got = hand[static_cast<std::size_t>(ordering)][static_cast<std::size_t>(tree)];
      if (expected.failure != got.failure || (expected.ok() && BitsOf(expected.value) != BitsOf(got.value))) {
        return "ordering " + std::to_string(ordering) + " tree " + std::to_string(tree) + ": per ordering " +
               Describe(expected) + ", per hand " + Describe(got);
      }
      if (!expected.ok()) continue;
      const Single value = static_cast<Single>(expected.value);
      if (!std::isinf(value) && MatchesTarget(value, target)) {
        want.push_back(static_cast<std::uint32_t>(ordering * kTreesPerOrdering + tree));
      }
    }
  }
  const MatchWindow window = MatchWindowOf(target);
  const auto differs = [&](const std::vector<HandMatch>& found, std::string_view how) -> std::string {
    std::vector<std::uint32_t> got;
    for (const HandMatch& match : found) got.push_back(static_cast<std::uint32_t>(match.ordering * kTreesPerOrdering + match.tree));
    std::sort(got.begin(), got.end());
    if (got == want) return {};
    return std::string(how) + " matches: " + std::to_string(got.size()) + " found, " + std::to_string(want.size()) +
           " expected";
  };
  std::vector<HandMatch> exact;
  FindHandMatchesExactly(input.NumberValues, window, exact);
  if (std::string difference = differs(exact, "exact"); !difference.empty()) return difference;
  // The filter on each vector path the processor has.
  const SimdPath before = CurrentSimdPath();
  std::string difference;
  for (const SimdPath path : AvailableSimdPaths()) {
    UseSimdPath(path);
    std::vector<HandMatch> filtered;
    FindHandMatches(input.NumberValues, window, filtered);
    difference = differs(filtered, "filtered (" + std::string(SimdPathName(path)) + ")");
    if (!difference.empty()) break;
  }
  UseSimdPath(before);
  return difference;
}

// Five cards (the hand's four and a fifth) counted by value against the
// trees' search, on every vector path: the same number of solutions and the
// same first one.
inline std::string CountDifference(const std::vector<std::string>& texts, const std::string& target) {
  std::vector<std::string_view> cards(texts.begin(), texts.end());
  CardHand hand;
  try {
    hand = ReadCardHand(cards, target);
  } catch (const InputFailure&) {
    return {};
  }
  const std::vector<CardSolution> want = CardSearch(hand).Solutions();
  const SimdPath before = CurrentSimdPath();
  std::string difference;
  for (const SimdPath path : AvailableSimdPaths()) {
    UseSimdPath(path);
    const CardCount got = CountCardSolutions(hand);
    const bool same = got.solutions == static_cast<std::int64_t>(want.size()) &&
                      got.first.has_value() == !want.empty() &&
                      (want.empty() || (got.first->tree == want.front().tree && got.first->value == want.front().value));
    if (!same) {
      difference = "counted by value (" + std::string(SimdPathName(path)) + "): " + std::to_string(got.solutions) +
                   " solutions, the trees " + std::to_string(want.size());
      break;
    }
  }
  UseSimdPath(before);
  return difference;
}

}  // namespace tavimo::engine_check
