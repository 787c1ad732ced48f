// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch_progress.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "line_writer.h"
#include "message.h"

namespace tavimo::cli {

// Keeps one progress line on standard error up to date during a batch and wipes it afterwards;
// what the constructor learns about the terminal and standard input decides whether later calls
// draw nothing, a plain count or a bar as well.
BatchProgress::BatchProgress() : shown_(isatty(STDERR_FILENO) == 1) {
  struct stat info {};
  if (shown_ && fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    const off_t at = lseek(STDIN_FILENO, 0, SEEK_CUR);
    start_ = at > 0 ? at : 0;
    size_ = info.st_size;
  }
}

void BatchProgress::Update(std::size_t handsWritten, std::uint64_t inputDone) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  if (drawn_ && now - lastDrawn_ < std::chrono::milliseconds(100)) return;
  lastDrawn_ = now;
  drawn_ = true;
  std::string text = "\r";
  // Both are 0 for a pipe, so no bar is drawn. With start 200 and size 1000, 400 bytes done give
  // 0.5, or 20 of 40 cells. The cap at 1.0 keeps kWidth - filled from wrapping when a file grows
  // while being read.
  if (size_ > start_) {
    const double part = std::min(1.0, static_cast<double>(inputDone) /
                                          static_cast<double>(size_ - start_));
    const auto filled = static_cast<std::size_t>(part * kWidth);
    text += "[" + std::string(filled, '#') + std::string(kWidth - filled, '.') + "] ";
  }
  Err().Raw(Joined({text, texts::kBatchHandsDone, std::to_string(handsWritten)}));
  Err().Flush();
}

void BatchProgress::Clear() {
  if (shown_ && drawn_) Err().Raw("\r\033[K");
}

}  // namespace tavimo::cli
