#include "batch_hand.h"

#include <new>
#include <utility>

#include "tavimo/search_run.h"

namespace tavimo::cli {

namespace {

// Keeps what a batch line needs of a fast run: the first solution line.
// The counts come from the run's result. Messages need no answer here.
class TallyHost final : public SearchHost {
 public:
  explicit TallyHost(bool distinct) : distinct_(distinct) {}

  void SetStatusText(const std::string&) override {}
  void ClearTrace() override {}
  void AddTraceLine(const std::string&) override {}
  void ClearSolutions() override {}
  void AddSolutionLine(const std::string& text) override {
    if (!haveFirst_) {
      firstSolution_ = text;
      haveFirst_ = true;
    }
  }
  void SetProgressMax(int) override {}
  void SetProgressPosition(int) override {}
  void SetProgressPositions(int, int) override {}
  void ProcessPendingEvents() override {}
  void ShowMessage(const std::string&) override {}
  bool WantsSolutionClasses() const override { return distinct_; }
  void AddClassifiedSolutionLine(const std::string& text, bool) override { AddSolutionLine(text); }

  std::string TakeFirstSolution() { return std::move(firstSolution_); }

 private:
  bool distinct_;
  bool haveFirst_ = false;
  std::string firstSolution_;
};

}  // namespace

Outcome SolveHand(const Hand& hand, std::string_view defaultTarget, bool distinct) noexcept {
  Outcome outcome;
  if (hand.overlong || (hand.count != 4 && hand.count != 5)) return outcome;
  try {
    TallyHost host(distinct);
    const std::string_view target = hand.count == 5 ? hand.Text(4) : defaultTarget;
    const SearchResult result =
        RunSearch(hand.Text(0), hand.Text(1), hand.Text(2), hand.Text(3), target, false, true, host);
    switch (result.end) {
      case SearchEnd::InputRejected: return outcome;
      case SearchEnd::FirstSolution:
      case SearchEnd::Finished:
        outcome.kind = Outcome::Kind::Solved;
        outcome.solutionCount = result.solutionCount;
        outcome.distinctCount = result.distinctCount;
        outcome.firstSolution = host.TakeFirstSolution();
        return outcome;
      case SearchEnd::OutOfMemory: outcome.kind = Outcome::Kind::OutOfMemory; return outcome;
      case SearchEnd::Failed: break;
    }
    outcome.kind = Outcome::Kind::Failed;
  } catch (const std::bad_alloc&) {
    outcome.kind = Outcome::Kind::OutOfMemory;
  } catch (...) {
    outcome.kind = Outcome::Kind::Failed;
  }
  return outcome;
}

void AppendResultLine(std::string& line, const Hand& hand, const Outcome& outcome, bool distinct) {
  if (hand.overlong) {
    line += "[line " + std::to_string(hand.lineNumber) + " longer than " +
            std::to_string(kMaxLineBytes) + " bytes]";
  } else {
    line += hand.texts;
  }
  line += '\t';
  if (outcome.kind != Outcome::Kind::Solved) {
    line += "invalid";
    return;
  }
  line += std::to_string(outcome.solutionCount);
  line += '\t';
  if (distinct) {
    line += std::to_string(outcome.distinctCount);
    line += '\t';
  }
  line += outcome.firstSolution;
}

}  // namespace tavimo::cli
