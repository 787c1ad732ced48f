// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The calculator window: an expression box, a result box and a compute
// button. Closing it only hides it.

#include <QSize>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

class TForm2 : public QWidget {
 public:
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QPushButton* Button1;
  QFrame* Panel1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;

  void Button1Click();

  // The window is transient for `owner`: it minimises and restores with
  // it, stays in front of it and has no task-bar entry of its own.
  explicit TForm2(QWidget* owner = nullptr);

  // Shows the window, brings it to the front and activates it. The first
  // time it is centred on `owner`; afterwards it keeps its last place.
  void ShowFrom(const QWidget& owner);

  // The window's outer size in device pixels, the same on every screen.
  static constexpr int kOuterWidth = 696;
  static constexpr int kOuterHeight = 300;

 private:
  // The outer size in this window's logical pixels.
  QSize OuterSize() const;

  QScrollArea* scrollArea_;
  bool placed_ = false;
};

extern TForm2* Form2;
