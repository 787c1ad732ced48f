// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tavimo::ui {
namespace {

class AnnouncerAccessible final : public QAccessibleWidget {
 public:
  explicit AnnouncerAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::AlertMessage) {}
};

QAccessibleInterface* AnnouncerInterface(const QString& key, QObject* object) {
  (void)key;
  if (auto* announcer = dynamic_cast<Announcer*>(object)) return new AnnouncerAccessible(announcer);
  return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(AnnouncerInterface);
    return true;
  }();
  (void)installed;
  setObjectName("Announcer");
  // Shown, so that it is in the screen reader's tree, but one pixel,
  // drawing nothing: the window shows the same text where it belongs.
  setGeometry(0, 0, 1, 1);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  lower();
}

void Announcer::Say(const QString& text) {
  if (text.isEmpty()) return;
  // A repeat is a change too: the name passes through empty first.
  if (accessibleName() == text) setAccessibleName(QString());
  setAccessibleName(text);
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
  QAccessibleEvent alert(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

}  // namespace tavimo::ui
