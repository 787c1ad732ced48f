// SPDX-License-Identifier: GPL-3.0-or-later
// solve and trace for hands of one, two, three, five or six cards.

#include "card_command.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <new>
#include <string>

#include "batch_signals.h"
#include "commands.h"
#include "line_writer.h"
#include "message.h"
#include "tavimo/candidates.h"
#include "tavimo/card_search.h"
#include "tavimo/distinct.h"
#include "tavimo/number_text.h"
#include "tavimo/search_presenter.h"
#include "tavimo/solution_line.h"
#include "tavimo/texts.h"
#include "wake_pipe.h"

namespace tavimo::cli {
namespace {

// Lists the candidates or solutions of one hand on standard output, then reports the totals on
// standard error and turns the outcome into an exit status. A trace tests and writes each
// candidate as it is walked, while a solve first collects the solutions and then writes them. Both
// paths share one lambda that counts solutions and remembers the first, and both leave their loop
// early on a stop signal, failed output or a first solution when that is all that was asked for.
// The closing part then works out which of these happened.
std::string Line(const CardSearch& search, std::int64_t tree, Single value) {
  return SolutionLine(search.Text(tree), value);
}

// On a terminal, how many candidates a long run has gone through, at most
// every 100 ms, on standard error.
class CandidateProgress {
 public:
  explicit CandidateProgress(std::int64_t total) : total_(total), shown_(isatty(STDERR_FILENO) == 1) {}
  void Update(std::int64_t done) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - lastDrawn_ < std::chrono::milliseconds(100)) return;
    lastDrawn_ = now;
    drawn_ = true;
    // Result lines still buffered go out first, so that on a shared terminal they do not appear
    // after newer progress text.
    Out().Flush();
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
  // Means something only once drawn_ is set; until then the first update draws without waiting.
  std::chrono::steady_clock::time_point lastDrawn_;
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
    // Declared after the pipe and so destroyed before it: the old handlers are back before the
    // descriptor the handler writes to goes away.
    StopSignals signals(wake.WriteEnd());
    const CardSearch search(hand);
    CandidateProgress progress(search.CandidateCount());
    std::int64_t tried = 0;
    std::int64_t solutions = 0;
    std::string first;
    std::optional<DistinctSolutions> classes;
    if (run.distinct) classes.emplace(std::span<const Extended>(hand.values));
    bool stoppedAtFirst = false;

    // Counts every solution, but with classes set writes only those for which AddPostfix returns
    // true, so the two totals at the end can differ. A plain trace writes the returned text
    // itself, once it knows the run goes on.
    const auto solution = [&](std::int64_t tree, Single value) {
      const std::string line = Line(search, tree, value);
      ++solutions;
      if (solutions == 1) first = line;
      if (classes) {
        const std::vector<std::int8_t> postfix = search.Postfix(tree);
        if (classes->AddPostfix(postfix)) Out().Line(line);
      } else if (!run.trace) {
        Out().Line(line);
      }
      return line;
    };

    if (run.trace) {
      const MatchWindow window = MatchWindowOf(hand.target);
      search.ForEachCandidate([&](std::int64_t tree, std::optional<Single> value) {
        // A signal is noticed before the candidate is counted, so that the
        // count said at the end is the count of lines written.
        if (tried != 0 && (tried & 0xffff) == 0) {
          // Reached once per 65536 candidates, so a signal may wait that long. Returning false
          // ends the walk.
          if (CaughtStopSignal() != 0) return false;
          progress.Update(tried);
        }
        ++tried;
        std::string line = search.Text(tree);
        // A candidate without a value still gets its line and still counts as tried.
        if (!value) {
          line.append(texts::kErrorSuffix);
          Out().Line(line);
          return !Out().Failed();
        }
        if (window.Contains(*value)) {
          // A run that stops at its first solution lists no trace line for it.
          const std::string text = solution(tree, *value);
          // The candidate is already counted: a first solution at the seventh one leaves tried at
          // 7.
          if (run.first) {
            stoppedAtFirst = true;
            return false;
          }
          Out().Line(text);
        } else {
          AppendValue(line, *value);
          Out().Line(line);
        }
        return !Out().Failed();
      });
    } else {
      // The whole list is built before anything is written, so a signal caught meanwhile is acted
      // on only afterwards.
      const std::vector<CardSolution> found = search.Solutions();
      tried = search.CandidateCount();
      for (std::size_t n = 0; n < found.size(); ++n) {
        // First true at n = 4095, then every 4096 solutions; for a shorter list the check after
        // the loop notices the signal.
        if ((n & 0xfff) == 0xfff && CaughtStopSignal() != 0) break;
        solution(found[n].tree, found[n].value);
        if (run.first) {
          stoppedAtFirst = true;
          // How far the walk came: the candidates up to this one.
          tried = 0;
          // Walks again from the start and stops at the matching tree, so a match on the third
          // candidate gives 3.
          search.ForEachCandidate([&](std::int64_t tree, std::optional<Single>) {
            ++tried;
            return tree != found[n].tree;
          });
          break;
        }
        if (Out().Failed()) break;
      }
    }
    progress.Clear();

    // Tested before failed output, so a signal decides the status when both happened: SIGINT,
    // number 2, gives 130. This holds even if it came after the last candidate.
    if (const int signal = CaughtStopSignal(); signal != 0) {
      Out().Flush();
      Err().Line(FailureMessage({texts::kCliInterruptedBy, StopSignalName(signal), texts::kCliInterruptedAfter,
                                 std::to_string(tried), texts::kCliInterruptedCandidates,
                                 std::to_string(solutions), texts::kCliInterruptedEnd}));
      return 128 + signal;
    }
    if (Out().Failed()) return kExitWriteError;

    Out().Flush();
    if (stoppedAtFirst) {
      Err().Line(FirstSolutionCaption(tried));
      Err().Line(FirstSolutionMessage(first));
      return kExitSolved;
    }
    Err().Line(ClosingCaption(tried, solutions));
    Err().Line(ClosingMessage(tried, solutions, first));
    if (classes) {
      Err().Line(Joined({texts::kCliDistinctBefore, std::to_string(classes->size()), texts::kCliDistinctOf,
                         std::to_string(solutions)}));
    }
    return solutions > 0 ? kExitSolved : kExitNoSolution;
  } catch (const std::bad_alloc&) {
    // Lines written before memory ran out go ahead of the message. Unwinding has already restored
    // the earlier signal handlers.
    Out().Flush();
    Err().Line(FailureMessage({texts::kCliSearchOutOfMemory}));
    return kExitSoftware;
  }
}

}  // namespace tavimo::cli
