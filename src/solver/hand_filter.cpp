// SPDX-License-Identifier: GPL-3.0-or-later
// The fast path of the hand-level engine for four leaves: every subtree of
// one, two and three leaves computed once, and each candidate's last
// operation tested through a single-precision filter before it is performed.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "hand_roots.h"
#include "tavimo/simd_path.h"

namespace tavimo {
namespace {

// The subtrees of four leaves in canonical order, by mask. The trees of
// three leaves are kept only rounded to single, for the filter; the few
// that pass it are computed again exactly.
struct Subtrees {
  Extended leaf[4];
  Extended pairs[16][8];
  alignas(64) float triples[16][192];
};

// Each mask of three leaves: its splits in canonical order, 32 trees each.
constexpr std::array<std::array<unsigned, 6>, 16> kTripleSplits = [] {
  std::array<std::array<unsigned, 6>, 16> splits{};
  for (unsigned mask = 7; mask < kFullMask; ++mask) {
    if (std::popcount(mask) != 3) continue;
    std::size_t at = 0;
    for (unsigned left = 1; left < mask; ++left) {
      if ((left & ~mask) == 0) splits[mask][at++] = left;
    }
  }
  return splits;
}();

// The pairs i∘j then j∘i of each two leaves (the lower leaf is the first
// split); j+i and j*i are i+j and i*j bit for bit. A failed pair is NaN:
// x/0 is infinite and y/x would turn it into a zero.
void ComputePairs(Subtrees& s) noexcept {
  for (unsigned mask = 3; mask < kFullMask; ++mask) {
    if (LeafCount(mask) != 2) continue;
    const Extended a = s.leaf[std::countr_zero(mask)];
    const Extended b = s.leaf[31 - std::countl_zero(mask)];
    Extended* p = s.pairs[mask];
    p[0] = Quiet(a + b);
    p[1] = Quiet(a - b);
    p[2] = Quiet(a * b);
    p[3] = Quiet(a / b);
    p[4] = p[0];
    p[5] = Quiet(b - a);
    p[6] = p[2];
    p[7] = Quiet(b / a);
  }
}

template <Operator Op>
[[gnu::always_inline]] inline void LeafWithPair(Extended x, const Extended* pair, float* out) noexcept {
  for (int r = 0; r < 8; ++r) out[r] = static_cast<float>(Perform(Op, x, pair[r]));
}
template <Operator Op>
[[gnu::always_inline]] inline void PairWithLeaf(const Extended* pair, Extended x, float* out) noexcept {
  for (int l = 0; l < 8; ++l) out[l] = static_cast<float>(Perform(Op, pair[l], x));
}

// One leaf against the pair trees of the other two leaves of a mask of three:
// where, among the mask's 192 trees, its leaf-first and pair-first blocks start.
struct TripleGroup {
  unsigned mask;
  int leaf;
  unsigned pair;
  int leafFirst;
  int pairFirst;
};
constexpr std::array<TripleGroup, 12> kTripleGroups = [] {
  std::array<TripleGroup, 12> groups{};
  std::size_t n = 0;
  for (unsigned mask = 7; mask < kFullMask; ++mask) {
    if (std::popcount(mask) != 3) continue;
    int block[16] = {};
    int at = 0;
    for (unsigned left = 1; left < mask; ++left) {
      if ((left & ~mask) != 0) continue;
      block[left] = at;
      at += 32;
    }
    for (unsigned left = 1; left < mask; ++left) {
      if ((left & ~mask) != 0 || std::popcount(left) != 1) continue;
      groups[n++] = {mask, std::countr_zero(left), mask ^ left, block[left], block[mask ^ left]};
    }
  }
  return groups;
}();

// The 192 trees of each three leaves: each split (leaf | pair or pair |
// leaf) has 4 operators x 8 pair trees. A pair-then-leaf block takes its
// sums and products from the leaf-then-pair block of the mirror split.
// An overflow or a division by zero stays infinite here: at the root it
// can only give infinity, NaN or, as x/T, zero, and zero is outside every
// window this path takes.
void ComputeTripleGroup(Subtrees& s, const TripleGroup& g) noexcept {
  const Extended x = s.leaf[g.leaf];
  const Extended* pair = s.pairs[g.pair];
  float* leafFirst = s.triples[g.mask] + g.leafFirst;
  float* pairFirst = s.triples[g.mask] + g.pairFirst;
  LeafWithPair<kAdd>(x, pair, leafFirst);
  LeafWithPair<kSubtract>(x, pair, leafFirst + 8);
  LeafWithPair<kMultiply>(x, pair, leafFirst + 16);
  LeafWithPair<kDivide>(x, pair, leafFirst + 24);
  for (int n = 0; n < 8; ++n) pairFirst[n] = leafFirst[n];
  PairWithLeaf<kSubtract>(pair, x, pairFirst + 8);
  for (int n = 0; n < 8; ++n) pairFirst[16 + n] = leafFirst[16 + n];
  PairWithLeaf<kDivide>(pair, x, pairFirst + 24);
}

void ComputeTriples(Subtrees& s) noexcept {
  for (const TripleGroup& g : kTripleGroups) ComputeTripleGroup(s, g);
}

// ---- The trees of three leaves in double ---------------------------------------------
//
// The filter only sees each tree of three leaves rounded to single, so
// those trees can be computed in double, eight lanes at a time, instead of
// one by one in long double. That is safe when every leaf and pair value is
// zero, NaN or of a magnitude in [2^-400, 2^400): a product or quotient in
// double then lies within 2^-51 of the long double one, and a sum or
// difference within 2^-31 of it unless it cancels below 2^-20 of its
// operands' magnitudes; a leaf and pair with such a sum have their 48
// trees computed again in long double. Widened's 2^-30 covers the rest
// (docs/engine-error-bounds.md, section 4).

// The 48 trees of one group: x+p, x-p, x*p, x/p, p+x, p-x, p*x, p/x for the
// eight pair trees p. Returns nonzero when a sum or difference cancelled
// below 2^-20 of |x| + |p| (|p - x| is |x - p| bit for bit). Written as a
// plain loop for the compiler to vectorise; it is compiled once per vector
// path, and every lane does the same IEEE operations, so each path gives
// the same bits.
[[gnu::always_inline]] inline unsigned TripleGroupInDouble(double x, const double* p, float* leafFirst,
                                                           float* pairFirst) noexcept {
  unsigned cancelled = 0;
  for (int r = 0; r < 8; ++r) {
    const double sum = x + p[r], difference = x - p[r];
    const double scale = (std::fabs(x) + std::fabs(p[r])) * 0x1p-20;
    cancelled |= static_cast<unsigned>(std::fabs(sum) < scale) | static_cast<unsigned>(std::fabs(difference) < scale);
    leafFirst[r] = pairFirst[r] = static_cast<float>(sum);
    leafFirst[8 + r] = static_cast<float>(difference);
    leafFirst[16 + r] = pairFirst[16 + r] = static_cast<float>(x * p[r]);
    leafFirst[24 + r] = static_cast<float>(x / p[r]);
    pairFirst[8 + r] = static_cast<float>(p[r] - x);
    pairFirst[24 + r] = static_cast<float>(p[r] / x);
  }
  return cancelled;
}

// Every group; bit n of the result says that group n cancelled.
using TriplesBlock = unsigned (*)(const double* leaf, const double (*pairs)[8], float (*triples)[192]) noexcept;

[[gnu::always_inline]] inline unsigned TriplesInDouble(const double* leaf, const double (*pairs)[8],
                                                       float (*triples)[192]) noexcept {
  unsigned cancelled = 0;
  for (std::size_t n = 0; n < kTripleGroups.size(); ++n) {
    const TripleGroup& g = kTripleGroups[n];
    float* out = triples[g.mask];
    cancelled |= (TripleGroupInDouble(leaf[g.leaf], pairs[g.pair], out + g.leafFirst, out + g.pairFirst) != 0 ? 1u : 0u)
                 << n;
  }
  return cancelled;
}

unsigned TriplesSse2(const double* leaf, const double (*pairs)[8], float (*triples)[192]) noexcept {
  return TriplesInDouble(leaf, pairs, triples);
}
TAVIMO_VECTOR_TARGET("avx2") unsigned TriplesAvx2(const double* leaf, const double (*pairs)[8],
                                             float (*triples)[192]) noexcept {
  return TriplesInDouble(leaf, pairs, triples);
}
TAVIMO_VECTOR_TARGET("avx512f") unsigned TriplesAvx512(const double* leaf, const double (*pairs)[8],
                                                  float (*triples)[192]) noexcept {
  return TriplesInDouble(leaf, pairs, triples);
}

// Zero, NaN, or a magnitude in [2^-400, 2^400), which double holds with
// room to spare: sums, differences, products and quotients of two such
// values neither overflow nor underflow in double. The range is read off
// the exponent bits, as an x87 comparison per value costs more than the
// rest of the conversion.
bool FitsDouble(const Extended& v) noexcept {
  const unsigned exponent = BitsOf(v).signExponent & 0x7fffu;  // biased by 16383
  if (exponent >= 16383 - 400 && exponent < 16383 + 400) return true;
  return v == 0 || IsNaN(v);
}

bool LeavesFitDouble(const Subtrees& s) noexcept {
  for (const Extended v : s.leaf) {
    if (!FitsDouble(v)) return false;
  }
  return true;
}

// Every pair value fits double (docs/engine-error-bounds.md, section 3).
bool PairsFitDouble(const Subtrees& s) noexcept {
  for (unsigned mask = 3; mask < kFullMask; ++mask) {
    if (LeafCount(mask) != 2) continue;
    for (const Extended v : s.pairs[mask]) {
      if (!FitsDouble(v)) return false;
    }
  }
  return true;
}

// The trees of three leaves in double when the leaves and pairs fit it,
// with the groups that cancelled computed again in long double; in long
// double throughout otherwise.
void ComputeTriplesFast(Subtrees& s, bool pairsFit) noexcept {
  if (!pairsFit || !LeavesFitDouble(s)) {
    ComputeTriples(s);
    return;
  }
  double leaf[4];
  double pairs[16][8];
  for (int n = 0; n < 4; ++n) leaf[n] = static_cast<double>(s.leaf[n]);
  for (unsigned mask = 3; mask < kFullMask; ++mask) {
    if (LeafCount(mask) != 2) continue;
    for (int r = 0; r < 8; ++r) pairs[mask][r] = static_cast<double>(s.pairs[mask][r]);
  }
  const TriplesBlock triples =
      ForSimdPath<TriplesBlock>(CurrentSimdPath(), &TriplesSse2, &TriplesAvx2, &TriplesAvx512);
  for (unsigned cancelled = triples(leaf, pairs, s.triples); cancelled != 0; cancelled &= cancelled - 1) {
    ComputeTripleGroup(s, kTripleGroups[static_cast<std::size_t>(std::countr_zero(cancelled))]);
  }
}

// A tree of three leaves, exactly.
Extended TripleValue(const Subtrees& s, unsigned mask, int tree) noexcept {
  const unsigned left = kTripleSplits[mask][static_cast<std::size_t>(tree / 32)];
  const Operator op = static_cast<Operator>(tree % 32 / 8);
  const int pairTree = tree % 8;
  if (LeafCount(left) == 1) return Perform(op, s.leaf[std::countr_zero(left)], s.pairs[mask ^ left][pairTree]);
  return Perform(op, s.pairs[left][pairTree], s.leaf[std::countr_zero(mask ^ left)]);
}

// ---- The filter (hand_roots.h) ----------------------------------------------------

// The exact roots of one form for the subtree T and the leaf x; each match
// is recorded for every orientation the form stands for.
void TestRoot(RootForm form, unsigned subtreeMask, unsigned leafMask, int t, Extended tValue, Extended x,
              const MatchWindow& window, std::vector<HandMatch>& out) {
  switch (form) {
    case kSum:
    case kProduct: {
      const Operator op = form == kSum ? kAdd : kMultiply;
      const Extended value = Perform(op, tValue, x);
      if (!window.Contains(value)) return;
      EmitRoot(RootIndex(subtreeMask, op, t, 0), value, out);
      EmitRoot(RootIndex(leafMask, op, 0, t), value, out);
      return;
    }
    case kTMinusX:
    case kTOverX: {
      const Operator op = form == kTMinusX ? kSubtract : kDivide;
      const Extended value = Perform(op, tValue, x);
      if (window.Contains(value)) EmitRoot(RootIndex(subtreeMask, op, t, 0), value, out);
      return;
    }
    case kXMinusT:
    case kXOverT: {
      const Operator op = form == kXMinusT ? kSubtract : kDivide;
      const Extended value = Perform(op, x, tValue);
      if (window.Contains(value)) EmitRoot(RootIndex(leafMask, op, 0, t), value, out);
      return;
    }
    case kRootForms: break;
  }
}

// Three leaves against the fourth, on either side.
void MatchTriplesAgainstLeaves(const Subtrees& s, const MatchWindow& window, std::vector<HandMatch>& out) {
  static_assert(192 % kScanBlock == 0);
  const RootBounds bounds = RealResultsOf(window);
  for (unsigned leafMask = 1; leafMask < kFullMask; leafMask <<= 1) {
    const unsigned subtreeMask = kFullMask ^ leafMask;
    const Extended x = s.leaf[std::countr_zero(leafMask)];
    const RootIntervals intervals(x, bounds);
    const float* filter = s.triples[subtreeMask];
    std::uint32_t hits[192];
    const std::size_t found = ScanRoots(filter, 192, intervals, hits);
    for (std::size_t n = 0; n < found; ++n) {
      const int k = static_cast<int>(hits[n]);
      for (int form = 0; form < kRootForms; ++form) {
        if (intervals.Holds(form, filter[k])) {
          TestRoot(static_cast<RootForm>(form), subtreeMask, leafMask, k, TripleValue(s, subtreeMask, k), x, window,
                   out);
        }
      }
    }
  }
}

// Two leaves against the other two. Each pair list holds its sum and
// product twice (trees 0 and 4, 2 and 6), and a split's sums and products
// serve both its orientations, so each distinct operation is tested once
// and its match recorded for every tree it stands for.
constexpr int kDistinctPairTrees[6] = {0, 1, 2, 3, 5, 7};
constexpr int kTwin[8] = {4, -1, 6, -1, -1, -1, -1, -1};

// The six operations of two pair trees a (left) and b (right), by bit.
enum PairForm { kPairSum, kPairProduct, kPairDifference, kPairReverse, kPairQuotient, kPairInverse };

// Tests the forms whose bits are set exactly and records their matches.
void MatchPairForms(const Subtrees& s, unsigned left, int i0, int j0, unsigned forms, const MatchWindow& window,
                    std::vector<HandMatch>& out) {
  const unsigned right = kFullMask ^ left;
  const Extended a = s.pairs[left][i0], b = s.pairs[right][j0];
  // Every (i, j) that the distinct pair trees i0 and j0 stand for.
  const auto each = [&](auto&& record) {
    for (int i = i0; i >= 0; i = i == i0 ? kTwin[i0] : -1)
      for (int j = j0; j >= 0; j = j == j0 ? kTwin[j0] : -1) record(i, j);
  };
  const auto both = [&](Operator op, Extended value) {
    if (!window.Contains(value)) return;
    each([&](int i, int j) {
      EmitRoot(RootIndex(left, op, i, j), value, out);
      EmitRoot(RootIndex(right, op, j, i), value, out);
    });
  };
  const auto leftFirst = [&](Operator op, Extended value) {
    if (window.Contains(value)) each([&](int i, int j) { EmitRoot(RootIndex(left, op, i, j), value, out); });
  };
  const auto rightFirst = [&](Operator op, Extended value) {
    if (window.Contains(value)) each([&](int i, int j) { EmitRoot(RootIndex(right, op, j, i), value, out); });
  };
  if (forms >> kPairSum & 1) both(kAdd, a + b);
  if (forms >> kPairProduct & 1) both(kMultiply, a * b);
  if (forms >> kPairDifference & 1) leftFirst(kSubtract, a - b);
  if (forms >> kPairReverse & 1) rightFirst(kSubtract, b - a);
  if (forms >> kPairQuotient & 1) leftFirst(kDivide, a / b);
  if (forms >> kPairInverse & 1) rightFirst(kDivide, b / a);
}

// The filter for two against two: each operation done in double on the
// pair values rounded to double. Its error against the exact operation on
// the long double values is below 2^-50 of the operands' and the result's
// magnitudes; the window is widened by 2^-48 of the operands' and 2^-47 of
// the farthest a result near it can be, and whatever passes is tested
// exactly (docs/engine-error-bounds.md, section 3).
//
// One left pair tree against the right ones, padded with NaN to eight: the
// forms each of them passes, by bit. Written as a plain loop for the
// compiler to vectorise; it is compiled once per vector path, and every
// lane does the same IEEE operations, so each path gives the same bits.
template <int kColumns>
[[gnu::always_inline]] inline void PairHits(double a, const double* right, double middle, double half,
                                            unsigned* hits) noexcept {
  const double reach = std::fabs(middle) + half;
  for (int j = 0; j < kColumns; ++j) {
    const double b = right[j];
    const double size = (std::fabs(a) + std::fabs(b)) * 0x1p-48;
    // The margin for the value's own magnitude taken at its largest: a
    // value near enough lies within reach + size of zero (and a sliver),
    // so 2^-47 of that covers 2^-48 of it, once for all six forms.
    const double tolerance = half + size + (reach + size) * 0x1p-47;
    const auto near = [&](double value) { return std::fabs(value - middle) <= tolerance; };
    hits[j] = static_cast<unsigned>(near(a + b)) << kPairSum | static_cast<unsigned>(near(a * b)) << kPairProduct |
              static_cast<unsigned>(near(a - b)) << kPairDifference |
              static_cast<unsigned>(near(b - a)) << kPairReverse |
              static_cast<unsigned>(near(a / b)) << kPairQuotient |
              static_cast<unsigned>(near(b / a)) << kPairInverse;
  }
}

using PairHitsBlock = void (*)(const double (*left)[8], const double* right, double middle, double half,
                               unsigned (*hits)[8]) noexcept;

// Two lanes take the six pairs in three steps; the wider paths take the
// padded row of eight in one or two (its last two columns are not read).
void PairHitsSse2(const double (*left)[8], const double* right, double middle, double half,
                  unsigned (*hits)[8]) noexcept {
  for (int i = 0; i < 6; ++i) PairHits<6>((*left)[i], right, middle, half, hits[i]);
}
TAVIMO_VECTOR_TARGET("avx2") void PairHitsAvx2(const double (*left)[8], const double* right, double middle, double half,
                                          unsigned (*hits)[8]) noexcept {
  for (int i = 0; i < 6; ++i) PairHits<8>((*left)[i], right, middle, half, hits[i]);
}
TAVIMO_VECTOR_TARGET("avx512f") void PairHitsAvx512(const double (*left)[8], const double* right, double middle,
                                               double half, unsigned (*hits)[8]) noexcept {
  for (int i = 0; i < 6; ++i) PairHits<8>((*left)[i], right, middle, half, hits[i]);
}

void FilterPairsAgainstPairs(const Subtrees& s, const MatchWindow& window, std::vector<HandMatch>& out) {
  const double low = static_cast<double>(window.low), high = static_cast<double>(window.high);
  const double middle = (low + high) / 2;
  const double half = (high - low) / 2 + std::fabs(middle) * 0x1p-48;
  const PairHitsBlock pairHits =
      ForSimdPath<PairHitsBlock>(CurrentSimdPath(), &PairHitsSse2, &PairHitsAvx2, &PairHitsAvx512);
  for (const unsigned left : {3u, 5u, 6u}) {
    const unsigned right = kFullMask ^ left;
    double l[8], r[8];
    for (int n = 0; n < 6; ++n) {
      l[n] = static_cast<double>(s.pairs[left][kDistinctPairTrees[n]]);
      r[n] = static_cast<double>(s.pairs[right][kDistinctPairTrees[n]]);
    }
    l[6] = l[7] = r[6] = r[7] = std::numeric_limits<double>::quiet_NaN();
    unsigned hits[6][8];
    pairHits(&l, r, middle, half, hits);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        if (hits[i][j] != 0) MatchPairForms(s, left, kDistinctPairTrees[i], kDistinctPairTrees[j], hits[i][j], window, out);
      }
  }
}

// The same, every operation tested exactly.
void MatchPairsAgainstPairs(const Subtrees& s, const MatchWindow& window, std::vector<HandMatch>& out) {
  for (const unsigned left : {3u, 5u, 6u})
    for (const int i0 : kDistinctPairTrees)
      for (const int j0 : kDistinctPairTrees) MatchPairForms(s, left, i0, j0, 0x3f, window, out);
}

}  // namespace

void FindHandMatches(const std::array<Extended, 4>& leaves, const MatchWindow& window,
                     std::vector<HandMatch>& out) {
  // A window that holds zero has no pole-free intervals for x/T.
  if (window.ContainsZero()) {
    FindHandMatchesExactly(leaves, window, out);
    return;
  }
  Subtrees s;
  for (int n = 0; n < 4; ++n) s.leaf[n] = leaves[static_cast<std::size_t>(n)];
  ComputePairs(s);
  const bool pairsFit = PairsFitDouble(s);
  ComputeTriplesFast(s, pairsFit);
  MatchTriplesAgainstLeaves(s, window, out);
  if (pairsFit) {
    FilterPairsAgainstPairs(s, window, out);
  } else {
    MatchPairsAgainstPairs(s, window, out);
  }
}

}  // namespace tavimo
