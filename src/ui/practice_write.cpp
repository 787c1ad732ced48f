// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>

namespace tavimo::ui {
namespace {

// Puts bytes into a file in one of two ways and reports the outcome as a WriteFailure. ReplaceFile
// fills a temporary file and renames it over the target, while RewriteInPlace overwrites the
// target through one descriptor and puts the old bytes back on failure. Both go through WriteAll,
// Sync and ReadsBackAs in that order, stopping at the first step that fails. The failing step
// leaves an errno value in the caller's `error`, which FromErrno turns into the result at the end.
WriteFailure FromErrno(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return WriteFailure::Full;
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOTDIR:
    case ENOENT:
    case EISDIR: return WriteFailure::Unwritable;
    default: return WriteFailure::Failed;
  }
}

// Every byte at `offset`, through short writes and interruptions.
bool WriteAll(int fd, const QByteArray& bytes, int& error) {
  qint64 done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::pwrite(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // A return of 0 sets no errno, so it is counted as ENOSPC, which FromErrno maps to Full.
      error = wrote < 0 ? errno : ENOSPC;
      return false;
    }
    done += wrote;
  }
  return true;
}

// The file's whole content equals `bytes`, read through a descriptor of
// its own so that nothing of the writer's is read back.
bool ReadsBackAs(const QByteArray& path, const QByteArray& bytes, int& error) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  // The spare byte exposes a file that is too long: with 10 bytes expected, a 12-byte file fills
  // all 11 and `done` differs from 10.
  QByteArray read(bytes.size() + 1, Qt::Uninitialized);
  qint64 done = 0;
  bool ok = true;
  while (done < read.size()) {
    const ssize_t got = ::read(fd, read.data() + done, static_cast<size_t>(read.size() - done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno;
      ok = false;
      break;
    }
    if (got == 0) break;
    done += got;
  }
  ::close(fd);
  if (!ok) return false;
  if (done != bytes.size() || read.left(done) != bytes) {
    error = EIO;
    return false;
  }
  return true;
}

bool Sync(int fd, int& error) {
  for (;;) {
    if (::fsync(fd) == 0) return true;
    if (errno == EINTR) continue;
    // A file system without fsync (some pipes and special files) has
    // nothing more to flush.
    if (errno == EINVAL || errno == EROFS) return true;
    error = errno;
    return false;
  }
}

QByteArray TemporaryName(const QByteArray& path) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QByteArray name = path + '.';
  for (int i = 0; i < 6; ++i) name += kLetters[QRandomGenerator::global()->bounded(62)];
  return name;
}

}  // namespace

WriteFailure ReplaceFile(const QString& path, const QByteArray& bytes) {
  const QByteArray target = QFile::encodeName(path);
  // The new file keeps the old one's permissions.
  mode_t mode = 0666;
  struct stat old {};
  const bool existed = ::stat(target.constData(), &old) == 0;
  if (existed) mode = old.st_mode & 07777;
  QByteArray temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
    temporary = TemporaryName(target);
    // O_EXCL refuses a name already in use, and the loop then draws another. A replacement starts
    // as 0600 and gets the old mode only once its content is written; a new file's 0666 is
    // narrowed by the umask.
    fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existed ? 0600 : mode);
    if (fd < 0 && errno != EEXIST) return FromErrno(errno);
  }
  if (fd < 0) return WriteFailure::Failed;
  int error = 0;
  bool ok = WriteAll(fd, bytes, error) && Sync(fd, error);
  if (ok && existed && ::fchmod(fd, mode) != 0) {
    error = errno;
    ok = false;
  }
  // Closing can still report a failed write; an earlier error is kept over this one.
  if (::close(fd) != 0 && ok) {
    error = errno;
    ok = false;
  }
  ok = ok && ReadsBackAs(temporary, bytes, error);
  if (ok && ::rename(temporary.constData(), target.constData()) != 0) {
    error = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.constData());
    return FromErrno(error);
  }
  // The rename itself reaches the disk with the folder.
  const QByteArray folder = QFile::encodeName(path.section(QLatin1Char('/'), 0, -2));
  // A bare name such as "a.txt" has an empty folder part, so the current directory is opened. The
  // new content is already in place, so a failure here leaves the result None.
  const int dir = ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return WriteFailure::None;
}

WriteFailure RewriteInPlace(const QString& path, const QByteArray& bytes, const QByteArray& old) {
  const QByteArray target = QFile::encodeName(path);
  const int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return FromErrno(errno);
  int error = 0;
  const auto write = [&](const QByteArray& content) {
    if (!WriteAll(fd, content, error)) return false;
    // Writing 80 bytes over 100 would leave the last 20 old ones behind without this cut.
    if (::ftruncate(fd, content.size()) != 0) {
      error = errno;
      return false;
    }
    return Sync(fd, error);
  };
  bool ok = write(bytes);
  if (ok) ok = ReadsBackAs(target, bytes, error);
  if (!ok) {
    // Writing the old content back may overwrite `error`, and the caller is to learn the first
    // cause.
    const int first = error;
    // The old content fits where it was: written back, the file is as it was.
    write(old);
    error = first;
  }
  ::close(fd);
  return ok ? WriteFailure::None : FromErrno(error);
}

}  // namespace tavimo::ui
