// SPDX-License-Identifier: GPL-3.0-or-later
// The core as the browser's module: the search of four cards in the
// candidates' order and of one to six cards, the calculator and the
// rating. Plain C functions that take and give UTF-8 texts; a run hands its
// lines, captions and progress to the page's worker as it goes (js_hooks.h)
// and returns how it ended as a JSON object.

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "js_hooks.h"
#include "json_text.h"
#include "tavimo/candidates.h"
#include "tavimo/card_run.h"
#include "tavimo/evaluator.h"
#include "tavimo/hand_summary.h"
#include "tavimo/number_text.h"
#include "tavimo/rating.h"
#include "tavimo/search_presenter.h"
#include "tavimo/texts.h"

namespace tavimo::web {
namespace {

std::string gReply;  // what the last call returned: valid until the next call

const char* Reply(std::string text) {
  gReply = std::move(text);
  return gReply.c_str();
}

// The end of a run as the page reads it.
std::string_view EndName(SearchEnd end) {
  switch (end) {
    case SearchEnd::InputRejected: return "input";
    case SearchEnd::FirstSolution: return "first";
    case SearchEnd::Finished: return "finished";
    case SearchEnd::OutOfMemory: return "memory";
    case SearchEnd::Failed: break;
  }
  return "failed";
}

std::string RunReply(std::string_view end, std::int64_t tried, std::int64_t solutions, std::int64_t classes,
                     const std::string& status, const std::string& message) {
  JsonObject reply;
  reply.Text("end", end);
  reply.Number("tried", tried);
  reply.Number("solutions", solutions);
  reply.Number("classes", classes);
  reply.Text("status", status);
  reply.Text("message", message);
  return reply.Close();
}

// The window of a run of four cards, shown through the page.
class PageView final : public SearchView {
 public:
  explicit PageView(LineBatches& lines) : lines_(lines) {}

  void SetStatusText(const std::string& text) override {
    status_ = text;
    if (pace_.Due()) SendStatus(status_);
  }
  void AddTraceLine(const std::string& text) override { lines_.Add(kTraceList, text); }
  void AddSolutionLine(const std::string& text, bool opensClass) override {
    lines_.Add(opensClass ? kSolutionList : kSolutionInClassList, text);
  }
  void SetProgressMax(int maximum) override { maximum_ = maximum; }
  void SetProgressPosition(int position) override {
    position_ = position;
    if (pace_.Due()) Progress();
  }
  void SetProgressPositions(int, int last) override { SetProgressPosition(last); }
  void ShowMessage(const std::string& text) override { message_ = text; }

  void Progress() {
    lines_.Flush();
    SendProgress(position_, maximum_);
  }
  const std::string& status() const { return status_; }
  const std::string& message() const { return message_; }

 private:
  LineBatches& lines_;
  Pace pace_;
  std::string status_;
  std::string message_;
  int maximum_ = 0;
  int position_ = 0;
};

// The lines of a run of one to six cards, to the page.
class PageOutput final : public CardRunOutput {
 public:
  explicit PageOutput(LineBatches& lines) : lines_(lines) {}
  void Started(std::int64_t candidates) override {
    candidates_ = candidates;
    SendProgress(0, static_cast<double>(candidates));
  }
  bool Line(const std::string& text) override {
    lines_.Add(kSolutionList, text);
    return true;
  }
  void Progress(std::int64_t tried) override {
    if (!pace_.Due()) return;
    lines_.Flush();
    SendProgress(static_cast<double>(tried), static_cast<double>(candidates_));
  }
  // The list is built before its first line: the bar moves by the trees
  // done, in the candidates' measure.
  void Building(std::int64_t done, std::int64_t total) override {
    if (total <= 0 || !pace_.Due()) return;
    SendProgress(static_cast<double>(candidates_) * static_cast<double>(done) / static_cast<double>(total),
                 static_cast<double>(candidates_));
  }

 private:
  LineBatches& lines_;
  Pace pace_;
  std::int64_t candidates_ = 0;
};

std::string SolveFour(std::span<const std::string_view> cards, std::string_view target, bool first, bool trace,
                      bool distinct) {
  LineBatches lines;
  PageView view(lines);
  const SearchResult result =
      ShowSearch(cards[0], cards[1], cards[2], cards[3], target,
                 {.FirstSolutionOnly = first, .FastMode = !trace, .Distinct = distinct && !first}, view);
  view.Progress();
  SendStatus(view.status());
  return RunReply(EndName(result.end), result.triedCount, result.solutionCount, result.distinctCount,
                  view.status(), view.message());
}

// As the command line lists them: a traced run lists every candidate, a
// solving run its solutions (with distinct, the first of each class).
std::string SolveCards(std::span<const std::string_view> cards, std::string_view target, bool first, bool trace,
                       bool distinct) {
  CardHand hand;
  try {
    hand = ReadCardHand(cards, target);
  } catch (const InputFailure&) {
    SendStatus(std::string(texts::kInputFailure));
    return RunReply("input", 0, 0, 0, "", std::string(texts::kInputFailure));
  }
  LineBatches lines;
  PageOutput output(lines);
  const CardRunResult result =
      RunCards(hand, {.first = first, .distinct = distinct && !first, .trace = trace}, output);
  lines.Flush();
  SendProgress(static_cast<double>(result.tried), static_cast<double>(result.candidates));
  const std::string status = result.stoppedAtFirst ? FirstSolutionCaption(result.tried)
                                                   : ClosingCaption(result.tried, result.solutions);
  const std::string message = result.stoppedAtFirst ? FirstSolutionMessage(result.first)
                                                    : ClosingMessage(result.tried, result.solutions, result.first);
  SendStatus(status);
  return RunReply(result.stoppedAtFirst ? "first" : "finished", result.tried, result.solutions,
                  result.classes.value_or(0), status, message);
}

std::vector<std::string_view> Cards(const char* const* cards, int count) {
  std::vector<std::string_view> texts;
  for (int n = 0; n < count; ++n) texts.emplace_back(cards[n]);
  return texts;
}

}  // namespace
}  // namespace tavimo::web

extern "C" {

// Sets the decimal separator the number texts are read and written with.
EMSCRIPTEN_KEEPALIVE void tavimo_set_decimal_separator(int separator) {
  tavimo::SetDecimalSeparator(static_cast<char>(separator));
}

// One search. `cards` holds `count` texts (1 to 6). Four cards take the
// fixed walk of 16896 candidates, as on the command line.
EMSCRIPTEN_KEEPALIVE const char* tavimo_solve(const char* const* cards, int count, const char* target, int first,
                                             int trace, int distinct) {
  using namespace tavimo::web;
  const std::vector<std::string_view> texts = Cards(cards, count);
  try {
    if (count < 1 || count > tavimo::kMaxCards) return Reply(RunReply("failed", 0, 0, 0, "", ""));
    if (count == 4) return Reply(SolveFour(texts, target, first != 0, trace != 0, distinct != 0));
    return Reply(SolveCards(texts, target, first != 0, trace != 0, distinct != 0));
  } catch (const std::bad_alloc&) {
    const std::string text(tavimo::texts::kOutOfMemory);
    return Reply(RunReply("memory", 0, 0, 0, text, text));
  }
}

// A hand's summary without its lines, as tavimo-cli batch gives it:
// {"solutions", "classes", "first"}, or {"input": message}.
EMSCRIPTEN_KEEPALIVE const char* tavimo_summarise(const char* const* cards, int count, const char* target,
                                                 int distinct) {
  using namespace tavimo::web;
  JsonObject reply;
  try {
    const std::vector<std::string_view> texts = Cards(cards, count);
    const tavimo::HandResult result = tavimo::SummariseHand(texts, target, distinct != 0);
    reply.Number("solutions", result.summary.solutionCount);
    reply.Number("classes", result.summary.distinctCount);
    reply.Text("first", result.summary.firstSolution);
  } catch (const tavimo::InputFailure&) {
    reply.Text("input", tavimo::texts::kInputFailure);
  }
  return Reply(reply.Close());
}

// The calculator: {"value": text} or {"failure": the calculator's message}.
EMSCRIPTEN_KEEPALIVE const char* tavimo_calc(const char* expression) {
  using namespace tavimo::web;
  JsonObject reply;
  try {
    reply.Text("value", tavimo::CalculatorText(tavimo::Evaluate(expression)));
  } catch (...) {
    reply.Text("failure", tavimo::texts::kCalculatorFailure);
  }
  return Reply(reply.Close());
}

// The rating of four cards: {"seconds", "level", "name"}, {"none": true}
// when the hand has no solution, {"input": message} when a text does not
// convert.
EMSCRIPTEN_KEEPALIVE const char* tavimo_rate(const char* a, const char* b, const char* c, const char* d,
                                            const char* target) {
  using namespace tavimo::web;
  JsonObject reply;
  try {
    const auto rating = tavimo::RateHand(tavimo::ReadPuzzleInput(a, b, c, d, target));
    if (rating) {
      reply.Double("seconds", rating->seconds);
      reply.Number("level", rating->level);
      reply.Text("name", tavimo::LevelName(rating->level));
    } else {
      reply.Bool("none", true);
    }
  } catch (const tavimo::InputFailure&) {
    reply.Text("input", tavimo::texts::kInputFailure);
  }
  return Reply(reply.Close());
}

}  // extern "C"
