// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_writer.h"

#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "end_at_once.h"
#include "message.h"

namespace tavimo::cli {

void LineWriter::Line(std::string_view head, std::initializer_list<std::string_view> pieces) noexcept {
  Put(head, pieces, true);
}

void LineWriter::Raw(std::string_view text) noexcept {
  if (!text.empty()) Put(text, {}, false);
}

void LineWriter::Put(std::string_view head, std::initializer_list<std::string_view> pieces,
                     bool newline) noexcept {
  if (failed_) return;
  std::size_t size = head.size() + (newline ? 1 : 0);
  for (const std::string_view piece : pieces) size += piece.size();
  if (flushing_ == Flushing::EachWrite || size > buffer_.size()) {
    // After what the buffer holds, in the same write.
    WriteOut(head, pieces, newline);
    return;
  }
  if (used_ + size > buffer_.size()) {
    Flush();
    if (failed_) return;
  }
  const auto append = [&](std::string_view text) {
    if (text.empty()) return;
    std::memcpy(buffer_.data() + used_, text.data(), text.size());
    used_ += text.size();
  };
  append(head);
  for (const std::string_view piece : pieces) append(piece);
  if (newline) buffer_[used_++] = '\n';
}

void LineWriter::Flush() noexcept {
  if (failed_ || used_ == 0) return;
  if (pipe_ == Pipe::Unknown) {
    struct stat info {};
    pipe_ = fstat(fd_, &info) == 0 && S_ISFIFO(info.st_mode) ? Pipe::Yes : Pipe::No;
  }
  if (pipe_ == Pipe::No) {
    WriteOut({}, {}, false);
    return;
  }
  // A pipe takes a write of at most PIPE_BUF bytes whole or not at all. In
  // such writes, each ending with a line, the lines stay whole however the
  // program ends, even while a write waits for a reader that does not read:
  // an end at once need not wait for them.
  const char* const data = buffer_.data();
  std::size_t from = 0;
  while (from < used_ && !failed_) {
    std::size_t end = used_;
    if (end - from > PIPE_BUF) {
      const void* newline = memrchr(data + from, '\n', PIPE_BUF);
      end = newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - data) + 1 : 0;
    }
    if (end != 0) {
      iovec part{const_cast<char*>(data + from), end - from};
      WriteParts(&part, 1);
    } else {
      // A line longer than that goes out in one guarded write.
      const void* newline = std::memchr(data + from, '\n', used_ - from);
      end = newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - data) + 1 : used_;
      iovec part{const_cast<char*>(data + from), end - from};
      const OutputWrite underWay;
      WriteParts(&part, 1);
    }
    from = end;
  }
  used_ = 0;
}

bool LineWriter::WriteParts(iovec* parts, std::size_t count) noexcept {
  std::size_t first = 0;
  while (first < count) {
    const ssize_t n = writev(fd_, parts + first, static_cast<int>(count - first));
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        // Output that was left non-blocking: wait until it takes more.
        pollfd ready{fd_, POLLOUT, 0};
        poll(&ready, 1, -1);
        continue;
      }
      failed_ = true;
      error_ = errno;
      return false;
    }
    // What the kernel took: whole parts, then the start of one.
    auto done = static_cast<std::size_t>(n);
    while (first < count && done >= parts[first].iov_len) done -= parts[first++].iov_len;
    if (first < count) {
      parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + done;
      parts[first].iov_len -= done;
    }
  }
  return true;
}

void LineWriter::WriteOut(std::string_view head, std::initializer_list<std::string_view> pieces,
                          bool newline) noexcept {
  static constexpr char kNewline = '\n';
  // The buffer, the pieces and the newline, a few parts per writev.
  constexpr std::size_t kParts = 16;
  iovec parts[kParts];
  std::size_t count = 0;
  // No end at once until every part is out: the lines stay whole.
  const OutputWrite underWay;
  const auto add = [&](const char* data, std::size_t size) {
    if (size == 0 || failed_) return;
    if (count == kParts) {
      WriteParts(parts, count);
      count = 0;
    }
    parts[count++] = {const_cast<char*>(data), size};
  };
  add(buffer_.data(), used_);
  add(head.data(), head.size());
  for (const std::string_view piece : pieces) add(piece.data(), piece.size());
  if (newline) add(&kNewline, 1);
  if (!failed_) WriteParts(parts, count);
  used_ = 0;
}

bool LineWriter::Finish() noexcept {
  Flush();
  if (!failed_) return true;
  if (error_ != EPIPE && fd_ != STDERR_FILENO) {
    PutFailure({texts::kCliWriteError, std::strerror(error_)});
  }
  return false;
}

void PutFailure(std::initializer_list<std::string_view> pieces) noexcept {
  Err().Line(texts::kCliName, pieces);
}

LineWriter& Out() noexcept {
  // A terminal shows each line at once, as stdio's line buffering did.
  static LineWriter out(STDOUT_FILENO,
                        isatty(STDOUT_FILENO) == 1 ? LineWriter::Flushing::EachWrite
                                                   : LineWriter::Flushing::WhenFull);
  return out;
}

LineWriter& Err() noexcept {
  static LineWriter err(STDERR_FILENO, LineWriter::Flushing::EachWrite);
  return err;
}

}  // namespace tavimo::cli
