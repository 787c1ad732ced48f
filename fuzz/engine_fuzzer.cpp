// SPDX-License-Identifier: GPL-3.0-or-later
// The search engine against the text evaluator on arbitrary hands: the
// bytes are split at blanks into four number texts (and a point or a comma
// as the separator, by the first byte); every hand that is accepted must
// give the same outcome for all 16896 candidates either way. Then the
// hand-level engine against the per-ordering one, its filter on every
// vector path the processor has, for a target that one of the candidates
// reaches (chosen by the first byte) and for 24. Last, the four texts and a
// fifth card, counted by value against the trees' search.

#include <cstddef>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine_check.h"
#include "fuzz_check.h"
#include "tavimo/candidates.h"
#include "tavimo/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 400) return 0;
  tavimo::SetDecimalSeparator(data[0] % 2 == 0 ? '.' : ',');
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> texts;
  std::size_t start = 0;
  while (texts.size() < 4 && start <= bytes.size()) {
    std::size_t end = bytes.find(' ', start);
    if (end == std::string_view::npos) end = bytes.size();
    texts.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  while (texts.size() < 4) texts.emplace_back("1");

  tavimo::PuzzleInput input;
  try {
    input = tavimo::ReadPuzzleInput(texts[0], texts[1], texts[2], texts[3], "24");
  } catch (const tavimo::InputFailure&) {
    return 0;
  }
  const std::string difference = tavimo::engine_check::FirstDifference(input);
  if (!difference.empty()) std::fprintf(stderr, "%s\n", difference.c_str());
  FUZZ_CHECK(difference.empty());

  static tavimo::HandOutcomes outcomes;
  tavimo::EvaluateHand(input.NumberValues, outcomes);
  const tavimo::Operand& pick = outcomes[data[0] % tavimo::kOrderingCount][(data[0] * 7u) % tavimo::kTreesPerOrdering];
  const float reached = pick.ok() ? static_cast<float>(pick.value) : 24.0f;
  for (const float target : {reached, 24.0f}) {
    if (std::isinf(target)) continue;
    const std::string handDifference = tavimo::engine_check::HandDifference(input, target);
    if (!handDifference.empty()) std::fprintf(stderr, "%s\n", handDifference.c_str());
    FUZZ_CHECK(handDifference.empty());
  }

  // The same texts and a fifth card, counted by value and by tree.
  std::vector<std::string> five = texts;
  five.push_back(std::to_string(data[0] % 13 + 1));
  for (const char* target : {"24", "0"}) {
    const std::string countDifference = tavimo::engine_check::CountDifference(five, target);
    if (!countDifference.empty()) std::fprintf(stderr, "%s\n", countDifference.c_str());
    FUZZ_CHECK(countDifference.empty());
  }
  return 0;
}
