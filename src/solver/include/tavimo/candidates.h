// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tavimo/extended.h"
#include "tavimo/shapes.h"

namespace tavimo {

inline constexpr int kCandidateCount = 16896;  // 24 orderings x 64 operator choices x 11 patterns

// The prepared input of one search run.
struct PuzzleInput {
  // Number texts as typed; a negative one wrapped as "(0" + text + ")".
  std::array<std::string, 4> NumberTexts;
  // What the evaluator gives for each of NumberTexts: "(0-7)" is 0-7 and
  // "(0-0)" is +0. The leaves of every candidate, computed once.
  std::array<Extended, 4> NumberValues{};
  Single TargetValue = 0;
};

// Which of the five texts failed the input check. The user is never told;
// tests and the command line use it.
// Hands of more than four cards name their fifth and sixth number too.
enum class InputFailureKind { Number1, Number2, Number3, Number4, Target, Number5, Number6 };

// The kind that names the card at each position of a hand: the target's
// kind sits between the fourth and the fifth card.
inline constexpr std::array<InputFailureKind, 6> kCardFailureKinds = {
    InputFailureKind::Number1, InputFailureKind::Number2, InputFailureKind::Number3,
    InputFailureKind::Number4, InputFailureKind::Number5, InputFailureKind::Number6};

class InputFailure : public std::runtime_error {
 public:
  explicit InputFailure(InputFailureKind kind);
  InputFailureKind kind() const noexcept { return kind_; }

 private:
  InputFailureKind kind_;
};

// A number text is accepted when it converts and is an optional "-", digits,
// then optionally the decimal separator and digits: the evaluator reads
// every accepted text. A negative value is wrapped as "(0" + text + ")".
// Throws InputFailure (kind Number1) otherwise.
std::string PrepareNumberText(std::string_view text);

// One card as a hand holds it: the prepared text and what the evaluator
// gives for it ("(0-7)" is 0-7 and "(0-0)" is +0).
struct Card {
  std::string text;
  Extended value = 0;
};
// Reads the card at `position` (0-based); a refused text is an InputFailure
// that names that card.
Card ReadCard(std::string_view text, std::size_t position);

// The target accepts every form ConvertNumberText does, rounded to single
// precision; too large for it is a failure (kind Target).
Single ReadTarget(std::string_view text);

// Reads the four number texts and the target text, in this order; the first
// failure ends the check. The target accepts every form ConvertNumberText
// does, rounded to single precision; too large for it is a failure.
PuzzleInput ReadPuzzleInput(std::string_view number1, std::string_view number2,
                            std::string_view number3, std::string_view number4,
                            std::string_view target);

// The candidate texts of one ordering: the eleven bracket patterns laid out
// once with the ordering's number texts, so that each candidate is a copy
// with its three operator characters set.
class OrderingTexts {
 public:
  // `ordering` says which number text stands first, second, third, fourth.
  void LayOut(const std::array<std::string, 4>& numberTexts,
              const std::array<std::uint8_t, 4>& ordering);
  // Lays out only the pattern of `shape`: enough to build that one
  // candidate, as a summary does for its first solution.
  void LayOutShape(const std::array<std::string, 4>& numberTexts,
                   const std::array<std::uint8_t, 4>& ordering, int shape);
  // The candidate of this ordering with the given shape (operator choice
  // * 11 + pattern, as in kShapeTrees), into `out`.
  void Build(int shape, std::string& out) const;

 private:
  void LayOutPattern(const std::array<std::string, 4>& numberTexts,
                     const std::array<std::uint8_t, 4>& ordering, int pattern);

  struct Pattern {
    std::string text;
    std::size_t operatorAt[3] = {};
  };
  std::array<Pattern, 11> patterns_;
};

}  // namespace tavimo
