// SPDX-License-Identifier: GPL-3.0-or-later
#include "rating_text.h"

#include <algorithm>
#include <cstdio>

#include "tavimo/number_text.h"

namespace tavimo::cli {

// Formats the seconds through snprintf, then swaps the point for DecimalSeparator(), so 12.34 at
// level 3 becomes "12,3", a tab and "3" where that is a comma.
std::string RatingColumns(const HandRating& rating) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f", rating.seconds);
  std::string text = buffer;
  std::replace(text.begin(), text.end(), '.', DecimalSeparator());
  return text + '\t' + std::to_string(rating.level);
}

}  // namespace tavimo::cli
