// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <string>
#include <string_view>

#include "arguments.h"
#include "card_command.h"
#include "commands.h"
#include "line_writer.h"
#include "message.h"
#include "tavimo/search_presenter.h"

namespace tavimo::cli {

namespace {

// The window of one run, on standard output and standard error: one of the
// two lists goes to stdout, the caption and the messages to stderr.
class StreamView final : public SearchView {
 public:
  explicit StreamView(bool listTrace) : listTrace_(listTrace) {}

  void SetStatusText(const std::string& text) override {
    status_ = text;
    statusWritten_ = false;
  }
  void AddTraceLine(const std::string& text) override {
    if (listTrace_) Out().Line(text);
  }
  // With classes, only the first solution of each is listed.
  void AddSolutionLine(const std::string& text, bool opensClass) override {
    if (!listTrace_ && opensClass) Out().Line(text);
  }
  void ShowMessage(const std::string& text) override {
    // The run sets its caption before it shows a message; keep that order.
    WriteStatus();
    if (!ListWritten()) return;
    Err().Line(text);
  }

  // Writes the caption once, when the run has set one since.
  void WriteStatus() {
    if (status_.empty() || statusWritten_ || !ListWritten()) return;
    Err().Line(status_);
    statusWritten_ = true;
  }

  // Flushes the list, which comes first when both streams end up in one
  // terminal. A list that could not be written makes the captions untrue:
  // then the write error is all that is said.
  static bool ListWritten() {
    Out().Flush();
    return !Out().Failed();
  }

 private:
  bool listTrace_;
  std::string status_;
  bool statusWritten_ = false;
};

int RunFourCards(std::span<const std::string_view> texts, std::string_view target, bool first, bool fastMode,
                 bool distinct);

int SearchCommand(std::string_view command, std::span<const std::string_view> arguments,
                  bool fastMode) {
  // trace lists every candidate anyway: --distinct is solve's alone.
  static constexpr std::array<KnownOption, 3> kOptions{
      {{"--first", false}, {"--target", true}, {"--distinct", false}}};
  const ParsedArguments parsed =
      ParseArguments(arguments, std::span(kOptions).first(fastMode ? 3 : 2));
  if (parsed.help) {
    Out().Raw(HelpText(command));
    return 0;
  }
  const auto& texts = parsed.positionals;
  const bool distinct = parsed.Has("--distinct");
  // The first solution of a run is always the first of its class.
  if (distinct && parsed.Has("--first")) throw UsageError(std::string(texts::kCliFirstWithDistinct));

  // With --target every argument is a card; four cards take the fixed walk.
  if (const std::optional<std::string_view> given = parsed.Value("--target")) {
    if (texts.empty()) throw UsageError(std::string(texts::kCliOneToSixCards));
    if (texts.size() > 6) throw UsageError(std::string(texts::kCliTooManyCards));
    if (texts.size() != 4) {
      return CardCommand({texts, *given, parsed.Has("--first"), distinct, !fastMode});
    }
    return RunFourCards(texts, *given, parsed.Has("--first"), fastMode, distinct);
  }
  if (texts.size() < 4) throw UsageError(std::string(texts::kCliFourNumbers));
  if (texts.size() > 5) {
    throw UsageError(Joined({texts::kCliTooManyNumbers, texts::kCliMoreCards}));
  }
  return RunFourCards(std::span(texts).first(4), texts.size() == 5 ? texts[4] : std::string_view("24"),
                      parsed.Has("--first"), fastMode, distinct);
}

int RunFourCards(std::span<const std::string_view> texts, std::string_view target, bool first, bool fastMode,
                 bool distinct) {
  StreamView view(!fastMode);
  const SearchResult result =
      ShowSearch(texts[0], texts[1], texts[2], texts[3], target,
                 {.FirstSolutionOnly = first, .FastMode = fastMode, .Distinct = distinct}, view);
  view.WriteStatus();
  const bool listWritten = StreamView::ListWritten();
  if (listWritten && distinct && result.end == SearchEnd::Finished) {
    Err().Line(Joined({texts::kCliDistinctBefore, std::to_string(result.distinctCount), texts::kCliDistinctOf,
                       std::to_string(result.solutionCount)}));
  }

  switch (result.end) {
    case SearchEnd::InputRejected: return kExitBadInput;
    case SearchEnd::FirstSolution:
    case SearchEnd::Finished:
      if (!listWritten) return kExitWriteError;
      return result.solutionCount > 0 ? kExitSolved : kExitNoSolution;
    case SearchEnd::OutOfMemory:
    case SearchEnd::Failed: break;
  }
  Out().Flush();
  Err().Line(FailureMessage(
      {result.end == SearchEnd::OutOfMemory ? texts::kCliSearchOutOfMemory : texts::kCliSearchFailed}));
  return kExitSoftware;
}

}  // namespace

int SolveCommand(std::span<const std::string_view> arguments) {
  return SearchCommand("solve", arguments, true);
}

int TraceCommand(std::span<const std::string_view> arguments) {
  return SearchCommand("trace", arguments, false);
}

}  // namespace tavimo::cli
