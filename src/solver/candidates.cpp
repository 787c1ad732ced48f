#include "tavimo/candidates.h"

#include <cmath>
#include <cstring>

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

void WalkCandidates(const std::array<std::string, 4>& numberTexts, CandidateConsumer& consumer) {
  std::size_t longest = 0;  // the longest candidate: four numbers, three operators, six brackets
  for (const std::string& number : numberTexts) longest += number.size();
  longest += 3 + 6;

  std::string candidate;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      if (j == i) continue;
      for (int k = 0; k < 4; ++k) {
        if (k == i || k == j) continue;
        const int l = 6 - i - j - k;  // the one index left
        const std::string* numbers[4] = {&numberTexts[i], &numberTexts[j], &numberTexts[k],
                                         &numberTexts[l]};
        consumer.OrderingStarted();
        for (char o1 : kOperatorTexts)
          for (char o2 : kOperatorTexts)
            for (char o3 : kOperatorTexts) {
              const char operators[3] = {o1, o2, o3};
              for (std::string_view pattern : kBracketPatterns) {
                // Built afresh each time, since the consumer may have changed
                // it; written through a pointer, as this is the hot loop.
                candidate.resize(longest);
                char* out = candidate.data();
                for (char piece : pattern) {
                  if (piece >= 'a' && piece <= 'd') {
                    // Numbers are mostly a few bytes: a plain loop beats a
                    // call to memcpy there.
                    const std::string& number = *numbers[piece - 'a'];
                    if (number.size() <= 16) {
                      for (char c : number) *out++ = c;
                    } else {
                      std::memcpy(out, number.data(), number.size());
                      out += number.size();
                    }
                  } else if (piece >= '1' && piece <= '3') {
                    *out++ = operators[piece - '1'];
                  } else {
                    *out++ = piece;
                  }
                }
                candidate.resize(static_cast<std::size_t>(out - candidate.data()));
                if (consumer.CandidateReady(candidate) == WalkAnswer::Stop) return;
              }
            }
      }
    }
}

}  // namespace tavimo
