// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_test_support.h"

#include <QDir>
#include <QSettings>

namespace tavimo::ui::testing {

void WindowTest::UseScratchSettings() {
  QVERIFY(settingsDir_.isValid());
  // QSettings objects created earlier keep their old path, so this must come first.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
}

void WindowTest::StartTest() {
  recorders_.Install();
  // This deletes the folder itself too, hence the mkpath after it.
  QDir(settingsDir_.path()).removeRecursively();
  QVERIFY(QDir().mkpath(settingsDir_.path()));
}

}  // namespace tavimo::ui::testing
