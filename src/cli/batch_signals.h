// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <signal.h>

namespace tavimo::cli {

// SIGINT or SIGTERM once caught during a batch, 0 before.
int CaughtStopSignal() noexcept;

// Catches SIGINT and SIGTERM for the lifetime of a batch. The handler
// writes a byte to `wakeFd`, since the reader may be waiting for input
// that never comes. The first signal is the one whose handler takes the
// record first, whichever thread it runs on. A second signal ends the
// program at once (EndAtOnce: between two writes, so with whole lines, a
// word on standard error and status 128 + that signal), unless it repeats
// the first within a moment (same signal, same sender), as `timeout` sends
// one to the program and one to its process group. After a stop the
// handler stays until the program exits.
class StopSignals {
 public:
  explicit StopSignals(int wakeFd);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

}  // namespace tavimo::cli
