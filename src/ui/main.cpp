// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "practice_window.h"
#include "widgets.h"

int main(int argc, char** argv) {
  tavimo::ui::PrepareHighDpi();
  tavimo::ui::Application app(argc, argv);
  tavimo::ui::CreateWindows();
  // --practice opens the practice window alone; closing it ends the program.
  if (app.arguments().contains(QStringLiteral("--practice"))) {
    app.setDesktopFileName(QStringLiteral("tavimo-practice"));
    tavimo::ui::OpenPracticeWindow();
  } else {
    tavimo::ui::ShowMainWindow();
  }
  const int status = app.exec();
  tavimo::ui::DestroyWindows();
  return status;
}
