// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "batch_hand.h"
#include "wake_pipe.h"

namespace tavimo::cli {

// Streams hands from standard input to result lines on standard output:
// one thread reads hands into a bounded window, `jobs` threads solve them,
// and the calling thread writes the results in input order as they
// complete, then the summary on standard error. `wake` is written to by
// the stop signals' handler. Returns the exit status.
int RunStreamingBatch(std::string_view defaultTarget, const BatchColumns& columns, unsigned jobs,
                      const WakePipe& wake);

}  // namespace tavimo::cli
