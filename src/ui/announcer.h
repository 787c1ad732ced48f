// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader should say as it happens (a verdict, a save
// problem, the end of a challenge, a new hint), though the focus is
// elsewhere: an alert that takes each message as its name and tells the
// screen reader it changed and came up. Qt before 6.8 has no announcement
// event; an alert's name and showing are what AT-SPI passes on.

#include <QWidget>

namespace tavimo::ui {

class Announcer : public QWidget {
 public:
  explicit Announcer(QWidget* parent);
  // Says `text`; the same text again is said again.
  void Say(const QString& text);
  // What was said last.
  QString Said() const { return accessibleName(); }
};

}  // namespace tavimo::ui
