// SPDX-License-Identifier: GPL-3.0-or-later
// Evaluates arbitrary bytes as an expression, under both decimal separators.
//
// Checks: the throwing and non-throwing evaluations agree (value, or failure
// kind and message); a value is always finite; the caller's text is left
// alone; a text without "." or "," means the same under either separator,
// and one with them means under "." what it means under "," with the two
// swapped; and an expression that evaluates gives the same value in
// brackets.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "tavimo/evaluator.h"
#include "tavimo/number_text.h"

namespace {

using tavimo::EvaluationFailure;
using tavimo::EvaluationOutcome;
using tavimo::Extended;
using tavimo::FailureKind;

bool SameValue(Extended a, Extended b) { return a == b && tavimo::SignBit(a) == tavimo::SignBit(b); }

EvaluationOutcome Check(const std::string& text) {
  const std::string before = text;
  const EvaluationOutcome outcome = tavimo::TryEvaluate(text);
  FUZZ_CHECK(text == before);

  if (outcome.ok) {
    FUZZ_CHECK(tavimo::IsFinite(outcome.value));
    FUZZ_CHECK(outcome.token.empty());
  } else if (outcome.kind == FailureKind::Conversion) {
    // The token is a view into the text and starts with a digit.
    FUZZ_CHECK(!outcome.token.empty());
    FUZZ_CHECK(outcome.token.data() >= text.data());
    FUZZ_CHECK(outcome.token.data() + outcome.token.size() <= text.data() + text.size());
    FUZZ_CHECK(outcome.token.front() >= '0' && outcome.token.front() <= '9');
  }

  try {
    const Extended value = tavimo::Evaluate(text);
    FUZZ_CHECK(outcome.ok);
    FUZZ_CHECK(SameValue(value, outcome.value));
  } catch (const EvaluationFailure& failure) {
    FUZZ_CHECK(!outcome.ok);
    FUZZ_CHECK(failure.kind() == outcome.kind);
    FUZZ_CHECK(failure.what() == tavimo::FailureMessage(outcome.kind, outcome.token));
  }
  FUZZ_CHECK(text == before);
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  tavimo::SetDecimalSeparator('.');
  const EvaluationOutcome point = Check(text);
  tavimo::SetDecimalSeparator(',');
  const EvaluationOutcome comma = Check(text);
  tavimo::SetDecimalSeparator('.');

  // A number's point is "." or the separator, and only the separator
  // converts. A text with neither reads the same under both; a text reads
  // under "." as the same text with "." and "," swapped reads under ",".
  if (text.find_first_of(".,") == std::string::npos) {
    FUZZ_CHECK(point.ok == comma.ok);
    if (point.ok) FUZZ_CHECK(SameValue(point.value, comma.value));
    if (!point.ok) FUZZ_CHECK(point.kind == comma.kind);
  }
  std::string swapped = text;
  for (char& c : swapped) {
    if (c == '.') {
      c = ',';
    } else if (c == ',') {
      c = '.';
    }
  }
  tavimo::SetDecimalSeparator(',');
  const EvaluationOutcome swappedComma = Check(swapped);
  tavimo::SetDecimalSeparator('.');
  FUZZ_CHECK(point.ok == swappedComma.ok);
  if (point.ok) FUZZ_CHECK(SameValue(point.value, swappedComma.value));

  if (point.ok) {
    const EvaluationOutcome wrapped = Check("(" + text + ")");
    if (wrapped.ok) {
      FUZZ_CHECK(SameValue(wrapped.value, point.value));
    } else {
      FUZZ_CHECK(wrapped.kind == FailureKind::TooDeep);
    }
  }
  return 0;
}
