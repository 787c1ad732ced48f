// SPDX-License-Identifier: GPL-3.0-or-later
// The number of classes of a four-card hand's matches, for a batch: every
// tree's key is worked out once for the process and then looked up.

#include <atomic>

#include "scratch.h"
#include "tavimo/distinct.h"
#include "tavimo/hand_engine.h"
#include "tavimo/shapes.h"

namespace tavimo {
namespace {

// The ways four cards can be equal, as their variables (each card's is the
// number of the first card equal to it among the distinct values): the
// strings v0 v1 v2 v3 with v0 = 0 and each at most one above those before.
constexpr int kPatterns = 15;
constexpr int PatternCode(const int* v) { return v[1] + 2 * (v[2] + 3 * v[3]); }
constexpr auto kPatternOfCode = [] {
  std::array<std::int8_t, 24> index{};
  for (auto& i : index) i = -1;
  int next = 0;
  for (int v1 = 0; v1 <= 1; ++v1)
    for (int v2 = 0; v2 <= v1 + 1; ++v2)
      for (int v3 = 0; v3 <= (v1 > v2 ? v1 : v2) + 1; ++v3) {
        const int v[4] = {0, v1, v2, v3};
        index[static_cast<std::size_t>(PatternCode(v))] = static_cast<std::int8_t>(next++);
      }
  return index;
}();

// The key of every tree of every ordering, by pattern: written once by
// whichever thread needs it first (every thread works out the same bits),
// read by all. Residues are below 2^61, so the first one's top bits say
// what is known: none at first (the tables start at zero, and only what a
// run reaches is touched), kKnown when the three are written, with
// kNoValue when the tree has no value at the points.
constexpr int kPoints = DistinctSolutions::kPoints;
constexpr std::uint64_t kKnown = std::uint64_t{1} << 63;
constexpr std::uint64_t kNoValue = std::uint64_t{1} << 62;
std::atomic<std::uint64_t> gKeys[kPatterns][kOrderingCount][kTreesPerOrdering][kPoints];

}  // namespace

std::size_t DistinctSolutions::CountClasses(const std::array<Extended, 4>& cardValues,
                                            std::span<const HandMatch> matches, std::uint32_t orderings) {
  int variableOf[kMaxCards] = {};
  VariablesOf(cardValues, variableOf);
  const auto pattern = static_cast<std::size_t>(kPatternOfCode[static_cast<std::size_t>(PatternCode(variableOf))]);

  Scratch<Key, kHandTrees> keyRoom(matches.size());
  Scratch<TreeOfOrdering, kHandTrees> missingRoom(matches.size());
  Key* const keys = keyRoom.get();
  TreeOfOrdering* const missing = missingRoom.get();
  std::size_t keyCount = 0;
  std::size_t missingCount = 0;
  std::size_t undefined = 0;
  for (const HandMatch& match : matches) {
    if ((orderings >> match.ordering & 1) == 0) continue;
    auto& residues = gKeys[pattern][match.ordering][match.tree];
    const std::uint64_t first = residues[0].load(std::memory_order_acquire);
    if ((first & kKnown) == 0) {
      missing[missingCount++] = {match.ordering, match.tree, kTreeShapes[match.tree].count};
    } else if ((first & kNoValue) != 0) {
      // No value at the residues' points: a class of its own each time.
      undefined += kTreeShapes[match.tree].count;
    } else {
      Key& key = keys[keyCount++];
      key.residues = {first & ~kKnown, residues[1].load(std::memory_order_relaxed),
                      residues[2].load(std::memory_order_relaxed)};
    }
  }
  if (missingCount > 0) {
    // The trees met for the first time, worked out together (one inversion).
    Scratch<Key, kHandTrees> foundRoom(missingCount);
    Scratch<bool, kHandTrees> definedRoom(missingCount);
    Key* const found = foundRoom.get();
    bool* const defined = definedRoom.get();
    const DistinctSolutions classes(cardValues);
    classes.TreeKeys(std::span(missing, missingCount), found, defined);
    for (std::size_t n = 0; n < missingCount; ++n) {
      const TreeOfOrdering& t = missing[n];
      auto& residues = gKeys[pattern][t.ordering][t.tree];
      if (defined[n]) {
        residues[1].store(found[n].residues[1], std::memory_order_relaxed);
        residues[2].store(found[n].residues[2], std::memory_order_relaxed);
        residues[0].store(found[n].residues[0] | kKnown, std::memory_order_release);
        keys[keyCount++] = found[n];
      } else {
        residues[0].store(kKnown | kNoValue, std::memory_order_release);
        undefined += t.times;
      }
    }
  }
  return UniqueKeys(keys, keyCount) + undefined;
}

}  // namespace tavimo
