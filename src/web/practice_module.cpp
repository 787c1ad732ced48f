// SPDX-License-Identifier: GPL-3.0-or-later
// 24点练习 for the browser: one practice::Session over a store whose
// entries the page keeps in browser storage. The page runs each action
// with the entries as storage holds them at that moment, read under a
// lock (Load), and writes back what the action left (Entries): every
// change is applied to what is stored then, so two tabs add up and the
// day's hand is claimed once.

#include <emscripten/emscripten.h>

#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "json_text.h"
#include "tavimo/practice/dealing.h"
#include "tavimo/practice/session.h"
#include "tavimo/practice/store_edit.h"

namespace tavimo::web {
namespace {

using practice::SettingsMap;

class PageStore final : public practice::EntriesStore {
 public:
  void Load(SettingsMap entries) { entries_ = std::move(entries); }
  const SettingsMap& Entries() const override { return entries_; }

 protected:
  bool Apply(const practice::StoreEdit& edit) override { return practice::ApplyEdit(entries_, edit); }

 private:
  SettingsMap entries_;
};

PageStore gStore;
std::unique_ptr<practice::Session> gSession;
std::string gReply;

const char* Reply(std::string text) {
  gReply = std::move(text);
  return gReply.c_str();
}

// The entries as the page passes them: "name\x1fvalue\x1e" each.
SettingsMap ReadEntries(std::string_view text) {
  SettingsMap entries;
  while (!text.empty()) {
    const std::size_t end = text.find('\x1e');
    const std::string_view entry = text.substr(0, end);
    const std::size_t split = entry.find('\x1f');
    if (split != std::string_view::npos) entries[std::string(entry.substr(0, split))] = entry.substr(split + 1);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return entries;
}

std::string PackEntries(const SettingsMap& entries) {
  std::string text;
  for (const auto& [name, value] : entries) {
    text += name;
    text += '\x1f';
    text += value;
    text += '\x1e';
  }
  return text;
}

// The page's names of the actions.
std::optional<practice::ActionKind> ActionNamed(std::string_view name) {
  using practice::ActionKind;
  static constexpr std::pair<std::string_view, ActionKind> kNames[] = {
      {"deal", ActionKind::Deal},         {"daily", ActionKind::DealDaily},
      {"card", ActionKind::PressCard},    {"operator", ActionKind::PressOperator},
      {"undo", ActionKind::Undo},         {"restart", ActionKind::Restart},
      {"submit", ActionKind::Submit},     {"hint", ActionKind::Hint},
      {"answer", ActionKind::ShowAnswer}, {"challenge", ActionKind::StartChallenge},
      {"tick", ActionKind::Tick},         {"pause", ActionKind::Pause},
      {"resume", ActionKind::Resume},     {"leave", ActionKind::Leave},
      {"close", ActionKind::Close},       {"target", ActionKind::EditTarget}};
  for (const auto& [text, kind] : kNames) {
    if (text == name) return kind;
  }
  return std::nullopt;
}

std::string_view KindName(practice::VerdictKind kind) {
  switch (kind) {
    case practice::VerdictKind::Right: return "right";
    case practice::VerdictKind::Wrong: return "wrong";
    case practice::VerdictKind::Notice: return "notice";
    case practice::VerdictKind::None: break;
  }
  return "none";
}

std::string ViewJson(const practice::SessionView& view) {
  JsonObject out;
  out.Bool("hasHand", view.hasHand);
  out.Bool("playable", view.playable);
  out.Bool("covered", view.covered);
  out.Bool("closed", view.closed);
  out.Text("handLine", view.handLine);
  std::string cards = "[";
  for (std::size_t n = 0; n < view.cards.size(); ++n) {
    JsonObject card;
    card.Text("text", view.cards[n].text);
    card.Bool("present", view.cards[n].present);
    card.Bool("chosen", view.cards[n].chosen);
    if (n != 0) cards += ',';
    cards += card.Close();
  }
  out.Json("cards", cards + ']');
  out.Text("chosenOperator", view.chosenOperator ? std::string(1, *view.chosenOperator) : std::string());
  out.Bool("canUndo", view.canUndo);
  out.Bool("canRestart", view.canRestart);
  out.Text("expression", view.expression);
  out.Text("verdict", view.verdict);
  out.Text("verdictKind", KindName(view.verdictKind));
  out.Number("verdictSerial", static_cast<std::int64_t>(view.verdictSerial));
  out.Text("time", view.time);
  out.Json("notes", JsonObject::TextArray(view.notes));
  out.Text("summary", view.summary);
  out.Text("means", view.means);
  out.Text("days", view.days);
  out.Text("challenge", view.challenge);
  out.Bool("challengeRunning", view.challengeRunning);
  if (view.challengeEnd) {
    JsonObject end;
    end.Number("minutes", view.challengeEnd->minutes);
    end.Number("score", view.challengeEnd->score);
    end.Bool("newBest", view.challengeEnd->newBest);
    if (view.challengeEnd->best) end.Number("best", *view.challengeEnd->best);
    end.Text("text", view.challengeEnd->text);
    out.Json("challengeEnd", end.Close());
  }
  const practice::Choices& choices = gSession->CurrentChoices();
  JsonObject chosen;
  chosen.Number("level", choices.level);
  chosen.Number("range", static_cast<int>(choices.range));
  chosen.Text("target", choices.target);
  chosen.Number("challengeLength", choices.challengeLength);
  out.Json("choices", chosen.Close());
  return out.Close();
}

}  // namespace
}  // namespace tavimo::web

extern "C" {

// The entries storage holds now; the first call starts the session.
EMSCRIPTEN_KEEPALIVE void tavimo_practice_load(const char* entries, double seed) {
  using namespace tavimo::web;
  gStore.Load(ReadEntries(entries));
  if (!gSession) gSession = std::make_unique<tavimo::practice::Session>(gStore, static_cast<std::uint64_t>(seed));
}

// The entries as the last action left them, in the form Load takes.
EMSCRIPTEN_KEEPALIVE const char* tavimo_practice_entries() {
  using namespace tavimo::web;
  return Reply(PackEntries(gStore.Entries()));
}

EMSCRIPTEN_KEEPALIVE void tavimo_practice_today(int year, int month, int day) {
  tavimo::web::gSession->SetToday(
      {.year = year, .month = static_cast<unsigned>(month), .day = static_cast<unsigned>(day)});
}

EMSCRIPTEN_KEEPALIVE void tavimo_practice_choose(int level, int range, const char* target, int challengeLength) {
  tavimo::web::gSession->Act(tavimo::practice::act::Choose{{.level = level,
                                                             .range = static_cast<tavimo::practice::CardRange>(range),
                                                             .target = target,
                                                             .challengeLength = challengeLength}},
                             0);
}

// The player's actions, by name; `slot` for a card, `text` for an
// operator or a typed answer. Returns 1 when the action did something
// (a deal dealt, a challenge started or ended), 0 otherwise.
EMSCRIPTEN_KEEPALIVE int tavimo_practice_act(const char* action, int slot, const char* text, double now) {
  using namespace tavimo::web;
  using tavimo::practice::ActionKind;
  const std::optional<ActionKind> kind = ActionNamed(action);
  if (!kind) return 0;
  const std::optional<tavimo::practice::Action> made = tavimo::practice::MakeAction(*kind, slot, text);
  if (!made) return 0;
  const tavimo::practice::Outcome outcome = gSession->Act(*made, now);
  switch (*kind) {
    case ActionKind::Deal:
    case ActionKind::DealDaily: return outcome.dealt ? 1 : 0;
    case ActionKind::StartChallenge: return outcome.challengeStarted ? 1 : 0;
    case ActionKind::Tick: return outcome.challengeEnded ? 1 : 0;
    default: return 0;
  }
}

EMSCRIPTEN_KEEPALIVE const char* tavimo_practice_view(double now) {
  using namespace tavimo::web;
  return Reply(ViewJson(gSession->View(now)));
}

// Whether the day's counted attempt is in play in the entries given:
// claimed and not ended.
EMSCRIPTEN_KEEPALIVE int tavimo_practice_day_in_play(const char* entries, int year, int month, int day) {
  using namespace tavimo::web;
  const auto record = tavimo::practice::DailyRecordIn(
      ReadEntries(entries),
      {.year = year, .month = static_cast<unsigned>(month), .day = static_cast<unsigned>(day)});
  return record && !record->ended ? 1 : 0;
}

// The entries given with the day's attempt in play ended as left, as a
// window that closes leaves it: the hand skipped, the streak ended, the
// day unsolved. For a page that went (a reload, a tab closed) in the middle
// of the day's hand; "" when that day is not in play.
EMSCRIPTEN_KEEPALIVE const char* tavimo_practice_close_day(const char* entries, int year, int month, int day) {
  using namespace tavimo::web;
  namespace practice = tavimo::practice;
  const practice::Day date{.year = year, .month = static_cast<unsigned>(month), .day = static_cast<unsigned>(day)};
  SettingsMap map = ReadEntries(entries);
  std::optional<practice::DailyRecord> record = practice::DailyRecordIn(map, date);
  if (!record || record->ended) return Reply(std::string());
  practice::Round round(practice::DailyHand(year, date.month, date.day).rating.level);
  record->ended = true;
  practice::ApplyEdit(map, practice::RecordHand{round.Leave(), std::pair{date, *record}});
  return Reply(PackEntries(map));
}

// Entries a player imports, read as the desktop reads its file: {"summary":
// the statistics' line} when they read back whole, {"damaged": true} when
// the statistics in them are damaged (the desktop would set such a file
// aside and start from zero) or an entry would not read back as it is.
EMSCRIPTEN_KEEPALIVE const char* tavimo_practice_check_entries(const char* entries) {
  using namespace tavimo::web;
  namespace practice = tavimo::practice;
  const SettingsMap map = ReadEntries(entries);
  const std::optional<SettingsMap> again = practice::ParseSettings(practice::FormatSettings(map));
  const std::optional<practice::Statistics> statistics = practice::StatisticsIn(map);
  JsonObject reply;
  if (!again || *again != map || !statistics) {
    reply.Bool("damaged", true);
  } else {
    reply.Text("summary", practice::SummaryText(*statistics));
  }
  return Reply(reply.Close());
}

// The line to share for today's hand, or "" before it was dealt; the
// verdict says which.
EMSCRIPTEN_KEEPALIVE const char* tavimo_practice_daily_result() {
  using namespace tavimo::web;
  return Reply(gSession->Act(tavimo::practice::act::CopyResult{}, 0).copied.value_or(std::string()));
}

}  // extern "C"
