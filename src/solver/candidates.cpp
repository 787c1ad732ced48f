#include "tavimo/candidates.h"

#include <cmath>

#include "tavimo/number_text.h"
#include "tavimo/texts.h"

namespace tavimo {
namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The evaluator reads unsigned numbers with a literal point and nothing else,
// so a number text must be an optional "-", digits, then optionally "." and
// digits. Blanks, "+", ".5" or "1e2" would reach the candidates unreadable.
bool HasEvaluatorForm(std::string_view text) noexcept {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t digitsBegin = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == digitsBegin) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
  }
  return i == text.size();
}

constexpr char kOperatorTexts[4] = {'+', '-', '*', '/'};

// The eleven bracket patterns in walking order: a-d are the numbers, 1-3 the
// operators between them, brackets stand for themselves.
constexpr std::string_view kBracketPatterns[11] = {
    "a1b2c3d",     "(a1b)2c3d",   "a1(b2c)3d",   "a1b2(c3d)",   "(a1b2c)3d",   "a1(b2c3d)",
    "(a1b)2(c3d)", "((a1b)2c)3d", "(a1(b2c))3d", "a1((b2c)3d)", "a1(b2(c3d))",
};

}  // namespace

InputFailure::InputFailure(InputFailureKind kind)
    : std::runtime_error(std::string(texts::kInputFailure)), kind_(kind) {}

std::string PrepareNumberText(std::string_view text) {
  const std::optional<Extended> value = ConvertNumberText(text);
  if (!value || !HasEvaluatorForm(text)) throw InputFailure(InputFailureKind::Number1);
  // Wrapped by its first character, not its value: "-0" must become "(0-0)"
  // too, or the evaluator would meet a sign.
  if (text.front() == '-') {
    std::string wrapped;
    wrapped.reserve(text.size() + 3);
    wrapped.append("(0").append(text).push_back(')');
    return wrapped;
  }
  return std::string(text);
}

PuzzleInput ReadPuzzleInput(std::string_view number1, std::string_view number2,
                            std::string_view number3, std::string_view number4,
                            std::string_view target) {
  PuzzleInput input;
  const std::string_view numbers[4] = {number1, number2, number3, number4};
  for (int n = 0; n < 4; ++n) {
    try {
      input.NumberTexts[n] = PrepareNumberText(numbers[n]);
    } catch (const InputFailure&) {
      throw InputFailure(static_cast<InputFailureKind>(n));
    }
  }
  const std::optional<Extended> targetValue = ConvertNumberText(target);
  if (!targetValue) throw InputFailure(InputFailureKind::Target);
  const Single rounded = static_cast<Single>(*targetValue);
  if (std::isinf(rounded)) throw InputFailure(InputFailureKind::Target);
  input.TargetValue = rounded;
  return input;
}

namespace {

// One bracket pattern laid out for one ordering: the numbers and brackets
// in place, and where its three operators go.
struct PatternLayout {
  std::string text;
  std::size_t operatorAt[3];
};

void LayOut(std::string_view pattern, const std::string* const numbers[4], PatternLayout& layout) {
  layout.text.clear();
  for (char piece : pattern) {
    if (piece >= 'a' && piece <= 'd') {
      layout.text.append(*numbers[piece - 'a']);
    } else if (piece >= '1' && piece <= '3') {
      layout.operatorAt[piece - '1'] = layout.text.size();
      layout.text.push_back('+');
    } else {
      layout.text.push_back(piece);
    }
  }
}

}  // namespace

void WalkCandidates(const std::array<std::string, 4>& numberTexts, CandidateConsumer& consumer) {
  // Within one ordering the candidates differ only in their operators, so
  // each pattern is laid out once per ordering and each candidate is a copy
  // with three characters set: this loop runs 16896 times a search.
  PatternLayout layouts[std::size(kBracketPatterns)];
  std::string candidate;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      if (j == i) continue;
      for (int k = 0; k < 4; ++k) {
        if (k == i || k == j) continue;
        const int l = 6 - i - j - k;  // the one index left
        const std::string* const numbers[4] = {&numberTexts[i], &numberTexts[j], &numberTexts[k],
                                               &numberTexts[l]};
        for (std::size_t t = 0; t < std::size(kBracketPatterns); ++t) {
          LayOut(kBracketPatterns[t], numbers, layouts[t]);
        }
        consumer.OrderingStarted();
        for (char o1 : kOperatorTexts)
          for (char o2 : kOperatorTexts)
            for (char o3 : kOperatorTexts)
              for (const PatternLayout& layout : layouts) {
                // Built afresh each time: the consumer may have changed it.
                candidate.assign(layout.text);
                candidate[layout.operatorAt[0]] = o1;
                candidate[layout.operatorAt[1]] = o2;
                candidate[layout.operatorAt[2]] = o3;
                if (consumer.CandidateReady(candidate) == WalkAnswer::Stop) return;
              }
      }
    }
}

}  // namespace tavimo
