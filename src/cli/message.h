// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <csignal>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tavimo/texts.h"

namespace tavimo::cli {

// A message put together from the pieces of texts.h and the numbers and
// names between them.
inline std::string Joined(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  std::string text;
  text.reserve(size);
  for (const std::string_view piece : pieces) text += piece;
  return text;
}

// A name the user gave, quoted: 'name'.
inline std::string Quoted(std::string_view text) { return Joined({texts::kCliQuote, text, texts::kCliQuote}); }

// A failure as standard error says it: "tavimo-cli: " and the pieces.
inline std::string FailureMessage(std::initializer_list<std::string_view> pieces) {
  return std::string(texts::kCliName) + Joined(pieces);
}

// The same straight to standard error as one line, with nothing
// allocated: for want of memory, and for a failure of the output itself.
void PutFailure(std::initializer_list<std::string_view> pieces) noexcept;

// SIGINT or SIGTERM, the two signals that stop a run.
inline std::string_view StopSignalName(int signal) noexcept {
  return signal == SIGINT ? texts::kCliSigint : texts::kCliSigterm;
}

}  // namespace tavimo::cli
