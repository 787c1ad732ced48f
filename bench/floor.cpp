// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the search engine is measured against: every hand read from
// standard input (four numbers per line, as `tavimo-cli batch` reads them)
// is solved by evaluating all 16896 candidates as straight-line compiled
// code, three checked operations per shape, with no texts and no sharing of
// results. Prints, per hand, its number of solutions; that is all.
//
//   floor < HANDS
//
// bench/floor_ratio.sh times it beside `tavimo-cli batch --jobs 1`.

#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tavimo/candidates.h"
#include "tavimo/engine.h"
#include "tavimo/engine_forms.h"
#include "tavimo/match_rule.h"
#include "tavimo/shapes.h"

namespace {

using tavimo::Operand;

// One shape of an ordering, evaluated by its own compiled tree.
template <std::size_t Shape>
[[gnu::always_inline]] inline int MatchesOfShape(const Operand& a, const Operand& b, const Operand& c, const Operand& d,
                          tavimo::Single target) {
  const Operand outcome = tavimo::EvaluateTree<tavimo::kShapeTrees[Shape]>(a, b, c, d);
  if (!outcome.ok()) return 0;
  const auto value = static_cast<tavimo::Single>(outcome.value);
  return !std::isinf(value) && tavimo::MatchesTarget(value, target) ? 1 : 0;
}

// All 704 shapes of an ordering, unrolled.
template <std::size_t... Shapes>
int MatchesOfOrdering(const Operand& a, const Operand& b, const Operand& c, const Operand& d,
                      tavimo::Single target, std::index_sequence<Shapes...>) {
  return (MatchesOfShape<Shapes>(a, b, c, d, target) + ...);
}

long long Solve(const tavimo::PuzzleInput& input) {
  long long solutions = 0;
  for (const auto& ordering : tavimo::kOrderings) {
    const Operand a{input.NumberValues[ordering[0]]}, b{input.NumberValues[ordering[1]]},
        c{input.NumberValues[ordering[2]]}, d{input.NumberValues[ordering[3]]};
    solutions += MatchesOfOrdering(a, b, c, d, input.TargetValue,
                                   std::make_index_sequence<tavimo::kShapesPerOrdering>());
  }
  return solutions;
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    std::vector<std::string> texts;
    for (std::string text; fields >> text;) texts.push_back(text);
    if (texts.size() != 4 && texts.size() != 5) continue;
    try {
      const tavimo::PuzzleInput input = tavimo::ReadPuzzleInput(
          texts[0], texts[1], texts[2], texts[3], texts.size() == 5 ? texts[4] : "24");
      std::cout << line << '\t' << Solve(input) << '\n';
    } catch (const tavimo::InputFailure&) {
      std::cout << line << "\tinvalid\n";
    }
  }
  return 0;
}
