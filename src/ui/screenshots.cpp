// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the main window after a solved run, the calculator after a
// computation and the practice window with a hand to PNG files:
// tavimo-screenshots OUTDIR
// Under an X11 window manager it also takes what the screen shows, frames
// included: desktop.png with the main window, practice-desktop.png and
// message-screen.png. TAVIMO_SCREENSHOT_LOOK=dark gives the windows a dark
// palette, =sheet a dark style sheet.
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QPalette>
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

// The practice window's states a player meets, each to its own file:
// practice-miss.png (a miss named with its exact value), -hints.png (three
// hints), -answers.png, -paused.png (minimised: the cards covered),
// -challenge-end.png, -help.png, -wide.png (a window twice as large) and
// -small.png (as small as it goes).
bool SavePracticeStates(tavimo::ui::PracticeWindow& practice, const QDir& out) {
  bool ok = true;
  const auto press = [&](const char* keys) {
    for (const char* key = keys; *key; ++key) {
      if (*key >= '1' && *key <= '4') {
        practice.PressCard(*key - '1');
      } else {
        practice.PressOperator(*key);
      }
    }
  };
  practice.DealDaily();
  press("1/4");
  press("4+3");
  press("3/2");
  ok = Save(practice, out.filePath("practice-miss.png")) && ok;
  practice.Restart();
  for (int n = 0; n < 3; ++n) practice.Hint();
  press("1");
  ok = Save(practice, out.filePath("practice-hints.png")) && ok;
  press("4-31/23*2");
  ok = Save(practice, out.filePath("practice-solved.png")) && ok;
  practice.ShowAnswer();
  ok = Save(practice, out.filePath("practice-answers.png")) && ok;
  practice.DealNext();
  practice.showMinimized();
  Settle();
  ok = Save(practice, out.filePath("practice-paused.png")) && ok;
  practice.showNormal();
  Settle();
  practice.StartChallenge();
  practice.AdvanceChallengeClock(61'000);
  practice.Submit();
  ok = Save(practice, out.filePath("practice-challenge-end.png")) && ok;
  practice.ShowHelp();
  ok = Save(*practice.HelpDialog(), out.filePath("practice-help.png")) && ok;
  practice.HelpDialog()->hide();
  const QSize size = practice.size();
  practice.resize(size * 2);
  practice.DealDaily();
  press("1+");
  ok = Save(practice, out.filePath("practice-wide.png")) && ok;
  practice.resize(practice.minimumSize());
  Settle();
  practice.resize(practice.minimumSize());
  ok = Save(practice, out.filePath("practice-small.png")) && ok;
  practice.resize(size);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  tavimo::ui::PrepareHighDpi();
  tavimo::ui::Application app(argc, argv);
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  const QByteArray look = qgetenv("TAVIMO_SCREENSHOT_LOOK");
  if (look == "dark") {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    QApplication::setPalette(dark);
  } else if (look == "sheet") {
    qApp->setStyleSheet(QStringLiteral(
        "QWidget { background: #202225; color: #dddddd; }"
        "QPushButton { background: #2d2f33; border: 1px solid #555; padding: 4px; }"));
  }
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
  ok = SavePracticeStates(*practice, out) && ok;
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
