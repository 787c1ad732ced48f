// SPDX-License-Identifier: GPL-3.0-or-later
#include <string_view>

#include "commands.h"

namespace tavimo::cli {

namespace {

constexpr std::string_view kGlobalHelp =
    R"txt(Usage: tavimo-cli COMMAND [OPTIONS] [ARGUMENTS]

Solves the 24-points puzzle for four numbers and a target, and computes
arithmetic expressions, with the same engine as the Tavimo window.

Commands:
  solve [--first | --distinct] A B C D [TARGET]
  solve [--first | --distinct] --target T CARD...
                                     list the solutions of one hand
  trace [--first] A B C D [TARGET]
  trace [--first] --target T CARD... list every candidate with its value
  calc EXPR                          compute an expression
  batch [--target T] [--jobs N] [--distinct] [--rate] [--cards N]
                                     solve hands read from standard input
  rate A B C D [TARGET]              how hard one hand is for a player

Numbers are written as in the number boxes: "7", "-3", "3.5". The decimal
separator is the one of LC_NUMERIC ("3,5" under a comma locale; LC_ALL=C
gives the point), in what is read and in what is written. An argument
that starts with "-" and a digit or the separator is a number; "--" ends
the options.

Exit status: 0 success, 1 no solution, 2 input not valid, 64 usage error,
70 out of memory or another internal failure, 74 read or write error
(also, without a message, when the reader of standard output has gone, as
in "tavimo-cli batch | head"), 130 or 143 batch interrupted by SIGINT or
SIGTERM. Each command's help says which of these it uses.

Run 'tavimo-cli COMMAND --help' for the details of one command.

Tavimo is free software under the GNU General Public License, version 3 or
any later version (GPL-3.0-or-later), and comes with no warranty.
)txt";

constexpr std::string_view kSolveHelp =
    R"txt(Usage: tavimo-cli solve [--first | --distinct] A B C D [TARGET]
   or: tavimo-cli solve [--first | --distinct] --target T CARD...

Tries all 16896 candidate expressions of the four numbers A B C D and lists
every one that hits TARGET (24 when left out), one line each, on standard
output. The closing status and message go to standard error.

With --target, every argument is a card, one to six of them. Four cards
take the same 16896 candidates. Other counts try every way of combining
all the cards with + - * / and brackets (a+b and b+a are two candidates;
exchanging cards of the same text gives no new one), written with the
fewest brackets, in a fixed order: by the cards on the left of the last
operation, then that operation, then the left side, then the right side.
Six cards have 30965760 candidates; a long run stops at SIGINT or SIGTERM
with whole lines (exit status 130 or 143).

Options:
  --first     stop at the first solution
  --target T  the target; every argument is then a card
  --distinct  list one solution per class of solutions that are the same
              rational function of the card values (the first of each, as
              the full list shows it); standard error then also says
              "distinct solutions: D of N"
  -h, --help  show this help

Exit status: 0 a solution was found, 1 none, 2 the input is not valid,
64 usage error, 70 out of memory or another internal failure (the search
did not finish), 74 standard output could not be written.
)txt";

constexpr std::string_view kTraceHelp =
    R"txt(Usage: tavimo-cli trace [--first] A B C D [TARGET]
   or: tavimo-cli trace [--first] --target T CARD...

Like solve, but lists every candidate expression in order on standard
output, with its value or "=error". The closing status and message go to
standard error. With --target, one to six cards, as for solve; a long run
shows how far it has come on a terminal and stops at SIGINT or SIGTERM
with whole lines (exit status 130 or 143).

Options:
  --first     stop at the first solution (the candidate that solves gets
              no line)
  --target T  the target; every argument is then a card
  -h, --help  show this help

Exit status: 0 a solution was found, 1 none, 2 the input is not valid,
64 usage error, 70 out of memory or another internal failure (the search
did not finish), 74 standard output could not be written.
)txt";

constexpr std::string_view kCalcHelp =
    R"txt(Usage: tavimo-cli calc EXPR

Computes an expression of unsigned numbers, "+", "-", "*", "/", "%" after a
number, and brackets, and prints its value. A negative number is written
as a subtraction from zero: "(0-3)". Brackets may be nested 256 deep; a
deeper expression is malformed.

Options:
  -h, --help  show this help

Exit status: 0 computed, 2 the expression is malformed or divides by zero,
64 usage error, 70 out of memory, 74 standard output could not be written.
)txt";

constexpr std::string_view kBatchHelp =
    R"txt(Usage: tavimo-cli batch [--target T] [--jobs N] [--distinct] [--rate] [--cards N] < HANDS

Reads hands from standard input, one per line: four numbers separated by
blanks or tabs and optionally a fifth text, the target. Blank lines and
lines starting with "#" are skipped, and so is a UTF-8 byte order mark at
the start. For each hand, in input order, prints one line:

  TEXTS<tab>NUMBER OF SOLUTIONS<tab>FIRST SOLUTION

or TEXTS<tab>invalid for a hand that is not valid (including a line with
other than four or five texts). A line longer than 65536 bytes is not
read: it prints "[line N longer than 65536 bytes]<tab>invalid". A summary
goes to standard error.

Hands are solved while more are read, and each line is written as soon as
it and all lines before it are done: on a terminal at once, otherwise
within 0.1 s. Memory does not grow with the input. SIGINT or SIGTERM stops
the reading; the hands being solved are finished and written, and the
summary says that the batch was interrupted.

Options:
  --target T  target of hands that give none (default 24)
  --jobs N    number of searches run at once (default: one per processor)
  --cards N   each line holds N cards (1 to 6) and optionally a target;
              four cards take the 16896 candidates of solve, other counts
              those of solve --target; without it, four
  --distinct  add a column after the number of solutions: the number of
              distinct solutions (classes of solutions that are the same
              rational function of the card values)
  --rate      add two columns after the numbers of solutions: the
              predicted seconds and the level (1 to 5) of the hand, as
              rate prints them, or "-" and "-" for a hand without a
              solution
  -h, --help  show this help

Exit status: 0 every hand was valid, 2 some hand was not, 64 usage error,
70 out of memory or another internal failure (the lines before the hand
it happened at are written; standard error names that hand), 74 standard
input could not be read or standard output written (the results so far
are written; when the reader of standard output has gone, as in
"tavimo-cli batch | head", the batch ends there without a message),
130 interrupted by SIGINT, 143 interrupted by SIGTERM. A signal that was
ignored when the batch started (as for a background job) stays ignored.
)txt";

constexpr std::string_view kRateHelp =
    R"txt(Usage: tavimo-cli rate A B C D [TARGET]

Rates how hard the hand A B C D with TARGET (24 when left out) is for a
practised player, and prints one line:

  SECONDS<tab>LEVEL<tab>NAME

the predicted mean solving time in seconds, the level from 1 (easiest) to
5, and the level's name (简单 一般 较难 困难 极难). The model weighs the
hand's solutions by what makes them hard to find: a fraction on the way,
large values, a first step that does not divide the target; cards that
cancel each other and repeated cards make a hand easier.

Options:
  -h, --help  show this help

Exit status: 0 rated, 1 the hand has no solution (said on standard error),
2 the input is not valid, 64 usage error, 70 out of memory, 74 standard
output could not be written.
)txt";

}  // namespace

std::string_view HelpText(std::string_view command) {
  if (command == "solve") return kSolveHelp;
  if (command == "trace") return kTraceHelp;
  if (command == "calc") return kCalcHelp;
  if (command == "batch") return kBatchHelp;
  if (command == "rate") return kRateHelp;
  return kGlobalHelp;
}

std::string_view UsageLine(std::string_view command) {
  const std::string_view help = HelpText(command);
  return help.substr(0, help.find('\n'));
}

}  // namespace tavimo::cli
