// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/candidate_walk.h"

#include "tavimo/engine.h"

namespace tavimo {

void WalkCandidates(const std::array<std::string, 4>& numberTexts, CandidateConsumer& consumer) {
  OrderingTexts texts;
  std::string candidate;
  for (const auto& ordering : kOrderings) {
    texts.LayOut(numberTexts, ordering);
    consumer.OrderingStarted();
    for (int shape = 0; shape < kShapesPerOrdering; ++shape) {
      // Built afresh each time: the consumer may have changed it.
      texts.Build(shape, candidate);
      if (consumer.CandidateReady(candidate) == WalkAnswer::Stop) return;
    }
  }
}

}  // namespace tavimo
