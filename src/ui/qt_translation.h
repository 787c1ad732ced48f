// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace tavimo::ui {

// Loads Qt's own Simplified Chinese translation (Debian qt6-translations-l10n),
// so the standard context menus and dialogs read in Chinese beside the
// program's texts, whatever the user's locale. Returns false when the
// translation is not installed; Qt's English texts stay then.
bool InstallQtTranslation(QCoreApplication& application);

}  // namespace tavimo::ui
