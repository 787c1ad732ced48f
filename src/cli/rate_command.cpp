// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <string_view>

#include "arguments.h"
#include "commands.h"
#include "line_writer.h"
#include "message.h"
#include "rating_text.h"
#include "tavimo/candidates.h"
#include "tavimo/rating.h"
#include "tavimo/texts.h"

namespace tavimo::cli {

// Rates one hand and prints the rating columns, a tab and the level's name on stdout. A wrong
// count of numbers leaves as UsageError, which RunCommandLine turns into status 64; rejected input
// and a hand without a rating return their own statuses, with the text on stderr.
int RateCommand(std::span<const std::string_view> arguments) {
  const ParsedArguments parsed = ParseArguments(arguments, {});
  if (parsed.help) {
    Out().Raw(HelpText("rate"));
    return 0;
  }
  // This local does not hide the namespace: a name before :: is looked up without regard to
  // variables.
  const auto& texts = parsed.positionals;
  if (texts.size() < 4) throw UsageError(std::string(texts::kCliFourNumbers));
  if (texts.size() > 5) throw UsageError(std::string(texts::kCliTooManyNumbers));

  PuzzleInput input;
  try {
    // Four or five texts remain here: 1 2 3 4 is rated for 24, 1 2 3 4 10 for 10.
    input = ReadPuzzleInput(texts[0], texts[1], texts[2], texts[3],
                            texts.size() == 5 ? texts[4] : std::string_view("24"));
  } catch (const InputFailure&) {
    // The message solve gives for the same input.
    Err().Line(texts::kInputFailure);
    return kExitBadInput;
  }
  // Out of memory leaves as std::bad_alloc: said once, exit 70.
  const auto rating = RateHand(input);
  if (!rating) {
    Err().Line(FailureMessage({texts::kCliNoRating}));
    return kExitNoSolution;
  }
  Out().Line(RatingColumns(*rating) + '\t' + std::string(LevelName(rating->level)));
  return kExitSolved;
}

}  // namespace tavimo::cli
