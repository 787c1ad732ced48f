#pragma once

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
  // Handles the events already waiting, then returns; may start another run.
  virtual void ProcessPendingEvents() = 0;
  // A modal message; returns when the user has closed it.
  virtual void ShowMessage(const std::string& text) = 0;
};

// Two single-precision values closer than this (in Extended) match.
inline constexpr Extended MatchTolerance = 0.00001L;

// One search run over the 16896 candidates, reported through the host.
// No failure leaves it.
void RunSearch(std::string_view number1, std::string_view number2, std::string_view number3,
               std::string_view number4, std::string_view target, bool FirstSolutionOnly,
               bool FastMode, SearchHost& host) noexcept;

// The pieces a run is made of, for the command line and tests.
bool MatchesTarget(Single value, Single target) noexcept;
// Every "(0-" becomes "(-", scanning left to right.
void DisplayRewrite(std::string& text);

}  // namespace tavimo
