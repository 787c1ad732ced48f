// SPDX-License-Identifier: GPL-3.0-or-later
#include "wake_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "tavimo/texts.h"

namespace tavimo::cli {

namespace {

// With standard input, output or error closed, a new pipe takes its
// number, and the batch would read its own wake bytes as hands or write its
// results into the pipe. Moved above them, those streams stay closed and
// fail as such. Gives -1 with errno set when no descriptor is left.
int AboveStandardStreams(int fd) noexcept {
  if (fd > STDERR_FILENO) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  close(fd);
  errno = error;
  return moved;
}

}  // namespace

WakePipe::WakePipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), std::string(texts::kCliPipe));
  }
  int error = 0;
  for (int i = 0; i < 2; ++i) {
    fds_[i] = AboveStandardStreams(fds[i]);
    if (fds_[i] < 0 && error == 0) error = errno;
  }
  if (error != 0) {
    for (int& fd : fds_) {
      if (fd >= 0) close(fd);
      fd = -1;
    }
    throw std::system_error(error, std::generic_category(), std::string(texts::kCliPipe));
  }
}

WakePipe::~WakePipe() {
  close(fds_[0]);
  close(fds_[1]);
}

void WakePipe::Wake() const noexcept {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(fds_[1], &byte, 1);
}

}  // namespace tavimo::cli
