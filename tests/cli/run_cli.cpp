#include "run_cli.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace tavimo::cli_test {

namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& arguments, const std::string& input,
                 Stdout stdoutMode) {
  // The test itself must survive writing to a child that stopped reading.
  std::signal(SIGPIPE, SIG_IGN);

  int in[2], out[2], err[2];
  Check(pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0 && pipe2(err, O_CLOEXEC) == 0,
        "pipe");
  int devFull = -1;
  if (stdoutMode == Stdout::DevFull) {
    devFull = open("/dev/full", O_WRONLY | O_CLOEXEC);
    Check(devFull >= 0, "open /dev/full");
  }
  if (stdoutMode == Stdout::ClosedPipe) {
    close(out[0]);
    out[0] = -1;
  }

  std::vector<std::string> argvText{TAVIMO_CLI_PATH};
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& text : argvText) argv.push_back(text.data());
  argv.push_back(nullptr);
  // A fixed environment: the decimal separator must not follow the
  // locale of whoever runs the tests.
  char lcAll[] = "LC_ALL=C";
  char* envp[] = {lcAll, nullptr};

  const pid_t pid = fork();
  Check(pid >= 0, "fork");
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(devFull >= 0 ? devFull : out[1], 1);
    dup2(err[1], 2);
    execve(argv[0], argv.data(), envp);
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (devFull >= 0) close(devFull);

  CliResult result;
  std::size_t written = 0;
  int inFd = in[1];
  if (input.empty()) {
    close(inFd);
    inFd = -1;
  } else {
    fcntl(inFd, F_SETFL, O_NONBLOCK);
  }
  int outFd = out[0];
  int errFd = err[0];
  char buffer[65536];
  while (inFd >= 0 || outFd >= 0 || errFd >= 0) {
    pollfd fds[3] = {{inFd, POLLOUT, 0}, {outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (inFd >= 0 && fds[0].revents) {
      const ssize_t n = write(inFd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN) written = input.size();  // the child stopped reading
      if (written == input.size()) {
        close(inFd);
        inFd = -1;
      }
    }
    int* fdOf[2] = {&outFd, &errFd};
    std::string* textOf[2] = {&result.out, &result.err};
    for (int i = 0; i < 2; ++i) {
      if (*fdOf[i] < 0 || !fds[i + 1].revents) continue;
      const ssize_t n = read(*fdOf[i], buffer, sizeof buffer);
      if (n > 0) {
        textOf[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(*fdOf[i]);
        *fdOf[i] = -1;
      }
    }
  }

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exited = WIFEXITED(status);
  result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return result;
}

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
