// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace tavimo::cli {

// A command line the program cannot act on; its text says what is wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct KnownOption {
  std::string_view name;  // with its dashes, e.g. "--first"
  bool takesValue = false;
};

struct ParsedArguments {
  bool help = false;
  std::vector<std::string_view> positionals;
  std::vector<std::pair<std::string_view, std::string_view>> options;

  bool Has(std::string_view name) const;
  // The value of the last occurrence of the option, if any.
  std::optional<std::string_view> Value(std::string_view name) const;
};

// An argument that starts with "-" is an option, unless the next character
// is a digit or a decimal separator: "-7" and "-.5" are numbers. A lone "-"
// is a text too. "--" ends the options; "-h" or "--help" before it wins
// over everything else. Throws UsageError for an unknown option, a missing
// value or a value given to an option that takes none.
ParsedArguments ParseArguments(std::span<const std::string_view> arguments,
                               std::span<const KnownOption> known);

bool LooksLikeOption(std::string_view argument);

}  // namespace tavimo::cli
