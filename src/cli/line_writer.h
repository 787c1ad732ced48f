// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string_view>

namespace tavimo::cli {

// Writes lines to one stream and remembers the first write failure, so that
// a closed pipe or a full disk ends the command quietly instead of killing it.
class LineWriter {
 public:
  explicit LineWriter(std::FILE* stream) noexcept : stream_(stream) {}

  // Writes the text and a newline. Does nothing once a write has failed.
  void Line(std::string_view text) noexcept;
  // Writes the text as it is, without a newline.
  void Raw(std::string_view text) noexcept;
  void Flush() noexcept;
  bool Failed() const noexcept { return failed_; }
  // Flushes; on failure says so on stderr (not for a closed pipe, which is
  // the reader's choice) and returns false.
  bool Finish() noexcept;

 private:
  void Note(bool ok) noexcept;

  std::FILE* stream_;
  bool failed_ = false;
  int error_ = 0;
};

// Standard output and standard error for the whole program.
LineWriter& Out() noexcept;
LineWriter& Err() noexcept;

// Exit status when standard output could not be written.
inline constexpr int kExitWriteError = 74;

}  // namespace tavimo::cli
