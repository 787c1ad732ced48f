// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the main window for memory measurements (see bench/ui_memory.sh):
//
//   ui_memory_driver idle          start up, show the window, end
//   ui_memory_driver slow [N]      N slow runs of the default puzzle (1)
//   ui_memory_driver mixed [N]     N runs of every kind in a row (200)
//
// The message boxes are the real ones, answered as soon as they open. The
// driver prints the resident memory after each phase and ends by
// destroying both windows, as the program does, so that a leak checker
// sees only what was really lost.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "application.h"
#include "ucalculator.h"
#include "udocalc.h"
#include "widgets.h"

namespace {

// VmRSS and VmHWM of this process, in KiB.
long StatusKib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
      return std::atol(line.c_str() + length + 1);
    }
  }
  return -1;
}

// Also the trace list's lines and their text in UTF-16, as the list holds it.
void Report(const char* phase, int runs, int boxes) {
  const QTextDocument* trace = Form1->Memo1->document();
  std::printf(
      "%-6s runs=%-4d boxes=%-4d rss_kib=%-7ld peak_kib=%-7ld trace_lines=%-6d "
      "trace_text_kib=%lld\n",
      phase, runs, boxes, StatusKib("VmRSS"), StatusKib("VmHWM"), trace->blockCount() - 1,
      static_cast<long long>(trace->characterCount()) * 2 / 1024);
  std::fflush(stdout);
}

void SetPuzzle(const char* a, const char* b, const char* c, const char* d, const char* target) {
  Form1->Edit1->setText(QString::fromUtf8(a));
  Form1->Edit2->setText(QString::fromUtf8(b));
  Form1->Edit3->setText(QString::fromUtf8(c));
  Form1->Edit4->setText(QString::fromUtf8(d));
  Form1->Edit5->setText(QString::fromUtf8(target));
}

// Run `i` of a mixed series: mostly fast runs of several kinds, an input
// failure, the example, and every 25th a slow run with its full trace; the
// calculator computes (or fails) after each.
void MixedRun(int i) {
  Form1->CheckBox1->setChecked(false);
  Form1->CheckBox2->setChecked(true);
  SetPuzzle("7", "-7", "3", "-3", "24");
  switch (i % 25 == 24 ? -1 : i % 5) {
    case -1:
      Form1->CheckBox2->setChecked(false);
      Form1->Button1->click();
      break;
    case 0:
      Form1->Button1->click();
      break;
    case 1:
      SetPuzzle("7", "-7", "3,5", "-3", "24");
      Form1->Button1->click();
      break;
    case 2:
      Form1->CheckBox1->setChecked(true);
      Form1->Button2->click();
      break;
    case 3:
      SetPuzzle("1", "1", "1", "1", "24");
      Form1->Button1->click();
      break;
    default:
      SetPuzzle("3", "3", "8", "8", "24");
      Form1->Button1->click();
      break;
  }
  Form2->Edit1->setText(i % 2 ? QStringLiteral("1/0") : QStringLiteral("7+(0-3)*8-24/(0-2)"));
  Form2->Button1->click();
  QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  tavimo::ui::PrepareHighDpi();
  tavimo::ui::Application app(argc, argv);
  const std::string mode = argc > 1 ? argv[1] : "idle";
  const int count = argc > 2 ? std::atoi(argv[2]) : (mode == "mixed" ? 200 : 1);
  if (mode != "idle" && mode != "slow" && mode != "mixed") {
    std::fprintf(stderr, "usage: %s idle | slow [N] | mixed [N]\n", argv[0]);
    return 2;
  }

  tavimo::ui::CreateWindows();
  tavimo::ui::ShowMainWindow();
  Form1->Button3->click();  // the calculator window, shown as a user would
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();

  // Answers every message box the moment its event loop runs.
  int boxes = 0;
  QTimer answer;
  answer.setInterval(0);
  QObject::connect(&answer, &QTimer::timeout, [&boxes] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++boxes;
      box->defaultButton()->click();
    }
  });
  answer.start();

  Report("idle", 0, boxes);
  for (int i = 0; i < count && mode != "idle"; ++i) {
    if (mode == "slow") {
      Form1->CheckBox2->setChecked(false);
      Form1->Button1->click();
      QCoreApplication::processEvents();
    } else {
      MixedRun(i);
    }
    const int done = i + 1;
    if (done == 1 || done == 10 || done == count / 2 || done == count) {
      Report(mode.c_str(), done, boxes);
    }
  }
  answer.stop();
  tavimo::ui::DestroyWindows();
  return 0;
}
