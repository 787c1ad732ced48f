// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "tavimo/search_host.h"

namespace tavimo {

// One search run over the 16896 candidates, reported to the host. No
// failure leaves it: how it ended is in the result. A candidate's own
// arithmetic or syntax failure costs that candidate only; any other
// failure (out of memory, a failing host) ends the run, never counted
// as a candidate that evaluated to "=error".
SearchResult RunSearch(std::string_view number1, std::string_view number2, std::string_view number3,
                       std::string_view number4, std::string_view target, SearchOptions options,
                       SearchHost& host) noexcept;

// Every "(0-" becomes "(-", scanning left to right.
void DisplayRewrite(std::string& text);

}  // namespace tavimo
