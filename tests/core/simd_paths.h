// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs a test body once on every vector path of the filter this processor
// has, SSE2 first, and leaves the path as it found it.

#include <gtest/gtest.h>

#include <string>

#include "tavimo/simd_path.h"

namespace tavimo {

template <typename Body>
void OnEverySimdPath(Body&& body) {
  const SimdPath before = CurrentSimdPath();
  for (const SimdPath path : AvailableSimdPaths()) {
    ASSERT_TRUE(UseSimdPath(path));
    SCOPED_TRACE("vector path " + std::string(SimdPathName(path)));
    body();
  }
  UseSimdPath(before);
}

}  // namespace tavimo
