// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice_stats.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

#include "practice_lock.h"
#include "tavimo/texts.h"
#include "widgets.h"

namespace tavimo::ui {
namespace {

// A journal's temporary file older than this was left by a killed close.
constexpr qint64 kStaleJournalTempSeconds = 600;

enum class ReadResult { Read, Missing, Damaged, TooLarge };

bool Unreadable(ReadResult read) { return read == ReadResult::Damaged || read == ReadResult::TooLarge; }

// The entries of the file, whose statistics must be readable too.
ReadResult ReadEntries(const QString& path, practice::SettingsMap& entries) {
  QFile file(path);
  if (!file.exists()) {
    entries.clear();
    return ReadResult::Missing;
  }
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return ReadResult::Damaged;
  // Read no more than a real history holds: a huge file is refused whole
  // instead of taking the memory and the time of every change.
  if (file.size() > PracticeStore::kMaxFileBytes) return ReadResult::TooLarge;
  const QByteArray bytes = file.read(PracticeStore::kMaxFileBytes + 1);
  if (file.error() != QFileDevice::NoError) return ReadResult::Damaged;
  if (bytes.size() > PracticeStore::kMaxFileBytes) return ReadResult::TooLarge;
  std::optional<practice::SettingsMap> read =
      practice::ParseSettings(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  // Entries without statistics are another program's file.
  if (!read || (!read->empty() && !read->contains("practice/format")) ||
      !practice::StatisticsIn(*read)) {
    return ReadResult::Damaged;
  }
  entries = std::move(*read);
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
  practice::Journal journal;
};

// The journals beside the file that read as whole journals.
std::vector<FoundJournal> Journals(const QString& path) {
  std::vector<FoundJournal> found;
  const QFileInfo info(path);
  const QString prefix = JournalPrefix(path);
  const QDir dir = info.dir();
  for (const QString& name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Files, QDir::Name)) {
    if (name.indexOf(QLatin1Char('.'), prefix.size()) >= 0) continue;  // a journal's temporary file
    QFile file(dir.filePath(name));
    if (file.size() > PracticeStore::kMaxFileBytes || !file.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = file.readAll();
    std::optional<practice::Journal> journal =
        practice::ParseJournal(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (journal) found.push_back({file.fileName(), std::move(*journal)});
  }
  return found;
}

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
  const QRegularExpression journal(QStringLiteral("^") + name + QStringLiteral("\\.journal-[A-Za-z0-9]+$"));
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

QString PracticeStore::DefaultPath() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tavimo"),
                   QStringLiteral("practice"))
      .fileName();
}

PracticeStore::PracticeStore(QString path, int lockWaitMs) : path_(std::move(path)), lockWaitMs_(lockWaitMs) {}

practice::Statistics PracticeStore::Load() {
  problem_.clear();
  notice_.clear();
  closePath_.clear();
  writable_ = true;
  damagedAtStart_ = false;
  unwritten_.clear();
  const ReadResult read = ReadEntries(path_, entries_);
  if (Unreadable(read)) entries_.clear();
  // A damaged file, a journal of an earlier close or a killed write's
  // leftovers are dealt with under the lock, by one process alone.
  if (!Unreadable(read) && !FindLeftovers(path_).Any()) return Statistics();
  damagedAtStart_ = Unreadable(read);
  const Written written = WriteUnderLock();
  if (written != Written::Yes && damagedAtStart_) {
    // Neither moved aside nor read again: never written over, but tried
    // again with each change.
    writable_ = false;
    problem_ = Text(texts::kPracticeSettingsNotKept) + path_;
  }
  return Statistics();
}

bool PracticeStore::MoveDamagedAside() {
  // Kept under a new name, so that the next save starts a clean file and
  // the old one is still there to look at.
  practice::SettingsMap ignored;
  const bool tooLarge = ReadEntries(path_, ignored) == ReadResult::TooLarge;
  const QString kept =
      path_ + QStringLiteral(".damaged-") +
      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  if (!QFile::rename(path_, kept)) return false;
  problem_ = Text(tooLarge ? texts::kPracticeSettingsTooLarge : texts::kPracticeSettingsDamaged) + kept;
  return true;
}

PracticeStore::Written PracticeStore::WriteUnderLock() {
  QDir().mkpath(QFileInfo(path_).absolutePath());
  PracticeLock lock(path_ + QStringLiteral(".lock"));
  const int waitMs = closing_ ? static_cast<int>(std::min<qint64>(lockWaitMs_, closing_->remainingTime()))
                              : lockWaitMs_;
  switch (lock.Acquire(waitMs)) {
    case PracticeLock::Result::Taken: break;
    case PracticeLock::Result::Held: return Written::Locked;
    case PracticeLock::Result::Failed: return Written::Failed;
  }
  const Leftovers leftovers = FindLeftovers(path_);
  for (const QString& temporary : leftovers.temporary) QFile::remove(temporary);
  practice::SettingsMap entries;
  ReadResult read = ReadEntries(path_, entries);
  if (Unreadable(read)) {
    // Only a file found damaged at this start is moved aside; one that
    // became damaged since is another program's, and left alone.
    if (!damagedAtStart_ || !MoveDamagedAside()) return Written::Failed;
    entries.clear();
  }
  damagedAtStart_ = false;
  writable_ = true;

  const std::vector<FoundJournal> journals = leftovers.journals ? Journals(path_) : std::vector<FoundJournal>{};
  std::vector<practice::Journal> taken;
  for (const FoundJournal& found : journals) taken.push_back(found.journal);
  const bool applied = practice::ApplyJournals(entries, taken);
  bool done = false;
  for (const practice::StoreEdit& edit : unwritten_) done = practice::ApplyEdit(entries, edit);
  practice::ApplyTo(entries, {});

  QSaveFile file(path_);
  const std::string text = practice::FormatSettings(entries);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
      !file.commit()) {
    return Written::Failed;
  }
  // The file names the journals it took in, so removing them can wait or fail.
  for (const FoundJournal& found : journals) QFile::remove(found.file);
  if (applied) notice_ = Text(texts::kPracticeJournalApplied);
  entries_ = std::move(entries);
  unwritten_.clear();
  lastDone_ = done;
  return Written::Yes;
}

practice::Statistics PracticeStore::Statistics() const {
  return practice::StatisticsIn(entries_).value_or(practice::Statistics{});
}

StoreResult PracticeStore::Update(const practice::StoreEdit& edit) {
  unwritten_.push_back(edit);
  const auto keepInMemory = [&](StoreProblem problem) {
    return StoreResult{practice::ApplyEdit(entries_, edit), std::move(problem)};
  };
  switch (WriteUnderLock()) {
    case Written::Yes: return {lastDone_, {}};
    case Written::Locked:
      if (!writable_) break;
      return keepInMemory(Locked(path_));
    case Written::Failed: break;
  }
  // A damaged file that could not be moved aside is never written over.
  if (!writable_) return keepInMemory({StoreProblemKind::NotKept, problem_});
  return keepInMemory(NotWritten(path_));
}

void PracticeStore::BeginClose() {
  if (!closing_) closing_.emplace(std::min(lockWaitMs_, kCloseLockWaitMs));
}

CloseOutcome PracticeStore::Close() {
  BeginClose();
  closePath_.clear();
  const Written written = unwritten_.empty() ? Written::Yes : WriteUnderLock();
  // A window closed is shown again later with the same store.
  closing_.reset();
  if (written == Written::Yes) return CloseOutcome::Written;
  // A name of its own, so that journals of two windows closing at once
  // stand side by side.
  const QString name = QString::number(QDateTime::currentMSecsSinceEpoch(), 36) +
                       QString::number(QRandomGenerator::system()->generate64(), 36);
  const QFileInfo info(path_);
  const QString journalPath = info.dir().filePath(JournalPrefix(path_) + name);
  const std::string text = practice::FormatJournal({name.toStdString(), unwritten_});
  QDir().mkpath(info.absolutePath());
  QSaveFile file(journalPath);
  if (file.open(QIODevice::WriteOnly) &&
      file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
      file.commit()) {
    closePath_ = journalPath;
    unwritten_.clear();
    return CloseOutcome::Journaled;
  }
  closePath_ = path_;
  return CloseOutcome::Lost;
}

}  // namespace tavimo::ui
