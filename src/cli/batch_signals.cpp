// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch_signals.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <utility>

#include "end_at_once.h"

namespace tavimo::cli {

namespace {

std::atomic<int> caughtSignal{0};
int wakeWriteFd = -1;
// 0 before the first stop signal, 1 while its handler writes it down, 2 after.
std::atomic<int> recordState{0};

// The first stop signal: who sent it and when, to know a repeat of it.
std::atomic<pid_t> firstSender{0};
std::atomic<int> firstCode{0};
std::atomic<std::int64_t> firstAtNs{0};

// `timeout` signals the program and then its whole process group: the same
// signal twice from one sender within microseconds is one request. A person
// pressing Ctrl-C again comes later, and ends the program at once.
constexpr std::int64_t kSameRequestNs = 100'000'000;

std::int64_t MonotonicNs() noexcept {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

extern "C" void OnStopSignal(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  const std::int64_t now = MonotonicNs();
  const pid_t sender = info != nullptr ? info->si_pid : 0;
  const int code = info != nullptr ? info->si_code : 0;
  int state = 0;
  if (recordState.compare_exchange_strong(state, 1)) {
    firstSender = sender;
    firstCode = code;
    firstAtNs = now;
    caughtSignal = signal;
    recordState = 2;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(wakeWriteFd, &byte, 1);
    errno = savedErrno;
    return;
  }
  // Another thread's handler may be writing the first down (a thread not
  // started under OnlyThisThreadStops); both stop signals are blocked in a
  // handler, so it is never this thread's.
  while (recordState.load() != 2) {
  }
  if (signal != caughtSignal.load() || sender != firstSender.load() || code != firstCode.load() ||
      now - firstAtNs.load() > kSameRequestNs) {
    // A second request ends the program at once, between two writes of
    // its output.
    EndAtOnce(signal);
  }
  errno = savedErrno;
}

}  // namespace

int CaughtStopSignal() noexcept { return caughtSignal.load(); }

OnlyThisThreadStops::OnlyThisThreadStops() noexcept {
  // A thread starts with the mask of the thread that starts it.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, &old_);
}

OnlyThisThreadStops::~OnlyThisThreadStops() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

StopSignals::StopSignals(int wakeFd) {
  wakeWriteFd = wakeFd;
  struct sigaction action {};
  action.sa_sigaction = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  // Reads and writes go on after the handler; the reader's poll returns.
  action.sa_flags = SA_RESTART | SA_SIGINFO;
  for (const auto& [signal, old] : {std::pair{SIGINT, &oldInt_}, std::pair{SIGTERM, &oldTerm_}}) {
    sigaction(signal, nullptr, old);
    // A signal ignored when we started (a background job's SIGINT) stays
    // ignored, as the shell meant.
    if (old->sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
  }
}

StopSignals::~StopSignals() {
  // Once a stop was asked for, the program is on its way out: the handler
  // stays, so that the repeat `timeout` sends a moment later is still the
  // same request rather than the default action cutting the exit short.
  // (The repeat path writes nothing, so the closed wake pipe is never used.)
  if (CaughtStopSignal() != 0) return;
  sigaction(SIGINT, &oldInt_, nullptr);
  sigaction(SIGTERM, &oldTerm_, nullptr);
}

}  // namespace tavimo::cli
