// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/journal_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tavimo::practice {
namespace {


// Turns a journal of store edits into text and reads it back. FormatJournal writes a header with
// the journal's name, one checksummed line per edit from EditLine, and an end line with their
// count. ReadJournal walks the same lines through ReadEdit and keeps the edits that check even
// when others are damaged, with `whole` telling the two cases apart; ParseJournal accepts whole
// journals only. EditLine and ReadEdit must agree on the order and number of tokens, and Token and
// Untoken on the escapes.
constexpr std::string_view kJournalMagic = "tavimo-practice-journal ";
// The first format had no checksums; it is still read, whole only.
constexpr std::string_view kJournalHeader1 = "tavimo-practice-journal 1 ";
// Must stay as long as kJournalHeader1: ReadJournal cuts the name out of either header by this
// one's length.
constexpr std::string_view kJournalHeader = "tavimo-practice-journal 2 ";
// Stands alone on its line in format 1; in format 2 the count of edits and a checksum follow it.
constexpr std::string_view kJournalEnd = "end";

// Journal lines are tokens split by one blank; a token escapes what would
// split it or end the line.
std::string Token(std::string_view text) {
  // The empty token's "\0" cannot be mistaken for real text, because a real backslash is doubled:
  // a backslash and a zero come out as two backslashes and a zero.
  std::string out;
  for (const char c : text) {
    // Unsigned, so that UTF-8 bytes from 0x80 up pass through as they are; as negative chars they
    // would compare below 0x20 and be escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out.append("\\\\");
    } else if (byte <= 0x20 || byte == 0x7F) {
      // Room for the backslash, the x, two digits and the closing null: a blank becomes "\x20", a
      // line break "\x0A".
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out.append(escaped);
    } else {
      out.push_back(c);
    }
  }
  return out.empty() ? std::string("\\0") : out;  // an empty token still stands
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Undoes Token. A backslash that starts none of the three escapes, or one cut short, makes the
// whole token unreadable rather than being taken literally.
std::optional<std::string> Untoken(std::string_view token) {
  if (token == "\\0") return std::string();
  std::string out;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] != '\\') {
      out.push_back(token[i]);
      continue;
    }
    if (i + 1 < token.size() && token[i + 1] == '\\') {
      out.push_back('\\');
      ++i;
      continue;
    }
    if (i + 3 < token.size() && token[i + 1] == 'x') {
      const int high = HexDigit(token[i + 2]), low = HexDigit(token[i + 3]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 3;
        continue;
      }
    }
    return std::nullopt;
  }
  return out;
}

// Gives at least one token, an empty one for an empty line, so ReadEdit may look at t[0]
// unchecked. Two blanks in a row give an empty token between them.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t pos = 0;
  while (pos <= line.size()) {
    std::size_t blank = line.find(' ', pos);
    if (blank == std::string_view::npos) blank = line.size();
    tokens.push_back(line.substr(pos, blank - pos));
    pos = blank + 1;
  }
  return tokens;
}

template <typename T>
bool ReadNumber(std::string_view text, T& value) {
  // The number must fill the text: "12x", " 12" and an empty text fail, and so does a value too
  // large for T.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::string DoubleText(double value) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as exactly the same
  // double, whatever the locale.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

bool ReadDay(std::string_view text, Day& day) {
  // A day is written "2026-12-15".
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  return ReadNumber(text.substr(0, 4), day.year) && ReadNumber(text.substr(5, 2), day.month) &&
         ReadNumber(text.substr(8, 2), day.day) && day.month >= 1 && day.month <= 12 && day.day >= 1 &&
         day.day <= 31;
}

char StreakLetter(StatisticsChange::Streak streak) {
  switch (streak) {
    case StatisticsChange::Streak::Extend: return 'E';
    case StatisticsChange::Streak::End: return 'X';
    case StatisticsChange::Streak::Keep: break;
  }
  // Keep leaves the switch to end here, so every path returns a letter. ReadEdit maps the same
  // three letters back.
  return 'K';
}

std::string EditLine(const StoreEdit& edit) {
  if (const auto* set = std::get_if<SetEntries>(&edit)) {
    std::string line("set");
    // One entry gives "set choices/level 3". Names and values go through Token, since a blank
    // inside either would shift every token after it.
    for (const auto& [name, value] : set->entries) line.append(" ").append(Token(name)).append(" ").append(Token(value));
    return line;
  }
  if (const auto* claim = std::get_if<ClaimDay>(&edit)) return "claim " + DayText(claim->day);
  if (const auto* best = std::get_if<RecordBest>(&edit)) {
    return "best " + std::to_string(best->minutes) + " " + std::to_string(best->level) + " " +
           std::to_string(best->score);
  }
  // The other three kinds have returned by now, so this get cannot throw; a new kind of edit needs
  // its own branch above.
  const auto& hand = std::get<RecordHand>(edit);
  const StatisticsChange& c = hand.change;
  std::string line = "hand " + std::to_string(c.solved) + " " + std::to_string(c.solvedWithHelp) + " " +
                     std::to_string(c.skipped) + " " + std::to_string(c.hintsUsed) + " " +
                     std::to_string(c.answersShown) + " " + std::to_string(c.level) + " " +
                     DoubleText(c.seconds) + " " + StreakLetter(c.streak);
  if (hand.daily) {
    const DailyRecord& r = hand.daily->second;
    line.append(" ").append(DayText(hand.daily->first));
    // One bit per flag: a hand that ended and was solved is 1 + 2 = 3. ReadEdit takes the bits
    // apart again.
    line.append(" ").append(std::to_string(int{r.ended} + 2 * int{r.solved} + 4 * int{r.answerShown}));
    line.append(" ").append(DoubleText(r.seconds)).append(" ").append(std::to_string(r.hints));
  }
  return line;
}

std::optional<StoreEdit> ReadEdit(std::string_view line) {
  // set (name value)* | claim day | best minutes level score
  // | hand solved withHelp skipped hints answers level seconds streak [day flags seconds hints]
  const std::vector<std::string_view> t = Split(line);
  if (t[0] == "set") {
    // The word "set" and pairs of tokens make an odd count; a bare "set" is an edit with no
    // entries.
    if (t.size() % 2 != 1) return std::nullopt;
    SetEntries set;
    for (std::size_t i = 1; i < t.size(); i += 2) {
      std::optional<std::string> name = Untoken(t[i]), value = Untoken(t[i + 1]);
      // One name that may not be set refuses the whole edit, so a journal line cannot overwrite
      // the statistics through a set.
      if (!name || !value || !SettableEntry(*name)) return std::nullopt;
      set.entries.emplace_back(std::move(*name), std::move(*value));
    }
    return set;
  }
  if (t[0] == "claim" && t.size() == 2) {
    ClaimDay claim;
    if (!ReadDay(t[1], claim.day)) return std::nullopt;
    return claim;
  }
  if (t[0] == "best" && t.size() == 4) {
    RecordBest best;
    if (!ReadNumber(t[1], best.minutes) || !ReadNumber(t[2], best.level) || !ReadNumber(t[3], best.score)) {
      return std::nullopt;
    }
    return best;
  }
  // Nine tokens are the word and eight fields of the change; the day's record adds four more.
  if (t[0] == "hand" && (t.size() == 9 || t.size() == 13)) {
    RecordHand hand;
    StatisticsChange& c = hand.change;
    if (!ReadNumber(t[1], c.solved) || !ReadNumber(t[2], c.solvedWithHelp) || !ReadNumber(t[3], c.skipped) ||
        !ReadNumber(t[4], c.hintsUsed) || !ReadNumber(t[5], c.answersShown) || !ReadNumber(t[6], c.level) ||
        !ReadNumber(t[7], c.seconds) || t[8].size() != 1) {
      return std::nullopt;
    }
    for (const std::int64_t count : {c.solved, c.solvedWithHelp, c.skipped, c.hintsUsed, c.answersShown}) {
      if (count < 0) return std::nullopt;
    }
    // from_chars also reads "inf" and "nan", which would spoil any sum they were added to.
    if (!std::isfinite(c.seconds) || c.seconds < 0) return std::nullopt;
    switch (t[8][0]) {
      case 'K': c.streak = StatisticsChange::Streak::Keep; break;
      case 'E': c.streak = StatisticsChange::Streak::Extend; break;
      case 'X': c.streak = StatisticsChange::Streak::End; break;
      default: return std::nullopt;
    }
    if (t.size() == 13) {
      Day day;
      DailyRecord record;
      int flags = 0;
      if (!ReadDay(t[9], day) || !ReadNumber(t[10], flags) || flags < 0 || flags > 7 ||
          !ReadNumber(t[11], record.seconds) || !std::isfinite(record.seconds) || record.seconds < 0 ||
          !ReadNumber(t[12], record.hints) || record.hints < 0) {
        return std::nullopt;
      }
      record.ended = (flags & 1) != 0;
      record.solved = (flags & 2) != 0;
      record.answerShown = (flags & 4) != 0;
      hand.daily.emplace(day, record);
    }
    return hand;
  }
  return std::nullopt;
}

// CRC-32 (the polynomial of zip and PNG) of the journal's name, a blank
// and a line: a line of another journal, or one damaged, does not check.
std::string Checksum(std::string_view name, std::string_view line) {
  std::uint32_t crc = 0xFFFFFFFFu;
  const auto add = [&](char c) {
    crc ^= static_cast<unsigned char>(c);
    // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is mixed
    // in without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  };
  for (const char c : name) add(c);
  add(' ');
  for (const char c : line) add(c);
  crc ^= 0xFFFFFFFFu;
  char text[9];
  // Padded to eight lower-case digits, because ReadJournal compares checksums as text and finds
  // the edit at a fixed place.
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(crc));
  return std::string(text, 8);
}

}  // namespace

std::string FormatJournal(const Journal& journal) {
  std::string text(kJournalHeader);
  // The name is written without escapes, so it must satisfy IsJournalName, or ReadJournal will
  // refuse the text.
  text.append(journal.name).append("\n");
  for (const StoreEdit& edit : journal.edits) {
    const std::string line = EditLine(edit);
    text.append(Checksum(journal.name, line)).append(" ").append(line).append("\n");
  }
  const std::string end = std::string(kJournalEnd) + " " + std::to_string(journal.edits.size());
  // The checksum covers the count too, so a changed count does not pass for a whole journal.
  text.append(end).append(" ").append(Checksum(journal.name, end)).append("\n");
  return text;
}

// Nothing when the header or name is unusable; past that point damage only leaves `whole` false,
// and the caller gets the edits that could be read.
std::optional<JournalRead> ReadJournal(std::string_view text) {
  // journal = "tavimo-practice-journal 2 " name "\n" (checksum " " edit "\n")*
  //           "end " count " " checksum "\n"
  // journal1 = "tavimo-practice-journal 1 " name "\n" (edit "\n")* "end\n"
  // A checksum is eight hexadecimal digits of the CRC-32 of the name, a
  // blank and the rest of its line.
  if (!text.starts_with(kJournalMagic)) return std::nullopt;
  const std::size_t firstEnd = text.find('\n');
  if (firstEnd == std::string_view::npos) return std::nullopt;
  const std::string_view first = text.substr(0, firstEnd);
  const bool format1 = first.starts_with(kJournalHeader1);
  if (!format1 && !first.starts_with(kJournalHeader)) return std::nullopt;
  JournalRead read;
  read.journal.name = std::string(first.substr(kJournalHeader.size()));
  if (!IsJournalName(read.journal.name)) return std::nullopt;
  const std::string& name = read.journal.name;
  bool damaged = false, ended = false;
  std::size_t pos = firstEnd + 1;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // A last line without its line break was cut by a crash.
    if (end == std::string_view::npos) {
      damaged = true;
      break;
    }
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (ended) {
      damaged = true;  // nothing follows the end
      break;
    }
    if (format1) {
      if (line == kJournalEnd) {
        ended = true;
        continue;
      }
      std::optional<StoreEdit> edit = ReadEdit(line);
      if (!edit) {
        damaged = true;
        break;
      }
      read.journal.edits.push_back(std::move(*edit));
      continue;
    }
    // For "end 2 " and a checksum, the last blank is at 5: the text before it is what was summed,
    // and the count is the "2" between.
    const std::size_t blank = line.rfind(' ');
    // The end line carries its checksum last, an edit's line first.
    if (line.starts_with("end ") && blank != std::string_view::npos &&
        Checksum(name, line.substr(0, blank)) == line.substr(blank + 1)) {
      std::size_t count = 0;
      ended = ReadNumber(line.substr(4, blank - 4), count) && count == read.journal.edits.size();
      // Taken before `ended` is forced to true below: a wrong count is damage, yet any line after
      // this one still counts as following the end.
      damaged = damaged || !ended;
      ended = true;
      continue;
    }
    // Eight digits, a blank and at least one character of edit. In format 2 a bad line is skipped
    // and reading goes on, since each later line proves itself by its own checksum.
    if (line.size() < 10 || line[8] != ' ' || Checksum(name, line.substr(9)) != line.substr(0, 8)) {
      damaged = true;
      continue;
    }
    std::optional<StoreEdit> edit = ReadEdit(line.substr(9));
    if (!edit) {
      damaged = true;
      continue;
    }
    read.journal.edits.push_back(std::move(*edit));
  }
  // A text cut exactly between two lines shows no damaged line; only the missing end line gives it
  // away.
  read.whole = ended && !damaged;
  // Without checksums, an edit read from a damaged journal may be a cut one.
  if (format1 && !read.whole) read.journal.edits.clear();
  return read;
}

std::optional<Journal> ParseJournal(std::string_view text) {
  std::optional<JournalRead> read = ReadJournal(text);
  // A damaged journal gives nothing here, even if some of its edits could be read; ReadJournal is
  // the way to those.
  if (!read || !read->whole) return std::nullopt;
  return std::move(read->journal);
}
}  // namespace tavimo::practice
