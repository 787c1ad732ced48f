#pragma once

// The practice statistics in the user's configuration: a QSettings INI
// file at its standard place (~/.config/tavimo/practice.ini). A file that
// cannot be read as statistics is moved aside, never overwritten, and the
// user is told once where it went.

#include <QString>

#include "tavimo/practice/statistics.h"

namespace tavimo::ui {

class PracticeStore {
 public:
  // The standard place; QSettings::setPath moves it (tests do).
  static QString DefaultPath();

  explicit PracticeStore(QString path = DefaultPath());

  // The statistics in the file; the defaults when there is none or it is
  // damaged. A damaged file is renamed to "<file>.damaged-<time>" and
  // Problem() says so.
  practice::Statistics Load();
  // Writes the statistics; false when the file could not be written, or a
  // damaged file could not be moved aside (it is then left as it is).
  bool Save(const practice::Statistics& statistics);

  // What the user must be told about the last Load, or nothing.
  const QString& Problem() const { return problem_; }
  const QString& path() const { return path_; }

 private:
  QString path_;
  QString problem_;
  bool writable_ = true;
};

}  // namespace tavimo::ui
