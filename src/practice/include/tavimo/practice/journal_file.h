// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A journal's text: one edit a line under a first line that names the
// journal.

#include <optional>
#include <string>
#include <string_view>

#include "tavimo/practice/store_edit.h"

namespace tavimo::practice {

// Each edit's line carries a checksum of the journal's name and the line,
// and the last line the number of edits, so that a damaged journal still
// gives the edits it holds whole.
std::string FormatJournal(const Journal& journal);

// A journal as far as it could be read: the edits whose lines are whole,
// and whether the journal is whole to its last line.
struct JournalRead {
  Journal journal;
  bool whole = false;
  bool operator==(const JournalRead&) const = default;
};
// Nothing when the text does not start as a journal (no name to know it
// by). Journals of the first format, which had no checksums, give their
// edits only when whole: a journal cut short is not half applied.
std::optional<JournalRead> ReadJournal(std::string_view text);
// Nothing unless the text is a whole journal.
std::optional<Journal> ParseJournal(std::string_view text);

}  // namespace tavimo::practice
