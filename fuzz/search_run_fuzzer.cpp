// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a puzzle and runs a whole search on it, through a host that checks
// what a window would be told.
//
// Input: fields separated by "\n": the four number texts, the target text,
// then an options field in which "f" asks for the first solution only, "s"
// for slow mode (fast mode otherwise) and "," for the comma as decimal
// separator. Missing fields are empty.
//
// Checks: a bad input gets exactly one message, the input failure, and
// nothing else; a good one gets the run's opening calls in order, a progress
// position that counts 1, 2, 3... and never passes 16896, a trace of all
// 16896 candidates in slow mode (one fixed line in fast mode), solution lines
// that are also trace lines, value texts that read back near the target, and
// exactly one closing message that fits the counts. Every prepared number
// text is a valid expression of the typed value.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "tavimo/candidates.h"
#include "tavimo/evaluator.h"
#include "tavimo/number_text.h"
#include "tavimo/search_run.h"
#include "tavimo/texts.h"

namespace {

using namespace tavimo;

enum class Op { Status, ClearTrace, Trace, ClearSolutions, Solution, Max, Position, Events, Message };

class CheckingHost final : public SearchHost {
 public:
  void SetStatusText(const std::string& text) override {
    ops.push_back(Op::Status);
    status = text;
  }
  void ClearTrace() override {
    ops.push_back(Op::ClearTrace);
    trace.clear();
  }
  void AddTraceLine(const std::string& text) override {
    ops.push_back(Op::Trace);
    trace.push_back(text);
  }
  void ClearSolutions() override {
    ops.push_back(Op::ClearSolutions);
    solutions.clear();
  }
  void AddSolutionLine(const std::string& text) override {
    ops.push_back(Op::Solution);
    solutions.push_back(text);
  }
  void SetProgressMax(int maximum) override {
    ops.push_back(Op::Max);
    FUZZ_CHECK(maximum == kCandidateCount);
    progressMax = maximum;
  }
  void SetProgressPosition(int n) override {
    // Positions are only set by the walk, one per candidate, after the max.
    FUZZ_CHECK(progressMax == kCandidateCount);
    FUZZ_CHECK(n == position + 1);
    FUZZ_CHECK(n >= 1 && n <= kCandidateCount);
    position = n;
  }
  void ProcessPendingEvents() override {
    ops.push_back(Op::Events);
    ++events;
  }
  void ShowMessage(const std::string& text) override {
    ops.push_back(Op::Message);
    messages.push_back(text);
  }

  std::vector<Op> ops;  // every call but the progress positions, in order
  std::string status;
  std::vector<std::string> trace, solutions, messages;
  int progressMax = -1;
  int position = 0;
  int events = 0;
};

std::vector<std::string_view> Fields(std::string_view input) {
  std::vector<std::string_view> fields;
  while (fields.size() < 5) {
    const std::size_t end = input.find('\n');
    fields.push_back(input.substr(0, end));
    if (end == std::string_view::npos) {
      input = {};
      break;
    }
    input.remove_prefix(end + 1);
  }
  while (fields.size() < 5) fields.emplace_back();
  fields.push_back(input);  // the options: the rest
  return fields;
}

// "text=value": the value part, read back with the separator in force.
std::optional<Extended> LineValue(const std::string& line) {
  const std::size_t equals = line.rfind('=');
  if (equals == std::string::npos) return std::nullopt;
  return ConvertNumberText(std::string_view(line).substr(equals + 1));
}

bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         std::string_view(text).substr(text.size() - suffix.size()) == suffix;
}

void CheckRun(const std::vector<std::string_view>& f, bool firstOnly, bool fast) {
  CheckingHost host;
  RunSearch(f[0], f[1], f[2], f[3], f[4], {.FirstSolutionOnly = firstOnly, .FastMode = fast}, host);

  std::optional<PuzzleInput> input;
  try {
    input = ReadPuzzleInput(f[0], f[1], f[2], f[3], f[4]);
  } catch (const InputFailure&) {
  }
  if (!input) {
    FUZZ_CHECK(host.ops.size() == 1 && host.ops[0] == Op::Message);
    FUZZ_CHECK(host.messages[0] == texts::kInputFailure);
    FUZZ_CHECK(host.position == 0);
    return;
  }

  // Each prepared number text is an expression worth the typed number.
  for (int n = 0; n < 4; ++n) {
    const EvaluationOutcome outcome = TryEvaluate(input->NumberTexts[n]);
    FUZZ_CHECK(outcome.ok);
    const std::optional<Extended> typed = ConvertNumberText(f[n]);
    FUZZ_CHECK(typed.has_value() && outcome.value == *typed);
  }

  // The opening, in this order.
  std::vector<Op> opening = {Op::ClearTrace};
  if (fast) opening.push_back(Op::Trace);
  for (Op op : {Op::ClearSolutions, Op::Events, Op::Max, Op::Status}) opening.push_back(op);
  FUZZ_CHECK(host.ops.size() >= opening.size());
  FUZZ_CHECK(std::vector<Op>(host.ops.begin(), host.ops.begin() + opening.size()) == opening);

  FUZZ_CHECK(host.messages.size() == 1);
  FUZZ_CHECK(host.ops.back() == Op::Message);
  const bool stopped = firstOnly && !host.solutions.empty();
  if (firstOnly) FUZZ_CHECK(host.solutions.size() <= 1);

  const std::string solutionCount = std::to_string(host.solutions.size());
  if (stopped) {
    FUZZ_CHECK(host.messages[0] == std::string(texts::kFoundOne) + host.solutions[0]);
    FUZZ_CHECK(host.status == std::string(texts::kFinishedTried) + std::to_string(host.position) +
                                  std::string(texts::kFirstSolutionEnd));
  } else {
    FUZZ_CHECK(host.position == kCandidateCount);
    const std::string closing = std::string(texts::kFinishedTried) +
                                std::to_string(kCandidateCount) +
                                std::string(texts::kClosingPossible) + solutionCount +
                                std::string(texts::kClosingEnd);
    FUZZ_CHECK(host.status == closing);
    if (host.solutions.empty()) {
      FUZZ_CHECK(host.messages[0] == texts::kNoSolution);
    } else {
      FUZZ_CHECK(host.messages[0] ==
                 closing + std::string(texts::kClosingFirstSolution) + host.solutions[0]);
    }
  }

  // Events: once before the walk, and in slow mode before each ordering begun.
  const int orderingsBegun = (host.position - 1) / 704 + 1;
  FUZZ_CHECK(host.events == (fast ? 1 : 1 + orderingsBegun));

  if (fast) {
    FUZZ_CHECK(host.trace.size() == 1 && host.trace[0] == texts::kFastModeTrace);
  } else {
    // One trace line per candidate, but none for one that stops the run.
    const std::size_t expected = static_cast<std::size_t>(host.position) - (stopped ? 1 : 0);
    FUZZ_CHECK(host.trace.size() == expected);
    std::size_t next = 0;
    for (const std::string& solution : host.solutions) {
      if (stopped) break;
      while (next < host.trace.size() && host.trace[next] != solution) ++next;
      FUZZ_CHECK(next < host.trace.size());
      ++next;
    }
    for (const std::string& line : host.trace) {
      if (EndsWith(line, texts::kErrorSuffix)) continue;
      FUZZ_CHECK(LineValue(line).has_value());
    }
  }

  for (const std::string& line : host.solutions) {
    FUZZ_CHECK(line.find("(0-") == std::string::npos);
    const std::optional<Extended> shown = LineValue(line);
    FUZZ_CHECK(shown.has_value());
    // Within the match tolerance of the target, give or take the last of
    // the seven printed digits.
    const Extended target = input->TargetValue;
    FUZZ_CHECK(std::fabs(*shown - target) <=
               MatchTolerance + (std::fabs(target) + std::fabs(*shown)) * 1e-6L);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> f =
      Fields(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string_view options = f[5];
  const bool firstOnly = options.find('f') != std::string_view::npos;
  const bool fast = options.find('s') == std::string_view::npos;
  SetDecimalSeparator(options.find(',') != std::string_view::npos ? ',' : '.');
  CheckRun(f, firstOnly, fast);
  SetDecimalSeparator('.');
  return 0;
}
