// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch_pipeline.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "batch_hand.h"
#include "batch_input.h"
#include "batch_progress.h"
#include "batch_signals.h"
#include "commands.h"
#include "line_writer.h"

namespace tavimo::cli {

namespace {

// Hands read but not yet written are held in a window of this many hands
// and at most about this many bytes of text, so that memory does not grow
// with the input. The window is far wider than any useful number of jobs,
// so a slow hand does not hold the others up.
constexpr std::size_t kWindowHands = 1024;
constexpr std::size_t kWindowBytes = std::size_t{4} << 20;

// Output that is not a terminal is flushed at least this often, so that a
// reader at the other end of a pipe sees results while the batch runs.
constexpr auto kFlushInterval = std::chrono::milliseconds(100);

// A worker takes at most this many waiting hands at a time.
constexpr std::size_t kHandsPerTake = 32;

// What stopped the batch before the end of its input.
// Abandoned: the batch is being torn down by a failure that leaves it as
// an exception (no thread to be had), which main reports.
enum class Stop : std::uint8_t { None, Signal, HandFailed, WriteError, Abandoned };
// How the input ended, when not at its end.
enum class InputEnd : std::uint8_t { None, ReadError, OutOfMemory };

// One thread reads hands into a window, worker threads solve them, and the
// calling thread writes the results in input order as they complete.
class StreamingBatch {
 public:
  StreamingBatch(std::string_view defaultTarget, const BatchColumns& columns, const WakePipe& wake)
      : defaultTarget_(defaultTarget), columns_(columns), wake_(wake), slots_(kWindowHands),
        stdoutIsTerminal_(isatty(STDOUT_FILENO) == 1) {}

  StreamingBatch(const StreamingBatch&) = delete;
  StreamingBatch& operator=(const StreamingBatch&) = delete;
  ~StreamingBatch() { JoinAll(); }

  int Run(unsigned jobs);

 private:
  struct Slot {
    Hand hand;
    Outcome outcome;
    bool done = false;
  };

  Slot& SlotOf(std::size_t index) { return slots_[index % slots_.size()]; }

  void ReadLoop() noexcept;
  void WorkLoop() noexcept;
  // Takes hands from the reader into the window, in order, and empties the
  // vector; false when the batch stops.
  bool Admit(std::vector<Hand>& hands);
  void EndInput(InputEnd failure, int error, std::size_t line);
  // Called with the mutex held.
  void StopAll(Stop why);
  void WriteResults(BatchProgress& progress);
  int Summary();
  void JoinAll() noexcept;

  const std::string_view defaultTarget_;
  const BatchColumns columns_;
  const WakePipe& wake_;

  std::mutex mutex_;
  std::condition_variable handReady_;   // workers wait here
  std::condition_variable spaceFree_;   // the reader waits here
  std::condition_variable resultDone_;  // the writer waits here
  std::vector<Slot> slots_;
  std::size_t admitted_ = 0;  // hands put into the window, written ones included
  std::size_t taken_ = 0;     // hands given to a worker
  std::size_t written_ = 0;   // hands whose line was written
  std::size_t bytesInWindow_ = 0;
  bool inputEnded_ = false;
  InputEnd inputFailure_ = InputEnd::None;
  int readErrno_ = 0;
  std::size_t failedLine_ = 0;  // the input line that could not be read into memory
  Stop stop_ = Stop::None;

  std::size_t solved_ = 0;
  std::size_t invalid_ = 0;
  std::size_t failedHandLine_ = 0;
  bool handOutOfMemory_ = false;
  // How many workers share the hands. The workers read it under the lock,
  // never workers_ itself, which grows while they already run.
  std::size_t workerCount_ = 1;

  const bool stdoutIsTerminal_;
  std::thread reader_;
  std::vector<std::thread> workers_;
};

bool StreamingBatch::Admit(std::vector<Hand>& hands) {
  std::unique_lock lock(mutex_);
  // The reader polls for a signal only between reads; a read can hold
  // thousands of hands.
  if (CaughtStopSignal() != 0) StopAll(Stop::Signal);
  bool unannounced = false;
  for (Hand& hand : hands) {
    const std::size_t bytes = hand.texts.size();
    const auto room = [&] {
      const std::size_t inWindow = admitted_ - written_;
      return stop_ != Stop::None ||
             (inWindow < slots_.size() && (inWindow == 0 || bytesInWindow_ + bytes <= kWindowBytes));
    };
    if (!room()) {
      // The workers must know of the hands before the reader waits.
      if (unannounced) handReady_.notify_all();
      unannounced = false;
      spaceFree_.wait(lock, room);
    }
    if (stop_ != Stop::None) return false;
    Slot& slot = SlotOf(admitted_);
    slot.hand = std::move(hand);
    slot.outcome = Outcome();
    slot.done = false;
    bytesInWindow_ += bytes;
    ++admitted_;
    unannounced = true;
  }
  hands.clear();
  if (unannounced) handReady_.notify_all();
  return true;
}

void StreamingBatch::EndInput(InputEnd failure, int error, std::size_t line) {
  std::lock_guard lock(mutex_);
  inputEnded_ = true;
  inputFailure_ = failure;
  readErrno_ = error;
  failedLine_ = line;
  handReady_.notify_all();
  resultDone_.notify_all();
}

void StreamingBatch::StopAll(Stop why) {
  if (stop_ == Stop::None) stop_ = why;
  handReady_.notify_all();
  spaceFree_.notify_all();
  resultDone_.notify_all();
}

void StreamingBatch::ReadLoop() noexcept {
  std::size_t lineCount = 0;
  // The hands of one read go into the window together, a few at a time,
  // so that each hand does not cost a lock and a wake-up.
  std::vector<Hand> pending;
  try {
    LineSplitter splitter;
    std::vector<char> buffer(65536);
    pending.reserve(kHandsPerTake);
    const auto take = [&](const RawLine& line) {
      lineCount = line.lineNumber;
      if (line.skipped) return true;
      pending.push_back(MakeHand(line));
      return pending.size() < kHandsPerTake || Admit(pending);
    };
    for (;;) {
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_.ReadEnd(), POLLIN, 0}};
      if (poll(fds, 2, -1) < 0 && errno == EINTR) continue;
      // Woken by a signal or by the writer, which has stopped: read no more.
      if (fds[1].revents != 0) {
        if (CaughtStopSignal() != 0) {
          std::lock_guard lock(mutex_);
          StopAll(Stop::Signal);
        }
        return;
      }
      const ssize_t n = read(STDIN_FILENO, buffer.data(), buffer.size());
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        if (!Admit(pending)) return;
        EndInput(InputEnd::ReadError, errno, 0);
        return;
      }
      const bool goOn = n == 0 ? splitter.Finish(take)
                               : splitter.Feed({buffer.data(), static_cast<std::size_t>(n)}, take);
      if (!goOn || !Admit(pending)) return;  // the batch stopped
      if (n == 0) break;
    }
    EndInput(InputEnd::None, 0, 0);
  } catch (...) {
    // Only allocation can fail here: a line or a hand that did not fit.
    // The hands before it are solved and written; moving them takes no
    // memory.
    try {
      if (!Admit(pending)) return;
    } catch (...) {
    }
    EndInput(InputEnd::OutOfMemory, 0, lineCount + 1);
  }
}

void StreamingBatch::WorkLoop() noexcept {
  std::unique_lock lock(mutex_);
  for (;;) {
    handReady_.wait(lock,
                    [&] { return stop_ != Stop::None || taken_ < admitted_ || inputEnded_; });
    if (stop_ != Stop::None || taken_ == admitted_) return;
    // A share of the hands waiting at once, so that quick hands do not
    // cost a wake-up each; never more than a share, so that the other
    // workers have theirs.
    const std::size_t waiting = admitted_ - taken_;
    const std::size_t share = std::clamp<std::size_t>(waiting / workerCount_, 1, kHandsPerTake);
    const std::size_t first = taken_;
    taken_ += share;
    lock.unlock();
    // A slot is the worker's until it is marked done, under the lock.
    for (std::size_t index = first; index < first + share; ++index) {
      Slot& slot = SlotOf(index);
      slot.outcome = SolveHand(slot.hand, defaultTarget_, columns_);
    }
    lock.lock();
    for (std::size_t index = first; index < first + share; ++index) SlotOf(index).done = true;
    resultDone_.notify_all();
  }
}

void StreamingBatch::WriteResults(BatchProgress& progress) {
  using Clock = std::chrono::steady_clock;
  constexpr Clock::time_point kNothingUnflushed = Clock::time_point::max();
  Clock::time_point unflushedSince = kNothingUnflushed;
  std::string line;

  std::unique_lock lock(mutex_);
  const auto nextReady = [&] { return written_ < admitted_ && SlotOf(written_).done; };
  // Nothing more will come: the input has ended and all of it is written,
  // or a signal stopped the batch and the hands being solved are written.
  const auto over = [&] {
    if (stop_ == Stop::Signal) return written_ == taken_;
    return stop_ != Stop::None || (inputEnded_ && written_ == admitted_);
  };
  for (;;) {
    while (!nextReady() && !over()) {
      // Wakes at least every flush interval: to flush, and to notice a
      // signal when the reader is held up by a full window.
      resultDone_.wait_until(lock, (unflushedSince == kNothingUnflushed ? Clock::now() : unflushedSince) +
                                       kFlushInterval);
      if (CaughtStopSignal() != 0) StopAll(Stop::Signal);
      if (unflushedSince != kNothingUnflushed && Clock::now() >= unflushedSince + kFlushInterval) {
        lock.unlock();
        Out().Flush();
        lock.lock();
        unflushedSince = kNothingUnflushed;
      }
    }
    if (!nextReady()) return;

    // The run of hands done from here on is written without the lock.
    const std::size_t from = written_;
    std::size_t end = from;
    while (end < admitted_ && SlotOf(end).done && end - from < kHandsPerTake) ++end;
    lock.unlock();
    std::size_t count = 0;
    std::size_t bytes = 0;
    std::uint64_t inputDone = 0;
    const Slot* failed = nullptr;
    // The lines written count as written even when writing the next one
    // runs out of memory.
    struct Written {
      std::unique_lock<std::mutex>& lock;
      std::size_t& count;
      std::size_t& bytes;
      StreamingBatch& batch;
      ~Written() {
        if (lock.owns_lock()) return;
        lock.lock();
        batch.bytesInWindow_ -= bytes;
        batch.written_ += count;
        batch.spaceFree_.notify_one();
      }
    } written{lock, count, bytes, *this};
    for (std::size_t index = from; index < end; ++index) {
      Slot& slot = SlotOf(index);
      const Outcome& outcome = slot.outcome;
      if (outcome.kind == Outcome::Kind::OutOfMemory || outcome.kind == Outcome::Kind::Failed) {
        failed = &slot;
        break;
      }
      line.clear();
      AppendResultLine(line, slot.hand, outcome, columns_);
      Out().Line(line);
      const Clock::time_point now = Clock::now();
      if (stdoutIsTerminal_ || (unflushedSince != kNothingUnflushed &&
                                now >= unflushedSince + kFlushInterval)) {
        Out().Flush();
        unflushedSince = kNothingUnflushed;
      } else if (unflushedSince == kNothingUnflushed) {
        unflushedSince = now;
      }
      if (outcome.kind != Outcome::Kind::Solved) {
        ++invalid_;
      } else if (outcome.solutionCount > 0) {
        ++solved_;
      }
      // A long line's texts go back now rather than when the slot is reused.
      bytes += slot.hand.texts.size();
      inputDone = slot.hand.endOffset;
      slot.hand = Hand();
      slot.outcome = Outcome();
      ++count;
    }

    lock.lock();
    bytesInWindow_ -= bytes;
    written_ += count;
    spaceFree_.notify_one();
    count = bytes = 0;
    if (failed != nullptr) {
      failedHandLine_ = failed->hand.lineNumber;
      handOutOfMemory_ = failed->outcome.kind == Outcome::Kind::OutOfMemory;
      StopAll(Stop::HandFailed);
      return;
    }
    // Noticed here too, when results keep coming and nothing waits.
    if (CaughtStopSignal() != 0) StopAll(Stop::Signal);
    if (Out().Failed()) {
      StopAll(Stop::WriteError);
      return;
    }
    lock.unlock();
    progress.Update(written_, inputDone);
    lock.lock();
  }
}

void StreamingBatch::JoinAll() noexcept {
  {
    std::lock_guard lock(mutex_);
    // The reader and the workers end at the end of the input; when the
    // writer ended before, they must stop.
    if (!(inputEnded_ && written_ == admitted_)) StopAll(Stop::Abandoned);
    handReady_.notify_all();
  }
  wake_.Wake();
  for (auto& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
  if (reader_.joinable()) reader_.join();
}

int StreamingBatch::Run(unsigned jobs) {
  BatchProgress progress;
  // Set before any thread starts, so that the threads see it.
  workerCount_ = std::max(jobs, 1u);
  workers_.reserve(workerCount_);
  try {
    reader_ = std::thread([this] { ReadLoop(); });
    for (unsigned i = 0; i < jobs; ++i) workers_.emplace_back([this] { WorkLoop(); });
  } catch (const std::system_error& error) {
    // Fewer workers than asked for still do the work; none cannot.
    if (!reader_.joinable() || workers_.empty()) {
      throw std::runtime_error(std::string("cannot start a thread: ") + error.code().message());
    }
    std::lock_guard lock(mutex_);
    workerCount_ = workers_.size();
  }

  try {
    WriteResults(progress);
  } catch (...) {
    // Only the result line's memory can fail here: stop at its hand.
    std::lock_guard lock(mutex_);
    failedHandLine_ = SlotOf(written_).hand.lineNumber;
    handOutOfMemory_ = true;
    StopAll(Stop::HandFailed);
  }
  {
    // A signal that came after the last line was written changes nothing.
    std::lock_guard lock(mutex_);
    if (stop_ == Stop::Signal && inputEnded_ && written_ == admitted_) stop_ = Stop::None;
  }
  JoinAll();
  progress.Clear();
  return Summary();
}

int StreamingBatch::Summary() {
  Out().Flush();
  if (Out().Failed()) return kExitWriteError;

  const std::string counts = "hands read: " + std::to_string(written_) +
                             ", with a solution: " + std::to_string(solved_) +
                             ", invalid: " + std::to_string(invalid_);
  switch (stop_) {
    case Stop::None: break;
    case Stop::WriteError: return kExitWriteError;
    case Stop::Abandoned: return kExitSoftware;
    case Stop::Signal: {
      const int signal = CaughtStopSignal();
      Err().Line(counts + " (interrupted by " + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
                 "; later hands were not solved)");
      return 128 + signal;
    }
    case Stop::HandFailed:
      Err().Line("tavimo-cli: " +
                 std::string(handOutOfMemory_ ? "out of memory" : "the search failed") +
                 " at hand " + std::to_string(written_ + 1) + " (line " +
                 std::to_string(failedHandLine_) + "); the batch stopped there");
      return kExitSoftware;
  }
  switch (inputFailure_) {
    case InputEnd::None: break;
    case InputEnd::ReadError:
      Err().Line("tavimo-cli: read error: " + std::string(std::strerror(readErrno_)));
      return kExitReadError;
    case InputEnd::OutOfMemory:
      Err().Line("tavimo-cli: out of memory reading line " + std::to_string(failedLine_) +
                 "; the batch stopped there");
      return kExitSoftware;
  }
  Err().Line(counts);
  return invalid_ > 0 ? kExitBadInput : kExitSolved;
}

}  // namespace

int RunStreamingBatch(std::string_view defaultTarget, const BatchColumns& columns, unsigned jobs,
                      const WakePipe& wake) {
  StreamingBatch batch(defaultTarget, columns, wake);
  return batch.Run(jobs);
}

}  // namespace tavimo::cli
