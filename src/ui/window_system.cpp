// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_system.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace tavimo::ui {
namespace {

// Talks to the X server over the connection Qt already holds, using raw xcb requests for the
// frame, task-bar, flush and close-request work. The public functions get that connection from
// Connection() and end without effect when it is null. The frame and task-bar functions look up
// atoms, read properties and send messages through the small helpers, and each lookup or read
// waits for the server's reply. Close requests travel the other way: the event filter, shared
// through closeFilter, sees Qt's native events and passes the matching ones to the installed
// handler.
xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// xcb allocates replies with malloc, so they must go back through free, not delete.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Creates the atom if the server does not know it yet, since the only-if-exists argument is 0. A
// failed request gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_window_t Root(xcb_connection_t* c) {
  return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Returns an empty list for a failed request, an absent property, or one of another type or
// format. The limit of 1024 counts 32-bit units, while the value length is in bytes: four frame
// widths arrive as 16 bytes, and 16 / 4 gives 4 values.
std::vector<uint32_t> Property32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                 xcb_atom_t type) {
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr));
  if (!reply || reply->format != 32 || reply->type != type) return {};
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// A window manager that follows the extended hints announces what it
// supports on the root window; without one nothing answers requests.
bool ManagerSupports(xcb_connection_t* c, xcb_atom_t hint) {
  for (uint32_t atom : Property32(c, Root(c), Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM)) {
    if (atom == hint) return true;
  }
  return false;
}

// The event goes to the root window with the substructure masks, which is how a window manager
// receives it; `window` only names the subject. `data` may hold five values at most, and unused
// ones stay zero. The message is only queued here, so callers flush.
void SendToManager(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type,
                   std::initializer_list<uint32_t> data) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  std::size_t i = 0;
  for (uint32_t value : data) message.data.data32[i++] = value;
  xcb_send_event(c, 0, Root(c),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
}

class BlockedCloseFilter : public QAbstractNativeEventFilter {
 public:
  BlockedCloseHandler handler;

  // Returning false leaves the event to Qt; true keeps Qt from handling it.
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (!handler || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, as close requests are, so it is masked
    // off before comparing: 161 & 0x7f is 33, the client message type.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (client->format != 32) return false;
    xcb_connection_t* c = Connection();
    if (!c) return false;
    // Looked up at the first client message and kept, which saves two round trips on each later
    // one.
    if (protocols_ == XCB_ATOM_NONE) {
      protocols_ = Atom(c, "WM_PROTOCOLS");
      deleteWindow_ = Atom(c, "WM_DELETE_WINDOW");
    }
    if (client->type != protocols_ || client->data.data32[0] != deleteWindow_) return false;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return false;
    // The modal window itself is skipped, so its own close request takes Qt's normal path.
    // internalWinId() is used because winId() would create native windows for widgets that have
    // none.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top != modal && top->internalWinId() == client->window) return handler(*top);
    }
    return false;
  }

 private:
  xcb_atom_t protocols_ = XCB_ATOM_NONE;
  xcb_atom_t deleteWindow_ = XCB_ATOM_NONE;
};

BlockedCloseFilter* closeFilter = nullptr;

}  // namespace

bool OnX11() { return Connection() != nullptr; }

// Converts device pixels to Qt's logical ones, rounding each side by itself: a title bar of 37 at
// ratio 1.5 becomes 25.
QMargins ExpectedFrameMargins(QWidget& window) {
  const QMargins frame = ExpectedFrameExtents(window);
  const qreal ratio = window.devicePixelRatioF();
  return QMargins(qRound(frame.left() / ratio), qRound(frame.top() / ratio),
                  qRound(frame.right() / ratio), qRound(frame.bottom() / ratio));
}

QMargins ExpectedFrameExtents(QWidget& window) {
  xcb_connection_t* c = Connection();
  if (!c) return {};
  const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  // Checked before asking, so that a manager without this hint does not cost the full wait below.
  if (!ManagerSupports(c, request)) return {};
  // winId() creates the native window if there is none yet, which gives the manager an id to
  // answer for before the first showing.
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
  SendToManager(c, id, request, {});
  xcb_flush(c);
  // The manager answers by setting the property, usually within a
  // millisecond; give up after a fifth of a second.
  for (int attempt = 0; attempt < 40; ++attempt) {
    const std::vector<uint32_t> frame = Property32(c, id, extents, XCB_ATOM_CARDINAL);
    // The property's order differs from that of QMargins, hence the swapped middle indices: 4, 4,
    // 28, 4 becomes left 4, top 28, right 4, bottom 4.
    if (frame.size() == 4) {
      // left, right, top, bottom
      return QMargins(static_cast<int>(frame[0]), static_cast<int>(frame[2]),
                      static_cast<int>(frame[1]), static_cast<int>(frame[3]));
    }
    QThread::msleep(5);
  }
  return {};
}

void LeaveOutOfTaskBar(QWidget& window) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
  const xcb_atom_t skip = Atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
  // Once a window is mapped its state belongs to the manager and is changed by request; before
  // that the property is written directly.
  if (window.isVisible()) {
    SendToManager(c, id, state, {1 /* add */, skip, 0, 1 /* from an application */});
  } else {
    // Qt keeps what stands in the property when it maps the window.
    std::vector<uint32_t> states = Property32(c, id, state, XCB_ATOM_ATOM);
    for (uint32_t s : states) {
      if (s == skip) return;
    }
    // The write replaces the whole property, so the states already read are written back along
    // with the new one.
    states.push_back(skip);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
  }
  xcb_flush(c);
}

void FlushToWindowSystem() {
  if (xcb_connection_t* c = Connection()) xcb_flush(c);
}

// A later call only swaps the handler, and the filter is installed once. An empty handler makes
// the filter pass everything on to Qt. The application object must exist first, or the call does
// nothing.
void SetBlockedCloseHandler(BlockedCloseHandler handler) {
  if (!OnX11()) return;
  if (!closeFilter) {
    closeFilter = new BlockedCloseFilter;  // lives as long as the program
    QCoreApplication::instance()->installNativeEventFilter(closeFilter);
  }
  closeFilter->handler = std::move(handler);
}

}  // namespace tavimo::ui
