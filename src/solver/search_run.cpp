#include "tavimo/search_run.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <new>

#include "tavimo/candidates.h"
#include "tavimo/evaluator.h"
#include "tavimo/number_text.h"
#include "tavimo/texts.h"

namespace tavimo {
namespace {

using Counter = std::int64_t;

void AppendCounter(std::string& out, Counter value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// One run: its flags, input, counters and first solution live here and
// nowhere else, so a run started from inside ProcessPendingEvents has its
// own and leaves this one's alone.
class SearchRun final : public CandidateConsumer {
 public:
  SearchRun(SearchHost& host, bool firstSolutionOnly, bool fastMode, Single target)
      : host_(host), firstSolutionOnly_(firstSolutionOnly), fastMode_(fastMode), target_(target) {}

  void OrderingStarted() override {
    if (!fastMode_) host_.ProcessPendingEvents();
  }

  WalkAnswer CandidateReady(std::string& candidate) override {
    ++TriedCount;
    return HandleCandidate(candidate);
  }

  void Close() {
    std::string status(texts::kFinishedTried);
    AppendCounter(status, TriedCount);
    status.append(texts::kClosingPossible);
    AppendCounter(status, SolutionCount);
    status.append(texts::kClosingEnd);
    host_.SetStatusText(status);
    if (SolutionCount > 0) {
      host_.ShowMessage(status + std::string(texts::kClosingFirstSolution) + firstSolution_);
    } else {
      host_.ShowMessage(std::string(texts::kNoSolution));
    }
  }

  bool stopped() const noexcept { return stopped_; }
  Counter triedCount() const noexcept { return TriedCount; }
  Counter solutionCount() const noexcept { return SolutionCount; }

 private:
  WalkAnswer HandleCandidate(std::string& candidate) {
    host_.SetProgressPosition(static_cast<int>(TriedCount));
    if (!fastMode_) host_.SetStatusText(ProgressText());

    const EvaluationOutcome outcome = TryEvaluate(candidate);
    const Single value = outcome.ok ? static_cast<Single>(outcome.value) : Single{0};
    if (!outcome.ok || std::isinf(value)) {
      if (!fastMode_) host_.AddTraceLine(candidate + std::string(texts::kErrorSuffix));
      return WalkAnswer::GoOn;
    }

    // The rewrite only matters for a line that is shown; it never changes
    // the match, so fast mode skips it for the candidates it doesn't list.
    const bool match = MatchesTarget(value, target_);
    if (!match && fastMode_) return WalkAnswer::GoOn;
    DisplayRewrite(candidate);

    std::string line = candidate;
    line.push_back('=');
    line.append(FormatGeneral(value, 7, 3));

    if (match) {
      host_.AddSolutionLine(line);
      ++SolutionCount;
      if (SolutionCount == 1) firstSolution_ = line;
      if (firstSolutionOnly_) {
        std::string status(texts::kFinishedTried);
        AppendCounter(status, TriedCount);
        status.append(texts::kFirstSolutionEnd);
        host_.SetStatusText(status);
        host_.ShowMessage(std::string(texts::kFoundOne) + line);
        stopped_ = true;
        return WalkAnswer::Stop;
      }
    }
    if (!fastMode_) host_.AddTraceLine(line);
    return WalkAnswer::GoOn;
  }

  std::string ProgressText() const {
    std::string text(texts::kProgressBefore);
    AppendCounter(text, TriedCount);
    text.append(texts::kProgressAfterCount);
    text.append(texts::kProgressTotal);
    text.append(texts::kProgressSolutions);
    AppendCounter(text, SolutionCount);
    text.append(texts::kProgressEnd);
    return text;
  }

  SearchHost& host_;
  const bool firstSolutionOnly_;
  const bool fastMode_;
  const Single target_;
  Counter TriedCount = 0;
  Counter SolutionCount = 0;
  std::string firstSolution_;  // kept here: the list may have been refilled by a nested run
  bool stopped_ = false;
};

}  // namespace

bool MatchesTarget(Single value, Single target) noexcept {
  return value == target ||
         std::fabs(static_cast<Extended>(value) - static_cast<Extended>(target)) < MatchTolerance;
}

void DisplayRewrite(std::string& text) {
  // In place: the text only gets shorter, and the written part never
  // overtakes the part still to be read.
  std::size_t read = text.find("(0-");
  if (read == std::string::npos) return;
  std::size_t write = read;
  while (read < text.size()) {
    if (text.compare(read, 3, "(0-") == 0) {
      text[write++] = '(';
      text[write++] = '-';
      read += 3;
    } else {
      text[write++] = text[read++];
    }
  }
  text.resize(write);
}

SearchResult RunSearch(std::string_view number1, std::string_view number2,
                       std::string_view number3, std::string_view number4,
                       std::string_view target, bool FirstSolutionOnly, bool FastMode,
                       SearchHost& host) noexcept {
  SearchResult result;
  const SearchRun* running = nullptr;
  const auto countsSoFar = [&] {
    if (running == nullptr) return;
    result.triedCount = running->triedCount();
    result.solutionCount = running->solutionCount();
  };
  try {
    PuzzleInput input;
    try {
      input = ReadPuzzleInput(number1, number2, number3, number4, target);
    } catch (const InputFailure&) {
      host.ShowMessage(std::string(texts::kInputFailure));
      return result;
    }

    host.ClearTrace();
    if (FastMode) host.AddTraceLine(std::string(texts::kFastModeTrace));
    host.ClearSolutions();
    host.ProcessPendingEvents();
    SearchRun run(host, FirstSolutionOnly, FastMode, input.TargetValue);
    running = &run;
    host.SetProgressMax(kCandidateCount);
    host.SetStatusText(std::string(texts::kComputing));

    WalkCandidates(input.NumberTexts, run);
    if (!run.stopped()) run.Close();
    countsSoFar();
    result.end = run.stopped() ? SearchEnd::FirstSolution : SearchEnd::Finished;
    return result;
  } catch (const std::bad_alloc&) {
    countsSoFar();
    result.end = SearchEnd::OutOfMemory;
    // Said without claiming the walk finished; saying it may need memory too.
    try {
      host.SetStatusText(std::string(texts::kOutOfMemory));
      host.ShowMessage(std::string(texts::kOutOfMemory));
    } catch (...) {
    }
  } catch (...) {
    // A failing host ends the run; nothing reaches the window's handler.
    countsSoFar();
    result.end = SearchEnd::Failed;
  }
  return result;
}

}  // namespace tavimo
