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
#include <optional>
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
#include "message.h"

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

// A reader held up by a full window waits until this many hands are free,
// so that it is not woken for each run the writer commits.
constexpr std::size_t kRefillHands = kWindowHands / 4;

// Hands done are made known to the writer at least this often (and at
// once when that is needed: WriterShouldWake).
constexpr auto kWriterWakeInterval = std::chrono::milliseconds(10);

// Why the batch ended before writing every hand of its input. The first
// two kinds end only the input: the hands read before are still solved and
// written. The others stop the batch, and the first of them stands.
// Abandoned: the batch is being torn down by a failure that leaves it as
// an exception (no thread to be had), which main reports.
struct StopReason {
  enum class Kind : std::uint8_t {
    None,
    ReadError,
    ReadOutOfMemory,
    Signal,
    HandFailed,
    HandOutOfMemory,
    WriteError,
    Abandoned,
  };
  Kind kind = Kind::None;
  std::size_t line = 0;  // the input line of the failed hand, or of the line that did not fit
  int error = 0;         // errno of a read error

  bool StopsBatch() const { return kind >= Kind::Signal; }
};
using StopKind = StopReason::Kind;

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

  // Hands [from, end) of the window, done and next in input order.
  struct ReadyRun {
    std::size_t from = 0;
    std::size_t end = 0;
  };

  // What writing a run did, for the counts; `failure` is set when the run
  // stopped at a hand that failed.
  struct WrittenRun {
    std::size_t count = 0;
    std::size_t bytes = 0;
    std::size_t solved = 0;
    std::size_t invalid = 0;
    std::uint64_t inputDone = 0;
    StopReason failure;
  };

  // When output that is not a terminal was first left unflushed.
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::time_point kNothingUnflushed = Clock::time_point::max();

  Slot& SlotOf(std::size_t index) { return slots_[index % slots_.size()]; }

  void ReadLoop() noexcept;
  void WorkLoop() noexcept;
  // Takes hands from the reader into the window, in order, and empties the
  // vector; false when the batch stops.
  bool Admit(std::vector<Hand>& hands);
  void EndInput(StopReason how);
  // Called with the mutex held.
  void StopAll(StopReason why);
  void WriteResults(BatchProgress& progress);
  // Waits, with the lock held, for the next hands to write; none when
  // nothing more will come.
  std::optional<ReadyRun> TakeReadyRun(std::unique_lock<std::mutex>& lock,
                                       Clock::time_point& unflushedSince);
  // Writes the run's lines without the lock.
  WrittenRun WriteRun(ReadyRun run, std::string& line, Clock::time_point& unflushedSince) noexcept;
  // Called with the mutex held; false when the batch stops.
  bool Commit(const WrittenRun& written);
  // Called with the mutex held by a worker whose hands are done: whether
  // to wake the writer now rather than with a later share. On a terminal,
  // at once; otherwise when no hand waits for a worker, when a quarter of
  // the window waits to be written, or when the last wake is old, so that
  // a fast batch does not cost a wake-up for each share.
  bool WriterShouldWake() const;
  // Called with the mutex held: whether a held-up reader may go on.
  bool RoomForRefill() const { return admitted_ - written_ + kRefillHands <= slots_.size(); }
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
  StopReason stop_;

  std::size_t solved_ = 0;
  std::size_t invalid_ = 0;
  // How many workers share the hands. The workers read it under the lock,
  // never workers_ itself, which grows while they already run.
  std::size_t workerCount_ = 1;
  Clock::time_point writerWokenAt_;

  const bool stdoutIsTerminal_;
  std::thread reader_;
  std::vector<std::thread> workers_;
};

bool StreamingBatch::Admit(std::vector<Hand>& hands) {
  std::unique_lock lock(mutex_);
  bool unannounced = false;
  for (Hand& hand : hands) {
    const std::size_t bytes = hand.texts.size();
    const auto room = [&] {
      const std::size_t inWindow = admitted_ - written_;
      return stop_.StopsBatch() ||
             (inWindow < slots_.size() && (inWindow == 0 || bytesInWindow_ + bytes <= kWindowBytes));
    };
    if (!room()) {
      // The workers must know of the hands before the reader waits.
      if (unannounced) handReady_.notify_all();
      unannounced = false;
      spaceFree_.wait(lock, [&] { return stop_.StopsBatch() || (room() && RoomForRefill()); });
    }
    if (stop_.StopsBatch()) return false;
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

void StreamingBatch::EndInput(StopReason how) {
  std::lock_guard lock(mutex_);
  // A batch already stopped keeps its reason; its input did not end.
  if (stop_.StopsBatch()) return;
  inputEnded_ = true;
  stop_ = how;
  handReady_.notify_all();
  resultDone_.notify_all();
}

void StreamingBatch::StopAll(StopReason why) {
  if (!stop_.StopsBatch()) stop_ = why;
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
      // Woken by a signal, which the writer acts on, or by the writer,
      // which has stopped: read no more.
      if (fds[1].revents != 0) return;
      const ssize_t n = read(STDIN_FILENO, buffer.data(), buffer.size());
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        const int error = errno;
        if (!Admit(pending)) return;
        EndInput({StopKind::ReadError, 0, error});
        return;
      }
      const bool goOn = n == 0 ? splitter.Finish(take)
                               : splitter.Feed({buffer.data(), static_cast<std::size_t>(n)}, take);
      if (!goOn || !Admit(pending)) return;  // the batch stopped
      if (n == 0) break;
    }
    EndInput({});
  } catch (...) {
    // Only allocation can fail here: a line or a hand that did not fit.
    // The hands before it are solved and written; moving them takes no
    // memory.
    try {
      if (!Admit(pending)) return;
    } catch (...) {
    }
    EndInput({StopKind::ReadOutOfMemory, lineCount + 1, 0});
  }
}

void StreamingBatch::WorkLoop() noexcept {
  std::unique_lock lock(mutex_);
  for (;;) {
    handReady_.wait(lock,
                    [&] { return stop_.StopsBatch() || taken_ < admitted_ || inputEnded_; });
    if (stop_.StopsBatch() || taken_ == admitted_) return;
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
    if (WriterShouldWake()) {
      writerWokenAt_ = Clock::now();
      resultDone_.notify_all();
    }
  }
}

bool StreamingBatch::WriterShouldWake() const {
  return stdoutIsTerminal_ || taken_ == admitted_ || stop_.StopsBatch() ||
         taken_ - written_ >= kRefillHands || Clock::now() >= writerWokenAt_ + kWriterWakeInterval;
}

std::optional<StreamingBatch::ReadyRun> StreamingBatch::TakeReadyRun(
    std::unique_lock<std::mutex>& lock, Clock::time_point& unflushedSince) {
  for (;;) {
    // The one place a stop signal is noticed: the writer wakes at least
    // every flush interval, also when the reader is held up by a full
    // window or waits for input. Once the input has ended and every hand
    // is with a worker, a signal changes nothing: those lines end the
    // batch.
    if (!stop_.StopsBatch() && CaughtStopSignal() != 0 && !(inputEnded_ && taken_ == admitted_)) {
      StopAll({StopKind::Signal});
    }
    if (written_ < admitted_ && SlotOf(written_).done) {
      ReadyRun run{written_, written_};
      while (run.end < admitted_ && SlotOf(run.end).done && run.end - run.from < kHandsPerTake) {
        ++run.end;
      }
      return run;
    }
    // Nothing more will come: the input has ended and all of it is
    // written, or a signal stopped the batch and the hands being solved
    // are written.
    if (stop_.kind == StopKind::Signal ? written_ == taken_
                                       : stop_.StopsBatch() || (inputEnded_ && written_ == admitted_)) {
      return std::nullopt;
    }
    resultDone_.wait_until(lock, (unflushedSince == kNothingUnflushed ? Clock::now() : unflushedSince) +
                                     kFlushInterval);
    if (unflushedSince != kNothingUnflushed && Clock::now() >= unflushedSince + kFlushInterval) {
      lock.unlock();
      Out().Flush();
      lock.lock();
      unflushedSince = kNothingUnflushed;
      // The reader of the output may have gone while the input stays open.
      if (Out().Failed()) {
        StopAll({StopKind::WriteError});
        return std::nullopt;
      }
    }
  }
}

StreamingBatch::WrittenRun StreamingBatch::WriteRun(ReadyRun run, std::string& line,
                                                    Clock::time_point& unflushedSince) noexcept {
  WrittenRun written;
  for (std::size_t index = run.from; index < run.end; ++index) {
    Slot& slot = SlotOf(index);
    const Outcome& outcome = slot.outcome;
    if (outcome.kind == Outcome::Kind::OutOfMemory || outcome.kind == Outcome::Kind::Failed) {
      written.failure = {outcome.kind == Outcome::Kind::OutOfMemory ? StopKind::HandOutOfMemory
                                                                    : StopKind::HandFailed,
                         slot.hand.lineNumber};
      break;
    }
    try {
      line.clear();
      AppendResultLine(line, slot.hand, outcome, columns_);
    } catch (...) {
      // Only the result line's memory can fail here: stop at its hand.
      written.failure = {StopKind::HandOutOfMemory, slot.hand.lineNumber};
      break;
    }
    Out().Line(line);
    const Clock::time_point now = Clock::now();
    if (stdoutIsTerminal_ ||
        (unflushedSince != kNothingUnflushed && now >= unflushedSince + kFlushInterval)) {
      Out().Flush();
      unflushedSince = kNothingUnflushed;
    } else if (unflushedSince == kNothingUnflushed) {
      unflushedSince = now;
    }
    if (outcome.kind != Outcome::Kind::Solved) {
      ++written.invalid;
    } else if (outcome.solutionCount > 0) {
      ++written.solved;
    }
    // A long line's texts go back now rather than when the slot is reused.
    written.bytes += slot.hand.texts.size();
    written.inputDone = slot.hand.endOffset;
    slot.hand = Hand();
    slot.outcome = Outcome();
    ++written.count;
  }
  return written;
}

bool StreamingBatch::Commit(const WrittenRun& written) {
  bytesInWindow_ -= written.bytes;
  written_ += written.count;
  solved_ += written.solved;
  invalid_ += written.invalid;
  if (RoomForRefill()) spaceFree_.notify_one();
  if (written.failure.kind != StopKind::None) {
    StopAll(written.failure);
    return false;
  }
  if (Out().Failed()) {
    StopAll({StopKind::WriteError});
    return false;
  }
  return true;
}

void StreamingBatch::WriteResults(BatchProgress& progress) {
  Clock::time_point unflushedSince = kNothingUnflushed;
  std::string line;
  std::unique_lock lock(mutex_);
  while (const std::optional<ReadyRun> run = TakeReadyRun(lock, unflushedSince)) {
    // A slot of the run is the writer's until its count is committed.
    lock.unlock();
    const WrittenRun written = WriteRun(*run, line, unflushedSince);
    lock.lock();
    if (!Commit(written)) return;
    const std::size_t writtenSoFar = written_;
    lock.unlock();
    progress.Update(writtenSoFar, written.inputDone);
    lock.lock();
  }
}

void StreamingBatch::JoinAll() noexcept {
  {
    std::lock_guard lock(mutex_);
    // The reader and the workers end at the end of the input; when the
    // writer ended before, they must stop.
    if (!(inputEnded_ && written_ == admitted_)) StopAll({StopKind::Abandoned});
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
    // The stop signals are this thread's, the writer's, which notices them.
    const OnlyThisThreadStops stops;
    reader_ = std::thread([this] { ReadLoop(); });
    for (unsigned i = 0; i < jobs; ++i) workers_.emplace_back([this] { WorkLoop(); });
  } catch (const std::system_error& error) {
    // Fewer workers than asked for still do the work; none cannot.
    if (!reader_.joinable() || workers_.empty()) {
      throw std::runtime_error(Joined({texts::kCliNoThread, error.code().message()}));
    }
    std::lock_guard lock(mutex_);
    workerCount_ = workers_.size();
  }

  try {
    WriteResults(progress);
  } catch (...) {
    // Only the progress line's memory can fail here: stop at the next hand.
    std::lock_guard lock(mutex_);
    StopAll({StopKind::HandOutOfMemory, SlotOf(written_).hand.lineNumber});
  }
  JoinAll();
  progress.Clear();
  return Summary();
}

int StreamingBatch::Summary() {
  Out().Flush();
  if (Out().Failed()) return kExitWriteError;

  const std::string counts =
      Joined({texts::kBatchHandsRead, std::to_string(written_), texts::kBatchWithSolution,
              std::to_string(solved_), texts::kBatchInvalidCount, std::to_string(invalid_)});
  switch (stop_.kind) {
    case StopKind::None: break;
    case StopKind::WriteError: return kExitWriteError;
    case StopKind::Abandoned: return kExitSoftware;
    case StopKind::Signal: {
      const int signal = CaughtStopSignal();
      Err().Line(Joined({counts, texts::kBatchInterruptedBefore, StopSignalName(signal),
                         texts::kBatchInterruptedAfter}));
      return 128 + signal;
    }
    case StopKind::HandFailed:
    case StopKind::HandOutOfMemory:
      Err().Line(FailureMessage(
          {stop_.kind == StopKind::HandOutOfMemory ? texts::kCliOutOfMemory : texts::kBatchSearchFailed,
           texts::kBatchAtHand, std::to_string(written_ + 1), texts::kBatchAtLine,
           std::to_string(stop_.line), texts::kBatchAtLineEnd, texts::kBatchStoppedThere}));
      return kExitSoftware;
    case StopKind::ReadError:
      Err().Line(FailureMessage({texts::kCliReadError, std::strerror(stop_.error)}));
      return kExitReadError;
    case StopKind::ReadOutOfMemory:
      Err().Line(FailureMessage({texts::kCliOutOfMemory, texts::kBatchReadingLine,
                                 std::to_string(stop_.line), texts::kBatchStoppedThere}));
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
