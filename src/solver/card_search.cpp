// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/card_search.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "hand_roots.h"
#include "tavimo/candidates.h"
#include "tavimo/distinct.h"
#include "tavimo/evaluator.h"
#include "tavimo/number_text.h"
#include "tavimo/search_run.h"
#include "tavimo/solution_line.h"

namespace tavimo {
namespace {

int Precedence(int op) noexcept { return IsAdditive(op) ? 1 : 2; }
constexpr int kLeafPrecedence = 3;

}  // namespace

CardHand ReadCardHand(std::span<const std::string_view> cards, std::string_view target) {
  CardHand hand;
  for (std::size_t n = 0; n < cards.size(); ++n) {
    Card card = ReadCard(cards[n], n);
    hand.values.push_back(card.value);
    // Written as a solution line writes it: "(0-7)" becomes "(-7)".
    DisplayRewrite(card.text);
    hand.texts.push_back(std::move(card.text));
  }
  hand.target = ReadTarget(target);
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
    if (LeafCount(mask) == 1) {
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
      for (int op = 0; op < kOperatorCount; ++op)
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
    candidates_ /= LeafCount(sameTextBefore[static_cast<std::size_t>(card)]) + 1;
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

std::vector<CardSolution> CardSearch::Solutions(const BuildProgress& progress) const {
  std::vector<CardSolution> found;
  const std::int64_t total = TreeCount(cards_);
  std::int64_t done = 0;
  const auto advance = [&](std::int64_t trees) {
    done += trees;
    if (progress) progress(done, total);
  };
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
      for (const Operator op : kOperators)
        for (std::int64_t i = 0; i < leftCount; ++i)
          for (std::int64_t j = 0; j < rightCount; ++j) record(left, op, i, j, Perform(op, l[i], r[j]));
      advance(kOperatorCount * leftCount * rightCount);
    }
  } else {
    // The filter of four cards on the last operation (hand_roots.h).
    const RootBounds bounds = RealResultsOf(window);
    std::unique_ptr<float[]> filter;
    std::unique_ptr<std::uint32_t[]> hits;
    std::size_t filterSize = 0;
    // Each unordered split once: T runs over the larger side, x over the
    // smaller, and the six forms cover both orientations.
    for (unsigned big = 1; big < full; ++big) {
      const unsigned small = full ^ big;
      const int bigSize = LeafCount(big), smallSize = LeafCount(small);
      if (bigSize < smallSize || (bigSize == smallSize && big > small)) continue;
      const Extended* t = values_.Trees(big);
      const Extended* xs = values_.Trees(small);
      const std::int64_t bigCount = values_.TreesOf(big), smallCount = values_.TreesOf(small);
      const std::size_t padded = (static_cast<std::size_t>(bigCount) + kScanBlock - 1) / kScanBlock * kScanBlock;
      if (filterSize < padded) {
        filter.reset(new float[padded]);
        hits.reset(new std::uint32_t[padded]);
        filterSize = padded;
      }
      for (std::int64_t i = 0; i < bigCount; ++i) filter[static_cast<std::size_t>(i)] = static_cast<float>(t[i]);
      for (std::size_t i = static_cast<std::size_t>(bigCount); i < padded; ++i) filter[i] = NAN;
      for (std::int64_t j = 0; j < smallCount; ++j) {
        const Extended x = xs[j];
        if (IsNaN(x)) continue;
        const std::size_t passed = ScanRoots(filter.get(), padded, RootIntervals(x, bounds), hits.get());
        for (std::size_t n = 0; n < passed; ++n) {
          const std::int64_t i0 = hits[n];
          const Extended tv = t[i0];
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
      // Both orientations of the split.
      advance(2 * kOperatorCount * bigCount * smallCount);
    }
  }
  std::sort(found.begin(), found.end(), [](const CardSolution& a, const CardSolution& b) { return a.tree < b.tree; });
  return found;
}

namespace {

void WriteText(const CardHand& hand, unsigned mask, std::int64_t tree, std::string& out, int& precedence) {
  if (LeafCount(mask) == 1) {
    out.append(hand.texts[static_cast<std::size_t>(std::countr_zero(mask))]);
    precedence = kLeafPrecedence;
    return;
  }
  const TreeSplit split = SplitOfTree(mask, tree);
  const int own = Precedence(split.op);
  std::string left, right;
  int leftPrecedence = 0, rightPrecedence = 0;
  WriteText(hand, split.left, split.leftTree, left, leftPrecedence);
  WriteText(hand, split.right, split.rightTree, right, rightPrecedence);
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

}  // namespace

std::string CardText(const CardHand& hand, std::int64_t tree) {
  std::string text;
  int precedence = 0;
  WriteText(hand, (1u << hand.values.size()) - 1, tree, text, precedence);
  return text;
}

std::string CardSearch::Text(std::int64_t tree) const { return CardText(hand_, tree); }

std::vector<std::int8_t> CardSearch::Postfix(std::int64_t tree) const {
  std::vector<std::int8_t> tokens;
  const auto walk = [&](auto&& self, unsigned mask, std::int64_t index) -> void {
    if (LeafCount(mask) == 1) {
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

// ---- Counting by value -----------------------------------------------------------
//
// A tree's value is its operation on its two parts' values, so the trees of
// a part that share a value to the bit match or miss together wherever they
// stand. Each part keeps its values as groups: the value, how many of its
// candidate trees take it, and the first of them in the candidates' order.
// A part's groups come from its parts' groups, and the root pairs groups
// through the same filter as the trees' search; the count is exact and the
// first solution is the smallest index among the matching pairs.

namespace {

struct ValueGroup {
  Extended value;
  std::int64_t count;  // candidate trees with this value
  std::int64_t first;  // the first of them, by index within the part
};

// Makes a list's new entries without setting them: a part's list grows by
// the most it may take and is written right after, and clearing millions
// of entries first would cost a sixth of a six-card count.
template <typename T>
struct LeftUnset : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = LeftUnset<U>;
  };
  LeftUnset() = default;
  template <typename U>
  LeftUnset(const LeftUnset<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using ValueGroups = std::vector<ValueGroup, LeftUnset<ValueGroup>>;

// Which cards have an earlier card of the same text: a split keeps the
// candidates' rule (equal-text cards in input order) when no card of the
// left part has one on the right.
class TextOrder {
 public:
  explicit TextOrder(const CardHand& hand) {
    const std::size_t cards = hand.texts.size();
    for (std::size_t card = 0; card < cards; ++card)
      for (std::size_t earlier = 0; earlier < card; ++earlier) {
        if (hand.texts[earlier] == hand.texts[card]) sameTextBefore_[card] |= 1u << earlier;
      }
  }
  bool InOrder(unsigned left, unsigned right) const noexcept {
    for (unsigned rest = left; rest != 0; rest &= rest - 1) {
      if ((sameTextBefore_[std::countr_zero(rest)] & right) != 0) return false;
    }
    return true;
  }

 private:
  unsigned sameTextBefore_[kMaxCards] = {};
};

// The groups of one part from its parts' groups, failures left out. Each
// unordered split {A, B} is taken once: A+B and B+A (A*B and B*A) are equal
// to the bit, so each sum and product is computed once and, when both
// orders are candidates, stands as one entry for both (the counts added,
// the smaller first). Entries of equal value may repeat; MergeEqualValues
// joins them.
void CombineGroups(unsigned mask, const std::vector<ValueGroups>& groups, const TextOrder& order,
                   ValueGroups& out) {
  out.clear();
  // Where each ordered split's trees start within the part.
  std::int64_t base[1u << kMaxCards] = {};
  std::int64_t at = 0;
  std::size_t most = 0;  // entries at most: one allocation for the part
  for (unsigned left = 1; left < mask; ++left) {
    if ((left & ~mask) != 0) continue;
    base[left] = at;
    at += 4 * TreeCount(LeafCount(left)) * TreeCount(LeafCount(mask ^ left));
    most += 4 * groups[left].size() * groups[mask ^ left].size();
  }
  out.reserve(most);
  for (unsigned a = 1; a < mask; ++a) {
    const unsigned b = mask ^ a;
    if ((a & ~mask) != 0 || a > b) continue;
    const bool ab = order.InOrder(a, b), ba = order.InOrder(b, a);
    if (!ab && !ba) continue;
    const std::int64_t aCount = TreeCount(LeafCount(a)), bCount = TreeCount(LeafCount(b));
    const std::int64_t block = aCount * bCount;  // trees of one operator, either order
    const ValueGroups& as = groups[a];
    const ValueGroups& bs = groups[b];
    const std::size_t start = out.size();
    out.resize(start + 8 * as.size() * bs.size());
    ValueGroup* o = out.data() + start;
    const auto emit = [&o](Extended value, std::int64_t count, std::int64_t first) {
      *o = {value, count, first};
      o += !IsNaN(value);
    };
    for (const ValueGroup& x : as)
      for (const ValueGroup& y : bs) {
        const std::int64_t count = x.count * y.count;
        const std::int64_t firstAB = base[a] + x.first * bCount + y.first;  // x op y, operator 0
        const std::int64_t firstBA = base[b] + y.first * aCount + x.first;  // y op x, operator 0
        const Extended sum = Quiet(x.value + y.value), product = Quiet(x.value * y.value);
        if (ab && ba) {
          emit(sum, 2 * count, std::min(firstAB, firstBA));
          emit(product, 2 * count, std::min(firstAB, firstBA) + 2 * block);
        } else {
          emit(sum, count, ab ? firstAB : firstBA);
          emit(product, count, (ab ? firstAB : firstBA) + 2 * block);
        }
        if (ab) {
          emit(Quiet(x.value - y.value), count, firstAB + block);
          emit(Quiet(x.value / y.value), count, firstAB + 3 * block);
        }
        if (ba) {
          emit(Quiet(y.value - x.value), count, firstBA + block);
          emit(Quiet(y.value / x.value), count, firstBA + 3 * block);
        }
      }
    out.resize(static_cast<std::size_t>(o - out.data()));
  }
}

// Joins the entries of equal value (the 80 bits, so 0 and -0 stay apart):
// their counts add up, and the first is the smaller. The order of the
// groups left does not matter to anything that reads them.
void MergeEqualValues(ValueGroups& entries, std::vector<std::int32_t>& slots) {
  std::size_t size = 16;
  while (size < 2 * entries.size()) size *= 2;
  slots.assign(size, -1);
  const auto key = [](Extended value, std::uint64_t& mantissa, std::uint16_t& exponent) {
    const ExtendedBits bits = BitsOf(value);
    mantissa = bits.significand;
    exponent = bits.signExponent;
  };
  std::size_t kept = 0;
  for (std::size_t n = 0; n < entries.size(); ++n) {
    std::uint64_t mantissa;
    std::uint16_t exponent;
    key(entries[n].value, mantissa, exponent);
    std::size_t slot = ((mantissa ^ (mantissa >> 29) ^ (std::uint64_t{exponent} << 47)) * 0x9E3779B97F4A7C15ULL) >>
                       (64 - std::countr_zero(size));
    for (;; slot = (slot + 1) & (size - 1)) {
      if (slots[slot] < 0) {
        slots[slot] = static_cast<std::int32_t>(kept);
        entries[kept++] = entries[n];
        break;
      }
      ValueGroup& group = entries[static_cast<std::size_t>(slots[slot])];
      std::uint64_t groupMantissa;
      std::uint16_t groupExponent;
      key(group.value, groupMantissa, groupExponent);
      if (groupMantissa == mantissa && groupExponent == exponent) {
        group.count += entries[n].count;
        group.first = std::min(group.first, entries[n].first);
        break;
      }
    }
  }
  entries.resize(kept);
}

}  // namespace

CardCount CountCardSolutions(const CardHand& hand) {
  const int cards = static_cast<int>(hand.values.size());
  const unsigned full = (1u << cards) - 1;
  const MatchWindow window = MatchWindowOf(hand.target);
  CardCount result;
  if (cards == 1) {
    if (window.Contains(hand.values[0])) result = {1, CardSolution{0, static_cast<Single>(hand.values[0])}};
    return result;
  }
  const TextOrder order(hand);

  // Merged groups for the parts that the root's parts are built from; the
  // largest parts (all cards but one) only meet a single card at the root,
  // so their entries go there unmerged.
  const int merged = std::max(1, cards - 2);
  std::vector<ValueGroups> groups(std::size_t{1} << cards);
  std::vector<std::int32_t> slots;
  for (unsigned mask = 1; mask < full; ++mask) {
    const int size = LeafCount(mask);
    if (size > merged) continue;
    if (size == 1) {
      groups[mask] = {{hand.values[static_cast<std::size_t>(std::countr_zero(mask))], 1, 0}};
      continue;
    }
    CombineGroups(mask, groups, order, groups[mask]);
    MergeEqualValues(groups[mask], slots);
  }

  std::int64_t rootBase[1u << kMaxCards] = {};
  bool rootInOrder[1u << kMaxCards] = {};
  std::int64_t at = 0;
  for (unsigned left = 1; left < full; ++left) {
    rootBase[left] = at;
    rootInOrder[left] = order.InOrder(left, full ^ left);
    at += 4 * TreeCount(LeafCount(left)) * TreeCount(LeafCount(full ^ left));
  }
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  Extended bestValue = 0;
  // A pair of groups meeting at the root, the left one first.
  const auto record = [&](unsigned left, int op, const ValueGroup& l, const ValueGroup& r, Extended value) {
    if (!window.Contains(value) || !rootInOrder[left]) return;
    result.solutions += l.count * r.count;
    const std::int64_t rightCount = TreeCount(LeafCount(full ^ left));
    const std::int64_t index = rootBase[left] + (op * TreeCount(LeafCount(left)) + l.first) * rightCount + r.first;
    if (index < best) {
      best = index;
      bestValue = value;
    }
  };
  const auto both = [&](unsigned big, unsigned small, const ValueGroup& t, const ValueGroup& x) {
    record(big, 0, t, x, t.value + x.value);
    record(small, 0, x, t, t.value + x.value);
    record(big, 2, t, x, t.value * x.value);
    record(small, 2, x, t, t.value * x.value);
    record(big, 1, t, x, t.value - x.value);
    record(small, 1, x, t, x.value - t.value);
    record(big, 3, t, x, t.value / x.value);
    record(small, 3, x, t, x.value / t.value);
  };

  const bool filtered = cards >= 4 && !window.ContainsZero();
  const RootBounds bounds = RealResultsOf(window);
  ValueGroups unmerged;
  std::vector<float, LeftUnset<float>> filter;                // written whole after each resize
  std::vector<std::uint32_t, LeftUnset<std::uint32_t>> hits;  // read only where the scan wrote
  // Each unordered split once, as the trees' search takes it.
  for (unsigned big = 1; big < full; ++big) {
    const unsigned small = full ^ big;
    const int bigSize = LeafCount(big), smallSize = LeafCount(small);
    if (bigSize < smallSize || (bigSize == smallSize && big > small)) continue;
    const ValueGroups* ts = &groups[big];
    if (bigSize > merged) {
      CombineGroups(big, groups, order, unmerged);
      ts = &unmerged;
    }
    const ValueGroups& xs = groups[small];
    if (!filtered) {
      for (const ValueGroup& t : *ts)
        for (const ValueGroup& x : xs) both(big, small, t, x);
      continue;
    }
    const std::size_t padded = (ts->size() + kScanBlock - 1) / kScanBlock * kScanBlock;
    filter.resize(padded);
    hits.resize(padded);
    for (std::size_t i = 0; i < ts->size(); ++i) filter[i] = static_cast<float>((*ts)[i].value);
    for (std::size_t i = ts->size(); i < padded; ++i) filter[i] = NAN;
    for (const ValueGroup& x : xs) {
      const std::size_t passed = ScanRoots(filter.data(), padded, RootIntervals(x.value, bounds), hits.data());
      for (std::size_t n = 0; n < passed; ++n) both(big, small, (*ts)[hits[n]], x);
    }
  }
  if (result.solutions > 0) result.first = CardSolution{best, static_cast<Single>(bestValue)};
  return result;
}

HandSummary SummariseCards(const CardHand& hand, bool withClasses) {
  HandSummary summary;
  if (!withClasses) {
    const CardCount count = CountCardSolutions(hand);
    summary.solutionCount = count.solutions;
    if (count.first) {
      summary.firstSolution = SolutionLine(CardText(hand, count.first->tree), count.first->value);
    }
    return summary;
  }
  // The classes need every solution's tree.
  const CardSearch search(hand);
  const std::vector<CardSolution> found = search.Solutions();
  summary.solutionCount = static_cast<std::int64_t>(found.size());
  if (found.empty()) return summary;
  summary.firstSolution = SolutionLine(search.Text(found.front().tree), found.front().value);
  DistinctSolutions classes{std::span<const Extended>(hand.values)};
  for (const CardSolution& solution : found) classes.AddPostfix(search.Postfix(solution.tree));
  summary.distinctCount = static_cast<std::int64_t>(classes.size());
  return summary;
}

}  // namespace tavimo
