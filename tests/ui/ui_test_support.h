// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>

// Shared by the window tests: each test gets freshly created windows, the
// message box and the program's end replaced by recorders, so no test
// waits for a user or ends the test program.

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "application.h"
#include "dialogs.h"
#include "ucalculator.h"
#include "udocalc.h"
#include "widgets.h"

namespace tavimo::ui::testing {

// A dark palette as a user's desktop may give: light text on dark grey.
QPalette DarkPalette();

struct Recorders {
  QStringList messages;
  int quits = 0;
  // Runs inside a message call, while the box would be open.
  std::function<void(const QString&)> onMessage;

  void Install() {
    messages.clear();
    quits = 0;
    onMessage = nullptr;
    SetClosingRequested(false);
    SetMessageHook([this](const QString& text) {
      messages << text;
      if (onMessage) onMessage(text);
    });
    SetQuitHook([this] { ++quits; });
  }
};

inline void OpenWindows() {
  CreateWindows();
  ShowMainWindow();
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

inline void CloseWindows() {
  DestroyWindows();
  SetMessageHook({});
  SetQuitHook({});
  SetClosingRequested(false);
}

// The fixture of a window test class: before each test the recorders are
// installed, the settings start empty in a scratch folder (never the
// user's) and the windows are opened; after it they are closed. A class
// that needs more or less declares its own slot of the same name, which Qt
// Test calls instead, and builds it from the parts below.
class WindowTest : public QObject {
  Q_OBJECT

 protected:
  // Settings go to a folder of the test program's own.
  void UseScratchSettings();
  QString SettingsFolder() const { return settingsDir_.path(); }
  // The recorders installed and the settings folder emptied.
  void StartTest();
  void EndTest() { CloseWindows(); }

  Recorders recorders_;

 private slots:
  void initTestCase() { UseScratchSettings(); }
  void init() {
    StartTest();
    OpenWindows();
  }
  void cleanup() { EndTest(); }

 private:
  QTemporaryDir settingsDir_;
};

// Runs `action` during the n-th round of event handling from now on
// (counting from 1). An event posted while events are handled waits for the
// next round, so re-posting counts a run's ProcessPendingEvents calls.
inline void AtEventRound(int n, std::function<void()> action) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [n, action] {
        if (n <= 1) {
          action();
        } else {
          AtEventRound(n - 1, action);
        }
      },
      Qt::QueuedConnection);
}

}  // namespace tavimo::ui::testing

// The program's own application object and high-DPI set-up, as in main().
#define TAVIMO_UI_TEST_MAIN(TestClass)                  \
  int main(int argc, char** argv) {                     \
    tavimo::ui::PrepareHighDpi();                       \
    tavimo::ui::Application app(argc, argv);            \
    TestClass test;                                     \
    return QTest::qExec(&test, argc, argv);             \
  }
