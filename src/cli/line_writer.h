// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

struct iovec;

namespace tavimo::cli {

// Writes lines to one file descriptor and remembers the first write
// failure, so that a closed pipe or a full disk ends the command quietly
// instead of killing it. Lines are held in a buffer of its own and go out
// with write(2) only whole: the program ends at once (EndAtOnce) only
// between two writes, or, into a pipe, during a write of at most PIPE_BUF
// bytes of whole lines, which the pipe takes whole or not at all. So the
// output ends with a whole line, which a stdio stream, flushed in blocks of
// its size, does not. Nothing here allocates.
class LineWriter {
 public:
  enum class Flushing {
    WhenFull,   // a file or a pipe
    EachWrite,  // a terminal, or standard error
  };

  LineWriter(int fd, Flushing flushing) noexcept : fd_(fd), flushing_(flushing) {}
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // Writes the text and a newline. Does nothing once a write has failed.
  void Line(std::string_view text) noexcept { Line(text, {}); }
  // The head, the pieces and a newline, as one line.
  void Line(std::string_view head, std::initializer_list<std::string_view> pieces) noexcept;
  // Writes the text as it is, without a newline.
  void Raw(std::string_view text) noexcept;
  void Flush() noexcept;
  bool Failed() const noexcept { return failed_; }
  // Flushes; on failure says so on stderr (not for a closed pipe, which is
  // the reader's choice) and returns false.
  bool Finish() noexcept;

 private:
  // The text goes into the buffer whole, after what it holds is written
  // when it does not fit; longer than the buffer, or when each write is
  // flushed, it is written at once after what the buffer holds.
  void Put(std::string_view head, std::initializer_list<std::string_view> pieces, bool newline) noexcept;
  // Writes the buffer's bytes, the head and the pieces, all of them or
  // until a write fails.
  void WriteOut(std::string_view head, std::initializer_list<std::string_view> pieces, bool newline) noexcept;
  // One writev after another until every part is written or one fails.
  bool WriteParts(iovec* parts, std::size_t count) noexcept;

  static constexpr std::size_t kCapacity = std::size_t{64} << 10;

  int fd_;
  Flushing flushing_;
  // Whether the descriptor is a pipe, found out at the first flush.
  enum class Pipe : unsigned char { Unknown, No, Yes } pipe_ = Pipe::Unknown;
  bool failed_ = false;
  int error_ = 0;
  std::size_t used_ = 0;
  std::array<char, kCapacity> buffer_;
};

// Standard output and standard error for the whole program.
LineWriter& Out() noexcept;
LineWriter& Err() noexcept;

// Exit status when standard output could not be written.
inline constexpr int kExitWriteError = 74;

}  // namespace tavimo::cli
