// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which vector instructions the engine's filters use (the scan of single-
// precision trees and the double-precision test of two pairs against two).
// The widest one the processor has is taken at start-up; the environment
// variable TAVIMO_SIMD (sse2, avx2 or avx512) asks for a narrower one: a
// name the processor cannot run gives the widest it can below it, and any
// other name is ignored. SSE2, which every x86-64 has, is the reference the
// others are held to. The vector paths exist on x86-64 only: elsewhere
// the first path is the same code without x86 vector instructions, and it
// is the only one.

#include <string_view>
#include <vector>

namespace tavimo {

enum class SimdPath { Sse2, Avx2, Avx512 };

// A function built for a wider x86-64 path; elsewhere a second copy of the
// portable one, which no processor there is given.
#if defined(__x86_64__)
#define TAVIMO_VECTOR_TARGET(isa) [[gnu::target(isa)]]
#else
#define TAVIMO_VECTOR_TARGET(isa)
#endif

// The paths this processor runs, narrowest first.
std::vector<SimdPath> AvailableSimdPaths();

SimdPath CurrentSimdPath() noexcept;

// Switches the filter to an available path; returns false and leaves it
// when the processor lacks it. Not while a search runs on another thread.
bool UseSimdPath(SimdPath path) noexcept;

std::string_view SimdPathName(SimdPath path) noexcept;

// Of the three builds of one function, the one for `path`.
template <typename Function>
Function ForSimdPath(SimdPath path, Function sse2, Function avx2, Function avx512) noexcept {
  switch (path) {
    case SimdPath::Avx2: return avx2;
    case SimdPath::Avx512: return avx512;
    case SimdPath::Sse2: break;
  }
  return sse2;
}

}  // namespace tavimo
