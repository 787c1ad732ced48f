// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "tavimo/rating.h"

namespace tavimo::cli {

// The predicted seconds with one decimal, in the locale's decimal
// separator, a tab and the level's number: what rate and batch --rate print.
std::string RatingColumns(const HandRating& rating);

}  // namespace tavimo::cli
