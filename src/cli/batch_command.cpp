#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstddef>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "line_writer.h"
#include "tavimo/search_run.h"

namespace tavimo::cli {

namespace {

constexpr unsigned kMaxJobs = 256;

// The texts of one input line, as typed.
using Hand = std::vector<std::string>;

struct Outcome {
  bool valid = false;
  long long solutionCount = 0;
  std::string firstSolution;
};

// Keeps what a batch line needs of a fast run: how many solution lines it
// listed and the first of them. Messages need no answer here.
class TallyHost final : public SearchHost {
 public:
  void SetStatusText(const std::string&) override {}
  // A run clears the lists only once its input has passed the check.
  void ClearTrace() override { outcome_.valid = true; }
  void AddTraceLine(const std::string&) override {}
  void ClearSolutions() override {}
  void AddSolutionLine(const std::string& text) override {
    if (outcome_.solutionCount++ == 0) outcome_.firstSolution = text;
  }
  void SetProgressMax(int) override {}
  void SetProgressPosition(int) override {}
  void ProcessPendingEvents() override {}
  void ShowMessage(const std::string&) override {}

  Outcome Take() { return std::move(outcome_); }

 private:
  Outcome outcome_;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

Hand SplitHand(std::string_view line) {
  Hand texts;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    if (pos > start) texts.emplace_back(line.substr(start, pos - start));
  }
  return texts;
}

std::vector<Hand> ReadHands(std::istream& in) {
  std::vector<Hand> hands;
  std::string line;
  while (std::getline(in, line)) {
    // Files written on Windows end their lines with CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = std::find_if_not(line.begin(), line.end(), IsBlank);
    if (first == line.end() || *first == '#') continue;
    hands.push_back(SplitHand(line));
  }
  return hands;
}

Outcome SolveHand(const Hand& hand, std::string_view defaultTarget) {
  if (hand.size() != 4 && hand.size() != 5) return {};
  const std::string_view target = hand.size() == 5 ? std::string_view(hand[4]) : defaultTarget;
  TallyHost host;
  RunSearch(hand[0], hand[1], hand[2], hand[3], target, false, true, host);
  return host.Take();
}

std::string ResultLine(const Hand& hand, const Outcome& outcome) {
  std::string line;
  for (const std::string& text : hand) {
    if (!line.empty()) line += ' ';
    line += text;
  }
  line += '\t';
  if (!outcome.valid) return line + "invalid";
  return line + std::to_string(outcome.solutionCount) + '\t' + outcome.firstSolution;
}

// A bar on the terminal, redrawn only when it visibly moves.
class ProgressBar {
 public:
  explicit ProgressBar(std::size_t total) : total_(total), shown_(isatty(STDERR_FILENO) == 1) {}

  void Update(std::size_t done) {
    if (!shown_ || total_ == 0) return;
    const std::size_t filled = done * kWidth / total_;
    if (done != total_ && filled == lastFilled_ && done - lastDone_ < total_ / 100 + 1) return;
    lastFilled_ = filled;
    lastDone_ = done;
    std::string bar = "\r[" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "] ";
    Err().Raw(bar + std::to_string(done) + "/" + std::to_string(total_));
    Err().Flush();
  }

  void Clear() {
    if (shown_ && total_ != 0) Err().Raw("\r\033[K");
  }

 private:
  static constexpr std::size_t kWidth = 40;
  std::size_t total_;
  bool shown_;
  std::size_t lastFilled_ = 0;
  std::size_t lastDone_ = 0;
};

// Runs the searches on worker threads, one hand at a time each, and hands
// the outcomes back in input order.
class ParallelSolver {
 public:
  ParallelSolver(const std::vector<Hand>& hands, std::string_view defaultTarget)
      : hands_(hands), defaultTarget_(defaultTarget), outcomes_(hands.size()), done_(hands.size()) {}

  void Start(unsigned jobs) {
    jobs = std::max(1u, std::min<unsigned>(jobs, static_cast<unsigned>(hands_.size())));
    try {
      for (unsigned i = 0; i < jobs; ++i) workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // Fewer threads than asked for still do the work.
    }
    if (workers_.empty()) Work();
  }

  // Waits for the outcome of hand `index`.
  const Outcome& Wait(std::size_t index) {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return done_[index] != 0; });
    return outcomes_[index];
  }

  // Lets the workers finish the hand in hand and take no other.
  void Stop() {
    stopped_ = true;
    for (auto& worker : workers_) worker.join();
    workers_.clear();
  }

  ~ParallelSolver() { Stop(); }

 private:
  void Work() {
    while (!stopped_) {
      const std::size_t index = next_++;
      if (index >= hands_.size()) return;
      Outcome outcome = SolveHand(hands_[index], defaultTarget_);
      {
        std::lock_guard lock(mutex_);
        outcomes_[index] = std::move(outcome);
        done_[index] = 1;
      }
      ready_.notify_all();
    }
  }

  const std::vector<Hand>& hands_;
  std::string_view defaultTarget_;
  std::vector<Outcome> outcomes_;
  std::vector<char> done_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<std::thread> workers_;
};

unsigned ParseJobs(std::string_view text) {
  unsigned jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > kMaxJobs) {
    throw UsageError("--jobs needs a whole number from 1 to " + std::to_string(kMaxJobs));
  }
  return jobs;
}

}  // namespace

int BatchCommand(std::span<const std::string_view> arguments) {
  static constexpr std::array<KnownOption, 2> kOptions{{{"--target", true}, {"--jobs", true}}};
  const ParsedArguments parsed = ParseArguments(arguments, kOptions);
  if (parsed.help) {
    Out().Raw(HelpText("batch"));
    return 0;
  }
  if (!parsed.positionals.empty()) {
    throw UsageError("unexpected argument '" + std::string(parsed.positionals.front()) +
                     "': hands are read from standard input");
  }
  const std::string_view defaultTarget = parsed.Value("--target").value_or("24");
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  if (const auto text = parsed.Value("--jobs")) jobs = ParseJobs(*text);

  std::ios::sync_with_stdio(false);
  const std::vector<Hand> hands = ReadHands(std::cin);

  ParallelSolver solver(hands, defaultTarget);
  solver.Start(jobs);
  ProgressBar progress(hands.size());
  std::size_t solved = 0;
  std::size_t invalid = 0;
  std::size_t written = 0;
  for (; written < hands.size() && !Out().Failed(); ++written) {
    const Outcome& outcome = solver.Wait(written);
    if (!outcome.valid) {
      ++invalid;
    } else if (outcome.solutionCount > 0) {
      ++solved;
    }
    Out().Line(ResultLine(hands[written], outcome));
    progress.Update(written + 1);
  }
  solver.Stop();
  progress.Clear();
  Out().Flush();
  if (Out().Failed()) return kExitWriteError;

  Err().Line("hands read: " + std::to_string(hands.size()) +
             ", with a solution: " + std::to_string(solved) +
             ", invalid: " + std::to_string(invalid));
  return invalid > 0 ? kExitBadInput : 0;
}

}  // namespace tavimo::cli
