// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the main window shows a search run: its trace and solution lists,
// progress bar and caption. Lines, the caption and the bar position are
// held back and handed to the widgets in one step whenever the user could
// see them: before events are handled, before a message box and when a run
// returns. Between those, the caption and the bar reach the screen every
// kShowEveryMs or so.

#include <QElapsedTimer>
#include <QObject>
#include <string>
#include <vector>

#include "tavimo/search_presenter.h"

class QPlainTextEdit;
class QProgressBar;
class QWidget;

namespace tavimo::ui {

class RunView : public QObject, public tavimo::SearchView {
 public:
  // The window's title is the run's caption.
  RunView(QWidget& window, QPlainTextEdit& trace, QPlainTextEdit& solutions, QProgressBar& bar);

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

  // Everything held back into the widgets now.
  void FlushPending();
  // The solutions list shows the first solution of each class only; it is
  // filled anew from the last run's lines.
  void SetDistinctOnly(bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Lines waiting for one list. `endsWithBreak` tells where the next line
  // break goes: after the new line, or before it when the list's text (as
  // the user may have typed it) does not end in one.
  struct PendingLines {
    std::string text;  // UTF-8, turned into a QString once, when shown
    bool active = false;
    bool endsWithBreak = true;
  };

  static void AddLine(QPlainTextEdit& memo, PendingLines& pending, const std::string& line);
  static void FlushLines(QPlainTextEdit& memo, PendingLines& pending);
  // The held-back caption and bar position into the widgets.
  void ApplyCaptionAndBar();
  void ShowSolutions();
  void ShowProgressIfDue();

  static constexpr qint64 kShowEveryMs = 50;

  QWidget& window_;
  QPlainTextEdit& trace_;
  QPlainTextEdit& solutions_;
  QProgressBar& bar_;
  PendingLines pendingTrace_;
  PendingLines pendingSolutions_;
  // Every solution line since the list was last emptied by a run, and
  // whether it opened a class; empty until the first run.
  struct SolutionEntry {
    std::string line;
    bool opensClass;
  };
  std::vector<SolutionEntry> solutionEntries_;
  bool solutionsFromRun_ = false;
  bool distinctOnly_ = false;
  std::string pendingCaption_;
  bool captionPending_ = false;
  int pendingPosition_ = -1;
  QElapsedTimer sinceShown_;
  QElapsedTimer linesShown_;  // since the held-back lines last reached the lists
  // Nesting of ProcessPendingEvents calls; the application's events pass
  // through eventFilter while it is above zero.
  int handlerGateDepth_ = 0;
};

}  // namespace tavimo::ui
