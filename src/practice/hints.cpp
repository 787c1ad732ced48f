// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/hints.h"

#include "tavimo/engine.h"
#include "tavimo/number_text.h"
#include "tavimo/rating.h"
#include "tavimo/shapes.h"
#include "tavimo/texts.h"

namespace tavimo::practice {
namespace {

// Finds the solutions of a hand and turns the easiest one into step lines that are handed out one
// at a time as hints. SolutionSteps replays the solution's tree, passing each result on as an
// operand of a later step. A hand without solutions leaves the steps empty.
struct StepValue {
  std::string text;  // as an operand: bracketed when negative
  Extended value = 0;
};

std::string OperandText(std::string text) {
  if (!text.empty() && text.front() == '-') return "(" + text + ")";
  return text;
}

}  // namespace

std::vector<std::string> SolutionSteps(const Hand& hand, const DistinctSolution& solution) {
  const auto& order = kOrderings[static_cast<std::size_t>(solution.ordering)];
  std::array<StepValue, 4> leaves;
  for (std::size_t n = 0; n < 4; ++n) {
    // The ordering says which card stands at each leaf, so text and value must use the same index.
    leaves[n] = {OperandText(hand.cards[order[n]]), hand.input.NumberValues[order[n]]};
  }
  std::vector<std::string> steps;
  // A solution's operations never fail: it evaluated to the target.
  ComputeTree(solution.tree, leaves[0], leaves[1], leaves[2], leaves[3],
              [&steps](int op, const StepValue& left, const StepValue& right) {
                const Operand result = Apply(op, {left.value, 0}, {right.value, 0});
                std::string shown = ValueText(result.value);
                std::string step = left.text;
                step.push_back(kOperatorTexts[op]);
                step.append(right.text).append("=").append(shown);
                steps.push_back(std::move(step));
                // The result stands bare after "=" but bracketed as the next operand: "3-7=-4",
                // then "(-4)*2=-8". The number itself is passed on, not read back from its text.
                return StepValue{OperandText(std::move(shown)), result.value};
              });
  return steps;
}

HandHelp::HandHelp(const Hand& hand) : solutions_(FindSolutions(hand.input)) {
  // The easiest solution is looked up by index, so there must be at least one.
  if (solutions_.distinct.empty()) return;
  const std::size_t easiest = EasiestSolution(hand.input, solutions_);
  steps_ = SolutionSteps(hand, solutions_.distinct.at(easiest));
}

bool HandHelp::NextHint() {
  if (!HintsLeft()) return false;
  // The count of hints shown is also the index of the next step: with none shown, step 1 is
  // steps_[0].
  shown_.push_back(texts::Format(texts::kPracticeStep, {std::to_string(shown_.size() + 1), steps_[shown_.size()]}));
  return true;
}

std::vector<std::string> HandHelp::Answers() const {
  std::vector<std::string> lines;
  lines.reserve(solutions_.distinct.size());
  for (const DistinctSolution& solution : solutions_.distinct) lines.push_back(solution.line);
  return lines;
}

}  // namespace tavimo::practice
