// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tavimo::cli {

// A batch line longer than this (without its line end) is an invalid hand;
// its bytes are skipped, never held.
inline constexpr std::size_t kMaxLineBytes = 65536;

// One input line as the batch sees it.
struct RawLine {
  std::size_t lineNumber = 0;  // from 1
  bool skipped = false;        // blank or a comment: no hand
  bool overlong = false;       // longer than kMaxLineBytes: `text` is empty
  std::string_view text;       // without line end and byte order mark
  std::uint64_t endOffset = 0; // bytes of the stream up to the end of this line
};

// Cuts a byte stream into lines as the bytes come. Bytes of an overlong
// line are dropped as they arrive, so memory stays bounded by the limit.
class LineSplitter {
 public:
  // Gets each complete line; returning false stops the splitting.
  using Sink = std::function<bool(const RawLine&)>;

  // The next bytes of the stream. Returns false when the sink asked to stop.
  bool Feed(std::string_view bytes, const Sink& sink);
  // The end of the stream: a last line without a newline still counts.
  bool Finish(const Sink& sink);

 private:
  bool EndLine(const Sink& sink);
  void NoteFirstNonBlank(std::string_view bytes);

  std::string line_;
  std::size_t lineNumber_ = 0;
  std::uint64_t offset_ = 0;
  bool overlong_ = false;
  // Of an overlong line: whether it has a byte other than blanks, and the
  // first such byte, which decides whether it is a comment.
  bool seenNonBlank_ = false;
  char firstNonBlank_ = 0;
  bool pending_ = false;    // bytes of an unfinished line were seen
};

// The texts of one hand, joined by single blanks as the result line
// repeats them, with where each of the first seven (six cards and a
// target) starts and ends.
struct Hand {
  std::string texts;
  std::array<std::uint32_t, 7> begin{};
  std::array<std::uint32_t, 7> end{};
  std::size_t count = 0;  // every text, also beyond the fifth
  std::size_t lineNumber = 0;
  std::uint64_t endOffset = 0;  // where its line ends in the input, for progress
  bool overlong = false;

  std::string_view Text(std::size_t i) const {
    return std::string_view(texts).substr(begin[i], end[i] - begin[i]);
  }
};

Hand MakeHand(const RawLine& line);

}  // namespace tavimo::cli
