// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The logarithms and the exponential the rating takes, the program's own:
// the same bits on every machine and with every C library, which the
// platform's libm does not promise. Each is computed by one sequence of
// operations in the x87 format: natively in Extended on x86-64, and in
// SoftExtended elsewhere, which rounds each operation as the x87 does. Each
// result is the exact value rounded once to double but for the rare value
// within about 2^-60 of a halfway point.

#include "tavimo/extended.h"

namespace tavimo {

// Each result depends on the argument alone, and a call reads and writes
// no memory of the caller's: a loop that calls one now and then keeps its
// values in registers across the call, as it does across libm's.
[[gnu::const]] double Exp(double x) noexcept;
[[gnu::const]] double Log(double x) noexcept;
[[gnu::const]] double Log2(Extended x) noexcept;

// The same sequences in SoftExtended on every build: the reference that
// the native ones are held to.
[[gnu::const]] double SoftExp(double x) noexcept;
[[gnu::const]] double SoftLog(double x) noexcept;
[[gnu::const]] double SoftLog2(SoftExtended x) noexcept;

}  // namespace tavimo
