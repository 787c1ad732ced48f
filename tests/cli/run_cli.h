#pragma once

#include <string>
#include <vector>

namespace tavimo::cli_test {

// Where the program's standard output goes.
enum class Stdout {
  Captured,    // a pipe that is read to the end
  ClosedPipe,  // a pipe whose reader has already gone (writes fail with EPIPE)
  DevFull,     // /dev/full (writes fail with ENOSPC)
};

struct CliResult {
  bool exited = false;  // false: ended by a signal
  int status = -1;      // exit status, or the signal number
  std::string out;
  std::string err;
};

// Runs tavimo-cli with the arguments and the given standard input, in the
// C locale, and waits for it.
CliResult RunCli(const std::vector<std::string>& arguments, const std::string& input = {},
                 Stdout stdoutMode = Stdout::Captured);

// The text split at newlines; a last line without one counts too.
std::vector<std::string> Lines(const std::string& text);

}  // namespace tavimo::cli_test
