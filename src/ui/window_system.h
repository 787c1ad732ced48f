// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the windows ask of the window system beyond Qt's own calls: the frame
// a window manager will draw, task-bar state, handing queued requests to the
// X server, and close requests that arrive while a modal box is open. Under
// X11 these talk to the server on Qt's own connection; on every other
// platform (offscreen, Wayland) they do nothing.

#include <QMargins>
#include <functional>

class QWidget;

namespace tavimo::ui {

bool OnX11();

// The frame that the window manager will put around `window` once it is
// mapped, asked for before the first showing. Empty when no window manager
// runs or it does not answer within a short wait.
QMargins ExpectedFrameMargins(QWidget& window);
// The same in device pixels, as the manager gives it.
QMargins ExpectedFrameExtents(QWidget& window);

// Asks that `window` get no task-bar entry of its own. Call it while the
// window is hidden, before each showing: a window manager forgets the
// request when the window is withdrawn.
void LeaveOutOfTaskBar(QWidget& window);

// Hands whatever the program has queued for the X server (a new title,
// freshly painted pixels) to it now, without handling a single event.
void FlushToWindowSystem();

// Qt drops a close request for a window that a modal box blocks. Installs a
// filter that first offers every such request to `handler`, which gets the
// window and returns true when it has taken care of the request.
using BlockedCloseHandler = std::function<bool(QWidget& window)>;
void SetBlockedCloseHandler(BlockedCloseHandler handler);

}  // namespace tavimo::ui
