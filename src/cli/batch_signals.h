// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <signal.h>

namespace tavimo::cli {

// SIGINT or SIGTERM once caught during a batch, 0 before.
int CaughtStopSignal() noexcept;

// Catches SIGINT and SIGTERM for the lifetime of a batch. The handler
// writes a byte to `wakeFd`, since the reader may be waiting for input
// that never comes. The handler runs on the thread that made this object
// alone when the program's other threads are started under
// OnlyThisThreadStops: then the first signal is the first that thread
// takes, and a second one always comes after it. A second signal ends the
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

// While one lives, threads started on this thread do not take SIGINT or
// SIGTERM: those go to this thread, one at a time. Handled on two threads
// at once, a SIGINT and a SIGTERM that came a moment after it could be
// written down in either order, for the kernel keeps no order of them.
class OnlyThisThreadStops {
 public:
  OnlyThisThreadStops() noexcept;
  ~OnlyThisThreadStops();
  OnlyThisThreadStops(const OnlyThisThreadStops&) = delete;
  OnlyThisThreadStops& operator=(const OnlyThisThreadStops&) = delete;

 private:
  sigset_t old_{};
};

}  // namespace tavimo::cli
