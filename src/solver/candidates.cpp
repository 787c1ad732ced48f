// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/candidates.h"

#include <cmath>

#include "tavimo/engine.h"
#include "tavimo/evaluator.h"
#include "tavimo/number_text.h"
#include "tavimo/shapes.h"
#include "tavimo/texts.h"

namespace tavimo {

// Turns number and target texts into the values a search works on, and writes candidate
// expressions as text. Reading stops at the first refused text by throwing InputFailure.
// Expressions take two steps: LayOut or LayOutShape fills bracket patterns with one ordering's
// numbers, then Build copies a pattern and sets its three operators. Build reads whatever was last
// laid out, so the layout for that shape and ordering must come first.
InputFailure::InputFailure(InputFailureKind kind)
    : std::runtime_error(std::string(texts::kInputFailure)), kind_(kind) {}

std::string PrepareNumberText(std::string_view text) {
  const std::optional<Extended> value = ConvertNumberText(text);
  if (!value || !IsCandidateNumberForm(text)) throw InputFailure(InputFailureKind::Number1);
  // Wrapped by its first character, not its value: "-0" must become "(0-0)"
  // too, or the evaluator would meet a sign.
  if (text.front() == '-') {
    std::string wrapped;
    // Room for "(", "0" and ")": "-7" becomes "(0-7)".
    wrapped.reserve(text.size() + 3);
    wrapped.append("(0").append(text).push_back(')');
    return wrapped;
  }
  return std::string(text);
}

Card ReadCard(std::string_view text, std::size_t position) {
  const InputFailureKind kind = kCardFailureKinds.at(position);
  Card card;
  try {
    card.text = PrepareNumberText(text);
  } catch (const InputFailure&) {
    // The general kind is replaced by the one for this position, so the failure tells which card
    // was refused.
    throw InputFailure(kind);
  }
  // Every accepted text evaluates; one that did not would have been refused.
  const EvaluationOutcome leaf = TryEvaluate(card.text);
  if (!leaf.ok) throw InputFailure(kind);
  card.value = leaf.value;
  return card;
}

Single ReadTarget(std::string_view text) {
  const std::optional<Extended> value = ConvertNumberText(text);
  if (!value) throw InputFailure(InputFailureKind::Target);
  const Single rounded = static_cast<Single>(*value);
  // Tested after rounding, because a value that is finite as Extended can become infinite as
  // Single.
  if (std::isinf(rounded)) throw InputFailure(InputFailureKind::Target);
  return rounded;
}

PuzzleInput ReadPuzzleInput(std::string_view number1, std::string_view number2,
                            std::string_view number3, std::string_view number4,
                            std::string_view target) {
  PuzzleInput input;
  const std::string_view numbers[4] = {number1, number2, number3, number4};
  for (std::size_t n = 0; n < 4; ++n) {
    Card card = ReadCard(numbers[n], n);
    input.NumberTexts[n] = std::move(card.text);
    input.NumberValues[n] = card.value;
  }
  input.TargetValue = ReadTarget(target);
  return input;
}

void OrderingTexts::LayOut(const std::array<std::string, 4>& numberTexts,
                           const std::array<std::uint8_t, 4>& ordering) {
  for (int t = 0; t < kPatternCount; ++t) LayOutPattern(numberTexts, ordering, t);
}

// Refills just the pattern this shape uses; the others keep the text of an earlier ordering.
void OrderingTexts::LayOutShape(const std::array<std::string, 4>& numberTexts,
                                const std::array<std::uint8_t, 4>& ordering, int shape) {
  LayOutPattern(numberTexts, ordering, shape % kPatternCount);
}

void OrderingTexts::LayOutPattern(const std::array<std::string, 4>& numberTexts,
                                  const std::array<std::uint8_t, 4>& ordering, int t) {
  Pattern& layout = patterns_[static_cast<std::size_t>(t)];
  layout.text.clear();
  for (char piece : kBracketPatterns[t]) {
    if (piece >= 'a' && piece <= 'd') {
      // The letter picks a place in the ordering, which holds the card's index: with ordering {2,
      // 0, 1, 3}, 'a' writes numberTexts[2].
      layout.text.append(numberTexts[ordering[static_cast<std::size_t>(piece - 'a')]]);
    } else if (piece >= '1' && piece <= '3') {
      // Offsets are recorded for each layout because number texts differ in length. The '+' holds
      // the place of a one-character operator.
      layout.operatorAt[piece - '1'] = layout.text.size();
      layout.text.push_back('+');
    } else {
      layout.text.push_back(piece);
    }
  }
}

void OrderingTexts::Build(int shape, std::string& out) const {
  const int choice = shape / kPatternCount;
  const Pattern& layout = patterns_[static_cast<std::size_t>(shape % kPatternCount)];
  out.assign(layout.text);
  // The choice is three base-4 digits, first operator highest: 27 gives operators 1, 2 and 3. This
  // top digit is not masked, so shape must stay below 64 * kPatternCount.
  out[layout.operatorAt[0]] = kOperatorTexts[choice >> 4];
  out[layout.operatorAt[1]] = kOperatorTexts[(choice >> 2) & 3];
  out[layout.operatorAt[2]] = kOperatorTexts[choice & 3];
}

}  // namespace tavimo
