// SPDX-License-Identifier: GPL-3.0-or-later
// Writes, for each hand read from standard input ("A B C D [TARGET]" a
// line), the traits of every tree that solves it, for fitting the
// difficulty model: one tab-separated row per tree, after a header, with
// the hand's rating as the model stands, its hand traits, the tree's traits
// and its three operations (to try new traits on). A hand
// without a solution gets no row, one that is not valid "invalid".

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tavimo/candidates.h"
#include "tavimo/rating.h"
#include "tavimo/solution_traits.h"

int main() {
  std::cout << "hand\tseconds";
  for (const auto name : tavimo::kHandTraitNames) std::cout << "\thand." << name;
  for (const auto name : tavimo::kTraitNames) std::cout << '\t' << name;
  for (int step = 1; step <= 3; ++step) {
    for (const char* part : {"op", "left", "right", "result"}) std::cout << '\t' << part << step;
  }
  std::cout << '\n';
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    std::vector<std::string> texts;
    for (std::string text; fields >> text;) texts.push_back(text);
    if (texts.size() < 4) continue;
    const std::string cards = texts[0] + " " + texts[1] + " " + texts[2] + " " + texts[3];
    try {
      const tavimo::PuzzleInput input = tavimo::ReadPuzzleInput(
          texts[0], texts[1], texts[2], texts[3], texts.size() > 4 ? texts[4] : "24");
      const auto hand = tavimo::HandTraits(input);
      const auto rating = tavimo::RateHand(input);
      const double seconds = rating ? rating->seconds : 0;
      for (const auto& walk : tavimo::WalkAllSolutions(input)) {
        std::cout << cards << '\t' << seconds;
        for (const double value : hand) std::cout << '\t' << value;
        for (const double value : walk.traits) std::cout << '\t' << value;
        for (const auto& step : walk.steps) {
          std::cout << '\t' << step.op << '\t' << static_cast<double>(step.left) << '\t'
                    << static_cast<double>(step.right) << '\t' << static_cast<double>(step.result);
        }
        std::cout << '\n';
      }
    } catch (const tavimo::InputFailure&) {
      std::cout << cards << "\tinvalid\n";
    }
  }
}
