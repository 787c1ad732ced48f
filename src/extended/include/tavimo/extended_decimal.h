// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Exact conversions between decimal digits and the x87 format, computed
// with integers alone, so that they give the same bits on every machine.

#include <string_view>

#include "tavimo/soft_extended.h"

namespace tavimo {

// 0.<digits> x 10^point, correctly rounded to nearest (ties to even, decided
// exactly) for digit strings of any length: the nearest finite value, an
// infinity past the largest, zero below half the smallest subnormal.
// `digits` holds only '0'..'9' and may be empty (zero).
ExtendedBits DecimalToExtended(std::string_view digits, long point);

// The first `count` (1..40) significant digits of a finite nonzero
// magnitude, correctly rounded (ties to even) from its exact value, written
// to `digits`; returns E with the magnitude ~ 0.d1d2... x 10^E. The sign is
// ignored.
int ExtendedToDecimal(ExtendedBits magnitude, int count, char* digits);

}  // namespace tavimo
