// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice_lock.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

namespace tavimo::ui {
namespace {

// A writer fills its lock file right after creating it; one that still
// names nobody after this long never will.
constexpr qint64 kUnnamedAfterMs = 100;

}  // namespace

PracticeLock::PracticeLock(const QString& path) : path_(path), lock_(path) {}

bool PracticeLock::Unnamed() {
  qint64 pid = 0;
  QString host, application;
  if (lock_.getLockInfo(&pid, &host, &application) && pid > 0) return false;
  const QFileInfo info(path_);
  return info.exists() && info.lastModified().msecsTo(QDateTime::currentDateTime()) >= kUnnamedAfterMs;
}

PracticeLock::Result PracticeLock::Acquire(int waitMs) {
  const QDeadlineTimer deadline(waitMs);
  for (;;) {
    // One try at a time: QLockFile's own wait doubles its pause, so a
    // writer could sleep through every gap between two others' holds.
    // A lock whose holder is gone QLockFile takes over by itself.
    if (lock_.tryLock(0)) return Result::Taken;
    if (lock_.error() != QLockFile::LockFailedError) return Result::Failed;
    // removeStaleLockFile takes the file's own flock first, so it never
    // removes the lock of a live holder.
    if (Unnamed() && lock_.removeStaleLockFile()) continue;
    if (deadline.hasExpired()) return Result::Held;
    QThread::usleep(500 + QRandomGenerator::global()->bounded(1500));
  }
}

}  // namespace tavimo::ui
