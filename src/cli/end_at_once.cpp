// SPDX-License-Identifier: GPL-3.0-or-later
#include "end_at_once.h"

#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string_view>

#include "message.h"
#include "tavimo/texts.h"

namespace tavimo::cli {

namespace {

// Everything here is lock-free, so that a handler may use it on any thread.
std::atomic<int> endSignal{0};     // the signal that asked to end, 0 before
std::atomic<int> writesUnderWay{0};
std::atomic<bool> ending{false};

// Standard error's line and the exit, with nothing a handler may not call.
[[noreturn]] void End(int signal) noexcept {
  // A handler on another thread and the writer may both get here; the
  // second waits for the first's _exit.
  if (ending.exchange(true)) {
    for (;;) pause();
  }
  for (std::string_view text : {texts::kCliName, texts::kCliStoppedAtOnce, StopSignalName(signal),
                                texts::kCliStoppedAtOnceEnd, std::string_view("\n")}) {
    while (!text.empty()) {
      const ssize_t n = write(STDERR_FILENO, text.data(), text.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  // What _exit does, made directly: a sanitizer's hook on _exit would call
  // the threads left running (as they are when the end is at once) leaks.
  syscall(SYS_exit_group, 128 + signal);
  _exit(128 + signal);
}

// The writer's thread: once it has decided to end, no handler may run on
// it, or the handler would wait in End for this very thread.
[[noreturn]] void EndFromWriter(int signal) noexcept {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  End(signal);
}

}  // namespace

void EndAtOnce(int signal) noexcept {
  int none = 0;
  endSignal.compare_exchange_strong(none, signal);
  // Either this sees the write under way, and the writer then sees the
  // request when it is done (both sequentially consistent), or no write
  // is under way and none starts without seeing the request first.
  if (writesUnderWay.load() == 0) End(endSignal.load());
}

OutputWrite::OutputWrite() noexcept {
  writesUnderWay.fetch_add(1);
  if (const int signal = endSignal.load(); signal != 0) EndFromWriter(signal);
}

OutputWrite::~OutputWrite() {
  if (writesUnderWay.fetch_sub(1) == 1) {
    if (const int signal = endSignal.load(); signal != 0) EndFromWriter(signal);
  }
}

}  // namespace tavimo::cli
