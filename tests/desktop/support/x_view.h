// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The desktop tests' own connection to the X display, for what the window
// manager says and shows, apart from the program's connection.

#include <xcb/xcb.h>

#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui_test_support.h"

class QWidget;

namespace tavimo::ui::testing {

class XView {
 public:
  XView();
  ~XView();
  XView(const XView&) = delete;
  XView& operator=(const XView&) = delete;

  bool ok() const;
  xcb_window_t root() const;
  // A window manager runs on the display.
  bool ManagerRuns() const;

  xcb_atom_t Atom(const char* name) const;
  // A property of 32-bit values; empty when the window has none.
  std::vector<uint32_t> Values(xcb_window_t window, const char* property) const;
  bool Has(xcb_window_t window, const char* property, const char* atom) const;
  QString Title(xcb_window_t window) const;
  bool Viewable(xcb_window_t window) const;
  // ICCCM: 1 normal, 3 iconic; 0 when the window manager has not set it.
  uint32_t WmState(xcb_window_t window) const;
  // The window's outer rectangle on the screen, its frame included.
  QRect Frame(xcb_window_t window) const;
  QSize ScreenSize() const;
  // What a task bar or a user's click on a title-bar button sends.
  void AskManager(xcb_window_t window, const char* type, std::vector<uint32_t> data) const;
  // A checksum of the pixels of `area` of `window` as the screen shows them.
  quint64 Pixels(xcb_window_t window, const QRect& area) const;

 private:
  xcb_connection_t* c_;
};

// The X window of a widget's window.
xcb_window_t Id(const QWidget* window);

// The fixture of a desktop test class: the window tests' one, and before
// the first test a connection of the test's own to the display, where a
// window manager must run. Without an X11 display the class is skipped.
class DesktopWindowTest : public WindowTest {
  Q_OBJECT

 protected:
  void ConnectToDisplay();

  std::unique_ptr<XView> x_;

 private slots:
  void initTestCase() {
    UseScratchSettings();
    ConnectToDisplay();
  }
};

}  // namespace tavimo::ui::testing
