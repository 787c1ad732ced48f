// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the program's top-level windows present themselves to assistive
// technologies.

namespace tavimo::ui {

// The windows are plain QWidgets, which Qt's accessibility reports as a
// client area ("filler" over AT-SPI); a screen reader expects a window.
// Installs the factory that reports them so; once is enough, and more
// calls do nothing.
void InstallWindowAccessibility();

}  // namespace tavimo::ui
