#include "tavimo/card_search.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

#include "hand_roots.h"
#include "tavimo/candidates.h"
#include "tavimo/distinct.h"
#include "tavimo/evaluator.h"
#include "tavimo/number_text.h"
#include "tavimo/search_run.h"

namespace tavimo {
namespace {

int Precedence(int op) noexcept { return op < 2 ? 1 : 2; }
constexpr int kLeafPrecedence = 3;

InputFailureKind CardFailure(std::size_t card) noexcept {
  return card < 4 ? static_cast<InputFailureKind>(card) : static_cast<InputFailureKind>(card + 1);
}

}  // namespace

CardHand ReadCardHand(std::span<const std::string_view> cards, std::string_view target) {
  CardHand hand;
  for (std::size_t n = 0; n < cards.size(); ++n) {
    try {
      hand.texts.push_back(PrepareNumberText(cards[n]));
    } catch (const InputFailure&) {
      throw InputFailure(CardFailure(n));
    }
  }
  for (std::size_t n = 0; n < cards.size(); ++n) {
    const EvaluationOutcome leaf = TryEvaluate(hand.texts[n]);
    if (!leaf.ok) throw InputFailure(CardFailure(n));
    hand.values.push_back(leaf.value);
    // Written as a solution line writes it: "(0-7)" becomes "(-7)".
    DisplayRewrite(hand.texts[n]);
  }
  const std::optional<Extended> targetValue = ConvertNumberText(target);
  if (!targetValue) throw InputFailure(InputFailureKind::Target);
  const Single rounded = static_cast<Single>(*targetValue);
  if (std::isinf(rounded)) throw InputFailure(InputFailureKind::Target);
  hand.target = rounded;
  return hand;
}

CardSearch::CardSearch(const CardHand& hand) : hand_(hand), cards_(static_cast<int>(hand.values.size())) {
  const unsigned masks = 1u << cards_;
  const unsigned full = masks - 1;
  values_.Compute(hand.values.data(), cards_, std::max(cards_ - 1, 1));

  // Which cards have an earlier card of the same text.
  std::vector<unsigned> sameTextBefore(static_cast<std::size_t>(cards_), 0);
  for (int card = 0; card < cards_; ++card)
    for (int earlier = 0; earlier < card; ++earlier) {
      if (hand.texts[static_cast<std::size_t>(earlier)] == hand.texts[static_cast<std::size_t>(card)]) {
        sameTextBefore[static_cast<std::size_t>(card)] |= 1u << earlier;
      }
    }
  // A split keeps equal-text cards in order when no card on the left has a
  // card of the same text and an earlier position on the right.
  splitInOrder_.assign(masks, 0);
  for (unsigned left = 1; left < masks; ++left) {
    bool inOrder = true;
    for (int card = 0; card < cards_; ++card) {
      if ((left >> card & 1) != 0 && (sameTextBefore[static_cast<std::size_t>(card)] & ~left) != 0) {
        inOrder = false;
      }
    }
    splitInOrder_[left] = inOrder;
  }

  for (const unsigned before : sameTextBefore) allCanonical_ = allCanonical_ && before == 0;
  offsets_.assign(masks, 0);
  std::size_t total = 0;
  for (unsigned mask = 1; mask < full || (mask == full && cards_ == 1); ++mask) {
    offsets_[mask] = total;
    total += static_cast<std::size_t>(values_.TreesOf(mask));
  }
  if (!allCanonical_) canonical_.assign(total, 0);
  for (unsigned mask = 1; !allCanonical_ && (mask < full || (mask == full && cards_ == 1)); ++mask) {
    std::uint8_t* flag = canonical_.data() + offsets_[mask];
    if (std::popcount(mask) == 1) {
      *flag = 1;
      continue;
    }
    for (unsigned left = 1; left < mask; ++left) {
      if ((left & ~mask) != 0) continue;
      const unsigned right = mask ^ left;
      bool inOrder = true;
      for (int card = 0; card < cards_; ++card) {
        if ((left >> card & 1) != 0 && (sameTextBefore[static_cast<std::size_t>(card)] & right) != 0) {
          inOrder = false;
        }
      }
      const std::int64_t leftCount = values_.TreesOf(left), rightCount = values_.TreesOf(right);
      for (int op = 0; op < 4; ++op)
        for (std::int64_t i = 0; i < leftCount; ++i)
          for (std::int64_t j = 0; j < rightCount; ++j) {
            *flag++ = inOrder && Canonical(left, i) && Canonical(right, j);
          }
    }
  }

  rootBase_.assign(masks, 0);
  std::int64_t at = 0;
  for (unsigned left = 1; left < full; ++left) {
    rootBase_[left] = at;
    at += 4 * values_.TreesOf(left) * values_.TreesOf(full ^ left);
  }

  // Trees that exchange equal-text cards are one candidate.
  candidates_ = TreeCount(cards_);
  for (int card = 0; card < cards_; ++card) {
    candidates_ /= std::popcount(sameTextBefore[static_cast<std::size_t>(card)]) + 1;
  }
}

Extended CardSearch::RootValue(unsigned left, int op, std::int64_t leftTree, std::int64_t rightTree) const noexcept {
  return Quiet(Perform(op, values_.Trees(left)[leftTree], values_.Trees(FullMask() ^ left)[rightTree]));
}

std::int64_t CardSearch::RootIndex(unsigned left, int op, std::int64_t leftTree,
                                   std::int64_t rightTree) const noexcept {
  const std::int64_t leftCount = values_.TreesOf(left), rightCount = values_.TreesOf(FullMask() ^ left);
  return rootBase_[left] + (op * leftCount + leftTree) * rightCount + rightTree;
}

std::vector<CardSolution> CardSearch::Solutions() const {
  std::vector<CardSolution> found;
  const MatchWindow window = MatchWindowOf(hand_.target);
  const unsigned full = FullMask();
  // A match of the ordered split left|right, kept when it is a candidate.
  const auto record = [&](unsigned left, int op, std::int64_t i, std::int64_t j, Extended value) {
    if (!window.Contains(value)) return;
    if (!splitInOrder_[left] || !Canonical(left, i) || !Canonical(full ^ left, j)) return;
    found.push_back({RootIndex(left, op, i, j), static_cast<Single>(value)});
  };

  if (cards_ == 1) {
    const Extended value = values_.Trees(1)[0];
    if (window.Contains(value)) found.push_back({0, static_cast<Single>(value)});
    return found;
  }
  if (cards_ <= 3 || window.ContainsZero()) {
    for (unsigned left = 1; left < full; ++left) {
      const unsigned right = full ^ left;
      const Extended* l = values_.Trees(left);
      const Extended* r = values_.Trees(right);
      const std::int64_t leftCount = values_.TreesOf(left), rightCount = values_.TreesOf(right);
      for (int op = 0; op < 4; ++op)
        for (std::int64_t i = 0; i < leftCount; ++i)
          for (std::int64_t j = 0; j < rightCount; ++j) record(left, op, i, j, Perform(op, l[i], r[j]));
    }
  } else {
    // The filter of four cards on the last operation (hand_roots.h).
    constexpr Extended kRounding = 0x1p-58L;
    const Extended low = window.low - std::fabs(window.low) * kRounding;
    const Extended high = window.high + std::fabs(window.high) * kRounding;
    std::unique_ptr<float[]> filter;
    std::size_t filterSize = 0;
    // Each unordered split once: T runs over the larger side, x over the
    // smaller, and the six forms cover both orientations.
    for (unsigned big = 1; big < full; ++big) {
      const unsigned small = full ^ big;
      const int bigSize = std::popcount(big), smallSize = std::popcount(small);
      if (bigSize < smallSize || (bigSize == smallSize && big > small)) continue;
      const Extended* t = values_.Trees(big);
      const Extended* xs = values_.Trees(small);
      const std::int64_t bigCount = values_.TreesOf(big), smallCount = values_.TreesOf(small);
      const std::size_t padded = static_cast<std::size_t>((bigCount + 3) / 4 * 4);
      if (filterSize < padded) {
        filter.reset(new float[padded]);
        filterSize = padded;
      }
      for (std::int64_t i = 0; i < bigCount; ++i) filter[static_cast<std::size_t>(i)] = static_cast<float>(t[i]);
      for (std::size_t i = static_cast<std::size_t>(bigCount); i < padded; ++i) filter[i] = NAN;
      for (std::int64_t j = 0; j < smallCount; ++j) {
        const Extended x = xs[j];
        if (std::isnan(x)) continue;
        __m128 lows[kRootForms], highs[kRootForms];
        for (int form = 0; form < kRootForms; ++form) {
          const Interval interval = RootInterval(static_cast<RootForm>(form), x, low, high);
          lows[form] = _mm_set1_ps(interval.low);
          highs[form] = _mm_set1_ps(interval.high);
        }
        for (std::size_t i = 0; i < padded; i += 4) {
          const __m128 v = _mm_loadu_ps(filter.get() + i);
          __m128 any = _mm_setzero_ps();
          for (int form = 0; form < kRootForms; ++form) {
            any = _mm_or_ps(any, _mm_and_ps(_mm_cmpge_ps(v, lows[form]), _mm_cmple_ps(v, highs[form])));
          }
          if (_mm_movemask_ps(any) == 0) continue;
          for (std::size_t k = i; k < i + 4 && k < static_cast<std::size_t>(bigCount); ++k) {
            const std::int64_t i0 = static_cast<std::int64_t>(k);
            const Extended tv = t[k];
            // Exact, both orientations where the form has two.
            record(big, 0, i0, j, tv + x);
            record(small, 0, j, i0, tv + x);
            record(big, 2, i0, j, tv * x);
            record(small, 2, j, i0, tv * x);
            record(big, 1, i0, j, tv - x);
            record(small, 1, j, i0, x - tv);
            record(big, 3, i0, j, tv / x);
            record(small, 3, j, i0, x / tv);
          }
        }
      }
    }
  }
  std::sort(found.begin(), found.end(), [](const CardSolution& a, const CardSolution& b) { return a.tree < b.tree; });
  return found;
}

void CardSearch::WriteText(unsigned mask, std::int64_t tree, std::string& out, int& precedence) const {
  if (std::popcount(mask) == 1) {
    out.append(hand_.texts[static_cast<std::size_t>(std::countr_zero(mask))]);
    precedence = kLeafPrecedence;
    return;
  }
  const TreeSplit split = SplitOfTree(mask, tree);
  const int own = Precedence(split.op);
  std::string left, right;
  int leftPrecedence = 0, rightPrecedence = 0;
  WriteText(split.left, split.leftTree, left, leftPrecedence);
  WriteText(split.right, split.rightTree, right, rightPrecedence);
  // Left association: a left operand of the same level reads back as is.
  if (leftPrecedence < own) {
    out.push_back('(');
    out.append(left);
    out.push_back(')');
  } else {
    out.append(left);
  }
  out.push_back(kOperatorTexts[split.op]);
  if (rightPrecedence <= own) {
    out.push_back('(');
    out.append(right);
    out.push_back(')');
  } else {
    out.append(right);
  }
  precedence = own;
}

std::string CardSearch::Text(std::int64_t tree) const {
  std::string text;
  int precedence = 0;
  WriteText(FullMask(), tree, text, precedence);
  return text;
}

std::vector<std::int8_t> CardSearch::Postfix(std::int64_t tree) const {
  std::vector<std::int8_t> tokens;
  const auto walk = [&](auto&& self, unsigned mask, std::int64_t index) -> void {
    if (std::popcount(mask) == 1) {
      tokens.push_back(static_cast<std::int8_t>(std::countr_zero(mask)));
      return;
    }
    const TreeSplit split = SplitOfTree(mask, index);
    self(self, split.left, split.leftTree);
    self(self, split.right, split.rightTree);
    tokens.push_back(static_cast<std::int8_t>(-1 - split.op));
  };
  walk(walk, FullMask(), tree);
  return tokens;
}

HandSummary SummariseCards(const CardHand& hand, bool withClasses) {
  const CardSearch search(hand);
  const std::vector<CardSolution> found = search.Solutions();
  HandSummary summary;
  summary.solutionCount = static_cast<std::int64_t>(found.size());
  if (found.empty()) return summary;
  summary.firstSolution = search.Text(found.front().tree);
  summary.firstSolution.push_back('=');
  summary.firstSolution.append(FormatGeneral(found.front().value, 7, 3));
  if (withClasses) {
    DistinctSolutions classes{std::span<const Extended>(hand.values)};
    for (const CardSolution& solution : found) classes.AddPostfix(search.Postfix(solution.tree));
    summary.distinctCount = static_cast<std::int64_t>(classes.size());
  }
  return summary;
}

}  // namespace tavimo
