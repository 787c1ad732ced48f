// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The logarithms and the exponential the rating takes, computed in the
// software x87 format from integer operations alone: the same bits on
// every machine and with every C library, which the platform's libm does
// not promise. Each result is the exact value rounded once to double but
// for the rare value within about 2^-60 of a halfway point.

#include "tavimo/soft_extended.h"

namespace tavimo {

double Exp(double x) noexcept;
double Log(double x) noexcept;
double Log2(SoftExtended x) noexcept;

}  // namespace tavimo
