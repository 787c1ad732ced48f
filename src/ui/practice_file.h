// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The practice window's file in the user's configuration
// (~/.config/tavimo/practice.ini, QSettings' place): the statistics, the
// day's hands and the window's choices. Each change is applied to what the
// file holds at that moment, under the file's lock, and written whole
// through a temporary file, so two windows, or a crash between hands, lose
// nothing. Nothing takes the old file's place before it was read back
// whole from the disk. A file that cannot be read as these entries is
// moved aside, never overwritten, and the user is told once where it went;
// one that may not be read (its permissions) is left alone and read again
// later. A change that cannot be written at once (the lock held elsewhere,
// the disk full) waits in a journal beside the file
// ("<file>.journal-<name>"), written at once, which the next write takes
// in, whichever window or start makes it; the window's own tries again
// every few seconds. It is the practice session's store: each of the
// session's operations is one update of the file.

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "tavimo/practice/session_store.h"
#include "tavimo/practice/statistics.h"
#include "tavimo/practice/store_edit.h"

namespace tavimo::ui {

enum class StoreProblemKind {
  None,
  Damaged,     // unreadable at the start: moved aside, starting from zero
  NotKept,     // unreadable at the start and could not be moved aside: left alone
  Locked,      // another program held the file's lock
  NotWritten,  // the file or its folder cannot be written
  Full,        // the disk is full
  Unreadable,  // the file may not be read: left alone, read again with the next change
  DamagedSince,  // the file was damaged since the start: left alone
  JournalDamaged,  // the change was written, but a damaged journal was moved aside
};

struct StoreProblem {
  StoreProblemKind kind = StoreProblemKind::None;
  QString message;  // what the user is told
  explicit operator bool() const { return kind != StoreProblemKind::None; }
};

// What became of an edit: whether it did what it asks (the day claimed, a
// new best), as applied to the file, or to the entries kept when the file
// could not be written; and why it could not be.
struct StoreResult {
  bool done = false;
  StoreProblem problem;
};

// What became of the changes not yet written when the window closes.
enum class CloseOutcome {
  Written,    // nothing was left, or it is in the file now
  Journaled,  // in the journal beside the file, for the next start
  Lost,       // neither the file nor a journal could be written
};

class PracticeFile final : public practice::EntriesStore {
 public:
  // The standard place; QSettings::setPath moves it (tests do).
  static QString DefaultPath();
  // No real history comes near this; a larger file is refused whole.
  static constexpr qint64 kMaxFileBytes = 1 << 20;

  // A change tries another writer's lock this long: a write takes
  // milliseconds, and a change that does not get it is journalled at once
  // instead of holding the window.
  static constexpr int kLockWaitMs = 100;
  static constexpr int kCloseLockWaitMs = 1500;

  // What could not be written is tried again this often.
  static constexpr int kRetryMs = 2000;

  // Moved only before its first change (the window takes it so).
  explicit PracticeFile(QString path = DefaultPath(), int lockWaitMs = kLockWaitMs);
  PracticeFile(PracticeFile&&) noexcept = default;
  PracticeFile& operator=(PracticeFile&&) noexcept = default;

  // Reads the file: the statistics in it, the defaults when there is none
  // or it is damaged. A damaged file is renamed to
  // "<file>.damaged-<time>" by one process alone, and Problem() says so;
  // another process starting beside it reads the new file. Journals left
  // by an earlier close are taken in when the file can be written, and
  // Notice() says so.
  practice::Statistics Load();
  // Loads, for a window that takes the file as it starts.
  PracticeFile&& Loaded() && {
    Load();
    return std::move(*this);
  }

  // Applies `edit` to the file under its lock and writes it atomically.
  // When that fails, the edit is still applied to Entries() and kept in a
  // journal beside the file (or in memory when even that cannot be
  // written), to be written with the next change that can be; the problem
  // says why, and where the change was kept.
  StoreResult Update(const practice::StoreEdit& edit);

  // Writes the changes kept beside the file or in memory, if the file can
  // be written now; one try at the lock, no wait. True when none is left.
  bool WriteKept();

  // The window is closing: from now on all writes together wait at most
  // kCloseLockWaitMs for the lock, so that closing never hangs.
  void BeginClose();
  // Writes what is kept, within that wait; what still cannot be written
  // goes to a journal. Called as the window closes, after its last changes.
  CloseOutcome Close();
  // The journal Close() wrote, or what it could not write.
  const QString& ClosePath() const { return closePath_; }

  // The entries as last read or written, with the edits not yet written.
  const practice::SettingsMap& Entries() const override { return entries_; }
  // The statistics in Entries().
  practice::Statistics Statistics() const;
  // Changes kept that are not in the file yet: in memory only, or in a
  // journal of this store's.
  bool HasUnwritten() const { return !unwritten_.empty() || !ownJournals_.isEmpty(); }

  // What the user must be told about the last Load, or nothing.
  const QString& Problem() const { return problem_; }
  // What the user may like to know about the last Load (journals taken
  // in), or nothing.
  const QString& Notice() const { return notice_; }
  const QString& path() const { return path_; }

  // What the last change ran into; none once a write succeeded again.
  const StoreProblem& LastProblem() const { return lastProblem_; }
  // What the window says about the file: the last change's problem, or,
  // until the first change, what the start found (journals taken in).
  QString Said() const {
    if (lastProblem_) return lastProblem_.message;
    return changed_ ? QString() : notice_;
  }

 protected:
  // A session's operation: an update, whose problem is kept for the window.
  bool Apply(const practice::StoreEdit& edit) override;

 private:
  enum class Written { Yes, Locked, Full, Unwritable, Failed, Unreadable, DamagedSince, NotKept };
  // Under the lock: moves a damaged file aside, takes in journals, removes
  // what killed writes left, applies the kept edits and writes the file.
  Written WriteUnderLock(int waitMs);
  bool MoveDamagedAside();
  // Writes the edits kept in memory to a journal of their own; its path,
  // or nothing when it could not be written whole.
  QString JournalUnwritten();
  StoreProblem ProblemOf(Written written, const QString& journal) const;

  QString path_;
  int lockWaitMs_;
  std::optional<QDeadlineTimer> closing_;  // the end of the close's wait
  QString problem_;
  QString notice_;
  QString closePath_;
  bool damagedAtStart_ = false;
  bool writable_ = true;
  bool lastDone_ = false;  // what the last edit written did
  QString journalWord_;    // what the last write found of damaged journals
  practice::SettingsMap entries_;
  // Edits not in the file: in memory only, and in this store's journals.
  std::vector<practice::StoreEdit> unwritten_;
  QStringList ownJournals_;
  StoreProblem lastProblem_;
  bool changed_ = false;  // a change was made since the start
  std::unique_ptr<QTimer> retry_;  // made with the first change that is kept unwritten
};

}  // namespace tavimo::ui
