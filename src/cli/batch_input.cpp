// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch_input.h"

namespace tavimo::cli {

namespace {

// Cuts the input into numbered lines and splits a line into the texts of a hand. Feed gathers
// bytes in line_ across calls until a newline; EndLine then trims and classifies the line, gives
// it to the sink and resets the state for the next. The text a sink gets is a view of line_, gone
// once the sink returns, so MakeHand copies what it needs.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void LineSplitter::NoteFirstNonBlank(std::string_view bytes) {
  if (seenNonBlank_) return;
  for (const char c : bytes) {
    if (!IsBlank(c)) {
      seenNonBlank_ = true;
      firstNonBlank_ = c;
      return;
    }
  }
}

bool LineSplitter::Feed(std::string_view bytes, const Sink& sink) {
  while (!bytes.empty()) {
    const std::size_t newline = bytes.find('\n');
    const std::string_view part = bytes.substr(0, newline);
    // Cleared by EndLine, so "a\n" leaves nothing for Finish, while "a\nb" leaves "b".
    pending_ = true;
    if (overlong_) {
      NoteFirstNonBlank(part);
    } else if (line_.size() + part.size() <= kMaxLineBytes + 1) {
      // One byte over the limit is kept: it may be the CR of a CR LF.
      line_.append(part);
    } else {
      // Filling line_ up first lets a byte order mark be recognised even when it came in two
      // pieces. Scanning `part` again afterwards is harmless, as the first find is kept.
      line_.append(part.substr(0, kMaxLineBytes + 1 - line_.size()));
      overlong_ = true;
      std::string_view start = line_;
      if (lineNumber_ == 0 && start.starts_with(kByteOrderMark)) start.remove_prefix(3);
      NoteFirstNonBlank(start);
      NoteFirstNonBlank(part);
      line_.clear();
      line_.shrink_to_fit();
    }
    if (newline == std::string_view::npos) {
      offset_ += part.size();
      return true;
    }
    offset_ += part.size() + 1;
    bytes.remove_prefix(newline + 1);
    if (!EndLine(sink)) return false;
  }
  return true;
}

bool LineSplitter::Finish(const Sink& sink) { return !pending_ || EndLine(sink); }

bool LineSplitter::EndLine(const Sink& sink) {
  RawLine raw;
  raw.lineNumber = ++lineNumber_;
  raw.endOffset = offset_;
  std::string_view text = line_;
  // Files written on Windows end their lines with CR LF, and some editors
  // start a UTF-8 file with a byte order mark.
  if (text.ends_with('\r')) text.remove_suffix(1);
  if (raw.lineNumber == 1 && text.starts_with(kByteOrderMark)) text.remove_prefix(3);
  // line_ may hold 65537 bytes. If the last was a CR, 65536 remain and the line is accepted; if
  // nothing was removed, it turns out overlong only here.
  if (!overlong_ && text.size() > kMaxLineBytes) {
    overlong_ = true;
    NoteFirstNonBlank(text);
  }
  if (overlong_) {
    raw.overlong = true;
    raw.skipped = !seenNonBlank_ || firstNonBlank_ == '#';
  } else {
    const std::size_t first = text.find_first_not_of(" \t");
    raw.skipped = first == std::string_view::npos || text[first] == '#';
    raw.text = text;
  }
  const bool goOn = sink(raw);
  line_.clear();
  overlong_ = false;
  seenNonBlank_ = false;
  firstNonBlank_ = 0;
  pending_ = false;
  return goOn;
}

Hand MakeHand(const RawLine& line) {
  Hand hand;
  hand.lineNumber = line.lineNumber;
  hand.endOffset = line.endOffset;
  hand.overlong = line.overlong;
  const std::string_view text = line.text;
  hand.texts.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < text.size() && !IsBlank(text[pos])) ++pos;
    // Only blanks were left at the end of the line.
    if (pos == start) break;
    if (!hand.texts.empty()) hand.texts += ' ';
    // Later texts get no bounds but are still copied and counted, so SolveHand can refuse the hand
    // and its row can repeat it. For " 1\t 2" the joined text is "1 2", with bounds 0 to 1 and 2
    // to 3.
    if (hand.count < hand.begin.size()) {
      hand.begin[hand.count] = static_cast<std::uint32_t>(hand.texts.size());
      hand.end[hand.count] = static_cast<std::uint32_t>(hand.texts.size() + (pos - start));
    }
    hand.texts.append(text.substr(start, pos - start));
    ++hand.count;
  }
  return hand;
}

}  // namespace tavimo::cli
