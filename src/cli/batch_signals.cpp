// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch_signals.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

namespace tavimo::cli {

namespace {

std::atomic<int> caughtSignal{0};
int wakeWriteFd = -1;

extern "C" void OnStopSignal(int signal) {
  const int savedErrno = errno;
  int none = 0;
  caughtSignal.compare_exchange_strong(none, signal);
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(wakeWriteFd, &byte, 1);
  // A second signal ends the program at once.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigaction(signal, &fallback, nullptr);
  errno = savedErrno;
}

}  // namespace

int CaughtStopSignal() noexcept { return caughtSignal.load(); }

StopSignals::StopSignals(int wakeFd) {
  wakeWriteFd = wakeFd;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Reads and writes go on after the handler; the reader's poll returns.
  action.sa_flags = SA_RESTART;
  for (const auto& [signal, old] : {std::pair{SIGINT, &oldInt_}, std::pair{SIGTERM, &oldTerm_}}) {
    sigaction(signal, nullptr, old);
    // A signal ignored when we started (a background job's SIGINT) stays
    // ignored, as the shell meant.
    if (old->sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
  }
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &oldInt_, nullptr);
  sigaction(SIGTERM, &oldTerm_, nullptr);
}

}  // namespace tavimo::cli
