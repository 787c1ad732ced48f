// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include <QMessageBox>
#include <QPushButton>
#include <exception>

#include "tavimo/number_text.h"
#include "practice_window.h"
#include "qt_translation.h"
#include "tavimo/texts.h"
#include "ucalculator.h"
#include "udocalc.h"
#include "widgets.h"
#include "window_accessible.h"
#include "window_system.h"

namespace tavimo::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  // The regional decimal separator is read after Qt has set up the locale.
  tavimo::InitDecimalSeparatorFromEnvironment();
  // The application name, not a display name: on X11 Qt appends an explicit
  // display name to every window caption, and the captions must be exactly
  // the status texts. The display name falls back to this name.
  setApplicationName(Text(texts::kApplicationTitle));
  setDesktopFileName(QStringLiteral("tavimo"));
  setWindowIcon(ProgramIcon());
  InstallQtTranslation(*this);
  InstallWindowAccessibility();
  // The windows' closes decide when the program ends (see notify).
  setQuitOnLastWindowClosed(false);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  // The program ends with its last window: closing the main window while
  // the practice window is open (and no run is on the stack) only hides
  // it, and the practice window's close ends the program.
  if (event->type() == QEvent::Close && Form1 && receiver == Form1 && !Form1->RunGoing()) {
    const PracticeWindow* practice = ExistingPracticeWindow();
    if (practice && practice->isVisible()) {
      if (Form2) Form2->hide();
      Form1->hide();
      return true;
    }
  }
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    QMessageBox::critical(nullptr, Text(texts::kApplicationTitle),
                          QString::fromLocal8Bit(failure.what()));
  } catch (...) {
    QMessageBox::critical(nullptr, Text(texts::kApplicationTitle), QString());
  }
  return false;
}

void CreateWindows() {
  Form1 = new TForm1;
  Form2 = new TForm2(Form1);
  SetOtherWindowShown([] { return Form1 && Form1->isVisible(); });
  // While a message box is open, Qt drops a close request for the main
  // window. One that arrives during a run, typically during a fast run
  // that handles no events until its closing box, must still end the
  // program once the run returns.
  SetBlockedCloseHandler([](QWidget& window) {
    if (&window != Form1 || !Form1->RunGoing()) return false;
    QMetaObject::invokeMethod(Form1, [] { Form1->close(); }, Qt::QueuedConnection);
    return true;
  });
}

void ShowMainWindow() {
  Form1->PlaceOnDesktop();
  Form1->show();
  Form1->Button3->setFocus();
  Form1->activateWindow();
}

void DestroyWindows() {
  SetBlockedCloseHandler({});
  SetOtherWindowShown({});
  DestroyPracticeWindow();
  delete Form1;  // owns Form2
  Form1 = nullptr;
  Form2 = nullptr;
}

}  // namespace tavimo::ui
