// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One run of a hand of one to six cards, as the command line lists it: the
// solutions (or, traced, every candidate) line by line to an output, and
// what the closing lines need. The command line and the browser's module
// both list through it, so that their lines are the same to the byte.

#include <cstdint>
#include <optional>
#include <string>

#include "tavimo/card_search.h"

namespace tavimo {

struct CardRunOptions {
  bool first = false;     // stop at the first solution
  bool distinct = false;  // list only the first solution of each class
  bool trace = false;     // list every candidate with its value or "=error"
};

class CardRunOutput {
 public:
  virtual ~CardRunOutput() = default;
  // The hand's tables are made: the run is about to list.
  virtual void Started(std::int64_t candidates) { (void)candidates; }
  // One listed line. Returns false when the output failed: the run stops.
  virtual bool Line(const std::string& text) = 0;
  // Asked now and then (every 65536 candidates traced, every 4096
  // solutions listed): true stops the run there.
  virtual bool Stopped() { return false; }
  // How far a traced run has come, after each Stopped() that said no.
  virtual void Progress(std::int64_t tried) { (void)tried; }
  // How far an untraced run has come while it builds its list, before
  // its first line: `done` of `total` trees, now and then.
  virtual void Building(std::int64_t done, std::int64_t total) {
    (void)done;
    (void)total;
  }
};

struct CardRunResult {
  std::int64_t candidates = 0;  // how many the hand has
  std::int64_t tried = 0;       // taken before the run ended
  std::int64_t solutions = 0;   // found among them
  std::string first;            // the first solution's line
  bool stoppedAtFirst = false;
  bool stopped = false;         // Stopped() said yes
  bool outputFailed = false;    // Line said no
  std::optional<std::int64_t> classes;  // with distinct: how many were opened
};

// Throws std::bad_alloc when the hand's tables do not fit.
CardRunResult RunCards(const CardHand& hand, const CardRunOptions& options, CardRunOutput& output);

}  // namespace tavimo
