// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a search run tells the host that started it. A run knows nothing of
// windows, captions or streams: it reports candidates, progress and how it
// ended, and the host overrides only what it uses.

#include <cstdint>
#include <string>

namespace tavimo {

// How a run goes.
struct SearchOptions {
  bool FirstSolutionOnly = false;  // stop at the first solution
  bool FastMode = true;            // report the solutions only, not every candidate
  // Sort the solutions into classes: solutions that are the same rational
  // function of the card values form one class.
  bool Distinct = false;
};

// How a run ended.
enum class SearchEnd {
  InputRejected,  // a text did not convert: nothing was walked
  FirstSolution,  // stopped at its first solution
  Finished,       // walked all candidates
  OutOfMemory,    // memory ran out: the walk did not finish
  Failed,         // the host or the run failed otherwise: the walk did not finish
};

struct SearchResult {
  SearchEnd end = SearchEnd::InputRejected;
  std::int64_t triedCount = 0;     // candidates taken, failed ones included
  std::int64_t solutionCount = 0;  // solutions reported
  std::int64_t distinctCount = 0;  // classes opened; 0 unless the run sorts into classes
  std::string firstSolution;       // the line of the first solution, if any

  // The walk ran to its end or to the first solution it was asked to stop at.
  bool Completed() const noexcept {
    return end == SearchEnd::FirstSolution || end == SearchEnd::Finished;
  }
};

enum class CandidateOutcome {
  Failed,    // the evaluator failed, or the value is too large for single precision
  Value,     // a value that misses the target
  Solution,  // a value that hits the target
};

class SearchHost {
 public:
  virtual ~SearchHost() = default;

  // The input converted: a walk is about to begin.
  virtual void InputAccepted() {}
  // The walk begins over `total` candidates.
  virtual void Started(std::int64_t total) { (void)total; }
  // A candidate's line: "expression=value", or "expression=error". A fast
  // run reports its solutions only. `opensClass`: the first solution of its
  // class; true for every solution when the run does not sort them.
  virtual void Candidate(const std::string& line, CandidateOutcome outcome, bool opensClass) {
    (void)line, (void)outcome, (void)opensClass;
  }
  // `tried` candidates taken so far, `solutions` among them. A slow run
  // reports every candidate, before the candidate itself; a fast run jumps.
  virtual void Progress(std::int64_t tried, std::int64_t solutions) { (void)tried, (void)solutions; }
  // A point where a window may handle its waiting events (and may start
  // another run): after the input is accepted, and before each ordering of
  // a slow run.
  virtual void Yield() {}
  // How the run ended. Not called when the host itself failed.
  virtual void Finished(const SearchResult& result) { (void)result; }
};

}  // namespace tavimo
