// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's own texts, exactly as the user sees them. Blanks and
// full-width characters inside them belong to them.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tavimo::texts {

// A whole sentence with its numbered places filled: "{1}" takes the first
// value, "{2}" the second, up to "{9}". A place with no value, and any
// other brace, stays as written. Sentences are kept whole so that each can
// be read (and translated) as the user sees it. AppendFormat adds to `out`,
// for a caller that reuses its buffer.
inline void AppendFormat(std::string& out, std::string_view sentence,
                         std::initializer_list<std::string_view> values) {
  for (std::size_t i = 0; i < sentence.size(); ++i) {
    if (sentence[i] == '{' && i + 2 < sentence.size() && sentence[i + 2] == '}' &&
        sentence[i + 1] >= '1' && sentence[i + 1] <= '9') {
      const auto place = static_cast<std::size_t>(sentence[i + 1] - '1');
      if (place < values.size()) {
        out.append(values.begin()[place]);
        i += 2;
        continue;
      }
    }
    out.push_back(sentence[i]);
  }
}

inline std::string Format(std::string_view sentence, std::initializer_list<std::string_view> values) {
  std::string text;
  text.reserve(sentence.size() + 16);
  AppendFormat(text, sentence, values);
  return text;
}

// Evaluator failures. Nobody shows these to the user; they travel with
// EvaluationFailure for logs and tests.
inline constexpr std::string_view kSyntaxError = "错误的表达式!";
// Goes before the text that could not be read, with kConversionAfter behind it: "'3..4' is not a
// valid floating point value". The closing quote belongs to the second piece, so a caller adds
// none.
inline constexpr std::string_view kConversionBefore = "'";
inline constexpr std::string_view kConversionAfter = "' is not a valid floating point value";
inline constexpr std::string_view kDivisionByZero = "Floating point division by zero";
inline constexpr std::string_view kInvalidOperation = "Invalid floating point operation";
inline constexpr std::string_view kOverflow = "Floating point overflow";
// Gives no figure for the limit. The help of calc does, 256 levels, and has to follow when the
// limit changes.
inline constexpr std::string_view kTooDeep = "括号嵌套太深!";

// Search run.
inline constexpr std::string_view kInputFailure =
    "你的输入的四个数或要求的解不合法！可能原因是没有关闭中文输入法，小数点不正确等";
inline constexpr std::string_view kFastModeTrace = "快速方法只显示解!";
inline constexpr std::string_view kComputing = "正在计算请稍候！";
// "请稍候...正在计算第 120 个！共16896个!现有解3个": how far a slow run has come.
inline constexpr std::string_view kProgressCaption = "请稍候...正在计算第 {1} 个！共{2}个!现有解{3}个";
// How a walk ended: the candidates tried, and the solutions found.
inline constexpr std::string_view kFirstSolutionCaption = "找解结束!找了{1}种可能。";
inline constexpr std::string_view kClosingCaption = "找解结束!找了{1}种可能。有可能解{2}个!";
inline constexpr std::string_view kFoundOneMessage = "找到一个解{1}";
inline constexpr std::string_view kClosingMessage = "找解结束!找了{1}种可能。有可能解{2}个!如文本框所示!第一个解为{3}";
// The whole message for a walk without solutions; nothing is appended. It shares its opening words
// with kFinishedTried but is a text of its own.
inline constexpr std::string_view kNoSolution = "找解结束!无解！！！！！";
// Takes the place of "=" and the value. Walk appends it before the rewriting of "(0-" to "(-", so
// a failed candidate keeps the form "(0-3)" in the trace, where one with a value shows "(-3)".
inline constexpr std::string_view kErrorSuffix = "=error";
// Memory ran out during a run: the caption and the message box say so, and
// that the search did not finish.
inline constexpr std::string_view kOutOfMemory = "内存不足!找解没有完成。";

// Difficulty levels, easiest first.
inline constexpr std::string_view kLevelNames[] = {"简单", "一般", "较难", "困难", "极难"};

// Calculator.
inline constexpr std::string_view kCalculatorFailure = "输入有问题，或导致除以０";

// Command line (tavimo-cli)
// ----------------------------------------------------------------------

// What standard error says. A failure starts with the program's name,
// "tavimo-cli: out of memory".
inline constexpr std::string_view kCliName = "tavimo-cli: ";
inline constexpr std::string_view kCliOutOfMemory = "out of memory";
inline constexpr std::string_view kCliInternalFailure = "internal failure";
inline constexpr std::string_view kCliReadError = "read error: ";
inline constexpr std::string_view kCliWriteError = "write error: ";
inline constexpr std::string_view kCliNoThread = "cannot start a thread: ";
// What could not be had for the signals' wake-up: "pipe: Too many open files".
inline constexpr std::string_view kCliPipe = "pipe";
// After a usage error: "Try 'tavimo-cli solve --help' for more information."
inline constexpr std::string_view kCliTryBefore = "Try 'tavimo-cli ";
inline constexpr std::string_view kCliTryAfter = "--help' for more information.";
inline constexpr std::string_view kCliSigint = "SIGINT";
inline constexpr std::string_view kCliSigterm = "SIGTERM";
// A second stop request ends the program at once: "stopped at once by
// SIGTERM; the output ends with its last whole line".
inline constexpr std::string_view kCliStoppedAtOnce = "stopped at once by ";
inline constexpr std::string_view kCliStoppedAtOnceEnd = "; the output ends with its last whole line";
// One hand's search that did not finish.
inline constexpr std::string_view kCliSearchOutOfMemory = "out of memory; the search did not finish";
// Like the text before it, says outright that the search is incomplete, so that solutions already
// listed are not taken for the full list.
inline constexpr std::string_view kCliSearchFailed = "the search failed and did not finish";
// For the rate command, whose help promises exit status 1 and this line on standard error for such
// a hand.
inline constexpr std::string_view kCliNoRating = "the hand has no solution, so it has no rating";
// "distinct solutions: 77 of 2258"
inline constexpr std::string_view kCliDistinctBefore = "distinct solutions: ";
// The classes stand before it and all solutions after it, so the first number is never the larger
// one.
inline constexpr std::string_view kCliDistinctOf = " of ";
// A long run's progress on a terminal: "1234 / 430080 candidates".
inline constexpr std::string_view kCliCandidatesOf = " / ";
// The blank in front parts it from the total. For five cards that total is 5! orders times 4^4
// operators times 14 bracketings, 430080.
inline constexpr std::string_view kCliCandidatesAfter = " candidates";
// "interrupted by SIGINT after 1234 candidates (5 solutions listed); the
// search did not finish"
inline constexpr std::string_view kCliInterruptedBy = "interrupted by ";
// Each piece of this message brings the blanks around its insertion, so the signal's name and the
// two counts go in bare.
inline constexpr std::string_view kCliInterruptedAfter = " after ";
// Opens the bracket that kCliInterruptedEnd closes after the number of solutions; the two are of
// use only together.
inline constexpr std::string_view kCliInterruptedCandidates = " candidates (";
// Says "listed", not "found": the count covers what was written before the signal.
inline constexpr std::string_view kCliInterruptedEnd = " solutions listed); the search did not finish";
// batch: a hand that is not valid, and a line too long to read
// ("[line 12 longer than 1048576 bytes]") in place of its hand.
inline constexpr std::string_view kBatchInvalid = "invalid";
// The line's number follows, then kBatchLongLineMiddle, the limit in bytes and
// kBatchLongLineAfter. The square brackets mark the text as standing for a hand, not as one that
// was read.
inline constexpr std::string_view kBatchLongLineBefore = "[line ";
inline constexpr std::string_view kBatchLongLineMiddle = " longer than ";
// Closes the bracket; a tab and "invalid" come after it on the output line, as the help of batch
// shows.
inline constexpr std::string_view kBatchLongLineAfter = " bytes]";
// The count goes last, so a progress display can write the line again with a higher number and
// never leave old characters behind.
inline constexpr std::string_view kBatchHandsDone = "hands done: ";
// "hands read: 1820, with a solution: 1362, invalid: 0", and when a signal
// stopped it " (interrupted by SIGINT; later hands were not solved)".
inline constexpr std::string_view kBatchHandsRead = "hands read: ";
// Counts the valid hands that have at least one solution, not the solutions. Hands read less these
// and the invalid ones are the hands without a solution.
inline constexpr std::string_view kBatchWithSolution = ", with a solution: ";
// Last part of an ordinary summary; the interruption note goes straight after its count.
inline constexpr std::string_view kBatchInvalidCount = ", invalid: ";
// Starts with a blank, so it can be appended to a finished summary as it is.
inline constexpr std::string_view kBatchInterruptedBefore = " (interrupted by ";
// The signal's name comes before it. It closes the bracket, and tells the reader that hands
// further down the input are missing from the output.
inline constexpr std::string_view kBatchInterruptedAfter = "; later hands were not solved)";
// "out of memory at hand 3 (line 5); the batch stopped there" (or "the
// search failed"), and "out of memory reading line 7; the batch stopped
// there".
inline constexpr std::string_view kBatchSearchFailed = "the search failed";
inline constexpr std::string_view kBatchAtHand = " at hand ";
// Gives the place in the input file next to the hand's number, so that an editor can go straight
// to it.
inline constexpr std::string_view kBatchAtLine = " (line ";
inline constexpr std::string_view kBatchAtLineEnd = ")";
// Used where the line was still being read: there is no hand number yet, and the line's number
// alone tells the place.
inline constexpr std::string_view kBatchReadingLine = " reading line ";
// Ends both kinds of batch failure. With the results before it already written, the named hand or
// line is where to resume.
inline constexpr std::string_view kBatchStoppedThere = "; the batch stopped there";

// Usage errors, said after "tavimo-cli: ". A name the user gave is quoted:
// "unknown option '--fast'".
inline constexpr std::string_view kCliQuote = "'";
inline constexpr std::string_view kCliNoCommand = "no command given";
// The name follows in kCliQuote on both sides: "unknown command 'slove'". The trailing blank is
// already here, as in the other prefixes that a quoted name follows.
inline constexpr std::string_view kCliUnknownCommand = "unknown command ";
inline constexpr std::string_view kCliUnknownOption = "unknown option ";
// The quoted option goes between this and one of the next two endings: "option '--target' needs a
// value", "option '--first' takes no value".
inline constexpr std::string_view kCliOption = "option ";
// For an option given a value it has no use for, in a form such as "--first=1".
inline constexpr std::string_view kCliTakesNoValue = " takes no value";
inline constexpr std::string_view kCliNeedsValue = " needs a value";
// The usage lines write the two as alternatives: one stops at the first solution, the other needs
// the whole walk to compare solutions.
inline constexpr std::string_view kCliFirstWithDistinct = "--first and --distinct exclude each other";
// For the form without --target, where the first four arguments are the hand.
inline constexpr std::string_view kCliFourNumbers = "four numbers are needed";
// Without --target a fifth argument is the target and a sixth has no place. kCliMoreCards can be
// appended to it: it starts with its own semicolon.
inline constexpr std::string_view kCliTooManyNumbers = "too many arguments: four numbers and a target at most";
inline constexpr std::string_view kCliMoreCards = "; for more cards give the target with --target";
// With --target every argument is a card, so the number of arguments is the number of cards and
// none of them is read as a target.
inline constexpr std::string_view kCliOneToSixCards = "one to six cards are needed";
inline constexpr std::string_view kCliTooManyCards = "too many cards: six at most";
inline constexpr std::string_view kCliNoExpression = "an expression is needed";
// The shell splits at blanks: calc 1 + 2 arrives as three arguments, calc "1 + 2" as one.
inline constexpr std::string_view kCliOneExpression = "one expression only; quote it if it has blanks";
// An empty quoted argument is still one argument, so it passes the count and needs an answer
// different from kCliNoExpression.
inline constexpr std::string_view kCliEmptyExpression = "the expression is empty";
// The upper bound is appended as a number, so the text stays right when the bound changes.
inline constexpr std::string_view kCliJobsRange = "--jobs needs a whole number from 1 to ";
// The bound follows here too, but the help of batch spells it out as 6, and that figure has to be
// changed by hand.
inline constexpr std::string_view kCliCardsRange = "--cards needs a whole number from 1 to ";
// Quoted value and kCliTargetInvalid follow: "--target 'x' is not a valid target". The option is
// named without quotes because the value is what is wrong.
inline constexpr std::string_view kCliTargetBefore = "--target ";
inline constexpr std::string_view kCliTargetInvalid = " is not a valid target";
// A complete message once the quoted argument is added. kCliHandsFromInput can go behind it:
// "unexpected argument '7': hands are read from standard input".
inline constexpr std::string_view kCliUnexpectedArgument = "unexpected argument ";
inline constexpr std::string_view kCliHandsFromInput = ": hands are read from standard input";

// The help of --help; its first line is the usage line a usage error
// repeats.
inline constexpr std::string_view kCliGlobalHelp =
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

// The counts are fixed text. 16896 is 24 orders times 64 operator choices times 11 bracket forms,
// some of which are the same tree written differently. Other hands count trees: for six cards 720
// orders times 1024 operator choices times 42 bracketings give 30965760. If the way candidates are
// listed changes, these figures change with it. The text begins right after the opening bracket,
// so the usage line really is the first one.
inline constexpr std::string_view kCliSolveHelp =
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

// The remark that the solving candidate gets no line under --first is a rule
// SearchPresenter::Candidate keeps too: it returns before the trace line for the solution that
// ends the run. There is no --distinct here, since a trace lists candidates and not classes.
inline constexpr std::string_view kCliTraceHelp =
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

// The delimiter txt is needed: the example "(0-3)" holds a closing bracket followed by a quote,
// which would end a raw string without a delimiter. The form it shows is also the one the engine's
// texts use before DisplayRewrite shortens them, so a line copied from a solutions list may hold
// "(-3)", which this description does not cover.
inline constexpr std::string_view kCliCalcHelp =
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

// Limits and times in here are plain text and follow no constant, so a new line length, card limit
// or writing delay has to be entered by hand. The optional columns keep a fixed place: --distinct
// adds one after the number of solutions, --rate two more after that, and the first solution stays
// last. A script that reads the output relies on this order. A target on a hand's own line wins
// over --target, which only fills in for hands that give none.
inline constexpr std::string_view kCliBatchHelp =
    R"txt(Usage: tavimo-cli batch [--target T] [--jobs N] [--distinct] [--rate] [--cards N] < HANDS

Reads hands from standard input, one per line: four numbers separated by
blanks or tabs and optionally a fifth text, the target. Blank lines and
lines starting with "#" are skipped, and so is a UTF-8 byte order mark at
the start. For each hand, in input order, prints one line:

  TEXTS<tab>NUMBER OF SOLUTIONS<tab>FIRST SOLUTION

or TEXTS<tab>invalid for a hand that is not valid (including a line with
other than four or five texts); there a control character is shown by its
code, U+001B, and a byte that is not UTF-8 as \xFF. A line longer than
65536 bytes is not read: it prints "[line N longer than 65536
bytes]<tab>invalid". A summary goes to standard error.

Hands are solved while more are read, and each line is written as soon as
it and all lines before it are done: on a terminal at once, otherwise
within 0.1 s. Memory does not grow with the input. SIGINT or SIGTERM stops
the reading; the hands being solved are finished and written, and the
summary says that the batch was interrupted. A second signal ends it at
once, still with whole lines.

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

// The five names repeat kLevelNames in the same order, so a renamed level has to be changed in
// both places. The printed level counts from 1 and the array from 0: level 4 is kLevelNames[3],
// "困难".
inline constexpr std::string_view kCliRateHelp =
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

// Windows
// ----------------------------------------------------------------------

// Main window.
inline constexpr std::string_view kMainCaption = "Tavimo1.0";
// Without the version that kMainCaption carries, so a new version number leaves this one alone.
inline constexpr std::string_view kApplicationTitle = "Tavimo";
inline constexpr std::string_view kMessageOk = "OK";
inline constexpr std::string_view kMainLabel1 = "输入四个数";
// One literal, only moved to its own line for length; the label has no line break in it.
inline constexpr std::string_view kMainLabel2 =
    "本程序解决了输入四个数，通过四则运算获取指定解的问题，如Tavimo问题";
inline constexpr std::string_view kMainLabel3 = "呵呵，能解决别人的困难，觉得很快乐啊！";
inline constexpr std::string_view kMainLabel4 = "输入所要求的解";
// The dashes are full-width and the blank between them is part of the label.
inline constexpr std::string_view kMainLabel5 = "输入完毕了吗？点这按钮开始－－ －－";
inline constexpr std::string_view kMainLabel6 = "选择";
inline constexpr std::string_view kMainCheckBox1 = "只求一个解";
inline constexpr std::string_view kMainCheckBox2 = "加速(你觉得求解速度太慢？点这里加速吧！)";
// The blanks spread two characters over the button's width. kNameStart is the same caption without
// them, and a new wording has to go into both.
inline constexpr std::string_view kMainButton1 = "开        始";
inline constexpr std::string_view kMainButton2 = "例    子";
// Has no blanks to leave out, so there is no separate spoken name for it below, unlike the other
// three buttons.
inline constexpr std::string_view kMainButton3 = "附：自制小计算器";
inline constexpr std::string_view kMainButton4 = "说   明";
// Says that all solutions will be shown here, so it is true only until the first run fills the
// list.
inline constexpr std::string_view kMainMemo2 = "你所求的所有可能解都将显示在这里了。";
// The solutions list's context-menu entry: show one line per formula.
inline constexpr std::string_view kDistinctOnly = "只显示本质不同的解";
// Names a screen reader announces for the boxes, lists and bar, which
// have no caption of their own.
inline constexpr std::string_view kNameNumber1 = "第一个数";
// The ordinal is the only thing that tells the four boxes apart by ear, so it has to match their
// order on screen.
inline constexpr std::string_view kNameNumber2 = "第二个数";
inline constexpr std::string_view kNameNumber3 = "第三个数";
inline constexpr std::string_view kNameNumber4 = "第四个数";
inline constexpr std::string_view kNameTarget = "所要求的解";
// The list of every candidate tried; kNameSolutionList names the one with the solutions alone.
inline constexpr std::string_view kNameTraceList = "找解过程";
inline constexpr std::string_view kNameSolutionList = "所有可能解";
inline constexpr std::string_view kNameProgress = "找解进度";
// The buttons' captions without the blanks that space them out on screen,
// which a screen reader would spell out.
inline constexpr std::string_view kNameStart = "开始";
inline constexpr std::string_view kNameExample = "例子";
inline constexpr std::string_view kNameInstructions = "说明";

// The introduction in Memo1 at start-up: 41 lines, the last five a credit
// block.
inline constexpr std::string_view kMainIntroduction =
    "本程序解决的是这样一类问题：给出\n"
    "四个数，只用加、减、乘、除四种运\n"
    "算，可以加括号，每个数必须用而且\n"
    "只能用一次，算出所要求的结果。\n"
    "最典型的就是“算24点”：任意抽\n"
    "四张扑克牌，用四则运算凑出24。\n"
    "比如输入 7，-7，3，-3 这四个数，\n"
    "四个数的排列有24种，三个运算符的\n"
    "选法有64种，括号的形式有11种，\n"
    "合起来一共有16896种可能的算式。\n"
    "这么多算式一个一个地去试，又枯燥\n"
    "又容易漏掉；而这种大量重复的工作\n"
    "正好是计算机最擅长的，所以交给程\n"
    "序来做最合适。\n"
    "本程序一下子就能找出所有的解，如\n"
    "果无解，它也会告诉你。比如上面的\n"
    "例子，-7*(-3-3/7)=24 就是一个解，\n"
    "其余的十五个解程序也都能找出来。\n"
    "本程序的优点：\n"
    "1.支持负数和小数；\n"
    "2.所要求的解可以是任意实数，不只\n"
    "  是24；\n"
    "3.能求出所有的解，一个也不漏。\n"
    "另外还附带了一个小计算器，可以计\n"
    "算含有+-*/和括号的表达式，点下面\n"
    "的“附：自制小计算器”按钮就能打开\n"
    "它。\n"
    "点“例子”按钮可以看一个例子。\n"
    "\n"
    "几点说明：本程序用C++和Qt 6编写，\n"
    "在Linux桌面上运行；程序很小，只有\n"
    "一个可执行文件，编译好就能直接运\n"
    "行，也可以安装到系统里；完全免费，\n"
    "欢迎随意使用，也欢迎分享给朋友。\n"
    "有问题或建议，请到Tavimo项目留言。\n"
    "祝你玩得开心！\n"
    "                    Tavimo项目 制作\n"
    "                      版本：Tavimo 1.0\n"
    "                        C++20 / Qt 6\n"
    "                          免费软件\n"
    "                             谢谢使用！";

// The instructions box: one line. The middle stretch keeps its wording,
// except that this program runs on Linux, not Windows.
inline constexpr std::string_view kInstructions =
    "本程序用C++20和Qt 6编写，"
    "版本1.0;优点是支持负数和浮点数，可以求所有解,还可以算其它点（网上其它程序没有的功能）。在Linux下运行。"
    " 联系方式：请到Tavimo项目的问题列表留言。作者：Tavimo项目";

// Calculator window.
inline constexpr std::string_view kCalculatorCaption = "Form2";
inline constexpr std::string_view kCalculatorLabel1 = "附：自己制作的小计算器";
inline constexpr std::string_view kCalculatorLabel2 = "只能算+-*/(  ) ";
// Teaches the subtraction from zero that the help of calc describes: -7 is entered as (0-7). The
// digit in "-７" is full-width and belongs to the label, not to something to type.
inline constexpr std::string_view kCalculatorLabel3 = "如果是负数请输入(0-数 )如-７为(0-7)";
inline constexpr std::string_view kCalculatorLabel4 = "请输入表达式";
inline constexpr std::string_view kCalculatorLabel5 =
    "制作：Tavimo项目（用C++和Qt 6编写的免费程序）";
inline constexpr std::string_view kCalculatorButton1 = "计算";
// Shows a negative number in brackets, multiplication before addition and a division by a negative
// number: 7 + (-24) - (-12) = -5.
inline constexpr std::string_view kCalculatorSample = "7+(0-3)*8-24/(0-2)";
// Holds the result's place until something has been computed.
inline constexpr std::string_view kCalculatorResultPrompt = "结果将在这里显示";
inline constexpr std::string_view kNameExpression = "表达式";
inline constexpr std::string_view kNameResult = "结果";

// Practice window.
// ----------------------------------------------------------------------
inline constexpr std::string_view kPracticeCaption = "24点练习";
// The practice window's own message box answers in Chinese; the main
// window's keeps its "OK".
inline constexpr std::string_view kPracticeOk = "确定";
inline constexpr std::string_view kPracticeLevel = "级别";
inline constexpr std::string_view kPracticeRange = "牌面";
inline constexpr std::string_view kPracticeRanges[] = {"1–13", "1–10", "0–9"};
inline constexpr std::string_view kPracticeTarget = "目标";
inline constexpr std::string_view kPracticeCards = "这手牌";
inline constexpr std::string_view kPracticeAnswerLabel = "你的算式";
inline constexpr std::string_view kPracticeAnswerHelp =
    "也可以输入算式：每张牌用一次，只用 + − × ÷ 和括号（也可以打 - * /），按回车提交";
// Captions with their keyboard mnemonics (Alt and the letter).
inline constexpr std::string_view kPracticeLevelCaption = "级别(&L)";
inline constexpr std::string_view kPracticeRangeCaption = "牌面(&R)";
inline constexpr std::string_view kPracticeTargetCaption = "目标(&T)";
inline constexpr std::string_view kPracticeAnswerCaption = "你的算式(&E)";
// Playing by pressing: the operators as shown and as a screen reader names them.
inline constexpr std::string_view kPracticeOperatorCaptions[] = {"+", "−", "×", "÷"};
inline constexpr std::string_view kPracticeOperatorNames[] = {"加", "减", "乘", "除"};
inline constexpr std::string_view kPracticeChosen = "已选";
// What the presses built so far, as a screen reader names its line.
inline constexpr std::string_view kPracticeBuilt = "已组成的算式";
inline constexpr std::string_view kPracticeUndo = "撤销";
inline constexpr std::string_view kPracticeRestart = "重来";
inline constexpr std::string_view kPracticePlayHelp =
    "点一张牌、一个运算、再一张牌，两张牌合成一张；键盘：1–4 选牌，+ - * / 选运算，退格撤销";
inline constexpr std::string_view kPracticeCopy = "复制结果";
inline constexpr std::string_view kPracticeNoDailyYet = "今天还没有玩今日一题，按 F5 开始。";
inline constexpr std::string_view kPracticeDailyReplay = "今日一题今天已经记过成绩，这次练习不计入统计。";
inline constexpr std::string_view kPracticeDailyName = "今日一题";
inline constexpr std::string_view kPracticeStoreName = "保存";
inline constexpr std::string_view kPracticeTargetNext = "新目标从下一手起生效，按 F2 发牌。";
// The timed challenge.
inline constexpr std::string_view kPracticeChallengeCaption = "限时(&M)";
inline constexpr std::string_view kPracticeChallengeName = "限时";
inline constexpr std::string_view kPracticeChallengeLengths[] = {"1 分钟", "3 分钟", "5 分钟"};
inline constexpr std::string_view kPracticeChallenge = "限时挑战 F6";
// The challenge's name, and the title of its hands' line.
inline constexpr std::string_view kPracticeChallengeLineName = "限时挑战";
inline constexpr std::string_view kPracticeChallengeHandTitle = "限时挑战 ";
inline constexpr std::string_view kPracticeChallengeSkip = "跳过了，这手牌不得分。";
inline constexpr std::string_view kPracticeChallengeNoHelp = "限时挑战中不能看提示或答案，按 F2 跳过这手牌。";
inline constexpr std::string_view kPracticeSubmit = "提 交";
inline constexpr std::string_view kPracticeNext = "发牌 F2";
inline constexpr std::string_view kPracticeHint = "提示 F3";
inline constexpr std::string_view kPracticeShowAnswer = "看答案 F4";
inline constexpr std::string_view kPracticeDaily = "今日一题 F5";
inline constexpr std::string_view kPracticeNotes = "提示和答案";
inline constexpr std::string_view kPracticeVerdict = "结果";
// A card's place as a screen reader names it, with its value when it holds one.
inline constexpr std::string_view kPracticeCardPlace = "牌{1}";
inline constexpr std::string_view kPracticeCardValue = "牌{1}: {2}";
inline constexpr std::string_view kPracticeStatistics = "统计";
inline constexpr std::string_view kPracticeTime = "用时";
inline constexpr std::string_view kPracticeNoHand = "请先发牌（F2）。";
inline constexpr std::string_view kPracticeTargetInvalid = "目标不是合法的数，请改正后再发牌。";
inline constexpr std::string_view kPracticeNoHandFound = "这个牌面范围和目标下找不到有解的牌。";
inline constexpr std::string_view kPracticeNoMoreHints = "没有更多提示了，按 F4 看答案。";
// The mean times' line as a screen reader names it, and a level's mean
// (or success rate) before there is one.
inline constexpr std::string_view kPracticeMeanTime = "平均用时 ";
inline constexpr std::string_view kPracticeNoTime = "—";
// Playing by pressing cards.
inline constexpr std::string_view kPlayDivisionByZero = "不能除以0，请换一张牌或换个运算。";
inline constexpr std::string_view kPlayTooLarge = "结果太大，请换个运算。";
inline constexpr std::string_view kPlayPickFirst = "请先选一张牌，再选运算。";
// The statistics file could not be read: the user is told once, where the
// old file was kept.
inline constexpr std::string_view kPracticeSettingsDamaged =
    "练习统计文件已损坏或无法读取，统计已从零开始。原文件保存为：";
inline constexpr std::string_view kPracticeSettingsNotKept =
    "练习统计文件已损坏或无法读取，统计已从零开始。原文件无法备份：";
// A change could not be written: the window keeps counting, and says so once.
inline constexpr std::string_view kPracticeSettingsNotWritten = "统计无法保存，文件或文件夹不可写：";
inline constexpr std::string_view kPracticeSettingsLocked = "统计暂时无法保存，文件被另一个程序锁住：";
// The disk is full: nothing was written, the file is as it was.
inline constexpr std::string_view kPracticeSettingsFull = "统计无法保存，磁盘已满：{1}";
// The file cannot be read (its permissions): it is not damaged, nothing is
// written over it, and it is read again with the next change.
inline constexpr std::string_view kPracticeSettingsUnreadable =
    "练习统计文件没有读取权限，统计暂时从零显示，文件保持原样，能读取时再读入：{1}";
// The file became damaged while the window was open: left as it is.
inline constexpr std::string_view kPracticeSettingsDamagedSince =
    "统计无法保存，练习统计文件已损坏，文件保持原样：{1}";
// Said after one of the above when the change was kept beside the file.
inline constexpr std::string_view kPracticeChangesJournaled = "这次的改动已另存，能写入时补写：{1}";
// A journal beside the file could not be read whole: what it held whole
// was taken in, and it was moved aside.
inline constexpr std::string_view kPracticeJournalDamaged = "另存的统计记录已损坏，无法补写，原文件已移到：{1}";
inline constexpr std::string_view kPracticeJournalPartly =
    "另存的统计记录不完整，其中完整的 {1} 条已补写，原文件已移到：{2}";
// A file far larger than any record of play is not read at all.
inline constexpr std::string_view kPracticeSettingsTooLarge =
    "练习统计文件太大，不是练习记录，统计已从零开始。原文件保存为：";
// Changes that could not be written when the window closed were written
// at this start.
inline constexpr std::string_view kPracticeJournalApplied = "上次关闭时未能写入的统计已补写。";
// The window closes with changes it cannot write: kept beside the file
// for the next start, or lost.
inline constexpr std::string_view kPracticeCloseJournaled =
    "统计暂时无法写入，这次的改动已另存，下次打开练习时补写：";
inline constexpr std::string_view kPracticeCloseLost = "统计无法保存，这次的改动未能写入：";

// The game's sentences, whole, with numbered places for texts.h's Format.
// A hand is "手" (今日一题 is the day's hand's name); seconds are "12.3 秒".
inline constexpr std::string_view kPracticeHandLine = "级别：{1}    目标 {2}";
// {1} is the day's number, {2} its date.
inline constexpr std::string_view kPracticeDailyHandTitle = "今日一题 第 {1} 期 {2}    ";
inline constexpr std::string_view kPracticePastHandTitle = "往期 第 {1} 期 {2}    ";
// A past day's hand is played outside the days in a row and the statistics.
inline constexpr std::string_view kPracticePastNotCounted = "往期的牌不计入连续天数和统计。";
inline constexpr std::string_view kPracticePastOutOfRange = "只能玩今天以前、第 1 期以后的往期。";
// The archive of past days: its button, its dialog and one line each.
inline constexpr std::string_view kPracticePastCaption = "往期 F7";
inline constexpr std::string_view kPracticePastTitle = "往期";
inline constexpr std::string_view kPracticePastPrompt = "选一期再玩一次（不计入统计）：";
inline constexpr std::string_view kPracticePastLine = "第 {1} 期  {2}  {3}";
inline constexpr std::string_view kPracticePastStates[] = {"未玩", "未解", "已解"};
inline constexpr std::string_view kPracticePastPlay = "玩这一期";
inline constexpr std::string_view kPracticePastCancel = "取消";
inline constexpr std::string_view kPracticePastNone = "还没有往期。";
// A same-hands challenge from a link: its hands' title, its refusal and its end.
inline constexpr std::string_view kPracticeLinkHandTitle = "挑战 {1}/{2}    ";
inline constexpr std::string_view kPracticeLinkNoHands = "这个挑战链接发不出牌。";
inline constexpr std::string_view kPracticeLinkEndAll = "挑战结束：{1} 手全部解出，用时 {2} 秒，提示 {3} 次。按 F2 发下一手。";
inline constexpr std::string_view kPracticeLinkEndSome = "挑战结束：{1} 手解出 {4} 手，用时 {2} 秒，提示 {3} 次。按 F2 发下一手。";
// A link that does not read, by what is wrong with it.
inline constexpr std::string_view kPracticeLinkBadForm = "挑战链接不完整或格式不对。";
inline constexpr std::string_view kPracticeLinkBadVersion = "这个挑战链接来自更新的版本。";
inline constexpr std::string_view kPracticeLinkBadField = "挑战链接里的设置不对。";
// The page's button that makes a same-hands link, and the one that shares its end.
inline constexpr std::string_view kPracticeMakeLink = "发起挑战";
inline constexpr std::string_view kPracticeLinkShare = "分享";
inline constexpr std::string_view kPracticeTimeShown = "用时 {1} 秒";
inline constexpr std::string_view kPracticeDaysInARow = "今日一题连续解出 {1} 天";
// {1} is the expression that solved the hand with its value: "(9+3)×(8-6) = 24".
inline constexpr std::string_view kPracticeSolvedIn = "正确！{1}，用时 {2} 秒。按 F2 发下一手。";
inline constexpr std::string_view kPracticeSolvedNotCounted = "正确！{1}，用时 {2} 秒。按 F2 发下一手。（不计入统计）";
inline constexpr std::string_view kPracticeSolvedAfterHint =
    "正确！{1}，用时 {2} 秒。看过提示，这手不计入连对。按 F2 发下一手。";
inline constexpr std::string_view kPracticeAnswerShown = "看了答案，这手没有解出。按 F2 发下一手。";
// A hand in play when the window closed, back at the next start.
inline constexpr std::string_view kPracticeResumed = "接着上次没打完的这手牌。";
inline constexpr std::string_view kPracticeSolvedAgain = "{1}这手牌已经结束了，按 F2 发下一手。";
// Leaving a hand in play while a streak runs: the same key again leaves it.
inline constexpr std::string_view kPracticeLeaveStreak = "再按一次跳过，连对 {1} 将中断";
// The presses built an expression that misses: "(12+4)×(9−1) 等于 128，不是 24。"
inline constexpr std::string_view kPracticePlayedValue = "{1} 等于 {2}，不是 {3}。";
inline constexpr std::string_view kPracticeNoSuchLevel = "这个牌面范围内找不到“{1}”的牌，发了一手“{2}”的。";
inline constexpr std::string_view kPracticeAnswersHeading = "本质不同的解共 {1} 个：";
inline constexpr std::string_view kPracticeStep = "第{1}步：{2}";
inline constexpr std::string_view kPracticeCopiedLine = "已复制：{1}";
inline constexpr std::string_view kPracticePaused = "已暂停：牌已盖上，回到窗口继续。";
// The timed challenge: its line while it runs, its end, its best scores.
inline constexpr std::string_view kPracticeChallengeLine = "限时挑战 {1} {2}    剩余 {3}  得分 {4}";
inline constexpr std::string_view kPracticeChallengeLineBest = "限时挑战 {1} {2}    剩余 {3}  得分 {4}  最佳 {5}";
inline constexpr std::string_view kPracticeChallengeRightScore = "正确！得分 {1}";
inline constexpr std::string_view kPracticeChallengeOverScore = "时间到！得分 {1}。";
inline constexpr std::string_view kPracticeChallengeOverBest = "时间到！得分 {1}，新纪录。";
inline constexpr std::string_view kPracticeBestScore = "限时挑战 {1} {2}  最佳 {3}";
inline constexpr std::string_view kPracticeNoBestScore = "限时挑战 {1} {2}  还没有成绩";
inline constexpr std::string_view kPracticeChallengeClosed = "限时挑战结束了：按 F6 再来一次，按 F2 发下一手。";
inline constexpr std::string_view kPracticeEndTitle = "时间到！";
inline constexpr std::string_view kPracticeEndScore = "得分 {1}";
inline constexpr std::string_view kPracticeEndBest = "最佳 {1}";
inline constexpr std::string_view kPracticeEndNewBest = "新纪录！";
inline constexpr std::string_view kPracticeEndAgain = "按 F6 再来一次，按 F2 发下一手。";
// The statistics' lines.
inline constexpr std::string_view kPracticeSummary =
    "已解 {1} 手  提示后解出 {2} 手  跳过 {3} 手  成功率 {4}  当前连对 {5}  最佳连对 {6}  提示 {7} 次  看答案 {8} 次";
inline constexpr std::string_view kPracticePercent = "{1}%";
inline constexpr std::string_view kPracticeMeans = "平均用时 {1}";
inline constexpr std::string_view kPracticeLevelMean = "{1} {2} 秒";
inline constexpr std::string_view kPracticeLevelNoMean = "{1} —";
// The statistics as labelled figures, for a grid on a narrow screen.
inline constexpr std::string_view kFigureSolved = "已解";
inline constexpr std::string_view kFigureSolvedWithHelp = "提示后解出";
inline constexpr std::string_view kFigureSkipped = "跳过";
inline constexpr std::string_view kFigureSuccessRate = "成功率";
inline constexpr std::string_view kFigureStreak = "当前连对";
inline constexpr std::string_view kFigureBestStreak = "最佳连对";
inline constexpr std::string_view kFigureHints = "提示";
inline constexpr std::string_view kFigureAnswers = "看答案";
inline constexpr std::string_view kFigureDaysInARow = "今日一题连续";
inline constexpr std::string_view kFigureHands = "{1} 手";
inline constexpr std::string_view kFigureTimes = "{1} 次";
inline constexpr std::string_view kFigureDays = "{1} 天";
inline constexpr std::string_view kFigureMean = "{1} 秒";
// The day's hand as a player shares it, without the answer.
// {1} is the day's number.
inline constexpr std::string_view kPracticeShareSolvedLine = "24点练习 第 {1} 期：已解，{2} 秒，提示 {3} 次";
inline constexpr std::string_view kPracticeShareAnsweredLine = "24点练习 第 {1} 期：未解（看了答案），提示 {2} 次";
inline constexpr std::string_view kPracticeShareLeftLine = "24点练习 第 {1} 期：未解，提示 {2} 次";
inline constexpr std::string_view kPracticeSharePlayingLine = "24点练习 第 {1} 期：进行中，提示 {2} 次";
// A same-hands challenge's end as a player shares it: {1} is where the page
// puts the challenge's link, and stays as written in the core's line.
inline constexpr std::string_view kPracticeLinkShareAll = "24点练习 挑战：{2} 手全部解出，用时 {3} 秒，提示 {4} 次 {1}";
inline constexpr std::string_view kPracticeLinkShareSome = "24点练习 挑战：{2} 手解出 {5} 手，用时 {3} 秒，提示 {4} 次 {1}";
// How to play, for F1 and the 帮助 button.
inline constexpr std::string_view kPracticeHelp = "帮助 F1";
inline constexpr std::string_view kPracticeHelpTitle = "怎么玩 24点练习";
inline constexpr std::string_view kPracticeHowToPlay =
    "规则：每手四张牌，每张牌用一次，只用加、减、乘、除和括号，算出目标（通常是 24）。\n"
    "\n"
    "两种玩法：\n"
    "· 按牌：点一张牌、一个运算、再一张牌，两张牌合成一张，剩下一张时自动判定。"
    "撤销退一步，重来回到发牌时。\n"
    "· 输入：在“你的算式”框里写出算式（× ÷ 或 * / 都可以），按回车提交。\n"
    "\n"
    "按键：1–4 选牌，+ - * / 选运算，退格撤销；Alt+E 到算式框；"
    "F2 发牌，F3 提示，F4 看答案，F5 今日一题，F6 限时挑战，F7 往期，F1 本帮助。\n"
    "\n"
    "统计：不看提示解出的手计入连对和平均用时；看过提示再解出的另计，并中断连对；"
    "看答案或跳过也中断连对。今日一题每天只计第一次，往期不计入连续天数和统计。限时挑战不计入统计，只记每种时长和级别的最佳得分。\n"
    "窗口最小化或隐藏时计时暂停，牌会盖上。";

// Answer check: why an answer is not right.
inline constexpr std::string_view kCheckEmpty = "请先输入算式。";
inline constexpr std::string_view kCheckCharacter = "无法识别“{1}”：只能用数、+ − × ÷ 和括号。";
inline constexpr std::string_view kCheckNumber = "无法识别的数“{1}”。";
inline constexpr std::string_view kCheckSign = "负号只能直接写在数的前面，如 (-7)。";
inline constexpr std::string_view kCheckNotACard = "“{1}”不是这手牌里的数。";
inline constexpr std::string_view kCheckTwice = "牌 {1} 用了不止一次。";
inline constexpr std::string_view kCheckMissing = "没有用到牌 {1}。";
inline constexpr std::string_view kCheckSyntax = "算式不完整，或括号不配对。";
// Two numbers with nothing between them: "“11”和“7”之间少了运算符。"
inline constexpr std::string_view kCheckOperator = "“{1}”和“{2}”之间少了运算符。";
inline constexpr std::string_view kCheckDivisionByZero = "算式里有除以0。";
inline constexpr std::string_view kCheckOverflow = "算式的值太大。";
inline constexpr std::string_view kCheckTooDeep = "括号嵌套太深。";
// A typed answer's value that misses: "算式等于 26，不是 24。"
inline constexpr std::string_view kCheckValue = "算式等于 {1}，不是 {2}。";
inline constexpr std::string_view kCheckRight = "正确！";
// An operator with nothing after it, or a bracket left open: "(10-5)*".
inline constexpr std::string_view kCheckUnfinished = "算式还没写完：运算符后面缺一个数，或者括号没有闭合。";

// The browser's pages: what the windows have no text for.
// ----------------------------------------------------------------------
inline constexpr std::string_view kWebDescription = "算24点：任意几张牌、任意目标的全部解，一个计算器，和24点练习。";
// The install sheet's screenshots, as the manifest names them.
inline constexpr std::string_view kWebScreenshotNarrow = "24点练习：在手机上发了一手牌";
inline constexpr std::string_view kWebScreenshotWide = "解题：默认题目的 16 个解";
inline constexpr std::string_view kWebSolveView = "解题";
inline constexpr std::string_view kWebCalculatorView = "计算器";
inline constexpr std::string_view kWebCardCount = "牌数";
// 解题's lead: the page takes one to six numbers, the window four.
inline constexpr std::string_view kWebSolveLead =
    "本程序解决了输入一到六个数，通过四则运算获取指定解的问题，如Tavimo问题";
inline constexpr std::string_view kWebNameNumber5 = "第五个数";
inline constexpr std::string_view kWebNameNumber6 = "第六个数";
inline constexpr std::string_view kWebStop = "停止";
inline constexpr std::string_view kWebStopped = "已停止：找到的解如下。";
inline constexpr std::string_view kWebCopy = "复制";
inline constexpr std::string_view kWebSave = "保存";
inline constexpr std::string_view kWebCopied = "已复制。";
inline constexpr std::string_view kWebCopyRefused = "浏览器不许复制，请用“保存”。";
inline constexpr std::string_view kWebListCut = "前 {1} 行，共 {2} 行：复制或保存得到全部。";
inline constexpr std::string_view kWebLoading = "正在载入……";
inline constexpr std::string_view kWebOffline = "已可离线使用。";
inline constexpr std::string_view kWebUpdated = "有新版本，重新载入即可使用。";
inline constexpr std::string_view kWebWorkerFailed = "计算出错，请重新载入页面。";
// The page's module could not start: why, and what the player can do.
inline constexpr std::string_view kWebModuleAbsent =
    "这个浏览器没有 WebAssembly（或已将它关闭，如 iPhone 的锁定模式），本页无法计算。请换用较新的浏览器，或为本站关闭锁定模式后重新载入。";
inline constexpr std::string_view kWebModuleDownload = "计算模块没有下载成功，本页无法计算。请连上网络后重新载入页面。";
inline constexpr std::string_view kWebModuleStart =
    "计算模块无法在这个浏览器里启动，本页无法计算。请把浏览器更新到最新版本，或换用其他浏览器。";
inline constexpr std::string_view kWebShare = "分享结果";
inline constexpr std::string_view kWebShared = "已分享。";
inline constexpr std::string_view kWebSound = "声音";
// The key beside a number box that turns its sign (a phone's number pad may have no minus).
inline constexpr std::string_view kWebSignKey = "±";
inline constexpr std::string_view kWebSignKeyName = "{1}：改变正负号";
inline constexpr std::string_view kWebExport = "导出统计";
inline constexpr std::string_view kWebImport = "导入统计";
inline constexpr std::string_view kWebImportFailed = "这个文件不是 Tavimo 的练习统计，没有导入。";
inline constexpr std::string_view kWebStorageRefused = "浏览器不许保存统计：这个页面里照常计数，关闭后不会保留。";
inline constexpr std::string_view kWebStorageFull = "浏览器的存储已满，统计无法保存：这个页面里照常计数。";
inline constexpr std::string_view kWebStoppedNone = "已停止：还没有找到解。";
inline constexpr std::string_view kWebReload = "重新载入";
inline constexpr std::string_view kWebImportTooLarge = "这个文件超过 1 MiB，不是 Tavimo 的练习统计，没有导入。";
inline constexpr std::string_view kWebImportDamaged = "这个文件里的练习统计已损坏，没有导入。";
// The question before an import replaces the statistics: the lines of the
// statistics kept now and of the file's.
inline constexpr std::string_view kWebImportQuestion = "导入会替换这个浏览器里的全部练习统计（今日一题和最佳得分也一样）。";
inline constexpr std::string_view kWebImportNow = "现在：{1}";
inline constexpr std::string_view kWebImportThen = "导入后：{1}";
inline constexpr std::string_view kWebImportReplace = "替换";
inline constexpr std::string_view kWebImportCancel = "取消";
// The browser did not make the site's storage persistent.
inline constexpr std::string_view kWebStorageMayClear =
    "浏览器可能会清除这里保存的统计（如 Safari 在七天没有访问之后）：请不时用“导出统计”留一份。";

// 24点练习 on the page: the groups named for what they hold, the settings
// folded into one line, the way to the next hand, the challenge's end.
inline constexpr std::string_view kWebCardsGroup = "卡牌";
inline constexpr std::string_view kWebOperatorsGroup = "运算";
inline constexpr std::string_view kWebChoicesFold = "级别 {1} · 牌面 {2} · 目标 {3}";
inline constexpr std::string_view kWebNextHand = "下一手";
inline constexpr std::string_view kWebFirstHand = "发牌";
inline constexpr std::string_view kWebSkip = "跳过这手";
inline constexpr std::string_view kWebAutoDeal = "解出后自动发下一手";
inline constexpr std::string_view kWebHaptics = "振动";
inline constexpr std::string_view kWebDealt = "发了新牌：{1}";
// F6 is the browser's own key (the address bar): the page's challenge key is C.
inline constexpr std::string_view kWebChallenge = "限时挑战 C";
inline constexpr std::string_view kWebChallengeKeyHelp = "在网页上，限时挑战用 C 键开始：F6 留给浏览器。";
inline constexpr std::string_view kWebRemaining = "剩余 {1} 秒";
inline constexpr std::string_view kWebFigureScore = "得分";
inline constexpr std::string_view kWebFigureBest = "最佳";
inline constexpr std::string_view kWebFigureSolved = "解出";
inline constexpr std::string_view kWebFigureSkipped = "跳过";
inline constexpr std::string_view kWebAgain = "再来";
inline constexpr std::string_view kWebChallengeShareLine = "24点练习 限时挑战 {1} 分钟：得分 {2}，解出 {3} 手，跳过 {4} 手";

// ----------------------------------------------------------------------
// The race rooms' server: what it tells the players.
// ----------------------------------------------------------------------
inline constexpr std::string_view kRoomHandWon = "{1} 赢了这一手：{2}";
inline constexpr std::string_view kRoomNoSolution = "无解";
inline constexpr std::string_view kRoomTimeUp = "时间到，没有人答对。答案：{1}";
inline constexpr std::string_view kRoomTimeUpNoSolution = "时间到，没有人答对：这手牌无解。";
inline constexpr std::string_view kRoomWrongLocked = "{1}{2} 秒后才能再答。";
inline constexpr std::string_view kRoomNoSolutionPenalty = "这手牌有解：“无解”扣 1 分，{1} 秒后才能再答。";
inline constexpr std::string_view kRoomNoSolutionNotHere = "这个牌面和目标下每手牌都有解，不能答“无解”。";
inline constexpr std::string_view kRoomStillLocked = "答错后要等一会儿：{1} 秒后才能再答。";
inline constexpr std::string_view kRoomHandNotOpen = "现在没有在答的牌，请等下一手。";
inline constexpr std::string_view kRoomTooFast = "发得太快了，请稍后再试。";
inline constexpr std::string_view kRoomRequestTooLarge = "请求太大，没有处理。";
inline constexpr std::string_view kRoomNameEmpty = "请填写你的名字。";
inline constexpr std::string_view kRoomNameTooLong = "名字最多 {1} 个字。";
inline constexpr std::string_view kRoomNameControl = "名字里不能有控制字符。";
inline constexpr std::string_view kRoomNameTaken = "房间里已经有人叫这个名字了。";
inline constexpr std::string_view kRoomFull = "房间已满：最多 {1} 名玩家。";
inline constexpr std::string_view kRoomLocked = "房间已锁定，不能加入。";
inline constexpr std::string_view kRoomRemoved = "你被房主移出了房间。";
inline constexpr std::string_view kRoomOnlyHost = "只有房主能这样做。";
inline constexpr std::string_view kRoomNeedPlayers = "至少要 {1} 名玩家才能开始对战。";
inline constexpr std::string_view kRoomNotNow = "对战进行中，现在不能这样做。";
inline constexpr std::string_view kRoomGameOver = "对战结束：{1} 获胜。";

// ----------------------------------------------------------------------
// The page's race view (对战) and its projector (投影).
// ----------------------------------------------------------------------
inline constexpr std::string_view kRaceView = "对战";
inline constexpr std::string_view kRaceCreate = "建房间";
inline constexpr std::string_view kRaceJoin = "加入";
inline constexpr std::string_view kRaceCode = "房间号";
inline constexpr std::string_view kRaceName = "你的名字";
inline constexpr std::string_view kRaceHands = "手数";
inline constexpr std::string_view kRaceStart = "开始对战";
inline constexpr std::string_view kRaceRematch = "再来一局";
inline constexpr std::string_view kRaceRanking = "名次";
inline constexpr std::string_view kRaceDisconnected = "连接断开…";
inline constexpr std::string_view kRaceReconnecting = "正在重新连接……";
inline constexpr std::string_view kRaceRoomCode = "房间号：{1}";
inline constexpr std::string_view kRaceLink = "邀请链接";
inline constexpr std::string_view kRaceNotFound = "没有这个房间：请核对房间号。";
inline constexpr std::string_view kRaceJoinFailed = "没有加入：{1}";
inline constexpr std::string_view kRaceNoServer = "连不上对战的服务器。";
inline constexpr std::string_view kRaceProjector = "投影";
inline constexpr std::string_view kRaceLock = "锁定房间";
inline constexpr std::string_view kRaceUnlock = "解除锁定";
inline constexpr std::string_view kRaceRemove = "移出";
inline constexpr std::string_view kRaceRemoveName = "移出 {1}";
inline constexpr std::string_view kRacePlayerCount = "{1} 名玩家";
inline constexpr std::string_view kRaceHandNumber = "第 {1} 手，共 {2} 手";
inline constexpr std::string_view kRaceClock = "还剩 {1} 秒";
inline constexpr std::string_view kRaceWaiting = "等房主开始对战。";
inline constexpr std::string_view kRaceStanding = "第 {1} 名　{2}　{3} 分";
inline constexpr std::string_view kRaceHost = "（房主）";
inline constexpr std::string_view kRaceHideNames = "隐藏名字";
inline constexpr std::string_view kRaceWinnerRank = "这一手的赢家现在排第 {1} 名。";
inline constexpr std::string_view kRaceScanToJoin = "扫码加入，或打开链接：";

// ----------------------------------------------------------------------
// The page's 同屏对战: two players on one screen.
// ----------------------------------------------------------------------
inline constexpr std::string_view kDuelView = "同屏对战";
inline constexpr std::string_view kDuelPlayerNames[] = {"玩家一", "玩家二"};
inline constexpr std::string_view kDuelBuzzers[] = {"玩家一：我知道了", "玩家二：我知道了"};
inline constexpr std::string_view kDuelKey = "{1} 键";
inline constexpr std::string_view kDuelScore = "{1}　{2} 分";
inline constexpr std::string_view kDuelStart = "开始";
inline constexpr std::string_view kDuelLead = "两人对坐，手机平放在中间。谁先知道就按自己的“我知道了”，然后在 {1} 秒内在自己这边算出来。";
inline constexpr std::string_view kDuelClock = "还剩 {1} 秒";
inline constexpr std::string_view kDuelRight = "{1} 答对了，得 1 分。";
inline constexpr std::string_view kDuelWrong = "{1} 答错了：{2}{3} 得 1 分。";
inline constexpr std::string_view kDuelTimeUp = "{1} 没在 {2} 秒内答出，{3} 得 1 分。";
inline constexpr std::string_view kDuelOver = "同屏对战结束：{1} 获胜。";
inline constexpr std::string_view kDuelDraw = "同屏对战结束：平局。";


}  // namespace tavimo::texts
