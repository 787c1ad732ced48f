// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

namespace tavimo::ui {
namespace {

// A writer fills its lock file right after creating it; one that still
// names nobody after this long never will.
constexpr qint64 kUnnamedAfterMs = 100;

void Pause() { QThread::usleep(500 + QRandomGenerator::global()->bounded(1500)); }

}  // namespace

PracticeLock::PracticeLock(const QString& path, const QString& file) : path_(path), file_(file), lock_(path) {}

PracticeLock::~PracticeLock() {
  if (fileLock_ >= 0) ::close(fileLock_);  // closing releases the flock
}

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
    if (lock_.error() == QLockFile::PermissionError && !file_.isEmpty() && !QFileInfo::exists(path_)) {
      return AcquireFile(static_cast<int>(std::max<qint64>(0, deadline.remainingTime())));
    }
    if (lock_.error() != QLockFile::LockFailedError) return Result::Failed;
    // removeStaleLockFile takes the file's own flock first, so it never
    // removes the lock of a live holder.
    if (Unnamed() && lock_.removeStaleLockFile()) continue;
    if (deadline.hasExpired()) return Result::Held;
    Pause();
  }
}

PracticeLock::Result PracticeLock::AcquireFile(int waitMs) {
  const QDeadlineTimer deadline(waitMs);
  const int fd = ::open(QFile::encodeName(file_).constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return Result::Failed;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fileLock_ = fd;
      return Result::Taken;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (deadline.hasExpired()) {
      ::close(fd);
      return Result::Held;
    }
    Pause();
  }
  ::close(fd);
  return Result::Failed;
}

}  // namespace tavimo::ui
