#include "practice_stats.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "tavimo/texts.h"
#include "widgets.h"

namespace tavimo::ui {
namespace {

const QString kGroup = QStringLiteral("practice/");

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
  const QFileInfo file(path_);
  if (!file.exists()) return {};
  std::optional<practice::Statistics> statistics;
  if (file.isFile() && file.isReadable()) {
    QSettings settings(path_, QSettings::IniFormat);
    if (settings.status() == QSettings::NoError) {
      statistics = practice::FromEntries([&](const std::string& name) -> std::optional<std::string> {
        const QString key = kGroup + QString::fromStdString(name);
        if (!settings.contains(key)) return std::nullopt;
        const QVariant value = settings.value(key);
        if (value.typeId() != QMetaType::QString) return std::nullopt;
        return value.toString().toStdString();
      });
    }
  }
  if (statistics) return *statistics;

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

bool PracticeStore::Save(const practice::Statistics& statistics) {
  if (!writable_) return false;
  QSettings settings(path_, QSettings::IniFormat);
  settings.clear();
  for (const auto& [name, value] : practice::ToEntries(statistics)) {
    settings.setValue(kGroup + QString::fromStdString(name), QString::fromStdString(value));
  }
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace tavimo::ui
