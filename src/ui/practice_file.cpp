// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice_file.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>

#include "practice_lock.h"
#include "practice_write.h"
#include "tavimo/practice/journal_file.h"
#include "tavimo/texts.h"
#include "widgets.h"

namespace tavimo::ui {
namespace {

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// A journal's temporary file older than this was left by a killed close.
constexpr qint64 kStaleJournalTempSeconds = 600;

enum class ReadResult { Read, Missing, Damaged, TooLarge, Unreadable };

bool Damaged(ReadResult read) { return read == ReadResult::Damaged || read == ReadResult::TooLarge; }

// The entries of the file, whose statistics must be readable too; `bytes`
// is what it holds, for a write in place that must be undone.
ReadResult ReadEntries(const QString& path, practice::SettingsMap& entries, QByteArray* bytes = nullptr) {
  entries.clear();
  if (bytes) bytes->clear();
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return ReadResult::Missing;
  if (!info.isFile()) return ReadResult::Damaged;
  // Read no more than a real history holds: a huge file is refused whole
  // instead of taking the memory and the time of every change.
  if (info.size() > PracticeFile::kMaxFileBytes) return ReadResult::TooLarge;
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Not allowed to read it is not damage: the file is left alone.
    if (errno == EACCES || errno == EPERM) return ReadResult::Unreadable;
    return errno == ENOENT ? ReadResult::Missing : ReadResult::Damaged;
  }
  QByteArray read(PracticeFile::kMaxFileBytes + 1, Qt::Uninitialized);
  qint64 done = 0;
  bool failed = false;
  while (done < read.size()) {
    const ssize_t got = ::read(fd, read.data() + done, static_cast<size_t>(read.size() - done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failed = true;
    if (got <= 0) break;
    done += got;
  }
  ::close(fd);
  if (failed) return ReadResult::Damaged;
  if (done > PracticeFile::kMaxFileBytes) return ReadResult::TooLarge;
  read.truncate(done);
  std::optional<practice::SettingsMap> parsed =
      practice::ParseSettings(std::string_view(read.constData(), static_cast<std::size_t>(read.size())));
  // Entries without statistics are another program's file.
  if (!parsed || (!parsed->empty() && !parsed->contains("practice/format")) ||
      !practice::StatisticsIn(*parsed)) {
    return ReadResult::Damaged;
  }
  entries = std::move(*parsed);
  if (bytes) *bytes = std::move(read);
  return ReadResult::Read;
}

StoreProblem NotWritten(const QString& path) {
  return {StoreProblemKind::NotWritten, Text(texts::kPracticeSettingsNotWritten) + path};
}

StoreProblem Locked(const QString& path) {
  return {StoreProblemKind::Locked, Text(texts::kPracticeSettingsLocked) + path};
}

QString JournalPrefix(const QString& path) { return QFileInfo(path).fileName() + QStringLiteral(".journal-"); }

struct FoundJournal {
  QString file;
  std::optional<practice::JournalRead> read;  // nothing: not even its name could be read
  bool Whole() const { return read && read->whole; }
};

// The journals beside the file, as far as each can be read.
std::vector<FoundJournal> Journals(const QString& path) {
  std::vector<FoundJournal> found;
  const QFileInfo info(path);
  const QString prefix = JournalPrefix(path);
  const QDir dir = info.dir();
  for (const QString& name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Files, QDir::Name)) {
    // A journal's temporary file, or one moved aside.
    if (name.indexOf(QLatin1Char('.'), prefix.size()) >= 0) continue;
    QFile file(dir.filePath(name));
    FoundJournal journal{file.fileName(), std::nullopt};
    if (file.size() <= PracticeFile::kMaxFileBytes && file.open(QIODevice::ReadOnly)) {
      const QByteArray bytes = file.readAll();
      if (file.error() == QFileDevice::NoError) {
        journal.read = practice::ReadJournal(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      }
    } else if (file.exists() && !file.open(QIODevice::ReadOnly) && file.error() == QFileDevice::OpenError &&
               !QFileInfo(file.fileName()).isReadable()) {
      continue;  // may not be read now: left for a later write
    }
    found.push_back(std::move(journal));
  }
  return found;
}

bool DiskFull(const QString& path) {
  struct statvfs disk {};
  return ::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &disk) == 0 && disk.f_bavail == 0;
}

QString TimeName() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")); }

// What writes and closes left beside the file: the file's own temporary
// files from a write killed before its rename (QSaveFile names them
// "<file>.XXXXXX"), which only a holder of the lock writes; journals; and
// journals' temporary files, written without the lock, old ones only.
struct Leftovers {
  QStringList temporary;
  bool journals = false;
  bool Any() const { return journals || !temporary.isEmpty(); }
};

Leftovers FindLeftovers(const QString& path) {
  const QFileInfo info(path);
  const QString name = QRegularExpression::escape(info.fileName());
  static const QString kRandom = QStringLiteral("[A-Za-z0-9]{6}");
  const QRegularExpression own(QStringLiteral("^") + name + QStringLiteral("\\.") + kRandom + QStringLiteral("$"));
  const QRegularExpression journal(QStringLiteral("^") + name + QStringLiteral("\\.journal-[^.]+$"));
  const QRegularExpression journalTemporary(QStringLiteral("^") + name +
                                            QStringLiteral("\\.journal-[A-Za-z0-9]+\\.") + kRandom +
                                            QStringLiteral("$"));
  const QDateTime now = QDateTime::currentDateTimeUtc();
  Leftovers found;
  for (const QFileInfo& entry :
       info.dir().entryInfoList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden)) {
    const QString file = entry.fileName();
    if (journal.match(file).hasMatch()) {
      found.journals = true;
    } else if (own.match(file).hasMatch() ||
               (journalTemporary.match(file).hasMatch() &&
                entry.lastModified().toUTC().secsTo(now) > kStaleJournalTempSeconds)) {
      found.temporary << entry.absoluteFilePath();
    }
  }
  return found;
}

}  // namespace

QString PracticeFile::DefaultPath() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tavimo"),
                   QStringLiteral("practice"))
      .fileName();
}

PracticeFile::PracticeFile(QString path, int lockWaitMs) : path_(std::move(path)), lockWaitMs_(lockWaitMs) {}

practice::Statistics PracticeFile::Load() {
  problem_.clear();
  notice_.clear();
  closePath_.clear();
  journalWord_.clear();
  writable_ = true;
  damagedAtStart_ = false;
  unwritten_.clear();
  ownJournals_.clear();
  const ReadResult read = ReadEntries(path_, entries_);
  if (read == ReadResult::Unreadable) {
    // Nothing is done beside a file that may not be read: its journals
    // are taken in with it, once it can be.
    problem_ = FromStd(texts::Format(texts::kPracticeSettingsUnreadable, {path_.toStdString()}));
    return Statistics();
  }
  // A damaged file, a journal of an earlier close or a killed write's
  // leftovers are dealt with under the lock, by one process alone.
  if (!Damaged(read) && !FindLeftovers(path_).Any()) return Statistics();
  damagedAtStart_ = Damaged(read);
  const Written written = WriteUnderLock(lockWaitMs_);
  if (written != Written::Yes && damagedAtStart_) {
    // Neither moved aside nor read again: never written over, but tried
    // again with each change.
    writable_ = false;
    problem_ = Text(texts::kPracticeSettingsNotKept) + path_;
  }
  if (!journalWord_.isEmpty()) problem_ += (problem_.isEmpty() ? QString() : QStringLiteral("\n")) + journalWord_;
  return Statistics();
}

bool PracticeFile::MoveDamagedAside() {
  // Kept under a new name, so that the next save starts a clean file and
  // the old one is still there to look at.
  practice::SettingsMap ignored;
  const bool tooLarge = ReadEntries(path_, ignored) == ReadResult::TooLarge;
  const QString kept = path_ + QStringLiteral(".damaged-") + TimeName();
  if (!QFile::rename(path_, kept)) return false;
  problem_ = Text(tooLarge ? texts::kPracticeSettingsTooLarge : texts::kPracticeSettingsDamaged) + kept;
  return true;
}

PracticeFile::Written PracticeFile::WriteUnderLock(int lockWaitMs) {
  journalWord_.clear();
  QDir().mkpath(QFileInfo(path_).absolutePath());
  PracticeLock lock(path_ + QStringLiteral(".lock"), path_);
  const int waitMs = closing_ ? static_cast<int>(std::min<qint64>(lockWaitMs, closing_->remainingTime()))
                              : lockWaitMs;
  switch (lock.Acquire(waitMs)) {
    case PracticeLock::Result::Taken: break;
    case PracticeLock::Result::Held: return Written::Locked;
    // Not even the lock's few bytes fit on a full disk.
    case PracticeLock::Result::Failed: return DiskFull(path_) ? Written::Full : Written::Unwritable;
  }
  const Leftovers leftovers = FindLeftovers(path_);
  for (const QString& temporary : leftovers.temporary) QFile::remove(temporary);
  practice::SettingsMap entries;
  QByteArray old;
  const ReadResult read = ReadEntries(path_, entries, &old);
  if (read == ReadResult::Unreadable) return Written::Unreadable;
  if (Damaged(read)) {
    // Only a file found damaged at this start is moved aside; one that
    // became damaged since is another program's, and left alone.
    if (!damagedAtStart_) return Written::DamagedSince;
    if (!MoveDamagedAside()) return Written::NotKept;
    entries.clear();
  }
  damagedAtStart_ = false;
  writable_ = true;

  const std::vector<FoundJournal> journals = leftovers.journals ? Journals(path_) : std::vector<FoundJournal>{};
  std::vector<practice::Journal> taken;
  for (const FoundJournal& found : journals) {
    if (found.read) taken.push_back(found.read->journal);
  }
  const bool applied = practice::ApplyJournals(entries, taken);
  bool done = false;
  for (const practice::StoreEdit& edit : unwritten_) done = practice::ApplyEdit(entries, edit);
  practice::ApplyTo(entries, {});

  const std::string text = practice::FormatSettings(entries);
  const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
  WriteFailure failure = ReplaceFile(path_, bytes);
  // A folder that cannot be written, around a file that can.
  if (failure == WriteFailure::Unwritable && read == ReadResult::Read && QFileInfo(path_).isWritable()) {
    failure = RewriteInPlace(path_, bytes, old);
  }
  switch (failure) {
    case WriteFailure::None: break;
    case WriteFailure::Full: return Written::Full;
    case WriteFailure::Unwritable: return Written::Unwritable;
    case WriteFailure::Failed: return Written::Failed;
  }
  // The file names the journals it took in, so removing them can wait or
  // fail. One that could not be read whole goes aside, with a word.
  for (const FoundJournal& found : journals) {
    if (found.Whole()) {
      QFile::remove(found.file);
      continue;
    }
    const QString aside = found.file + QStringLiteral(".damaged-") + TimeName();
    if (!QFile::rename(found.file, aside)) continue;
    const QString word =
        found.read && !found.read->journal.edits.empty()
            ? FromStd(texts::Format(texts::kPracticeJournalPartly,
                                    {std::to_string(found.read->journal.edits.size()), aside.toStdString()}))
            : FromStd(texts::Format(texts::kPracticeJournalDamaged, {aside.toStdString()}));
    journalWord_ += (journalWord_.isEmpty() ? QString() : QStringLiteral("\n")) + word;
  }
  if (applied) notice_ = Text(texts::kPracticeJournalApplied);
  entries_ = std::move(entries);
  unwritten_.clear();
  // This store's journals are in the file now, taken in by this write or
  // an earlier one of another window.
  ownJournals_.clear();
  lastDone_ = done;
  return Written::Yes;
}

QString PracticeFile::JournalUnwritten() {
  if (unwritten_.empty()) return QString();
  // A name of its own, so that journals of two windows stand side by side.
  const QString name = QString::number(QDateTime::currentMSecsSinceEpoch(), 36) +
                       QString::number(QRandomGenerator::system()->generate64(), 36);
  const QFileInfo info(path_);
  const QString journalPath = info.dir().filePath(JournalPrefix(path_) + name);
  const std::string text = practice::FormatJournal({name.toStdString(), unwritten_});
  QDir().mkpath(info.absolutePath());
  if (ReplaceFile(journalPath, QByteArray(text.data(), static_cast<qsizetype>(text.size()))) != WriteFailure::None) {
    return QString();
  }
  ownJournals_ << journalPath;
  unwritten_.clear();
  return journalPath;
}

StoreProblem PracticeFile::ProblemOf(Written written, const QString& journal) const {
  const std::string path = path_.toStdString();
  StoreProblem problem;
  // A damaged file that could not be moved aside is never written over,
  // whatever else stands in the way.
  if (!writable_ && written != Written::Yes) written = Written::NotKept;
  switch (written) {
    case Written::Yes: return {};
    case Written::Locked: problem = Locked(path_); break;
    case Written::Full: problem = {StoreProblemKind::Full, FromStd(texts::Format(texts::kPracticeSettingsFull, {path}))}; break;
    case Written::Unwritable:
    case Written::Failed: problem = NotWritten(path_); break;
    case Written::Unreadable:
      problem = {StoreProblemKind::Unreadable, FromStd(texts::Format(texts::kPracticeSettingsUnreadable, {path}))};
      break;
    case Written::DamagedSince:
      problem = {StoreProblemKind::DamagedSince, FromStd(texts::Format(texts::kPracticeSettingsDamagedSince, {path}))};
      break;
    case Written::NotKept: problem = {StoreProblemKind::NotKept, Text(texts::kPracticeSettingsNotKept) + path_}; break;
  }
  if (!journal.isEmpty()) {
    problem.message += QLatin1Char('\n') + FromStd(texts::Format(texts::kPracticeChangesJournaled, {journal.toStdString()}));
  }
  return problem;
}

practice::Statistics PracticeFile::Statistics() const {
  return practice::StatisticsIn(entries_).value_or(practice::Statistics{});
}

StoreResult PracticeFile::Update(const practice::StoreEdit& edit) {
  unwritten_.push_back(edit);
  const Written written = WriteUnderLock(lockWaitMs_);
  if (written == Written::Yes) {
    if (journalWord_.isEmpty()) return {lastDone_, {}};
    return {lastDone_, {StoreProblemKind::JournalDamaged, journalWord_}};
  }
  const bool done = practice::ApplyEdit(entries_, edit);
  // Kept beside the file at once, so that a kill loses nothing, and
  // never written over a file that is damaged or may not be read.
  const QString journal = JournalUnwritten();
  return {done, ProblemOf(written, journal)};
}

bool PracticeFile::WriteKept() {
  if (!HasUnwritten()) return true;
  if (WriteUnderLock(0) == Written::Yes) return true;
  JournalUnwritten();
  return false;
}

bool PracticeFile::Apply(const practice::StoreEdit& edit) {
  StoreResult result = Update(edit);
  changed_ = true;
  lastProblem_ = std::move(result.problem);
  if (!HasUnwritten()) {
    if (retry_) retry_->stop();
    return result.done;
  }
  if (!retry_) {
    retry_ = std::make_unique<QTimer>();
    retry_->setInterval(kRetryMs);
    QObject::connect(retry_.get(), &QTimer::timeout, [this] {
      if (!WriteKept()) return;
      retry_->stop();
      lastProblem_ = {};
    });
  }
  if (!retry_->isActive()) retry_->start();
  return result.done;
}

void PracticeFile::BeginClose() {
  if (!closing_) closing_.emplace(std::min(lockWaitMs_, kCloseLockWaitMs));
}

CloseOutcome PracticeFile::Close() {
  BeginClose();
  closePath_.clear();
  // Journals another window took in are in the file already.
  QStringList journals;
  for (const QString& journal : std::as_const(ownJournals_)) {
    if (QFileInfo::exists(journal)) journals << journal;
  }
  ownJournals_ = journals;
  const Written written = unwritten_.empty() && ownJournals_.isEmpty() ? Written::Yes : WriteUnderLock(lockWaitMs_);
  // A window closed is shown again later with the same store.
  closing_.reset();
  if (written == Written::Yes) return CloseOutcome::Written;
  JournalUnwritten();
  // Only what was read back from the disk is said to be kept.
  if (unwritten_.empty() && !ownJournals_.isEmpty()) {
    closePath_ = ownJournals_.back();
    return CloseOutcome::Journaled;
  }
  closePath_ = path_;
  return CloseOutcome::Lost;
}

}  // namespace tavimo::ui
