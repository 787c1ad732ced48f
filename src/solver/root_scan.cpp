// SPDX-License-Identifier: GPL-3.0-or-later
// The filter's scan over single-precision tree values (hand_roots.h), in
// SSE2 and, chosen at run time, AVX2 and AVX-512. Every path finds the same
// positions: an ordered comparison is false for NaN in each of them.

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <atomic>
#include <bit>
#include <cstdlib>
#include <string_view>

#include "hand_roots.h"
#include "tavimo/simd_path.h"

namespace tavimo {
namespace {

#if defined(__x86_64__)

// Positions come out in ascending order, and a value that lies in several intervals is reported
// once. There is no scalar tail: each step loads a whole block, so values must be readable up to
// count rounded up to the block size (4 here, 8 and 16 in the wider paths). Hits can then include
// positions in that padding, and the hits array needs room for them.
std::size_t ScanSse2(const float* values, std::size_t count, const RootIntervals& in,
                     std::uint32_t* hits) noexcept {
  // Each bound is spread over all lanes once, before the loop, so that a block costs two
  // comparisons per form.
  __m128 lows[kRootForms], highs[kRootForms];
  for (int form = 0; form < kRootForms; ++form) {
    lows[form] = _mm_set1_ps(in.low[form]);
    highs[form] = _mm_set1_ps(in.high[form]);
  }
  std::size_t found = 0;
  for (std::size_t i = 0; i < count; i += 4) {
    const __m128 t = _mm_loadu_ps(values + i);
    __m128 any = _mm_setzero_ps();
    for (int form = 0; form < kRootForms; ++form) {
      // Both bounds are inclusive. The lanes are joined with OR over the forms, which is what
      // keeps a value in two intervals from being listed twice.
      any = _mm_or_ps(any, _mm_and_ps(_mm_cmpge_ps(t, lows[form]), _mm_cmple_ps(t, highs[form])));
    }
    // Clearing the lowest set bit each turn visits only the lanes that hit. With i = 8 and bits =
    // 0b1010 it stores 9, then 11.
    for (unsigned bits = static_cast<unsigned>(_mm_movemask_ps(any)); bits != 0; bits &= bits - 1) {
      hits[found++] = static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(std::countr_zero(bits));
    }
  }
  return found;
}

// The target attribute lets this one function use AVX2 while the rest of the file keeps the
// build's baseline, so it may be called only where Runs(SimdPath::Avx2) holds.
[[gnu::target("avx2")]] std::size_t ScanAvx2(const float* values, std::size_t count, const RootIntervals& in,
                                             std::uint32_t* hits) noexcept {
  __m256 lows[kRootForms], highs[kRootForms];
  for (int form = 0; form < kRootForms; ++form) {
    lows[form] = _mm256_set1_ps(in.low[form]);
    highs[form] = _mm256_set1_ps(in.high[form]);
  }
  std::size_t found = 0;
  for (std::size_t i = 0; i < count; i += 8) {
    const __m256 t = _mm256_loadu_ps(values + i);
    __m256 any = _mm256_setzero_ps();
    for (int form = 0; form < kRootForms; ++form) {
      any = _mm256_or_ps(any, _mm256_and_ps(_mm256_cmp_ps(t, lows[form], _CMP_GE_OQ),
                                            _mm256_cmp_ps(t, highs[form], _CMP_LE_OQ)));
    }
    for (unsigned bits = static_cast<unsigned>(_mm256_movemask_ps(any)); bits != 0; bits &= bits - 1) {
      hits[found++] = static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(std::countr_zero(bits));
    }
  }
  return found;
}

[[gnu::target("avx512f")]] std::size_t ScanAvx512(const float* values, std::size_t count,
                                                  const RootIntervals& in, std::uint32_t* hits) noexcept {
  __m512 lows[kRootForms], highs[kRootForms];
  for (int form = 0; form < kRootForms; ++form) {
    lows[form] = _mm512_set1_ps(in.low[form]);
    highs[form] = _mm512_set1_ps(in.high[form]);
  }
  std::size_t found = 0;
  for (std::size_t i = 0; i < count; i += 16) {
    const __m512 t = _mm512_loadu_ps(values + i);
    __mmask16 any = 0;
    for (int form = 0; form < kRootForms; ++form) {
      // The inner comparison's mask limits the outer one to lanes that passed the low bound, which
      // makes the pair an AND.
      any |= _mm512_mask_cmp_ps_mask(_mm512_cmp_ps_mask(t, lows[form], _CMP_GE_OQ), t, highs[form], _CMP_LE_OQ);
    }
    for (unsigned bits = any; bits != 0; bits &= bits - 1) {
      hits[found++] = static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(std::countr_zero(bits));
    }
  }
  return found;
}

using Scan = std::size_t (*)(const float*, std::size_t, const RootIntervals&, std::uint32_t*) noexcept;

bool Runs(SimdPath path) noexcept {
  __builtin_cpu_init();  // may run before libgcc's own constructor has
  switch (path) {
    // SSE2 belongs to the x86-64 baseline, so there is nothing to ask the processor.
    case SimdPath::Sse2: return true;
    case SimdPath::Avx2: return __builtin_cpu_supports("avx2");
    case SimdPath::Avx512: return __builtin_cpu_supports("avx512f");
  }
  return false;
}

// Does not ask whether the processor can run the path; StartingPath and UseSimdPath check Runs
// first.
Scan ScanOf(SimdPath path) noexcept { return ForSimdPath<Scan>(path, &ScanSse2, &ScanAvx2, &ScanAvx512); }

#else

// Without x86 vector instructions: the scan one value at a time, which is
// the vector paths' reference, and the only path.
using Scan = std::size_t (*)(const float*, std::size_t, const RootIntervals&, std::uint32_t*) noexcept;

// Sse2 stands for the one-by-one scan here, so StartingPath steps down to it and UseSimdPath
// refuses the wider paths.
bool Runs(SimdPath path) noexcept { return path == SimdPath::Sse2; }

Scan ScanOf(SimdPath) noexcept { return &ScanRootsOneByOne; }

#endif

// The widest path the processor runs, no wider than TAVIMO_SIMD asks.
SimdPath StartingPath() noexcept {
  // The loop below steps down by subtracting one from the enum's value, so the enumerators must
  // stay consecutive from narrowest to widest. An unset or unrecognised TAVIMO_SIMD sets no limit.
  SimdPath widest = SimdPath::Avx512;
  if (const char* asked = std::getenv("TAVIMO_SIMD")) {
    const std::string_view name(asked);
    if (name == "sse2") widest = SimdPath::Sse2;
    if (name == "avx2") widest = SimdPath::Avx2;
  }
  while (widest != SimdPath::Sse2 && !Runs(widest)) widest = static_cast<SimdPath>(static_cast<int>(widest) - 1);
  return widest;
}

// path must stay declared before scan: members are initialised in declaration order, and scan's
// initialiser reads path.
struct Dispatch {
  std::atomic<SimdPath> path;
  std::atomic<Scan> scan;
  Dispatch() noexcept : path(StartingPath()), scan(ScanOf(path.load())) {}
};
// A function's static is built on first use, once even with several threads, so the environment is
// read a single time and a scan from another static's initialiser still finds it ready.
Dispatch& Current() noexcept {
  static Dispatch dispatch;
  return dispatch;
}

}  // namespace

std::size_t ScanRoots(const float* values, std::size_t count, const RootIntervals& intervals,
                      std::uint32_t* hits) noexcept {
  // Relaxed is enough: the pointer publishes no other data, and whichever scan is loaded finds the
  // same positions.
  return Current().scan.load(std::memory_order_relaxed)(values, count, intervals, hits);
}

std::vector<SimdPath> AvailableSimdPaths() {
  std::vector<SimdPath> paths;
  for (const SimdPath path : {SimdPath::Sse2, SimdPath::Avx2, SimdPath::Avx512}) {
    if (Runs(path)) paths.push_back(path);
  }
  return paths;
}

SimdPath CurrentSimdPath() noexcept { return Current().path.load(); }

// A refused path returns false and changes nothing. A scan already under way finishes with the
// function it loaded.
bool UseSimdPath(SimdPath path) noexcept {
  if (!Runs(path)) return false;
  Current().path.store(path);
  Current().scan.store(ScanOf(path));
  return true;
}

std::string_view SimdPathName(SimdPath path) noexcept {
  switch (path) {
    case SimdPath::Sse2: return "sse2";
    case SimdPath::Avx2: return "avx2";
    case SimdPath::Avx512: return "avx512";
  }
  return "?";
}

}  // namespace tavimo
