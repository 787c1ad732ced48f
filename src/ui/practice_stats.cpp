// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice_stats.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>

#include "tavimo/texts.h"
#include "widgets.h"

namespace tavimo::ui {
namespace {

// How long a change waits for another window's write; a write takes
// milliseconds, so this is only reached when something hangs.
constexpr int kLockWaitMs = 5000;

enum class ReadResult { Read, Missing, Damaged };

// The entries of the file, whose statistics must be readable too.
ReadResult ReadEntries(const QString& path, practice::SettingsMap& entries) {
  QFile file(path);
  if (!file.exists()) {
    entries.clear();
    return ReadResult::Missing;
  }
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return ReadResult::Damaged;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return ReadResult::Damaged;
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

}  // namespace

QString PracticeStore::DefaultPath() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tavimo"),
                   QStringLiteral("practice"))
      .fileName();
}

PracticeStore::PracticeStore(QString path) : path_(std::move(path)) {}

practice::Statistics PracticeStore::Load() {
  problem_.clear();
  writable_ = true;
  unwritten_.clear();
  const ReadResult read = ReadEntries(path_, entries_);
  if (read != ReadResult::Damaged) return Statistics();
  entries_.clear();

  // Kept under a new name, so that the next save starts a clean file and
  // the old one is still there to look at.
  const QString kept =
      path_ + QStringLiteral(".damaged-") +
      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  if (QFile::rename(path_, kept)) {
    problem_ = Text(texts::kPracticeSettingsDamaged) + kept;
  } else {
    writable_ = false;
    problem_ = Text(texts::kPracticeSettingsNotKept) + path_;
  }
  return {};
}

practice::Statistics PracticeStore::Statistics() const {
  return practice::StatisticsIn(entries_).value_or(practice::Statistics{});
}

StoreProblem PracticeStore::Update(const Edit& edit) {
  unwritten_.push_back(edit);
  const auto keepInMemory = [&](StoreProblem problem) {
    edit(entries_);
    return problem;
  };
  // A damaged file that could not be moved aside is never written over.
  if (!writable_) return keepInMemory({StoreProblemKind::NotKept, problem_});

  QDir().mkpath(QFileInfo(path_).absolutePath());
  QLockFile lock(path_ + QStringLiteral(".lock"));
  if (!lock.tryLock(kLockWaitMs)) {
    if (lock.error() == QLockFile::LockFailedError) {
      return keepInMemory({StoreProblemKind::Locked, Text(texts::kPracticeSettingsLocked) + path_});
    }
    return keepInMemory(NotWritten(path_));
  }
  practice::SettingsMap entries;
  if (ReadEntries(path_, entries) == ReadResult::Damaged) return keepInMemory(NotWritten(path_));
  for (const Edit& unwritten : unwritten_) unwritten(entries);
  practice::ApplyTo(entries, {});
  entries_ = entries;

  QSaveFile file(path_);
  const std::string text = practice::FormatSettings(entries);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
      !file.commit()) {
    return NotWritten(path_);
  }
  unwritten_.clear();
  return {};
}

}  // namespace tavimo::ui
