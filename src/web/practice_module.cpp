// SPDX-License-Identifier: GPL-3.0-or-later
// 24点练习 for the browser: one practice::Session over a store whose
// entries the page keeps in browser storage, bound with embind (the types
// as tavimo-core.d.ts declares them for the page). The worker loads the
// entries once and again only when another tab moved them; each action
// hands back the entries that it changed, which the worker writes alone.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tavimo/practice/challenge_link.h"
#include "tavimo/practice/daily.h"
#include "tavimo/practice/dealing.h"
#include "tavimo/practice/session.h"
#include "tavimo/practice/statistics.h"
#include "tavimo/practice/store_edit.h"

namespace tavimo::web {
namespace {

namespace practice = tavimo::practice;
using emscripten::val;
using practice::SettingsMap;

// A JavaScript object of texts (name to text) as entries, and back.
SettingsMap EntriesOf(const val& record) {
  SettingsMap entries;
  const val names = val::global("Object").call<val>("keys", record);
  const int count = names["length"].as<int>();
  for (int n = 0; n < count; ++n) {
    const std::string name = names[n].as<std::string>();
    const val value = record[name];
    if (value.isString()) entries.emplace(name, value.as<std::string>());
  }
  return entries;
}

val RecordOf(const SettingsMap& entries) {
  val record = val::object();
  for (const auto& [name, value] : entries) record.set(name, value);
  return record;
}

// The store over the entries the worker keeps. Each edit is applied to
// them and the entries that it changed are kept apart until taken, so
// that the worker writes those alone. An edit changes entries of the
// statistics' group, of the day's record it names, of the best scores (a
// score), or those it sets by name (ApplyEdit writes no others and removes
// none): only those are compared before and after.
class PageStore final : public practice::EntriesStore {
 public:
  void Load(SettingsMap entries) {
    entries_ = std::move(entries);
    changed_.clear();
  }
  const SettingsMap& Entries() const override { return entries_; }
  SettingsMap TakeChanges() { return std::exchange(changed_, {}); }
  // An edit of the page's own (a day a page that went left in play).
  void EditNow(const practice::StoreEdit& edit) { Apply(edit); }

 protected:
  bool Apply(const practice::StoreEdit& edit) override {
    std::vector<std::string> groups = {std::string(practice::kStatisticsGroup)};
    std::vector<std::string> names;
    if (std::holds_alternative<practice::RecordBest>(edit)) {
      groups.emplace_back("challenge/");
    } else if (const auto* set = std::get_if<practice::SetEntries>(&edit)) {
      for (const auto& entry : set->entries) names.push_back(entry.first);
    } else if (const auto* claim = std::get_if<practice::ClaimDay>(&edit)) {
      groups.push_back(DayGroup(claim->day));
    } else if (const auto* hand = std::get_if<practice::RecordHand>(&edit); hand && hand->daily) {
      groups.push_back(DayGroup(hand->daily->first));
    }
    const SettingsMap before = Part(groups, names);
    const bool done = practice::ApplyEdit(entries_, edit);
    for (auto& [name, value] : Part(groups, names)) {
      const auto was = before.find(name);
      if (was == before.end() || was->second != value) changed_[name] = std::move(value);
    }
    return done;
  }

 private:
  static std::string DayGroup(const practice::Day& day) { return "daily/" + practice::DayText(day) + "/"; }

  SettingsMap Part(const std::vector<std::string>& groups, const std::vector<std::string>& names) const {
    SettingsMap part;
    for (const std::string& group : groups) {
      for (auto at = entries_.lower_bound(group); at != entries_.end() && at->first.starts_with(group); ++at) {
        part.insert(*at);
      }
    }
    for (const std::string& name : names) {
      if (const auto found = entries_.find(name); found != entries_.end()) part.insert(*found);
    }
    return part;
  }

  SettingsMap entries_;
  SettingsMap changed_;
};

// The action as the page gives it: its kind, the card's slot for a press
// of a card, the text of an operator, a typed answer or a target.
struct PageAction {
  practice::ActionKind kind = practice::ActionKind::Tick;
  int slot = 0;
  std::string text;
};

struct PageChoices {
  int level = 2;
  int range = 0;
  std::string target;
  int challengeLength = 0;
};

struct PageCard {
  std::string text;
  bool present = true;
  bool chosen = false;
};

struct PageChallengeEnd {
  int minutes = 0;
  int level = 0;
  int score = 0;
  val best = val::undefined();  // a number, or undefined when none was kept
  bool newBest = false;
  std::string text;
};

// One of the statistics' labelled figures.
struct PageFigure {
  std::string label;
  std::string value;
};

struct PageLinkEnd {
  int count = 0;
  int solved = 0;
  double seconds = 0;
  int hints = 0;
  std::string text;
  std::string shareLine;  // with {1} where the page puts the link
};

// A past day 往期 lists: its date, its number and 0 not played, 1
// unsolved, 2 solved.
struct PagePastDay {
  int year = 0;
  int month = 0;
  int day = 0;
  int number = 0;
  int state = 0;
};

// A link's text read: ok, or the player's sentence why not.
struct PageLinkCheck {
  bool ok = false;
  std::string message;
};

// SessionView in the forms embind carries: the serials as numbers, the
// chosen operator as a text ("" for none), what may be missing as
// undefined.
struct PageView {
  bool hasHand = false;
  bool playable = false;
  bool ended = false;
  bool covered = false;
  bool closed = false;
  std::string handLine;
  std::array<PageCard, 4> cards;
  std::string chosenOperator;
  bool canUndo = false;
  bool canRestart = false;
  bool canHint = false;
  std::string expression;
  std::string verdict;
  practice::VerdictKind verdictKind = practice::VerdictKind::None;
  double verdictSerial = 0;
  double notesSerial = 0;
  std::string time;
  val notes = val::array();
  bool notesAreAnswers = false;
  std::string summary;
  std::string means;
  std::string days;
  std::string challenge;
  bool challengeRunning = false;
  val challengeEnd = val::undefined();  // a PageChallengeEnd, or undefined
  PageChoices choices;
  val figures = val::array();  // PageFigure each
  int dayNumber = 0;
  bool pastDay = false;
  bool linkRunning = false;
  int linkHand = 0;
  int linkCount = 0;
  val linkEnd = val::undefined();  // a PageLinkEnd, or undefined
};

// practice::Outcome, with the entries the action changed (name to text).
struct PageOutcome {
  bool dealt = false;
  bool challengeStarted = false;
  bool challengeEnded = false;
  bool verdictGiven = false;
  bool hintAdded = false;
  bool targetRejected = false;
  bool resumed = false;
  bool linkEnded = false;
  val copied = val::undefined();  // the line to share, when one was asked for
  val changes = val::object();
};

// What an imported set of entries holds, as the desktop reads its file.
struct ImportCheck {
  bool damaged = false;
  std::string summary;
};

practice::Day DayOf(int year, int month, int day) {
  return {.year = year, .month = static_cast<unsigned>(month), .day = static_cast<unsigned>(day)};
}

class PracticeSession {
 public:
  explicit PracticeSession(double seed) : session_(store_, static_cast<std::uint64_t>(seed)) {}

  // The entries as storage holds them now, in place of those kept.
  void Load(const val& entries) { store_.Load(EntriesOf(entries)); }
  val Entries() const { return RecordOf(store_.Entries()); }

  void SetToday(int year, int month, int day) { session_.SetToday(DayOf(year, month, day)); }
  void SetSeed(double seed) { session_.Seed(static_cast<std::uint64_t>(seed)); }

  PageOutcome Act(const PageAction& action, double now) {
    const std::optional<practice::Action> made = practice::MakeAction(action.kind, action.slot, action.text);
    if (!made) return Out(practice::Outcome{});
    return Out(session_.Act(*made, now));
  }

  PageOutcome Choose(const PageChoices& choices, double now) {
    return Out(session_.Act(practice::act::Choose{{.level = choices.level,
                                                   .range = static_cast<practice::CardRange>(choices.range),
                                                   .target = choices.target,
                                                   .challengeLength = choices.challengeLength}},
                            now));
  }

  PageView View(double now) const {
    const practice::SessionView view = session_.View(now);
    PageView out;
    out.hasHand = view.hasHand;
    out.playable = view.playable;
    out.ended = view.ended;
    out.covered = view.covered;
    out.closed = view.closed;
    out.handLine = view.handLine;
    for (std::size_t n = 0; n < view.cards.size(); ++n) {
      out.cards[n] = {.text = view.cards[n].text, .present = view.cards[n].present, .chosen = view.cards[n].chosen};
    }
    if (view.chosenOperator) out.chosenOperator = std::string(1, *view.chosenOperator);
    out.canUndo = view.canUndo;
    out.canRestart = view.canRestart;
    out.canHint = view.canHint;
    out.expression = view.expression;
    out.verdict = view.verdict;
    out.verdictKind = view.verdictKind;
    out.verdictSerial = static_cast<double>(view.verdictSerial);
    out.notesSerial = static_cast<double>(view.notesSerial);
    out.time = view.time;
    out.notes = val::array(view.notes);
    out.notesAreAnswers = view.notesAreAnswers;
    out.summary = view.summary;
    out.means = view.means;
    out.days = view.days;
    for (const practice::Figure& figure : view.figures) {
      out.figures.call<void>("push", val(PageFigure{.label = figure.label, .value = figure.value}));
    }
    out.challenge = view.challenge;
    out.challengeRunning = view.challengeRunning;
    if (view.challengeEnd) {
      const practice::ChallengeEnd& end = *view.challengeEnd;
      out.challengeEnd = val(PageChallengeEnd{.minutes = end.minutes,
                                              .level = end.level,
                                              .score = end.score,
                                              .best = end.best ? val(*end.best) : val::undefined(),
                                              .newBest = end.newBest,
                                              .text = end.text});
    }
    out.choices = {.level = view.choices.level,
                   .range = static_cast<int>(view.choices.range),
                   .target = view.choices.target,
                   .challengeLength = view.choices.challengeLength};
    out.dayNumber = view.dayNumber;
    out.pastDay = view.pastDay;
    out.linkRunning = view.linkRunning;
    out.linkHand = view.linkHand;
    out.linkCount = view.linkCount;
    if (view.linkEnd) {
      const practice::LinkChallengeEnd& end = *view.linkEnd;
      out.linkEnd = val(PageLinkEnd{.count = end.count,
                                    .solved = end.solved,
                                    .seconds = end.seconds,
                                    .hints = end.hints,
                                    .text = end.text,
                                    .shareLine = end.shareLine});
    }
    return out;
  }

  // The past days 往期 offers, the newest first.
  val PastDays() const {
    val days = val::array();
    for (const practice::PastDay& past : session_.PastDays()) {
      days.call<void>("push", val(PagePastDay{.year = past.day.year,
                                              .month = static_cast<int>(past.day.month),
                                              .day = static_cast<int>(past.day.day),
                                              .number = past.number,
                                              .state = static_cast<int>(past.state)}));
    }
    return days;
  }

  PageOutcome DealPastDay(int year, int month, int day, double now) {
    return Out(session_.Act(practice::act::DealPastDay{DayOf(year, month, day)}, now));
  }

  // Forgets the hand kept for the next start, as a close with no hand in
  // play does, without closing anything (a challenge goes on). The entries
  // changed.
  val ForgetKeptHand() {
    store_.KeepHand(std::nullopt);
    return RecordOf(store_.TakeChanges());
  }

  // The line to share for today's hand without the session's verdict
  // about it, or "" before the day's hand was dealt: the page keeps it
  // ready, so that a tap on 分享结果 reaches the share sheet or the
  // clipboard while the tap still counts.
  std::string DailyLine() const {
    const practice::Day& today = session_.Today();
    const std::optional<practice::DailyRecord> record = store_.DayRecord(today);
    return record ? practice::DailyResultLine(today, *record) : std::string();
  }

  // Whether the date's counted attempt is in play in the store and no
  // hand of that date is kept for the next start: a page that went
  // without closing (a dropped tab) left it so.
  bool DayLeftInPlay(int year, int month, int day) const {
    const practice::Day date = DayOf(year, month, day);
    const auto record = practice::DailyRecordIn(store_.Entries(), date);
    if (!record || record->ended) return false;
    const std::optional<practice::KeptHand> kept = store_.StoredKeptHand();
    return !(kept && kept->day == date);
  }

  // Ends the date's attempt left in play as left, as a window that closes
  // without keeping its hand does: the hand skipped, the streak ended, the
  // day unsolved. Returns the entries changed (none when it was not in play).
  val CloseDay(int year, int month, int day) {
    const practice::Day date = DayOf(year, month, day);
    std::optional<practice::DailyRecord> record = practice::DailyRecordIn(store_.Entries(), date);
    if (record && !record->ended) {
      practice::Round round(practice::DailyHand(year, date.month, date.day).rating.level);
      record->ended = true;
      store_.EditNow(practice::RecordHand{round.Leave(), std::pair{date, *record}});
    }
    return RecordOf(store_.TakeChanges());
  }

 private:
  PageOutcome Out(practice::Outcome outcome) {
    PageOutcome out;
    out.dealt = outcome.dealt;
    out.challengeStarted = outcome.challengeStarted;
    out.challengeEnded = outcome.challengeEnded;
    out.verdictGiven = outcome.verdictGiven;
    out.hintAdded = outcome.hintAdded;
    out.targetRejected = outcome.targetRejected;
    out.resumed = outcome.resumed;
    out.linkEnded = outcome.linkEnded;
    if (outcome.copied) out.copied = val(*outcome.copied);
    out.changes = RecordOf(store_.TakeChanges());
    return out;
  }

  PageStore store_;
  practice::Session session_;
};

ImportCheck CheckEntries(const val& record) {
  const SettingsMap map = EntriesOf(record);
  const std::optional<SettingsMap> again = practice::ParseSettings(practice::FormatSettings(map));
  const std::optional<practice::Statistics> statistics = practice::StatisticsIn(map);
  if (!again || *again != map || !statistics) return {.damaged = true};
  return {.summary = practice::SummaryText(*statistics)};
}

PageLinkCheck CheckLink(const std::string& text) {
  const practice::LinkReading reading = practice::ReadLink(text);
  return {.ok = reading.ok, .message = reading.message};
}

// A link's text for a new same-hands challenge; the seed is 32 bits.
std::string MakeLinkText(double seed, int level, int range, const std::string& target, int count) {
  return practice::LinkText({.seed = static_cast<std::uint32_t>(seed),
                             .level = level,
                             .range = static_cast<practice::CardRange>(range),
                             .target = target,
                             .count = count});
}

struct PageKey {
  std::string key;
  practice::ActionKind kind = practice::ActionKind::Tick;
  int slot = 0;
  std::string op;
  bool global = false;
};

val KeyTable() {
  val keys = val::array();
  for (const practice::KeyBinding& binding : practice::KeyBindings()) {
    if (binding.front == practice::KeyFront::Desktop) continue;
    keys.call<void>("push", val(PageKey{.key = std::string(binding.key),
                                        .kind = binding.kind,
                                        .slot = binding.slot,
                                        .op = binding.op ? std::string(1, binding.op) : std::string(),
                                        .global = binding.global}));
  }
  return keys;
}

}  // namespace
}  // namespace tavimo::web

EMSCRIPTEN_BINDINGS(tavimo_practice) {
  using namespace emscripten;
  using namespace tavimo::web;
  namespace practice = tavimo::practice;
  using practice::ActionKind;

  enum_<ActionKind>("ActionKind")
      .value("Deal", ActionKind::Deal)
      .value("DealDaily", ActionKind::DealDaily)
      .value("PressCard", ActionKind::PressCard)
      .value("PressOperator", ActionKind::PressOperator)
      .value("Undo", ActionKind::Undo)
      .value("Restart", ActionKind::Restart)
      .value("Submit", ActionKind::Submit)
      .value("Hint", ActionKind::Hint)
      .value("ShowAnswer", ActionKind::ShowAnswer)
      .value("StartChallenge", ActionKind::StartChallenge)
      .value("Tick", ActionKind::Tick)
      .value("Pause", ActionKind::Pause)
      .value("Resume", ActionKind::Resume)
      .value("Leave", ActionKind::Leave)
      .value("Close", ActionKind::Close)
      .value("EditTarget", ActionKind::EditTarget)
      .value("Choose", ActionKind::Choose)
      .value("CopyResult", ActionKind::CopyResult)
      .value("DealPastDay", ActionKind::DealPastDay)
      .value("StartLinkChallenge", ActionKind::StartLinkChallenge)
      .value("Help", ActionKind::Help);
  enum_<practice::VerdictKind>("VerdictKind")
      .value("None", practice::VerdictKind::None)
      .value("Right", practice::VerdictKind::Right)
      .value("Wrong", practice::VerdictKind::Wrong)
      .value("Notice", practice::VerdictKind::Notice);

  value_object<PageAction>("PracticeAction")
      .field("kind", &PageAction::kind)
      .field("slot", &PageAction::slot)
      .field("text", &PageAction::text);
  value_object<PageChoices>("PracticeChoices")
      .field("level", &PageChoices::level)
      .field("range", &PageChoices::range)
      .field("target", &PageChoices::target)
      .field("challengeLength", &PageChoices::challengeLength);
  value_object<PageCard>("PracticeCard")
      .field("text", &PageCard::text)
      .field("present", &PageCard::present)
      .field("chosen", &PageCard::chosen);
  value_array<std::array<PageCard, 4>>("PracticeCards").element(emscripten::index<0>()).element(emscripten::index<1>())
      .element(emscripten::index<2>()).element(emscripten::index<3>());
  value_object<PageChallengeEnd>("PracticeChallengeEnd")
      .field("minutes", &PageChallengeEnd::minutes)
      .field("level", &PageChallengeEnd::level)
      .field("score", &PageChallengeEnd::score)
      .field("best", &PageChallengeEnd::best)
      .field("newBest", &PageChallengeEnd::newBest)
      .field("text", &PageChallengeEnd::text);
  value_object<PageLinkEnd>("PracticeLinkEnd")
      .field("count", &PageLinkEnd::count)
      .field("solved", &PageLinkEnd::solved)
      .field("seconds", &PageLinkEnd::seconds)
      .field("hints", &PageLinkEnd::hints)
      .field("text", &PageLinkEnd::text)
      .field("shareLine", &PageLinkEnd::shareLine);
  value_object<PagePastDay>("PracticePastDay")
      .field("year", &PagePastDay::year)
      .field("month", &PagePastDay::month)
      .field("day", &PagePastDay::day)
      .field("number", &PagePastDay::number)
      .field("state", &PagePastDay::state);
  value_object<PageLinkCheck>("PracticeLinkCheck")
      .field("ok", &PageLinkCheck::ok)
      .field("message", &PageLinkCheck::message);
  value_object<PageView>("PracticeView")
      .field("hasHand", &PageView::hasHand)
      .field("playable", &PageView::playable)
      .field("ended", &PageView::ended)
      .field("covered", &PageView::covered)
      .field("closed", &PageView::closed)
      .field("handLine", &PageView::handLine)
      .field("cards", &PageView::cards)
      .field("chosenOperator", &PageView::chosenOperator)
      .field("canUndo", &PageView::canUndo)
      .field("canRestart", &PageView::canRestart)
      .field("canHint", &PageView::canHint)
      .field("expression", &PageView::expression)
      .field("verdict", &PageView::verdict)
      .field("verdictKind", &PageView::verdictKind)
      .field("verdictSerial", &PageView::verdictSerial)
      .field("notesSerial", &PageView::notesSerial)
      .field("time", &PageView::time)
      .field("notes", &PageView::notes)
      .field("notesAreAnswers", &PageView::notesAreAnswers)
      .field("summary", &PageView::summary)
      .field("means", &PageView::means)
      .field("days", &PageView::days)
      .field("challenge", &PageView::challenge)
      .field("challengeRunning", &PageView::challengeRunning)
      .field("challengeEnd", &PageView::challengeEnd)
      .field("choices", &PageView::choices)
      .field("figures", &PageView::figures)
      .field("dayNumber", &PageView::dayNumber)
      .field("pastDay", &PageView::pastDay)
      .field("linkRunning", &PageView::linkRunning)
      .field("linkHand", &PageView::linkHand)
      .field("linkCount", &PageView::linkCount)
      .field("linkEnd", &PageView::linkEnd);
  value_object<PageFigure>("PracticeFigure")
      .field("label", &PageFigure::label)
      .field("value", &PageFigure::value);
  value_object<PageOutcome>("PracticeOutcome")
      .field("dealt", &PageOutcome::dealt)
      .field("challengeStarted", &PageOutcome::challengeStarted)
      .field("challengeEnded", &PageOutcome::challengeEnded)
      .field("verdictGiven", &PageOutcome::verdictGiven)
      .field("hintAdded", &PageOutcome::hintAdded)
      .field("targetRejected", &PageOutcome::targetRejected)
      .field("resumed", &PageOutcome::resumed)
      .field("linkEnded", &PageOutcome::linkEnded)
      .field("copied", &PageOutcome::copied)
      .field("changes", &PageOutcome::changes);
  value_object<ImportCheck>("PracticeImportCheck")
      .field("damaged", &ImportCheck::damaged)
      .field("summary", &ImportCheck::summary);
  value_object<PageKey>("PracticeKey")
      .field("key", &PageKey::key)
      .field("kind", &PageKey::kind)
      .field("slot", &PageKey::slot)
      .field("op", &PageKey::op)
      .field("global", &PageKey::global);

  class_<PracticeSession>("PracticeSession")
      .constructor<double>()
      .function("load", &PracticeSession::Load)
      .function("entries", &PracticeSession::Entries)
      .function("setToday", &PracticeSession::SetToday)
      .function("setSeed", &PracticeSession::SetSeed)
      .function("act", &PracticeSession::Act)
      .function("choose", &PracticeSession::Choose)
      .function("view", &PracticeSession::View)
      .function("dayLeftInPlay", &PracticeSession::DayLeftInPlay)
      .function("closeDay", &PracticeSession::CloseDay)
      .function("dailyLine", &PracticeSession::DailyLine)
      .function("forgetKeptHand", &PracticeSession::ForgetKeptHand)
      .function("pastDays", &PracticeSession::PastDays)
      .function("dealPastDay", &PracticeSession::DealPastDay);
  function("checkChallengeLink", &CheckLink);
  function("challengeLinkText", &MakeLinkText);
  function("checkPracticeEntries", &CheckEntries);
  function("practiceKeys", &KeyTable);
}
