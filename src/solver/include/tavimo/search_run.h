// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tavimo/extended.h"

namespace tavimo {

// What a search run needs of the window that shows it.
class SearchHost {
 public:
  virtual ~SearchHost() = default;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void ClearTrace() = 0;
  virtual void AddTraceLine(const std::string& text) = 0;
  virtual void ClearSolutions() = 0;
  virtual void AddSolutionLine(const std::string& text) = 0;
  virtual void SetProgressMax(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
  // The bar moves through the positions first..last, one candidate each,
  // with no other call in between: a fast run's candidates that show
  // nothing. One SetProgressPosition each, unless a host has a quicker way
  // to the same picture.
  virtual void SetProgressPositions(int first, int last) {
    for (int position = first; position <= last; ++position) SetProgressPosition(position);
  }
  // Handles the events already waiting, then returns; may start another run.
  virtual void ProcessPendingEvents() = 0;
  // A modal message; returns when the user has closed it.
  virtual void ShowMessage(const std::string& text) = 0;

  // Distinct solutions. A host that answers true gets every solution line
  // through AddClassifiedSolutionLine instead of AddSolutionLine, with
  // whether it is the first of its class: solutions that are the same
  // rational function of the card values form one class.
  virtual bool WantsSolutionClasses() const { return false; }
  virtual void AddClassifiedSolutionLine(const std::string& text, bool opensNewClass) {
    (void)opensNewClass;
    AddSolutionLine(text);
  }
};

// How a run ended.
enum class SearchEnd {
  InputRejected,  // a text did not convert: the input failure was shown, nothing else changed
  FirstSolution,  // stopped at its first solution
  Finished,       // walked all 16896 candidates and closed
  OutOfMemory,    // memory ran out: the walk did not finish, the out-of-memory message was shown
  Failed,         // the host or the run failed otherwise: the walk did not finish
};

struct SearchResult {
  SearchEnd end = SearchEnd::InputRejected;
  std::int64_t triedCount = 0;     // candidates taken, failed ones included
  std::int64_t solutionCount = 0;  // solution lines listed
  std::int64_t distinctCount = 0;  // classes opened; 0 unless the host wants classes

  // The walk ran to its end or to the first solution it was asked to stop at.
  bool Completed() const noexcept {
    return end == SearchEnd::FirstSolution || end == SearchEnd::Finished;
  }
};

// Two single-precision values closer than this (in Extended) match.
inline constexpr Extended MatchTolerance = 0.00001L;

// How a run goes: the window's two check boxes.
struct SearchOptions {
  bool FirstSolutionOnly = false;  // stop at the first solution
  bool FastMode = true;            // show the solutions only, no trace of every candidate
};

// One search run over the 16896 candidates, reported through the host.
// No failure leaves it: how it ended is in the result. A candidate's own
// arithmetic or syntax failure costs that candidate only; any other
// failure (out of memory, a failing host) ends the run, never counted as a
// candidate that evaluated to "=error".
SearchResult RunSearch(std::string_view number1, std::string_view number2, std::string_view number3,
                       std::string_view number4, std::string_view target, SearchOptions options,
                       SearchHost& host) noexcept;

// The pieces a run is made of, for the command line and tests. Two values
// match when equal or closer than MatchTolerance.
inline bool MatchesTarget(Single value, Single target) noexcept {
  const Extended difference = static_cast<Extended>(value) - static_cast<Extended>(target);
  return value == target || (difference < MatchTolerance && -difference < MatchTolerance);
}
// Every "(0-" becomes "(-", scanning left to right.
void DisplayRewrite(std::string& text);

}  // namespace tavimo
