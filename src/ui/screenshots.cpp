// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the main window after a solved run, the calculator after a
// computation and the practice window with a hand to PNG files:
// tavimo-screenshots OUTDIR
// Under an X11 window manager it also takes what the screen shows, frames
// included: desktop.png with the main window, practice-desktop.png and
// message-screen.png.
#include <QCheckBox>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "application.h"
#include "dialogs.h"
#include "practice_window.h"
#include "ucalculator.h"
#include "udocalc.h"
#include "widgets.h"
#include "window_system.h"

namespace {

void Settle() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

bool Save(QWidget& window, const QString& path) {
  Settle();
  const bool saved = window.grab().save(path);
  std::printf("%s %s\n", saved ? "wrote" : "failed", qPrintable(path));
  return saved;
}

// The screen's pixels in `area`, window-manager frames included.
bool SaveScreen(const QRect& area, const QString& path) {
  Settle();
  QScreen* screen = QGuiApplication::primaryScreen();
  const bool saved = screen && screen->grabWindow(0, area.x(), area.y(), area.width(),
                                                  area.height()).save(path);
  std::printf("%s %s\n", saved ? "wrote" : "failed", qPrintable(path));
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  tavimo::ui::PrepareHighDpi();
  tavimo::ui::Application app(argc, argv);
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  tavimo::ui::CreateWindows();
  tavimo::ui::ShowMainWindow();
  Settle();
  bool ok = Save(*Form1, out.filePath("main-start.png"));

  // A slow run, so that both lists are filled.
  tavimo::ui::SetMessageHook([](const QString&) {});
  Form1->CheckBox2->setChecked(false);
  Form1->Button1->click();
  ok = Save(*Form1, out.filePath("main-solved.png")) && ok;
  // The main window as the screen shows it, frame and caption included.
  const bool onX11 = tavimo::ui::OnX11();
  if (onX11) {
    for (int i = 0; i < 10; ++i) {
      Settle();
      QThread::msleep(30);
    }
    ok = SaveScreen(Form1->frameGeometry().adjusted(-8, -8, 8, 8), out.filePath("desktop.png")) &&
         ok;
  }

  Form1->Button3->click();
  Form2->Button1->click();
  ok = Save(*Form2, out.filePath("calculator.png")) && ok;

  // The practice window with the day's hand of 2026-12-15 (12 4 1 9)
  // being played by pressing: 9-1 made one card, 12 and ÷ chosen, and the
  // first hint; its statistics go to a scratch directory, not the user's.
  QTemporaryDir settings;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  tavimo::ui::PracticeWindow* practice = tavimo::ui::OpenPracticeWindow();
  practice->SetToday({2026, 12, 15});
  practice->DealDaily();
  practice->PressCard(3);
  practice->PressOperator('-');
  practice->PressCard(2);
  practice->PressCard(0);
  practice->PressOperator('/');
  practice->Hint();
  ok = Save(*practice, out.filePath("practice.png")) && ok;
  if (onX11) {
    ok = SaveScreen(practice->frameGeometry(),
                    out.filePath("practice-desktop.png")) && ok;
  }
  practice->hide();

  // The message box as the user sees it, closed by a timer.
  tavimo::ui::SetMessageHook({});
  QTimer::singleShot(300, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      ok = Save(*box, out.filePath("message.png")) && ok;
      if (onX11) {
        ok = SaveScreen(QGuiApplication::primaryScreen()->geometry(),
                        out.filePath("message-screen.png")) && ok;
      }
      box->close();
    }
  });
  Form1->Button4->click();

  tavimo::ui::DestroyWindows();
  return ok ? 0 : 1;
}
