// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a run looks in a window: the captions, the closing messages and the
// order in which the lists, the bar and the boxes change. The main window
// and the command line show runs through it; other card counts use its
// texts for their closing lines.

#include <cstdint>
#include <string>
#include <string_view>

#include "tavimo/search_host.h"

namespace tavimo {

// "请稍候...正在计算第 N 个！共T个!现有解S个"
std::string ProgressCaption(std::int64_t tried, std::int64_t total, std::int64_t solutions);
// The caption after a run stopped at its first solution.
std::string FirstSolutionCaption(std::int64_t tried);
// The caption after a run walked every candidate.
std::string ClosingCaption(std::int64_t tried, std::int64_t solutions);
// The message box after a run stopped at its first solution.
std::string FirstSolutionMessage(const std::string& solution);
// The message box after a run walked every candidate.
std::string ClosingMessage(std::int64_t tried, std::int64_t solutions, const std::string& firstSolution);

// What a window shows of a run. Each part does nothing unless overridden:
// a view implements what it shows.
class SearchView {
 public:
  virtual ~SearchView() = default;
  virtual void SetStatusText(const std::string& text) { (void)text; }
  virtual void ClearTrace() {}
  virtual void AddTraceLine(const std::string& text) { (void)text; }
  virtual void ClearSolutions() {}
  // `opensClass`: the first of its class, or true when solutions are not sorted.
  virtual void AddSolutionLine(const std::string& text, bool opensClass) { (void)text, (void)opensClass; }
  virtual void SetProgressMax(int maximum) { (void)maximum; }
  virtual void SetProgressPosition(int position) { (void)position; }
  // The bar moves through the positions first..last, one candidate each,
  // with no other call in between: a fast run's candidates that show
  // nothing. One SetProgressPosition each, unless a view has a quicker way
  // to the same picture.
  virtual void SetProgressPositions(int first, int last) {
    for (int position = first; position <= last; ++position) SetProgressPosition(position);
  }
  // Handles the events already waiting, then returns; may start another run.
  virtual void ProcessPendingEvents() {}
  // A modal message; returns when the user has closed it.
  virtual void ShowMessage(const std::string& text) { (void)text; }
};

// Turns one run's reports into a view's changes. One per run: a run
// started while another waits in ProcessPendingEvents has its own.
class SearchPresenter final : public SearchHost {
 public:
  SearchPresenter(SearchView& view, SearchOptions options) : view_(view), options_(options) {}

  void InputAccepted() override;
  void Started(std::int64_t total) override;
  void Candidate(const std::string& line, CandidateOutcome outcome, bool opensClass) override;
  void Progress(std::int64_t tried, std::int64_t solutions) override;
  void Yield() override;
  void Finished(const SearchResult& result) override;

 private:
  SearchView& view_;
  SearchOptions options_;
  std::int64_t total_ = 0;
  std::int64_t shown_ = 0;  // the bar's position as handed over
  std::string caption_;     // kept to spare an allocation per candidate
};

// A run shown in a view.
SearchResult ShowSearch(std::string_view number1, std::string_view number2, std::string_view number3,
                        std::string_view number4, std::string_view target, SearchOptions options,
                        SearchView& view) noexcept;

}  // namespace tavimo
