// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tavimo::cli {

// Appends `text` to `line` so that a terminal shows it and acts on none of
// it: each control character (U+0000 to U+001F, U+007F, and U+0080 to
// U+009F in UTF-8) named by its code, "U+001B", and each byte that is not
// part of well-formed UTF-8 as "\xFF"; everything else as it is.
void AppendShown(std::string& line, std::string_view text);

}  // namespace tavimo::cli
