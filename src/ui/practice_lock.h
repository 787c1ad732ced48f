// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The practice file's lock: a QLockFile that is taken at once from a
// holder that is gone, whatever the lock file holds, and waited for in
// short steps, so that writers who hold it for milliseconds take turns.
// In a folder where no lock file can be made but the file itself can be
// written, the file is locked instead (flock), by every writer alike.

#include <QLockFile>
#include <QString>

namespace tavimo::ui {

class PracticeLock {
 public:
  // `file` is what the lock guards, locked itself when `path` cannot be made.
  explicit PracticeLock(const QString& path, const QString& file = QString());
  ~PracticeLock();
  PracticeLock(const PracticeLock&) = delete;
  PracticeLock& operator=(const PracticeLock&) = delete;

  enum class Result {
    Taken,
    Held,    // another live writer held it for the whole wait
    Failed,  // it cannot be created: the folder cannot be written
  };
  Result Acquire(int waitMs);

 private:
  // A lock file that names no process: its writer was killed between
  // creating it and writing it, or it was damaged since.
  bool Unnamed();
  Result AcquireFile(int waitMs);

  QString path_;
  QString file_;
  QLockFile lock_;
  int fileLock_ = -1;  // the file's descriptor while it is locked itself
};

}  // namespace tavimo::ui
