// SPDX-License-Identifier: GPL-3.0-or-later
#include <cxxabi.h>
#include <malloc.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "line_writer.h"
#include "message.h"
#include "tavimo/number_text.h"

namespace tavimo::cli {

namespace {

int UsageFailure(std::string_view command, const UsageError& error) {
  Out().Flush();
  Err().Line(FailureMessage({error.what()}));
  Err().Line(UsageLine(command));
  Err().Line(command.empty() ? Joined({texts::kCliTryBefore, texts::kCliTryAfter})
                             : Joined({texts::kCliTryBefore, command, " ", texts::kCliTryAfter}));
  return kExitUsage;
}

}  // namespace

int RunCommandLine(std::span<const std::string_view> arguments) {
  std::string_view command;
  try {
    if (arguments.empty()) throw UsageError(std::string(texts::kCliNoCommand));
    command = arguments.front();
    const auto rest = arguments.subspan(1);
    if (command == "-h" || command == "--help" || command == "help") {
      // "help solve" is the same as "solve --help".
      Out().Raw(HelpText(rest.empty() ? std::string_view() : rest.front()));
      return 0;
    }
    if (command == "solve") return SolveCommand(rest);
    if (command == "trace") return TraceCommand(rest);
    if (command == "calc") return CalcCommand(rest);
    if (command == "batch") return BatchCommand(rest);
    if (command == "rate") return RateCommand(rest);
    const std::string_view what = LooksLikeOption(command) ? texts::kCliUnknownOption : texts::kCliUnknownCommand;
    command = {};
    throw UsageError(Joined({what, Quoted(arguments.front())}));
  } catch (const UsageError& error) {
    return UsageFailure(command, error);
  }
}

namespace {

// The last resort when an exception cannot be thrown: with no memory left
// at start-up the runtime's reserve for exceptions is empty, and a throw
// that cannot allocate its exception ends in std::terminate with none
// active. Nothing here allocates: the text goes out with write(2).
[[noreturn]] void TerminateAsOutOfMemory() noexcept {
  std::string_view what = texts::kCliOutOfMemory;
  // An exception that escaped anyway (a thread's noexcept function) is an
  // internal failure unless it was itself the want of memory. Its type is
  // read without rethrowing it, which could need memory.
  if (const std::type_info* active = abi::__cxa_current_exception_type();
      active != nullptr && *active != typeid(std::bad_alloc) && *active != typeid(std::bad_array_new_length)) {
    what = texts::kCliInternalFailure;
  }
  for (std::string_view text : {texts::kCliName, what, std::string_view("\n")}) {
    while (!text.empty()) {
      const ssize_t n = write(STDERR_FILENO, text.data(), text.size());
      if (n <= 0) _exit(kExitSoftware);
      text.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  _exit(kExitSoftware);
}

// Before any other initialisation of the program, which may allocate.
[[gnu::constructor(101)]] void InstallLastResort() { std::set_terminate(TerminateAsOutOfMemory); }

}  // namespace

}  // namespace tavimo::cli

int main(int argc, char** argv) {
  // A reader that goes away (tavimo-cli trace ... | head) must not kill us;
  // the failed write is noticed and the command ends quietly.
  std::signal(SIGPIPE, SIG_IGN);
  tavimo::InitDecimalSeparatorFromEnvironment();
  // A hand of five or six cards fills tens of megabytes of tables. Kept in
  // the heap when it is done, they serve the next hand without the kernel
  // handing out (and zeroing) fresh pages each time.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);

  int status = 70;
  try {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    status = tavimo::cli::RunCommandLine(arguments);
  } catch (const std::bad_alloc&) {
    tavimo::cli::PutFailure({tavimo::texts::kCliOutOfMemory});
    status = 70;
  } catch (const std::exception& error) {
    // No threads to be had, or another failure of the system: say so
    // rather than abort.
    tavimo::cli::PutFailure({error.what()});
    status = 70;
  }
  if (!tavimo::cli::Out().Finish()) return tavimo::cli::kExitWriteError;
  return status;
}
