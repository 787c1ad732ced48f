// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tavimo::cli {

// A signal that asks the program to end at once (a second stop request)
// ends it between two writes of the output, never inside one, so that
// what was written stays whole lines: standard error says so and the exit
// status is 128 + the signal.
//
// From a signal handler: ends the program now, or, while a write of the
// output is under way, as soon as that write is done.
void EndAtOnce(int signal) noexcept;

// Held by the output around each write(2) of whole lines.
class OutputWrite {
 public:
  OutputWrite() noexcept;
  ~OutputWrite();
  OutputWrite(const OutputWrite&) = delete;
  OutputWrite& operator=(const OutputWrite&) = delete;
};

}  // namespace tavimo::cli
