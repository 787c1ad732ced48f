// SPDX-License-Identifier: GPL-3.0-or-later
#include "x_view.h"

#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "window_system.h"

namespace tavimo::ui::testing {

namespace {

// Asks the X server about windows over a connection of its own and sends the window manager client
// messages. Each query waits at once for its reply, which Reply releases with free(), as xcb
// leaves to the caller. Errors are dropped: a failed query yields an empty, zero or false result.
// Atom turns names into atoms for Values, on which Has, WmState, Frame and ManagerRuns build.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

}  // namespace

XView::XView() : c_(xcb_connect(nullptr, nullptr)) {}

XView::~XView() { xcb_disconnect(c_); }

// xcb_connect returns an object even on failure, so ask here before root() or ScreenSize(), which
// read setup data a failed connection lacks.
bool XView::ok() const { return !xcb_connection_has_error(c_); }

xcb_window_t XView::root() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root; }

bool XView::ManagerRuns() const { return !Values(root(), "_NET_SUPPORTING_WM_CHECK").empty(); }

xcb_atom_t XView::Atom(const char* name) const {
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : 0;
}

std::vector<uint32_t> XView::Values(xcb_window_t window, const char* property) const {
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, window, Atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
      nullptr));
  // A missing property has format 0 and text has 8, so both give an empty list.
  if (!reply || reply->format != 32) return {};
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes: 8 bytes make two values.
  return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

bool XView::Has(xcb_window_t window, const char* property, const char* atom) const {
  const xcb_atom_t wanted = Atom(atom);
  for (uint32_t value : Values(window, property)) {
    if (value == wanted) return true;
  }
  return false;
}

QString XView::Title(xcb_window_t window) const {
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c_, xcb_get_property(c_, 0, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 4096),
      nullptr));
  if (!reply) return {};
  return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
}

bool XView::Viewable(xcb_window_t window) const {
  Reply<xcb_get_window_attributes_reply_t> reply(
      xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr));
  // Viewable means mapped with all ancestors mapped too, so a window inside a hidden frame doesn't
  // count.
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

uint32_t XView::WmState(xcb_window_t window) const {
  const std::vector<uint32_t> state = Values(window, "WM_STATE");
  return state.empty() ? 0 : state[0];
}

QRect XView::Frame(xcb_window_t window) const {
  Reply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr));
  // A manager may put the window inside a frame, making its own position relative to that, hence
  // the translation to the root.
  Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
      c_, xcb_translate_coordinates(c_, window, root(), 0, 0), nullptr));
  if (!geometry || !place) return {};
  std::vector<uint32_t> extents = Values(window, "_NET_FRAME_EXTENTS");  // l, r, t, b
  // Without extents the frame equals the client area. A 400x300 client at (100, 120) with extents
  // 1, 1, 20, 5 gives 402x325 at (99, 100).
  extents.resize(4, 0);
  return QRect(place->dst_x - int(extents[0]), place->dst_y - int(extents[2]),
               geometry->width + int(extents[0] + extents[1]),
               geometry->height + int(extents[2] + extents[3]));
}

QSize XView::ScreenSize() const {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  return QSize(screen->width_in_pixels, screen->height_in_pixels);
}

void XView::AskManager(xcb_window_t window, const char* type, std::vector<uint32_t> data) const {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = Atom(type);
  for (std::size_t i = 0; i < data.size() && i < 5; ++i) message.data.data32[i] = data[i];
  // Sent to the root with these masks, the message reaches the manager, while its window field
  // names the target.
  xcb_send_event(c_, 0, root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  // No reply is awaited, so without the flush the message could stay in the buffer.
  xcb_flush(c_);
}

quint64 XView::Pixels(xcb_window_t window, const QRect& area) const {
  Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
      c_,
      xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(area.x()), int16_t(area.y()),
                    uint16_t(area.width()), uint16_t(area.height()), ~0u),
      nullptr));
  if (!image) return 0;
  const uint8_t* data = xcb_get_image_data(image.get());
  quint64 sum = 1469598103934665603ull;
  for (int i = 0; i < xcb_get_image_data_length(image.get()); ++i) {
    // Order matters in this hash, and overflow wraps. A result of 0 also stands for a failed read.
    sum = (sum ^ data[i]) * 1099511628211ull;
  }
  return sum;
}

xcb_window_t Id(const QWidget* window) { return static_cast<xcb_window_t>(window->winId()); }

void DesktopWindowTest::ConnectToDisplay() {
  if (!OnX11()) QSKIP("needs an X11 display under a window manager");
  x_ = std::make_unique<XView>();
  // Comes before ManagerRuns(), which needs a working connection.
  QVERIFY(x_->ok());
  QVERIFY2(x_->ManagerRuns(), "no window manager runs on this display");
}

}  // namespace tavimo::ui::testing
