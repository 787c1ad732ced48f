// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "batch_input.h"
#include "tavimo/rating.h"

namespace tavimo::cli {

// What a batch line holds, and the columns a batch adds on request after
// the number of solutions.
struct BatchColumns {
  bool distinct = false;  // the number of distinct solutions
  bool rate = false;      // the predicted seconds and the level
  int cards = 4;          // cards of each hand, before its optional target
};

// What solving one hand of a batch gave.
struct Outcome {
  enum class Kind : std::uint8_t { Invalid, Solved, OutOfMemory, Failed };
  Kind kind = Kind::Invalid;
  std::int64_t solutionCount = 0;
  std::int64_t distinctCount = 0;
  std::string firstSolution;
  std::optional<HandRating> rating;  // asked for and the hand has a solution
};

// Solves one hand: its cards, or its cards and a target of its own.
// Never throws; a failure is in the outcome.
Outcome SolveHand(const Hand& hand, std::string_view defaultTarget, const BatchColumns& columns) noexcept;

// Appends the result line of a hand (without its newline) to `line`.
void AppendResultLine(std::string& line, const Hand& hand, const Outcome& outcome,
                      const BatchColumns& columns);

}  // namespace tavimo::cli
