// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a puzzle and runs a whole search on it, shown in the tests'
// recording view, and checks what a window would be told.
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
#include "recording_host.h"
#include "tavimo/candidates.h"
#include "tavimo/evaluator.h"
#include "tavimo/match_rule.h"
#include "tavimo/number_text.h"
#include "tavimo/search_run.h"
#include "tavimo/texts.h"

namespace {

using namespace tavimo;

using tavimo::testing::HostCall;
using tavimo::testing::HostOp;
using tavimo::testing::RecordingHost;

// Every call but the progress positions, in order.
std::vector<HostOp> OpsOf(const RecordingHost& host) {
  std::vector<HostOp> ops;
  for (const HostCall& call : host.calls) {
    if (call.op != HostOp::SetProgressPosition) ops.push_back(call.op);
  }
  return ops;
}

// Positions are only set by the walk, one per candidate, after the maximum.
void CheckPositions(const RecordingHost& host) {
  int maximum = -1;
  int position = 0;
  for (const HostCall& call : host.calls) {
    if (call.op == HostOp::SetProgressMax) {
      FUZZ_CHECK(call.number == kCandidateCount);
      maximum = call.number;
    } else if (call.op == HostOp::SetProgressPosition) {
      FUZZ_CHECK(maximum == kCandidateCount);
      FUZZ_CHECK(call.number == position + 1);
      FUZZ_CHECK(call.number >= 1 && call.number <= kCandidateCount);
      position = call.number;
    }
  }
}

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
  RecordingHost host;
  tavimo::testing::RecordRun(f[0], f[1], f[2], f[3], f[4], {.FirstSolutionOnly = firstOnly, .FastMode = fast}, host);
  CheckPositions(host);
  const std::vector<HostOp> ops = OpsOf(host);
  const int position = host.progressPosition < 0 ? 0 : host.progressPosition;

  std::optional<PuzzleInput> input;
  try {
    input = ReadPuzzleInput(f[0], f[1], f[2], f[3], f[4]);
  } catch (const InputFailure&) {
  }
  if (!input) {
    FUZZ_CHECK(ops.size() == 1 && ops[0] == HostOp::ShowMessage);
    FUZZ_CHECK(host.messages[0] == texts::kInputFailure);
    FUZZ_CHECK(position == 0);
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
  std::vector<HostOp> opening = {HostOp::ClearTrace};
  if (fast) opening.push_back(HostOp::AddTraceLine);
  for (HostOp op : {HostOp::ClearSolutions, HostOp::ProcessPendingEvents, HostOp::SetProgressMax,
                    HostOp::SetStatusText}) {
    opening.push_back(op);
  }
  FUZZ_CHECK(ops.size() >= opening.size());
  FUZZ_CHECK(std::vector<HostOp>(ops.begin(), ops.begin() + static_cast<std::ptrdiff_t>(opening.size())) ==
             opening);

  FUZZ_CHECK(host.messages.size() == 1);
  FUZZ_CHECK(ops.back() == HostOp::ShowMessage);
  const bool stopped = firstOnly && !host.solutions.empty();
  if (firstOnly) FUZZ_CHECK(host.solutions.size() <= 1);

  const std::string solutionCount = std::to_string(host.solutions.size());
  if (stopped) {
    FUZZ_CHECK(host.messages[0] == texts::Format(texts::kFoundOneMessage, {host.solutions[0]}));
    FUZZ_CHECK(host.status == texts::Format(texts::kFirstSolutionCaption, {std::to_string(position)}));
  } else {
    FUZZ_CHECK(position == kCandidateCount);
    const std::string tried = std::to_string(kCandidateCount);
    FUZZ_CHECK(host.status == texts::Format(texts::kClosingCaption, {tried, solutionCount}));
    if (host.solutions.empty()) {
      FUZZ_CHECK(host.messages[0] == texts::kNoSolution);
    } else {
      FUZZ_CHECK(host.messages[0] ==
                 texts::Format(texts::kClosingMessage, {tried, solutionCount, host.solutions[0]}));
    }
  }

  // Events: once before the walk, and in slow mode before each ordering begun.
  const int orderingsBegun = (position - 1) / 704 + 1;
  FUZZ_CHECK(host.pendingEventsCalls == (fast ? 1 : 1 + orderingsBegun));

  if (fast) {
    FUZZ_CHECK(host.trace.size() == 1 && host.trace[0] == texts::kFastModeTrace);
  } else {
    // One trace line per candidate, but none for one that stops the run.
    const std::size_t expected = static_cast<std::size_t>(position) - (stopped ? 1 : 0);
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
    FUZZ_CHECK(tavimo::Abs(*shown - target) <=
               MatchTolerance + (tavimo::Abs(target) + tavimo::Abs(*shown)) * (Extended(1) / 1000000));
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
