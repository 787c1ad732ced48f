// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The building blocks both windows share: layout scaling, fonts, and the
// few controls whose behaviour differs from Qt's defaults.

#include <QFont>
#include <QLineEdit>
#include <QValidator>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <string_view>

#include "list_box.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QWidget;

namespace tavimo::ui {

// Layout values are pixels on a 120 DPI screen. One scale turns them into
// Qt's logical pixels for the screen at hand.
class LayoutScale {
 public:
  explicit LayoutScale(const QWidget& window);
  explicit LayoutScale(double factor) : factor_(factor) {}
  int operator()(int pixels) const;
  QRect Rect(int left, int top, int width, int height) const;
  double factor() const { return factor_; }

 private:
  double factor_;
};

// Must run before QApplication exists. Qt then scales by whole factors
// only and reports the rest as logical DPI, so a 120 DPI screen lays the
// windows out pixel for pixel.
void PrepareHighDpi();

QString Text(std::string_view utf8);

// The window font and its substitutes where the Windows faces are missing.
QFont SansFont(int pixelHeight);
QFont SongFont(int pixelHeight);

// A one-line edit box without Qt's 32767 character limit that selects its
// whole text when the keyboard focus arrives other than by the mouse.
class EditBox : public QLineEdit {
 public:
  explicit EditBox(QWidget* parent);
  // The height a line of text has inside the frame and margins.
  int TextRoom() const;

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

// Keeps a box to one line: control characters and line or paragraph
// separators, which a paste may bring, are dropped as they come in.
class SingleLineValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

// A push button that Enter presses too while it has the focus, although it
// is never the window's default button.
class PushButton : public QPushButton {
 public:
  explicit PushButton(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

QFrame* MakePanel(QWidget* parent, const char* name, const QRect& place);
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& place, std::string_view text);
EditBox* MakeEdit(QWidget* parent, const char* name, const QRect& place, std::string_view text);
PushButton* MakeButton(QWidget* parent, const char* name, const QRect& place,
                       std::string_view text);
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QRect& place,
                        std::string_view text, bool checked);
ListBox* MakeMemo(QWidget* parent, const char* name, const QRect& place,
                  std::string_view text);

// The name assistive technologies give `widget`.
void SetAccessibleName(QWidget& widget, std::string_view name);

// Makes every caption (labels, check boxes, push buttons) of `window` fit
// the part of its component that no later sibling covers: where the font
// of the given height is too wide for it, the component gets the largest
// pixel size of the same font that fits. Under a style sheet the font must
// also not be taller than the component. Call it once all components exist.
void FitCaptions(QWidget& window);

// Under a style sheet, makes the text of every edit box of `window` whole
// at its fixed height: where the style sheet's font is taller than the
// box's room for a line, the box gets the largest pixel size of the same
// font that fits. For windows of fixed layout, once all components exist.
void FitEditTexts(QWidget& window);

// The colour of the start button's caption: dark red where it stands out
// from `button`, a light red on dark buttons.
QColor StartButtonText(const QColor& button);

// The caption rule for a list's first line (its greeting): where the
// list's font is too wide for the line to fit the list's width, the line
// gets the largest pixel size of the same font that fits. Later lines keep
// the list's font. Call it once the list has its text and its place.
void FitFirstLine(QPlainTextEdit& memo);
// The width a line of a list may take without wrapping.
qreal LineRoom(const QPlainTextEdit& memo);

// The width a component needs to show its caption in `font`, frame,
// margins and check mark included; 0 for components without a caption.
int CaptionWidth(const QWidget& component, const QFont& font);
// The width of `component` that no later sibling in front of it covers.
int UncoveredWidth(const QWidget& component);

// Where a window of outer size `outer` stands in the middle of `area`; a
// window larger than the area keeps to its left and top edges.
QPoint CentredIn(const QRect& area, const QSize& outer);

// The program's icon: a red and a green felt-tip pen.
QIcon ProgramIcon();

}  // namespace tavimo::ui
