#include "tavimo/rating.h"

#include <algorithm>
#include <cmath>

#include "tavimo/solution_list.h"
#include "tavimo/texts.h"

namespace tavimo {

// A first model, to be calibrated: fewer distinct solutions is harder.
std::optional<HandRating> RateHand(const PuzzleInput& input) {
  const HandSolutions solutions = FindSolutions(input);
  if (solutions.solutionCount == 0) return std::nullopt;
  HandRating rating;
  rating.seconds = 5.0 + 40.0 / static_cast<double>(solutions.distinct.size());
  rating.level = std::clamp(static_cast<int>(rating.seconds / 10.0) + 1, 1, kLevelCount);
  return rating;
}

std::size_t EasiestSolution(const PuzzleInput&, const HandSolutions&) { return 0; }

std::string_view LevelName(int level) {
  return texts::kLevelNames[static_cast<std::size_t>(std::clamp(level, 1, kLevelCount) - 1)];
}

}  // namespace tavimo
