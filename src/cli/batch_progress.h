// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace tavimo::cli {

// On a terminal, how far the batch has got: a bar when standard input is a
// file of known size, otherwise the number of hands written. Drawn on
// standard error, at most every 100 ms; nothing when stderr is no terminal.
class BatchProgress {
 public:
  BatchProgress();

  // `inputDone`: bytes of the input up to the end of the last hand written.
  void Update(std::size_t handsWritten, std::uint64_t inputDone);
  // Wipes the line drawn, if any.
  void Clear();

 private:
  static constexpr std::size_t kWidth = 40;
  bool shown_;
  off_t start_ = 0;
  off_t size_ = 0;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point lastDrawn_;
};

}  // namespace tavimo::cli
