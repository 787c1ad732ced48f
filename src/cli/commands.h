// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

namespace tavimo::cli {

// Exit statuses shared by the commands.
inline constexpr int kExitSolved = 0;
inline constexpr int kExitNoSolution = 1;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitUsage = 64;
inline constexpr int kExitSoftware = 70;  // out of memory or another internal failure
inline constexpr int kExitReadError = 74;  // standard input could not be read

// Each command gets the arguments after its own name and returns the exit
// status. Usage errors leave as UsageError.
int SolveCommand(std::span<const std::string_view> arguments);
int TraceCommand(std::span<const std::string_view> arguments);
int CalcCommand(std::span<const std::string_view> arguments);
int BatchCommand(std::span<const std::string_view> arguments);
int RateCommand(std::span<const std::string_view> arguments);

// The whole command line after the program name.
int RunCommandLine(std::span<const std::string_view> arguments);

// Help texts: the full one for --help, the first line for usage errors.
std::string_view HelpText(std::string_view command);
std::string_view UsageLine(std::string_view command);

}  // namespace tavimo::cli
