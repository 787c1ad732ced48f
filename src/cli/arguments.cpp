// SPDX-License-Identifier: GPL-3.0-or-later
#include "arguments.h"

#include <algorithm>
#include <string>

#include "message.h"
#include "tavimo/number_text.h"

namespace tavimo::cli {

namespace {

// Parses a command line in one walk from left to right, sorting it into positionals and options
// that are looked up in the caller's table. A scan for a help request runs first and ends the
// parse before anything can be reported as wrong. The result holds views into the arguments, not
// copies, so their characters must outlive it.
bool IsHelp(std::string_view argument) { return argument == "-h" || argument == "--help"; }

}  // namespace

bool ParsedArguments::Has(std::string_view name) const {
  return std::any_of(options.begin(), options.end(),
                     [&](const auto& option) { return option.first == name; });
}

std::optional<std::string_view> ParsedArguments::Value(std::string_view name) const {
  std::optional<std::string_view> value;
  // Runs to the end because a later occurrence replaces an earlier one: "--jobs 2 --jobs 4" gives
  // 4. An option that takes no value is stored with an empty text, so it yields an empty view and
  // not nullopt.
  for (const auto& option : options) {
    if (option.first == name) value = option.second;
  }
  return value;
}

// The answer depends on the separator in force: "-,5" is a number while the comma is set and an
// option otherwise.
bool LooksLikeOption(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char next = argument[1];
  // Negative numbers are typed as they would be into the number boxes.
  return !((next >= '0' && next <= '9') || next == '.' || next == DecimalSeparator());
}

ParsedArguments ParseArguments(std::span<const std::string_view> arguments,
                               std::span<const KnownOption> known) {
  ParsedArguments parsed;
  const auto optionsEnd = std::find(arguments.begin(), arguments.end(), std::string_view("--"));
  if (std::any_of(arguments.begin(), optionsEnd, IsHelp)) {
    parsed.help = true;
    return parsed;
  }

  for (auto it = arguments.begin(); it != arguments.end(); ++it) {
    const std::string_view argument = *it;
    if (it == optionsEnd) {
      parsed.positionals.insert(parsed.positionals.end(), it + 1, arguments.end());
      break;
    }
    if (!LooksLikeOption(argument)) {
      parsed.positionals.push_back(argument);
      continue;
    }

    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const auto option = std::find_if(known.begin(), known.end(),
                                     [&](const KnownOption& o) { return o.name == name; });
    if (option == known.end()) throw UsageError(Joined({texts::kCliUnknownOption, Quoted(name)}));

    if (!option->takesValue) {
      if (equals != std::string_view::npos) {
        throw UsageError(Joined({texts::kCliOption, Quoted(name), texts::kCliTakesNoValue}));
      }
      parsed.options.emplace_back(name, std::string_view());
    } else if (equals != std::string_view::npos) {
      parsed.options.emplace_back(name, argument.substr(equals + 1));
    } else if (it + 1 != arguments.end() && it + 1 != optionsEnd) {
      // The next argument is taken unseen, dash or not, so "--target -7" works. Only the "--" that
      // ends the options is refused, so "--jobs --" is a missing value.
      ++it;
      parsed.options.emplace_back(name, *it);
    } else {
      throw UsageError(Joined({texts::kCliOption, Quoted(name), texts::kCliNeedsValue}));
    }
  }
  return parsed;
}

}  // namespace tavimo::cli
