// SPDX-License-Identifier: GPL-3.0-or-later
// solve and trace for hands of one, two, three, five or six cards.

#include "card_command.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "batch_signals.h"
#include "commands.h"
#include "line_writer.h"
#include "message.h"
#include "tavimo/candidates.h"
#include "tavimo/card_run.h"
#include "tavimo/number_text.h"
#include "tavimo/search_presenter.h"
#include "tavimo/texts.h"
#include "wake_pipe.h"

namespace tavimo::cli {
namespace {

// On a terminal, how many candidates a long run has gone through, at most
// every 100 ms, on standard error.
class CandidateProgress {
 public:
  explicit CandidateProgress(std::int64_t total) : total_(total), shown_(isatty(STDERR_FILENO) == 1) {}
  void Update(std::int64_t done) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    // The first call draws at once because drawn_ is still false; lastDrawn_ holds no real time
    // until then.
    if (drawn_ && now - lastDrawn_ < std::chrono::milliseconds(100)) return;
    lastDrawn_ = now;
    drawn_ = true;
    // Result lines still in the buffer go out before the count is drawn, so a reader of a pipe or
    // file gets them while a long run is going on.
    Out().Flush();
    // The carriage return puts each count over the one before, and Raw adds no newline, so the
    // count stays on one line.
    Err().Raw(Joined({"\r", std::to_string(done), texts::kCliCandidatesOf, std::to_string(total_),
                      texts::kCliCandidatesAfter}));
    Err().Flush();
  }
  void Clear() {
    if (!drawn_) return;
    Err().Raw("\r\033[K");
    Err().Flush();
    drawn_ = false;
  }

 private:
  std::int64_t total_;
  bool shown_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point lastDrawn_;
};

// The run's lines on standard output; SIGINT or SIGTERM stops it.
class StreamOutput final : public CardRunOutput {
 public:
  // The total is known only now, so the progress is made here. Progress uses it unchecked and must
  // come after Started; Clear checks, and may come without it.
  void Started(std::int64_t candidates) override { progress_.emplace(candidates); }
  bool Line(const std::string& text) override {
    Out().Line(text);
    return !Out().Failed();
  }
  // The run asks for the stop here; the handler only records the signal.
  bool Stopped() override { return CaughtStopSignal() != 0; }
  void Progress(std::int64_t tried) override { progress_->Update(tried); }
  void Clear() {
    if (progress_) progress_->Clear();
  }

 private:
  std::optional<CandidateProgress> progress_;
};

}  // namespace

int CardCommand(const CardRun& run) {
  CardHand hand;
  try {
    hand = ReadCardHand(run.cards, run.target);
  } catch (const InputFailure&) {
    Err().Line(texts::kInputFailure);
    return kExitBadInput;
  }
  try {
    WakePipe wake;
    // Declared after the pipe and so destroyed before it: the handler's first write needs the pipe
    // open.
    StopSignals signals(wake.WriteEnd());
    StreamOutput output;
    const CardRunResult result =
        RunCards(hand, {.first = run.first, .distinct = run.distinct, .trace = run.trace}, output);
    // Otherwise the closing texts would start on the line the count was drawn on.
    output.Clear();

    // Tested before the write failure, so a stopped run returns 130 for SIGINT (128 + 2) or 143
    // for SIGTERM (128 + 15) even when its output failed too.
    if (const int signal = CaughtStopSignal(); signal != 0) {
      Out().Flush();
      Err().Line(FailureMessage({texts::kCliInterruptedBy, StopSignalName(signal), texts::kCliInterruptedAfter,
                                 std::to_string(result.tried), texts::kCliInterruptedCandidates,
                                 std::to_string(result.solutions), texts::kCliInterruptedEnd}));
      return 128 + signal;
    }
    // The closing texts only for a list that was written whole.
    Out().Flush();
    // Buffered lines may fail only in the flush just above, so the test has to follow it. Nothing
    // is said here: Finish, called in main, reports the error.
    if (Out().Failed()) return kExitWriteError;
    if (result.stoppedAtFirst) {
      Err().Line(FirstSolutionCaption(result.tried));
      Err().Line(FirstSolutionMessage(result.first));
      return kExitSolved;
    }
    Err().Line(ClosingCaption(result.tried, result.solutions));
    Err().Line(ClosingMessage(result.tried, result.solutions, result.first));
    // Empty when the run counted no classes; the line is then left out.
    if (result.classes) {
      Err().Line(Joined({texts::kCliDistinctBefore, std::to_string(*result.classes), texts::kCliDistinctOf,
                         std::to_string(result.solutions)}));
    }
    return result.solutions > 0 ? kExitSolved : kExitNoSolution;
  } catch (const std::bad_alloc&) {
    // Lines found before memory ran out are still written, ahead of the message.
    Out().Flush();
    Err().Line(FailureMessage({texts::kCliSearchOutOfMemory}));
    return kExitSoftware;
  }
}

}  // namespace tavimo::cli
