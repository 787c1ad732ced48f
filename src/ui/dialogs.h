// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's modal message box, and what happens once the user has asked
// the main window to close while a search run is still on the stack.

#include <QString>
#include <functional>

namespace tavimo::ui {

// A modal box captioned "Tavimo" with the text and one "OK" button (Enter
// and Esc close it), centred on the screen; `button` gives the button
// another caption. Returns at once, showing nothing, once the program is
// closing.
void ShowMessage(const QString& text, const QString& button = {});

// Replaces the box, e.g. in tests, which must never wait for a user. An
// empty function restores the real box. Returns the previous one.
using MessageHook = std::function<void(const QString&)>;
MessageHook SetMessageHook(MessageHook hook);

// Set when the main window has been closed. The program then only lets
// running handlers return.
bool ClosingRequested();
void SetClosingRequested(bool closing);

// Called with each progress position a run reports, before the window
// takes it; tests use it to stand in for a slow machine. Returns the
// previous one; an empty function removes it.
using ProgressHook = std::function<void(int position)>;
ProgressHook SetProgressHook(ProgressHook hook);
void ProgressReported(int position);

// Ends the event loop; tests replace it so that their loop survives.
using QuitHook = std::function<void()>;
QuitHook SetQuitHook(QuitHook hook);
void Quit();

}  // namespace tavimo::ui
