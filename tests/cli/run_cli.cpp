// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_cli.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace tavimo::cli_test {

namespace {

// Starts a program as a child with its standard streams on pipes, feeds it input and collects its
// output and exit status for a test. The constructor forks and keeps the parent's pipe ends;
// PumpOnce then moves whatever poll reports ready, and PumpUntil and Finish call it in a loop. A
// descriptor of -1 marks a stream as finished, and the loops use that to decide when to stop.
// Finish drains both outputs before it reaps the child, and RunCli wraps the whole sequence in one
// call.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

CliProcess::CliProcess(const std::vector<std::string>& arguments, const CliSetup& setup) {
  // The test itself must survive writing to a child that stopped reading.
  std::signal(SIGPIPE, SIG_IGN);

  int in[2], out[2], err[2];
  // Close-on-exec keeps the child from inheriting the parent's pipe ends. If it held the write end
  // of its own standard input, it would never see end of file there.
  Check(pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0 && pipe2(err, O_CLOEXEC) == 0,
        "pipe");
  int stdoutFd = out[1];
  if (setup.stdoutMode == Stdout::DevFull) {
    stdoutFd = open("/dev/full", O_WRONLY | O_CLOEXEC);
    Check(stdoutFd >= 0, "open /dev/full");
  }
  if (setup.stdoutMode == Stdout::ClosedPipe) {
    // The read end goes before the fork, so even the child's first write finds no reader.
    close(out[0]);
    out[0] = -1;
  }
  int stdinFd = in[0];
  if (!setup.stdinPath.empty()) {
    stdinFd = open(setup.stdinPath.c_str(), O_RDONLY | O_CLOEXEC);
    Check(stdinFd >= 0, "open stdin path");
  }

  std::vector<std::string> argvText{TAVIMO_CLI_PATH};
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers refer into argvText, so that vector must be complete before they are taken.
  for (auto& text : argvText) argv.push_back(text.data());
  argv.push_back(nullptr);
  // A fixed environment: the decimal separator must not follow the
  // locale of whoever runs the tests.
  std::vector<std::string> envText{"LC_ALL=C"};
  // The sanitizers' settings of the test run hold for the program too.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) envText.push_back(std::string(name) + "=" + value);
  }
  for (const std::string& entry : setup.environment) {
    // Replacing the first entry leaves a single LC_ALL in the list; an entry such as LOCPATH=...
    // is appended instead.
    if (entry.starts_with("LC_ALL=")) envText.front() = entry;
    else envText.push_back(entry);
  }
  std::vector<char*> envp;
  for (auto& text : envText) envp.push_back(text.data());
  envp.push_back(nullptr);

  pid_ = fork();
  Check(pid_ >= 0, "fork");
  if (pid_ == 0) {
    if (setup.stdinClosed) {
      close(0);
    } else {
      dup2(stdinFd, 0);
    }
    // An ignored signal stays ignored across execve, which is how the program comes to start with
    // it.
    for (const int signal : setup.ignoredSignals) std::signal(signal, SIG_IGN);
    dup2(stdoutFd, 1);
    dup2(err[1], 2);
    execve(argv[0], argv.data(), envp.data());
    // Reached when execve fails; _exit skips the exit handlers and buffered output copied from the
    // test process.
    _exit(127);
  }
  close(in[0]);
  // While the parent holds a write end, reading the output never reaches end of file.
  close(out[1]);
  close(err[1]);
  if (stdoutFd != out[1]) close(stdoutFd);
  if (stdinFd != in[0]) close(stdinFd);

  inFd_ = in[1];
  // A blocking write of a large input could stall here while the child waits for its own output to
  // be read.
  fcntl(inFd_, F_SETFL, O_NONBLOCK);
  if (!setup.stdinPath.empty() || setup.stdinClosed) CloseFd(inFd_);
  outFd_ = out[0];
  errFd_ = err[0];
}

CliProcess::~CliProcess() {
  CloseFd(inFd_);
  CloseFd(outFd_);
  CloseFd(errFd_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

void CliProcess::PumpOnce(int timeoutMs) {
  // Runs before the poll, so with no input queued a child reading to end of file is released
  // before Finish blocks without a timeout.
  if (inFd_ >= 0 && closeInput_ && written_ == input_.size()) CloseFd(inFd_);
  const bool wantWrite = inFd_ >= 0 && written_ < input_.size();
  // poll skips negative descriptors, so finished streams keep their slots and the indexes stay
  // fixed.
  pollfd fds[3] = {{wantWrite ? inFd_ : -1, POLLOUT, 0}, {outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
  if (poll(fds, 3, timeoutMs) <= 0) return;
  if (wantWrite && fds[0].revents) {
    const ssize_t n = write(inFd_, input_.data() + written_, input_.size() - written_);
    if (n > 0) written_ += static_cast<std::size_t>(n);
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      written_ = input_.size();  // the child stopped reading
      CloseFd(inFd_);
    }
  }
  int* fdOf[2] = {&outFd_, &errFd_};
  std::string* textOf[2] = {&result_.out, &result_.err};
  char buffer[65536];
  for (int i = 0; i < 2; ++i) {
    if (*fdOf[i] < 0 || !fds[i + 1].revents) continue;
    const ssize_t n = read(*fdOf[i], buffer, sizeof buffer);
    if (n > 0) {
      textOf[i]->append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      CloseFd(*fdOf[i]);
    }
  }
}

bool CliProcess::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (outFd_ < 0 && errFd_ < 0 && (inFd_ < 0 || InputWritten())) {
      // Nothing left to move; only the clock can change `done` now.
      usleep(1000);
      continue;
    }
    // The wait is capped at 50 ms so that `done` is checked again even when no stream moves: 200
    // ms left polls for 50, 12 left for 12.
    PumpOnce(static_cast<int>(std::min<long long>(left.count(), 50)));
  }
  return true;
}

void CliProcess::Signal(int signal) const { kill(pid_, signal); }

bool CliProcess::EndsUnread(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!ended_) {
    // A child can be reaped just once, so the status is kept for Finish.
    const pid_t done = waitpid(pid_, &waitStatus_, WNOHANG);
    if (done == pid_) {
      ended_ = true;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    usleep(1000);
  }
  return true;
}

CliResult CliProcess::Finish() {
  CloseInput();
  while (outFd_ >= 0 || errFd_ >= 0 || (inFd_ >= 0 && !InputWritten())) PumpOnce(-1);
  CloseFd(inFd_);
  int status = waitStatus_;
  if (!ended_) {
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // Keeps the destructor from signalling a process id the system may have reused.
  pid_ = -1;
  result_.exited = WIFEXITED(status);
  // A child killed by SIGKILL gives exited false and status 9.
  result_.status = result_.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return result_;
}

CliResult RunCli(const std::vector<std::string>& arguments, const std::string& input,
                 const CliSetup& setup) {
  CliProcess process(arguments, setup);
  process.Write(input);
  return process.Finish();
}

CliResult RunCli(const std::vector<std::string>& arguments, const std::string& input,
                 Stdout stdoutMode) {
  CliSetup setup;
  setup.stdoutMode = stdoutMode;
  return RunCli(arguments, input, setup);
}

// "a\n\nb" gives "a", "" and "b"; "a\n" gives just "a", and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace tavimo::cli_test
