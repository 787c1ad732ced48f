// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window: the puzzle's five boxes, the options, the buttons, the
// trace and solution lists and the progress bar. Its run view shows the
// search runs started here.

#include <QString>
#include <QWidget>

#include "list_box.h"
#include "run_view.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TForm1 : public QWidget {
 public:
  QPushButton* Button3;
  // The solutions list; its band says while it shows one line per formula.
  tavimo::ui::ListBox* Memo2;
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

  // How runs started here are shown: the lists, the bar and the caption.
  tavimo::ui::RunView& Run() { return *run_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  tavimo::ui::RunView* run_;
  int runDepth_ = 0;
  bool focusShown_ = false;  // the focus mark was switched on at the first activation
};

extern TForm1* Form1;
