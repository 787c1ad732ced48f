#include "dialogs.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

#include "tavimo/texts.h"
#include "widgets.h"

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

}  // namespace

void ShowMessage(const QString& text) {
  if (closingRequested) return;
  if (const MessageHook& hook = CurrentMessageHook()) {
    hook(text);
    return;
  }
  // Without a parent the box centres itself on the screen, and exec()
  // makes it application modal, so neither window takes input meanwhile.
  QMessageBox box;
  box.setWindowTitle(Text(texts::kApplicationTitle));
  box.setIcon(QMessageBox::NoIcon);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  QPushButton* ok = box.addButton(Text(texts::kMessageOk), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

MessageHook SetMessageHook(MessageHook hook) {
  return std::exchange(CurrentMessageHook(), std::move(hook));
}

bool ClosingRequested() { return closingRequested; }

void SetClosingRequested(bool closing) { closingRequested = closing; }

QuitHook SetQuitHook(QuitHook hook) { return std::exchange(CurrentQuitHook(), std::move(hook)); }

void Quit() {
  if (const QuitHook& hook = CurrentQuitHook()) {
    hook();
  } else {
    QCoreApplication::quit();
  }
}

}  // namespace tavimo::ui
