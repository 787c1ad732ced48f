// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tavimo::cli_test {

// Where the program's standard output goes.
enum class Stdout {
  Captured,    // a pipe that is read to the end
  ClosedPipe,  // a pipe whose reader has already gone (writes fail with EPIPE)
  DevFull,     // /dev/full (writes fail with ENOSPC)
};

struct CliResult {
  bool exited = false;  // false: ended by a signal
  int status = -1;      // exit status, or the signal number
  std::string out;
  std::string err;
};

struct CliSetup {
  Stdout stdoutMode = Stdout::Captured;
  // Standard input from this file instead of a pipe, when not empty.
  std::string stdinPath;
  // No standard input at all (descriptor 0 closed), as with `<&-`.
  bool stdinClosed = false;
  // Signals set to ignored before the program starts, as a shell does for
  // a background job.
  std::vector<int> ignoredSignals;
  // Added to the environment, "NAME=value"; LC_ALL=C is there unless
  // replaced here.
  std::vector<std::string> environment;
};

// tavimo-cli as a running child process, fed and read without blocking so
// that a test can watch it while its input is still open.
class CliProcess {
 public:
  CliProcess(const std::vector<std::string>& arguments, const CliSetup& setup = {});
  ~CliProcess();
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  // Queues input; it is written while the process is pumped.
  void Write(const std::string& text) { input_ += text; }
  // Closes standard input once the queued input is written.
  void CloseInput() { closeInput_ = true; }
  // Moves input and output until `done` holds or the time is up; returns
  // whether `done` held.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  void Signal(int signal) const;
  // Waits for the process to end without reading its output, as a reader
  // that has stopped reading; returns whether it ended in time. Finish
  // then reads what it wrote.
  bool EndsUnread(std::chrono::milliseconds timeout);
  // Pumps until the process has closed its output and ended.
  CliResult Finish();

  const std::string& Out() const { return result_.out; }
  const std::string& Err() const { return result_.err; }
  bool InputWritten() const { return written_ == input_.size(); }
  // Standard output and error are both at their end: the program has ended
  // (or closed them).
  bool OutputEnded() const { return outFd_ < 0 && errFd_ < 0; }

 private:
  void PumpOnce(int timeoutMs);

  pid_t pid_ = -1;
  int inFd_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  std::string input_;
  std::size_t written_ = 0;
  bool closeInput_ = false;
  bool ended_ = false;  // reaped by EndsUnread, with this wait status
  int waitStatus_ = 0;
  CliResult result_;
};

// Runs tavimo-cli with the arguments and the given standard input, in the
// C locale, and waits for it.
CliResult RunCli(const std::vector<std::string>& arguments, const std::string& input = {},
                 Stdout stdoutMode = Stdout::Captured);
CliResult RunCli(const std::vector<std::string>& arguments, const std::string& input,
                 const CliSetup& setup);

// The text split at newlines; a last line without one counts too.
std::vector<std::string> Lines(const std::string& text);

}  // namespace tavimo::cli_test
