// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/search_presenter.h"

#include <charconv>

#include "tavimo/search_run.h"
#include "tavimo/texts.h"

namespace tavimo {
namespace {

// A count as text, in a buffer of the caller's.
struct Count {
  // The longest 64-bit count, "-9223372036854775808", has 20 characters, so to_chars cannot run
  // out of room and its error code is not looked at. No terminator is written; size marks the end.
  explicit Count(std::int64_t value) : size(static_cast<std::size_t>(
                                           std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer)) {}
  // The view points into this object. The temporaries in the calls below live until the end of the
  // full expression, long enough for the formatting, but a view kept longer would dangle.
  std::string_view text() const { return {buffer, size}; }
  char buffer[24];
  std::size_t size;
};

// Into the caller's buffer: a slow run says where it is at every candidate.
void AssignProgressCaption(std::string& out, std::int64_t tried, std::int64_t total, std::int64_t solutions) {
  out.clear();
  texts::AppendFormat(out, texts::kProgressCaption,
                      {Count(tried).text(), Count(total).text(), Count(solutions).text()});
}

}  // namespace

std::string ProgressCaption(std::int64_t tried, std::int64_t total, std::int64_t solutions) {
  std::string caption;
  AssignProgressCaption(caption, tried, total, solutions);
  return caption;
}

std::string FirstSolutionCaption(std::int64_t tried) {
  return texts::Format(texts::kFirstSolutionCaption, {Count(tried).text()});
}

std::string ClosingCaption(std::int64_t tried, std::int64_t solutions) {
  return texts::Format(texts::kClosingCaption, {Count(tried).text(), Count(solutions).text()});
}

std::string FirstSolutionMessage(const std::string& solution) {
  return texts::Format(texts::kFoundOneMessage, {solution});
}

// Without a solution the message is a fixed text, and tried and firstSolution go unused.
std::string ClosingMessage(std::int64_t tried, std::int64_t solutions, const std::string& firstSolution) {
  if (solutions == 0) return std::string(texts::kNoSolution);
  return texts::Format(texts::kClosingMessage, {Count(tried).text(), Count(solutions).text(), firstSolution});
}

// The trace is cleared before the fast-mode line is added, or that line would be lost. It is the
// trace's only line in a fast run, which hands over nothing but solutions.
void SearchPresenter::InputAccepted() {
  view_.ClearTrace();
  if (options_.FastMode) view_.AddTraceLine(std::string(texts::kFastModeTrace));
  view_.ClearSolutions();
}

void SearchPresenter::Started(std::int64_t total) {
  // Kept for the captions Progress writes. The count shown so far is not reset here, so a
  // presenter serves one run only.
  total_ = total;
  view_.SetProgressMax(static_cast<int>(total));
  view_.SetStatusText(std::string(texts::kComputing));
}

void SearchPresenter::Candidate(const std::string& line, CandidateOutcome outcome, bool opensClass) {
  if (outcome == CandidateOutcome::Solution) {
    view_.AddSolutionLine(line, opensClass);
    // The trace lists every candidate, a solution too, but not the one
    // that ends the run: that one is told in the closing message.
    if (options_.FastMode || options_.FirstSolutionOnly) return;
  }
  // Reached by failed and non-matching candidates, and by solutions of a slow run that lists them
  // all.
  view_.AddTraceLine(line);
}

void SearchPresenter::Progress(std::int64_t tried, std::int64_t solutions) {
  // A count that has not grown is ignored, so the range handed over below is never empty. After
  // 42, a fast run's call with 100 covers positions 43 to 100.
  if (tried <= shown_) return;
  if (options_.FastMode) {
    // Only the bar: a fast run's caption says "computing" until it closes.
    view_.SetProgressPositions(static_cast<int>(shown_ + 1), static_cast<int>(tried));
  } else {
    view_.SetProgressPosition(static_cast<int>(tried));
    // The same string is refilled each time, so its storage can be reused from candidate to
    // candidate.
    AssignProgressCaption(caption_, tried, total_, solutions);
    view_.SetStatusText(caption_);
  }
  shown_ = tried;
}

// Events handled here may start another search. ShowSearch gives that one its own presenter and
// run, so the counts of this one stay as they are.
void SearchPresenter::Yield() { view_.ProcessPendingEvents(); }

void SearchPresenter::Finished(const SearchResult& result) {
  switch (result.end) {
    case SearchEnd::InputRejected:
      // RunSearch rejects input before it calls InputAccepted, so the lists and status text of an
      // earlier search are still in place; only the message appears.
      view_.ShowMessage(std::string(texts::kInputFailure));
      return;
    case SearchEnd::FirstSolution:
      view_.SetStatusText(FirstSolutionCaption(result.triedCount));
      view_.ShowMessage(FirstSolutionMessage(result.firstSolution));
      return;
    case SearchEnd::Finished:
      view_.SetStatusText(ClosingCaption(result.triedCount, result.solutionCount));
      view_.ShowMessage(ClosingMessage(result.triedCount, result.solutionCount, result.firstSolution));
      return;
    case SearchEnd::OutOfMemory:
      // Said without claiming the walk finished.
      view_.SetStatusText(std::string(texts::kOutOfMemory));
      view_.ShowMessage(std::string(texts::kOutOfMemory));
      return;
    // RunSearch sets this end after the host has thrown and does not call Finished for it, so
    // there is nothing to tell.
    case SearchEnd::Failed:
      return;
  }
}

// An exception from the view during the run is caught in RunSearch and comes back as the result's
// end: OutOfMemory for std::bad_alloc, Failed for others.
SearchResult ShowSearch(std::string_view number1, std::string_view number2, std::string_view number3,
                        std::string_view number4, std::string_view target, SearchOptions options,
                        SearchView& view) noexcept {
  SearchPresenter presenter(view, options);
  return RunSearch(number1, number2, number3, number4, target, options, presenter);
}

}  // namespace tavimo
