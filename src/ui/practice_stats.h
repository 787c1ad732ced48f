// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The practice window's file in the user's configuration
// (~/.config/tavimo/practice.ini, QSettings' place): the statistics, the
// day's hands and the window's choices. Each change is applied to what the
// file holds at that moment, under the file's lock, and written whole
// through a temporary file, so two windows, or a crash between hands, lose
// nothing. A file that cannot be read as these entries is moved aside,
// never overwritten, and the user is told once where it went.

#include <QString>
#include <functional>
#include <vector>

#include "tavimo/practice/statistics.h"

namespace tavimo::ui {

enum class StoreProblemKind {
  None,
  Damaged,     // unreadable at the start: moved aside, starting from zero
  NotKept,     // unreadable at the start and could not be moved aside: left alone
  Locked,      // another program held the file's lock too long
  NotWritten,  // the file or its folder cannot be written, or became unreadable
};

struct StoreProblem {
  StoreProblemKind kind = StoreProblemKind::None;
  QString message;  // what the user is told
  explicit operator bool() const { return kind != StoreProblemKind::None; }
};

class PracticeStore {
 public:
  // The standard place; QSettings::setPath moves it (tests do).
  static QString DefaultPath();

  explicit PracticeStore(QString path = DefaultPath());

  // Reads the file: the statistics in it, the defaults when there is none
  // or it is damaged. A damaged file is renamed to
  // "<file>.damaged-<time>" and Problem() says so.
  practice::Statistics Load();

  // A change of the entries, applied again to what the file holds each
  // time it is written.
  using Edit = std::function<void(practice::SettingsMap&)>;
  // Applies `edit` to the file under its lock and writes it atomically.
  // When that fails, the edit is still applied to Entries() and kept, to
  // be written with the next change that can be; the problem says why.
  StoreProblem Update(const Edit& edit);

  // The entries as last read or written, with the edits not yet written.
  const practice::SettingsMap& Entries() const { return entries_; }
  // The statistics in Entries().
  practice::Statistics Statistics() const;

  // What the user must be told about the last Load, or nothing.
  const QString& Problem() const { return problem_; }
  const QString& path() const { return path_; }

 private:
  QString path_;
  QString problem_;
  bool writable_ = true;
  practice::SettingsMap entries_;
  std::vector<Edit> unwritten_;
};

}  // namespace tavimo::ui
