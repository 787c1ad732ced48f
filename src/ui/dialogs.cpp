// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <utility>
#include <vector>

#include "tavimo/texts.h"
#include "widgets.h"
#include "window_system.h"

namespace tavimo::ui {
namespace {

MessageHook& CurrentMessageHook() {
  static MessageHook hook;
  return hook;
}

QuitHook& CurrentQuitHook() {
  static QuitHook hook;
  return hook;
}

bool closingRequested = false;

ProgressHook& CurrentProgressHook() {
  static ProgressHook hook;
  return hook;
}

// Boxes on the stack, innermost last; a close request shuts them all.
std::vector<QMessageBox*>& OpenBoxes() {
  static std::vector<QMessageBox*> boxes;
  return boxes;
}

// Qt's box wraps its text at a width of its own (about 420 pixels); this
// one wraps at half the screen's width and sizes itself around the text.
class MessageBox : public QMessageBox {
 public:
  // Sizes the box for the primary screen and centres it there, frame
  // included.
  void Place() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    FitText(*screen);
    const QMargins frame = ExpectedFrameMargins(*this);
    move(CentredIn(screen->geometry(), size().grownBy(frame)) +
         QPoint(frame.left(), frame.top()));
  }

 protected:
  // QMessageBox sizes the box again by limits of its own when it is shown;
  // the text's wrap width wins.
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) FitText(*screen);
  }

 private:
  void FitText(const QScreen& screen) {
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) return;
    const int wrapWidth = screen.geometry().width() / 2;
    int textWidth = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n'))) {
      textWidth = std::max(textWidth, label->fontMetrics().horizontalAdvance(line));
    }
    const int chrome = label->width() - label->contentsRect().width();
    // Switching the wrap off and on again also drops the wrap-anywhere
    // mode that QMessageBox sets for texts wider than its own limit.
    label->setWordWrap(false);
    label->setWordWrap(textWidth > wrapWidth);
    label->setFixedWidth(std::min(textWidth, wrapWidth) + chrome + 1);
    layout()->activate();
    const int width = layout()->totalMinimumSize().width();
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                     : layout()->totalSizeHint().height();
    setFixedSize(width, height);
  }
};

}  // namespace

void ShowMessage(const QString& text, const QString& button) {
  if (closingRequested) return;
  if (const MessageHook& hook = CurrentMessageHook()) {
    hook(text);
    return;
  }
  // exec() makes the box application modal, so neither window takes input
  // meanwhile.
  MessageBox box;
  box.setWindowTitle(Text(texts::kApplicationTitle));
  box.setIcon(QMessageBox::NoIcon);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  QPushButton* ok =
      box.addButton(button.isEmpty() ? Text(texts::kMessageOk) : button, QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.Place();
  OpenBoxes().push_back(&box);
  box.exec();
  OpenBoxes().pop_back();
}

MessageHook SetMessageHook(MessageHook hook) {
  return std::exchange(CurrentMessageHook(), std::move(hook));
}

bool ClosingRequested() { return closingRequested; }

void SetClosingRequested(bool closing) {
  closingRequested = closing;
  if (!closing) return;
  // A box opened after the close request closes again at once.
  for (QMessageBox* box : OpenBoxes()) box->done(QDialog::Rejected);
}

ProgressHook SetProgressHook(ProgressHook hook) {
  return std::exchange(CurrentProgressHook(), std::move(hook));
}

void ProgressReported(int position) {
  if (const ProgressHook& hook = CurrentProgressHook()) hook(position);
}

QuitHook SetQuitHook(QuitHook hook) { return std::exchange(CurrentQuitHook(), std::move(hook)); }

void Quit() {
  if (const QuitHook& hook = CurrentQuitHook()) {
    hook();
  } else {
    QCoreApplication::quit();
  }
}

}  // namespace tavimo::ui
