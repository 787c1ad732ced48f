// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The practice file's lock: a QLockFile that is taken at once from a
// holder that is gone, whatever the lock file holds, and waited for in
// short steps, so that writers who hold it for milliseconds take turns.

#include <QLockFile>
#include <QString>

namespace tavimo::ui {

class PracticeLock {
 public:
  explicit PracticeLock(const QString& path);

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

  QString path_;
  QLockFile lock_;
};

}  // namespace tavimo::ui
