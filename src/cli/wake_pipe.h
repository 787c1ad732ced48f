// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tavimo::cli {

// A pipe whose only use is to wake a thread waiting in poll(): a signal
// handler or the writer of a batch writes a byte to it.
class WakePipe {
 public:
  // Throws std::system_error when no pipe can be had.
  WakePipe();
  ~WakePipe();
  WakePipe(const WakePipe&) = delete;
  WakePipe& operator=(const WakePipe&) = delete;

  int ReadEnd() const noexcept { return fds_[0]; }
  int WriteEnd() const noexcept { return fds_[1]; }
  void Wake() const noexcept;

 private:
  int fds_[2] = {-1, -1};
};

}  // namespace tavimo::cli
