#include <string_view>

#include "commands.h"

namespace tavimo::cli {

namespace {

constexpr std::string_view kGlobalHelp =
    R"txt(Usage: tavimo-cli COMMAND [OPTIONS] [ARGUMENTS]

Solves the 24-points puzzle for four numbers and a target, and computes
arithmetic expressions, with the same engine as the Tavimo window.

Commands:
  solve [--first] A B C D [TARGET]   list the solutions of one hand
  trace [--first] A B C D [TARGET]   list every candidate with its value
  calc EXPR                          compute an expression
  batch [--target T] [--jobs N]      solve hands read from standard input

Numbers are written as in the number boxes: "7", "-3", "3.5". An argument
that starts with "-" and a digit or "." is a number; "--" ends the options.

Run 'tavimo-cli COMMAND --help' for the details of one command.
)txt";

constexpr std::string_view kSolveHelp =
    R"txt(Usage: tavimo-cli solve [--first] A B C D [TARGET]

Tries all 16896 candidate expressions of the four numbers A B C D and lists
every one that hits TARGET (24 when left out), one line each, on standard
output. The closing status and message go to standard error.

Options:
  --first     stop at the first solution
  -h, --help  show this help

Exit status: 0 a solution was found, 1 none, 2 the input is not valid,
64 usage error.
)txt";

constexpr std::string_view kTraceHelp =
    R"txt(Usage: tavimo-cli trace [--first] A B C D [TARGET]

Like solve, but lists every candidate expression in order on standard
output, with its value or "=error". The closing status and message go to
standard error.

Options:
  --first     stop at the first solution (the candidate that solves gets
              no line)
  -h, --help  show this help

Exit status: 0 a solution was found, 1 none, 2 the input is not valid,
64 usage error.
)txt";

constexpr std::string_view kCalcHelp =
    R"txt(Usage: tavimo-cli calc EXPR

Computes an expression of unsigned numbers, "+", "-", "*", "/", "%" after a
number, and brackets, and prints its value. A negative number is written
as a subtraction from zero: "(0-3)".

Options:
  -h, --help  show this help

Exit status: 0 computed, 2 the expression is malformed or divides by zero,
64 usage error.
)txt";

constexpr std::string_view kBatchHelp =
    R"txt(Usage: tavimo-cli batch [--target T] [--jobs N] < HANDS

Reads hands from standard input, one per line: four numbers separated by
blanks or tabs and optionally a fifth text, the target. Blank lines and
lines starting with "#" are skipped. For each hand, in input order, prints
one line:

  TEXTS<tab>NUMBER OF SOLUTIONS<tab>FIRST SOLUTION

or TEXTS<tab>invalid for a hand that is not valid (including a line with
other than four or five texts). A summary goes to standard error.

Options:
  --target T  target of hands that give none (default 24)
  --jobs N    number of searches run at once (default: one per processor)
  -h, --help  show this help

Exit status: 0 every hand was valid, 2 some hand was not, 64 usage error.
)txt";

}  // namespace

std::string_view HelpText(std::string_view command) {
  if (command == "solve") return kSolveHelp;
  if (command == "trace") return kTraceHelp;
  if (command == "calc") return kCalcHelp;
  if (command == "batch") return kBatchHelp;
  return kGlobalHelp;
}

std::string_view UsageLine(std::string_view command) {
  const std::string_view help = HelpText(command);
  return help.substr(0, help.find('\n'));
}

}  // namespace tavimo::cli
