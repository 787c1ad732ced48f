// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace tavimo::ui {
namespace {

QAccessibleInterface* WindowInterface(const QString& className, QObject* object) {
  auto* const widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr || !widget->isWindow()) return nullptr;
  // Qt asks for each class of the object in turn, most derived first. Only
  // windows that are plain QWidgets (or made from one without a meta-object
  // of their own) are answered; dialogs, menus and Qt's other windows keep
  // the roles Qt gives them.
  const QMetaObject* const meta = object->metaObject();
  if (className != QLatin1String(meta->className())) return nullptr;
  if (meta != &QWidget::staticMetaObject && meta->superClass() != &QWidget::staticMetaObject) return nullptr;
  return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

void InstallWindowAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(WindowInterface);
    return true;
  }();
  (void)installed;
}

}  // namespace tavimo::ui
