// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_writer.h"

#include <cerrno>
#include <cstring>

#include "message.h"

namespace tavimo::cli {

// Raw, Line and Flush hand the result of each stdio call to Note, which keeps errno from the first
// failure alone. After that they write nothing more, and Finish reports the saved error.
void LineWriter::Note(bool ok) noexcept {
  if (!ok && !failed_) {
    failed_ = true;
    error_ = errno;
  }
}

void LineWriter::Raw(std::string_view text) noexcept {
  if (failed_ || text.empty()) return;
  Note(std::fwrite(text.data(), 1, text.size(), stream_) == text.size());
}

void LineWriter::Line(std::string_view text) noexcept {
  Raw(text);
  if (failed_) return;
  Note(std::fputc('\n', stream_) != EOF);
}

void LineWriter::Flush() noexcept {
  if (!failed_) Note(std::fflush(stream_) == 0);
}

bool LineWriter::Finish() noexcept {
  // Buffered text may fail only when it is flushed, so success is judged after this.
  Flush();
  if (!failed_) return true;
  // The report itself goes to stderr, so a failed stderr gets none.
  if (error_ != EPIPE && stream_ != stderr) {
    PutFailure({texts::kCliWriteError, std::strerror(error_)});
  }
  return false;
}

LineWriter& Out() noexcept {
  static LineWriter out(stdout);
  return out;
}

LineWriter& Err() noexcept {
  static LineWriter err(stderr);
  return err;
}

}  // namespace tavimo::cli
