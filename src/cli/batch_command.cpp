// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "arguments.h"
#include "batch_pipeline.h"
#include "batch_signals.h"
#include "commands.h"
#include "line_writer.h"
#include "message.h"
#include "tavimo/candidates.h"
#include "tavimo/card_search.h"
#include "wake_pipe.h"

namespace tavimo::cli {

namespace {

// Turns the arguments of the batch command into settings and hands them to RunStreamingBatch,
// whose result becomes the command's own. Values that cannot be used leave as UsageError before
// the batch starts. The wake pipe and the signal handling live in this frame, so they last for the
// whole run.
constexpr unsigned kMaxJobs = 256;

unsigned ParseJobs(std::string_view text) {
  unsigned jobs = 0;
  // from_chars skips no blanks and reports overflow as an error. It also stops quietly at the
  // first foreign character, so "4x" gives 4 and is refused only because `end` falls short of the
  // text's end.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > kMaxJobs) {
    throw UsageError(Joined({texts::kCliJobsRange, std::to_string(kMaxJobs)}));
  }
  return jobs;
}

// Only tests the text, which is passed on unread; the number itself is dropped.
void CheckTarget(std::string_view text) {
  try {
    (void)ReadTarget(text);
  } catch (const InputFailure&) {
    throw UsageError(Joined({texts::kCliTargetBefore, Quoted(text), texts::kCliTargetInvalid}));
  }
}

int ParseCards(std::string_view text) {
  int cards = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), cards);
  if (error != std::errc() || end != text.data() + text.size() || cards < 1 || cards > kMaxCards) {
    throw UsageError(Joined({texts::kCliCardsRange, std::to_string(kMaxCards)}));
  }
  return cards;
}

}  // namespace

int BatchCommand(std::span<const std::string_view> arguments) {
  static constexpr std::array<KnownOption, 5> kOptions{
      {{"--target", true}, {"--jobs", true}, {"--distinct", false}, {"--rate", false}, {"--cards", true}}};
  const ParsedArguments parsed = ParseArguments(arguments, kOptions);
  if (parsed.help) {
    Out().Raw(HelpText("batch"));
    return 0;
  }
  if (!parsed.positionals.empty()) {
    throw UsageError(
        Joined({texts::kCliUnexpectedArgument, Quoted(parsed.positionals.front()), texts::kCliHandsFromInput}));
  }
  const std::string_view defaultTarget = parsed.Value("--target").value_or("24");
  CheckTarget(defaultTarget);
  // hardware_concurrency may return 0 when the count is unknown, and a batch needs at least one
  // job.
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  if (const auto text = parsed.Value("--jobs")) jobs = ParseJobs(*text);

  const WakePipe wake;
  // Must come after `wake`, whose write end it uses. Locals are destroyed in reverse order, so the
  // pipe is still there when `signals` goes.
  const StopSignals signals(wake.WriteEnd());
  int cards = 4;
  if (const auto text = parsed.Value("--cards")) cards = ParseCards(*text);
  const BatchColumns columns{parsed.Has("--distinct"), parsed.Has("--rate"), cards};
  return RunStreamingBatch(defaultTarget, columns, jobs, wake);
}

}  // namespace tavimo::cli
