// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The candidate texts of a run, one at a time in their fixed order: the
// plain walk that the engine replaces, kept for tests and benchmarks that
// need every candidate as a text.

#include <array>
#include <string>

#include "tavimo/candidates.h"

namespace tavimo {

enum class WalkAnswer { GoOn, Stop };

class CandidateConsumer {
 public:
  virtual ~CandidateConsumer() = default;
  // Before the first candidate of each of the 24 orderings.
  virtual void OrderingStarted() = 0;
  // Each candidate in turn; the text is the consumer's to change.
  virtual WalkAnswer CandidateReady(std::string& candidate) = 0;
};

// Hands all 16896 candidates to the consumer in their fixed order, built one
// at a time, until the consumer answers Stop.
void WalkCandidates(const std::array<std::string, 4>& numberTexts, CandidateConsumer& consumer);

}  // namespace tavimo
