// SPDX-License-Identifier: GPL-3.0-or-later
#include <string_view>

#include "commands.h"
#include "tavimo/texts.h"

namespace tavimo::cli {

// Picks the help text by command name, with the global help for an empty or unknown one, and takes
// the usage line from that same text.
std::string_view HelpText(std::string_view command) {
  if (command == "solve") return texts::kCliSolveHelp;
  if (command == "trace") return texts::kCliTraceHelp;
  if (command == "calc") return texts::kCliCalcHelp;
  if (command == "batch") return texts::kCliBatchHelp;
  if (command == "rate") return texts::kCliRateHelp;
  return texts::kCliGlobalHelp;
}

std::string_view UsageLine(std::string_view command) {
  const std::string_view help = HelpText(command);
  // Without a newline find gives npos, and substr returns the whole text.
  return help.substr(0, help.find('\n'));
}

}  // namespace tavimo::cli
