#pragma once

// The solutions of one hand as data, for whoever needs more than the lines
// a run shows: the difficulty rating, the practice window's hints. Each
// distinct solution is named by the candidate that stands for its class
// (the first of the class in walking order), so its tree can be walked
// again with ComputeTree over the ordering's leaves.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tavimo/candidates.h"

namespace tavimo {

struct DistinctSolution {
  int ordering = 0;   // 0..23, an index into kOrderings
  int tree = 0;       // TreeIndex within the ordering
  int position = 0;   // walk position of the class's first candidate, 0..16895
  std::string line;   // as a run lists it: display text, "=", value text
};

struct HandSolutions {
  std::int64_t solutionCount = 0;           // every matching candidate
  std::vector<DistinctSolution> distinct;  // one per class, in walking order
};

// Every solution of the prepared input, grouped into classes as a run with
// classes groups them. Throws std::bad_alloc when memory runs out.
HandSolutions FindSolutions(const PuzzleInput& input);

}  // namespace tavimo
