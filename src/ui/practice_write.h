// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writing the practice file and its journals so that a failed write never
// takes the place of what was there: every write, the flush to the disk
// and the close are checked, and what reached the disk is read back and
// compared before it replaces the old file. A library's own "saved" is not
// trusted: a buffered write that failed on a full disk can still be
// reported as committed.

#include <QByteArray>
#include <QString>

namespace tavimo::ui {

enum class WriteFailure {
  None,
  Full,        // no space left on the disk, or over the user's quota
  Unwritable,  // the file or its folder cannot be written
  Failed,      // anything else: an input-output error, a read back that differs
};

// Writes `bytes` to a new file beside `path` ("<path>.XXXXXX"), flushes
// it to the disk, reads it back, and only then renames it over `path`.
// On any failure `path` is left as it was and the new file is removed.
WriteFailure ReplaceFile(const QString& path, const QByteArray& bytes);

// For a folder that cannot be written while the file can: writes `bytes`
// over the file in place, reads it back, and on any failure writes `old`
// (what the file held) back, so that the file is never left half written
// when that can be helped.
WriteFailure RewriteInPlace(const QString& path, const QByteArray& bytes, const QByteArray& old);

}  // namespace tavimo::ui
