// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The application object: title, icon, and the error box for failures that
// escape a handler.

#include <QApplication>

namespace tavimo::ui {

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Creates both windows hidden, main window first.
void CreateWindows();
// Shows the main window centred on the desktop with the focus on its
// calculator button.
void ShowMainWindow();
// Destroys both windows.
void DestroyWindows();

}  // namespace tavimo::ui
