#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "batch_input.h"

namespace tavimo::cli {

// What solving one hand of a batch gave.
struct Outcome {
  enum class Kind : std::uint8_t { Invalid, Solved, OutOfMemory, Failed };
  Kind kind = Kind::Invalid;
  std::int64_t solutionCount = 0;
  std::int64_t distinctCount = 0;
  std::string firstSolution;
};

// Solves one hand: four numbers, or four and a target of its own.
// Never throws; a failure is in the outcome.
Outcome SolveHand(const Hand& hand, std::string_view defaultTarget, bool distinct) noexcept;

// Appends the result line of a hand (without its newline) to `line`.
void AppendResultLine(std::string& line, const Hand& hand, const Outcome& outcome, bool distinct);

}  // namespace tavimo::cli
