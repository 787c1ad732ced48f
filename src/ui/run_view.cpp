// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include "dialogs.h"
#include "window_system.h"

namespace tavimo::ui {

RunView::RunView(QWidget& window, QPlainTextEdit& trace, QPlainTextEdit& solutions, QProgressBar& bar)
    : QObject(&window), window_(window), trace_(trace), solutions_(solutions), bar_(bar) {}

void RunView::SetStatusText(const std::string& text) {
  pendingCaption_ = text;  // turned into a QString only when shown
  captionPending_ = true;
}

void RunView::ClearTrace() {
  pendingTrace_ = PendingLines{};
  trace_.clear();
}

void RunView::AddTraceLine(const std::string& text) { AddLine(trace_, pendingTrace_, text); }

void RunView::ClearSolutions() {
  pendingSolutions_ = PendingLines{};
  solutionEntries_.clear();
  solutionsFromRun_ = true;
  solutions_.clear();
}

void RunView::AddSolutionLine(const std::string& text, bool opensClass) {
  solutionEntries_.push_back({text, opensClass});
  if (opensClass || !distinctOnly_) AddLine(solutions_, pendingSolutions_, text);
}

void RunView::SetDistinctOnly(bool on) {
  distinctOnly_ = on;
  ShowSolutions();
}

void RunView::ShowSolutions() {
  // Before any run the list holds its greeting, whichever the view.
  if (!solutionsFromRun_) return;
  QString text;
  for (const SolutionEntry& entry : solutionEntries_) {
    if (distinctOnly_ && !entry.opensClass) continue;
    text += QString::fromStdString(entry.line);
    text += QLatin1Char('\n');
  }
  pendingSolutions_ = PendingLines{};
  solutions_.setPlainText(text);
  solutions_.moveCursor(QTextCursor::End);
}

void RunView::SetProgressMax(int maximum) {
  FlushPending();
  bar_.setRange(0, maximum);
}

void RunView::SetProgressPosition(int position) {
  ProgressReported(position);
  // A clock read for every 64th candidate costs nothing measurable.
  if ((position & 63) == 0) ShowProgressIfDue();
  pendingPosition_ = position;
}

void RunView::ShowProgressIfDue() {
  if (sinceShown_.isValid() && !sinceShown_.hasExpired(kShowEveryMs)) return;
  sinceShown_.start();
  // Only the caption and the bar: the lists change at the next round of
  // events, as they always did. Painting and flushing hand the pixels and
  // the title to the window system; no event is handled, so no handler
  // runs in the middle of a fast run.
  ApplyCaptionAndBar();
  if (window_.isVisible()) bar_.repaint();
  FlushToWindowSystem();
}

void RunView::ProcessPendingEvents() {
  // Lines reach the lists in blocks, once per showing: a list takes a
  // block of lines for little more than one line, and shows it once.
  if (!linesShown_.isValid() || linesShown_.hasExpired(kShowEveryMs)) FlushPending();
  // Handlers that run now (another run, the user typing in a list) must
  // find the window as the run has left it so far: the first event that
  // is not drawing gets everything held back handed over before it.
  if (handlerGateDepth_++ == 0) QCoreApplication::instance()->installEventFilter(this);
  QCoreApplication::processEvents();
  if (--handlerGateDepth_ == 0) QCoreApplication::instance()->removeEventFilter(this);
}

bool RunView::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
      break;
    default:
      if (pendingTrace_.active || pendingSolutions_.active || captionPending_ || pendingPosition_ >= 0) {
        FlushPending();
      }
  }
  return QObject::eventFilter(watched, event);
}

void RunView::ShowMessage(const std::string& text) {
  FlushPending();
  tavimo::ui::ShowMessage(QString::fromStdString(text));
}

void RunView::AddLine(QPlainTextEdit& memo, PendingLines& pending, const std::string& line) {
  if (!pending.active) {
    // The list's text ends in a line break exactly when its last block is
    // empty; an empty list counts as ending in one.
    pending.endsWithBreak = memo.document()->lastBlock().length() == 1;
    pending.active = true;
  }
  if (pending.endsWithBreak) {
    pending.text += line;
    pending.text += '\n';
  } else {
    pending.text += '\n';
    pending.text += line;
  }
}

void RunView::FlushLines(QPlainTextEdit& memo, PendingLines& pending) {
  if (!pending.text.empty()) {
    QTextCursor end(memo.document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString::fromStdString(pending.text));
    memo.moveCursor(QTextCursor::End);
  }
  pending.text.clear();  // keeps its memory for the next block
  pending.active = false;
  pending.endsWithBreak = true;
}

void RunView::FlushPending() {
  sinceShown_.start();
  linesShown_.start();
  FlushLines(trace_, pendingTrace_);
  FlushLines(solutions_, pendingSolutions_);
  ApplyCaptionAndBar();
}

void RunView::ApplyCaptionAndBar() {
  if (captionPending_) {
    window_.setWindowTitle(QString::fromStdString(pendingCaption_));
    captionPending_ = false;
  }
  if (pendingPosition_ >= 0) {
    bar_.setValue(pendingPosition_);
    pendingPosition_ = -1;
  }
}

}  // namespace tavimo::ui
