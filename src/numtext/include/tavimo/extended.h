// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <limits>

namespace tavimo {

// Every value the program computes with: x87 extended precision.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Tavimo targets x86-64: long double must be the 80-bit extended "
              "format with a 64-bit mantissa");

// Values the search compares and prints are held in single precision.
using Single = float;

static_assert(std::numeric_limits<Single>::is_iec559 && std::numeric_limits<Single>::digits == 24,
              "float must be IEEE 754 binary32");

}  // namespace tavimo
