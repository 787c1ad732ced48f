// SPDX-License-Identifier: GPL-3.0-or-later
#include <new>
#include <string_view>

#include "arguments.h"
#include "commands.h"
#include "line_writer.h"
#include "message.h"
#include "tavimo/evaluator.h"
#include "tavimo/number_text.h"
#include "tavimo/texts.h"

namespace tavimo::cli {

int CalcCommand(std::span<const std::string_view> arguments) {
  const ParsedArguments parsed = ParseArguments(arguments, {});
  if (parsed.help) {
    Out().Raw(HelpText("calc"));
    return 0;
  }
  if (parsed.positionals.empty()) throw UsageError(std::string(texts::kCliNoExpression));
  if (parsed.positionals.size() > 1) {
    throw UsageError(std::string(texts::kCliOneExpression));
  }
  const std::string_view expression = parsed.positionals.front();
  if (expression.empty()) throw UsageError(std::string(texts::kCliEmptyExpression));

  try {
    Out().Line(CalculatorText(Evaluate(expression)));
    return 0;
  } catch (const std::bad_alloc&) {
    // Not the expression's fault: said as out of memory, exit 70.
    throw;
  } catch (...) {
    // Like the calculator window: one message whatever went wrong.
    Err().Line(texts::kCalculatorFailure);
    return kExitBadInput;
  }
}

}  // namespace tavimo::cli
