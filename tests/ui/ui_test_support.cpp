// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_test_support.h"

#include <QDir>
#include <QSettings>

namespace tavimo::ui::testing {

QPalette DarkPalette() {
  QPalette dark;
  // Without a colour group, setColor sets the active, inactive and disabled colours alike, so
  // disabled text is white too.
  dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::ButtonText, Qt::white);
  dark.setColor(QPalette::ToolTipBase, QColor(0x50, 0x50, 0x50));
  dark.setColor(QPalette::ToolTipText, Qt::white);
  return dark;
}

void WindowTest::UseScratchSettings() {
  QVERIFY(settingsDir_.isValid());
  // Qt applies the path only to QSettings objects created afterwards, so this must come before any
  // window reads its settings.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
}

void WindowTest::StartTest() {
  recorders_.Install();
  // This deletes the folder itself, so it is made again under the same path, which setPath still
  // points to.
  QDir(settingsDir_.path()).removeRecursively();
  QVERIFY(QDir().mkpath(settingsDir_.path()));
}

}  // namespace tavimo::ui::testing
