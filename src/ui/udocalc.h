// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window: the puzzle's five boxes, the options, the buttons, the
// trace and solution lists and the progress bar. It shows search runs as
// their host.

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "tavimo/search_presenter.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
namespace tavimo::ui {
class ListBox;
}

class TForm1 : public QWidget, public tavimo::SearchView {
 public:
  QPushButton* Button3;
  QPlainTextEdit* Memo2;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLineEdit* Edit4;
  QFrame* Panel1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLineEdit* Edit5;
  QFrame* Panel2;
  QPushButton* Button1;
  QLabel* Label5;
  QCheckBox* CheckBox1;
  QPushButton* Button4;
  QLabel* Label6;
  QProgressBar* ProgressBar1;
  QCheckBox* CheckBox2;
  QPushButton* Button2;
  QPlainTextEdit* Memo1;

  void Button1Click();
  void Button2Click();
  void Button4Click();
  void Button3Click();

  explicit TForm1(QWidget* parent = nullptr);

  // Where the window goes the first time it is shown: its outer frame
  // centred on the desktop that spans all monitors.
  void PlaceOnDesktop();

  // The solutions list's context-menu entry "只显示本质不同的解": checked,
  // the list shows the first solution of each class only. Off at start.
  QAction* DistinctOnly;

  // True while a search run started here is on the stack.
  bool RunGoing() const { return runDepth_ > 0; }

  // SearchView. Trace and solution lines, the caption and the progress
  // position are held back and handed to the widgets in one step whenever
  // the user could see them: before events are handled, before a message
  // box and when a run returns. Between those, the caption and the
  // progress bar reach the screen every kShowEveryMs or so.
  void SetStatusText(const std::string& text) override;
  void ClearTrace() override;
  void AddTraceLine(const std::string& text) override;
  void ClearSolutions() override;
  // Every solution is kept with whether it opened a class, so that the
  // list can switch between all solutions and one of each class.
  void AddSolutionLine(const std::string& text, bool opensClass) override;
  void SetProgressMax(int maximum) override;
  void SetProgressPosition(int position) override;
  void ProcessPendingEvents() override;
  void ShowMessage(const std::string& text) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Lines waiting for one list. `endsWithBreak` tells where the next line
  // break goes: after the new line, or before it when the list's text (as
  // the user may have typed it) does not end in one.
  struct PendingLines {
    std::string text;  // UTF-8, turned into a QString once, when shown
    bool active = false;
    bool endsWithBreak = true;
  };

  void AddLine(QPlainTextEdit* memo, PendingLines& pending, const std::string& line);
  static void FlushLines(QPlainTextEdit* memo, PendingLines& pending);
  void FlushPending();
  // The held-back caption and bar position into the widgets.
  void ApplyCaptionAndBar();
  // Fills the solutions list anew from the lines of the last run, all of
  // them or the first of each class.
  void ShowSolutions();
  void ShowProgressIfDue();

  static constexpr qint64 kShowEveryMs = 50;

  PendingLines trace_;
  PendingLines solutions_;
  // Every solution line since the list was last emptied by a run, and
  // whether it opened a class; empty until the first run.
  struct SolutionEntry {
    std::string line;
    bool opensClass;
  };
  std::vector<SolutionEntry> solutionEntries_;
  // Memo2, whose band says while the list shows one line per formula.
  tavimo::ui::ListBox* solutionsList_;
  bool solutionsFromRun_ = false;
  std::string pendingCaption_;
  bool captionPending_ = false;
  int pendingPosition_ = -1;
  int runDepth_ = 0;
  bool focusShown_ = false;  // the focus mark was switched on at the first activation
  QElapsedTimer sinceShown_;
  QElapsedTimer linesShown_;  // since the held-back lines last reached the lists
  // Nesting of ProcessPendingEvents calls; the application's events pass
  // through eventFilter while it is above zero.
  int handlerGateDepth_ = 0;
};

extern TForm1* Form1;
