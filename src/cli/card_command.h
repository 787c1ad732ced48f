// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

namespace tavimo::cli {

// A solve or trace of a hand that is not four cards.
struct CardRun {
  std::span<const std::string_view> cards;
  std::string_view target;
  bool first = false;     // stop at the first solution
  bool distinct = false;  // one solution of each class
  bool trace = false;     // every candidate, not only the solutions
};

// Lists what the run finds on standard output, its closing texts on
// standard error, and returns the exit status.
int CardCommand(const CardRun& run);

}  // namespace tavimo::cli
