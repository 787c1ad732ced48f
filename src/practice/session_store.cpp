// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavimo/practice/session_store.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

#include "tavimo/candidates.h"
#include "tavimo/practice/challenge.h"

namespace tavimo::practice {
namespace {

// Turns a kept hand, the player's choices and the results of play into text entries of a
// SettingsMap, and reads them back. Writers build one StoreEdit and pass it to Edit, which adds it
// to recorded_ when that is set and then calls Apply; readers work on Entries() as it stands at
// the call. KeepHand and SaveChoices look at Entries() first and make no edit when it would change
// nothing. A stored number counts only when its whole text parses and lies in range: NumberIn
// gives nothing for "12x", so a damaged entry reads like an absent one.
std::optional<int> NumberIn(const SettingsMap& entries, const char* key, int low, int high) {
  const auto found = entries.find(key);
  if (found == entries.end()) return std::nullopt;
  int value = 0;
  const std::string& text = found->second;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || stop != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// The kept hand's entries, in one group: an empty "hand/cards" says none.
constexpr const char* kKeptKeys[] = {"hand/cards", "hand/target", "hand/day",    "hand/counted",
                                     "hand/presses", "hand/seconds", "hand/hints"};

// StoredKeptHand splits this text at the single blanks, so a card's text must be neither empty nor
// hold a blank.
std::string CardsText(const std::array<std::string, 4>& cards) {
  return cards[0] + ' ' + cards[1] + ' ' + cards[2] + ' ' + cards[3];
}

// Parts need no leading zeros: "2024-3-7" reads as 2024, 3, 7. Anything after the date refuses the
// whole text.
std::optional<Day> DayOf(std::string_view text) {
  // day = year "-" month "-" day, as DayText writes it.
  Day day;
  // Read as signed numbers and checked before the cast to unsigned: "2024--3-7" parses a month of
  // -3, which the range check refuses.
  int month = 0, date = 0;
  const char* end = text.data() + text.size();
  auto [p, e] = std::from_chars(text.data(), end, day.year);
  if (e != std::errc() || p == end || *p != '-') return std::nullopt;
  auto [q, f] = std::from_chars(p + 1, end, month);
  if (f != std::errc() || q == end || *q != '-') return std::nullopt;
  auto [r, g] = std::from_chars(q + 1, end, date);
  if (g != std::errc() || r != end || month < 1 || month > 12 || date < 1 || date > 31) return std::nullopt;
  day.month = static_cast<unsigned>(month);
  day.day = static_cast<unsigned>(date);
  return day;
}

}  // namespace

// The edit is recorded before it is applied, so the record keeps the order of the calls and also
// holds edits for which Apply returns false.
bool EntriesStore::Edit(const StoreEdit& edit) {
  if (recorded_) recorded_->push_back(edit);
  return Apply(edit);
}

// Forgetting a hand empties only its cards entry. The other six entries may stay behind, since
// StoredKeptHand looks at the cards first and stops there when they are empty.
void EntriesStore::KeepHand(const std::optional<KeptHand>& hand) {
  SetEntries edit;
  if (!hand) {
    const auto found = Entries().find(kKeptKeys[0]);
    // With no hand kept there is nothing to clear, so no edit is recorded or applied.
    if (found == Entries().end() || found->second.empty()) return;
    edit.entries.emplace_back(kKeptKeys[0], std::string());
  } else {
    char seconds[32];
    // Without a format, to_chars writes the shortest text that reads back as the same double, at
    // most 24 characters, so the buffer has room.
    const auto [end, error] = std::to_chars(seconds, seconds + sizeof seconds, hand->seconds);
    edit.entries = {{kKeptKeys[0], CardsText(hand->cards)},
                    {kKeptKeys[1], hand->target},
                    {kKeptKeys[2], hand->day ? DayText(*hand->day) : std::string()},
                    {kKeptKeys[3], hand->counted ? "1" : "0"},
                    {kKeptKeys[4], hand->presses},
                    {kKeptKeys[5], error == std::errc() ? std::string(seconds, end) : "0"},
                    {kKeptKeys[6], std::to_string(hand->hints)}};
  }
  Edit(edit);
}

// Gives the hand only when its parts fit together: bad cards, day, counted, hints or seconds drop
// all of it, while a missing target or presses entry reads as empty text.
std::optional<KeptHand> EntriesStore::StoredKeptHand() const {
  const SettingsMap& entries = Entries();
  const auto text = [&](const char* key) -> std::optional<std::string> {
    const auto found = entries.find(key);
    if (found == entries.end()) return std::nullopt;
    return found->second;
  };
  const std::optional<std::string> cards = text(kKeptKeys[0]);
  if (!cards || cards->empty()) return std::nullopt;
  KeptHand hand;
  std::size_t from = 0;
  for (std::size_t n = 0; n < 4; ++n) {
    const std::size_t blank = cards->find(' ', from);
    // The first three cards must be followed by a blank and the fourth must not. "10 3 7" fails at
    // n = 2, where no blank is found, and "10 3 7 2 5" fails at n = 3, where one is.
    if ((n < 3) == (blank == std::string::npos)) return std::nullopt;
    hand.cards[n] = cards->substr(from, blank == std::string::npos ? std::string::npos : blank - from);
    if (hand.cards[n].empty()) return std::nullopt;
    // After the fourth card blank is npos and this wraps to 0, which is not used because the loop
    // ends.
    from = blank + 1;
  }
  hand.target = text(kKeptKeys[1]).value_or("");
  // An empty day is how KeepHand writes a hand without one; a day that is there but cannot be read
  // refuses the hand.
  if (const std::optional<std::string> day = text(kKeptKeys[2]); day && !day->empty()) {
    hand.day = DayOf(*day);
    if (!hand.day) return std::nullopt;
  }
  const std::optional<int> counted = NumberIn(entries, kKeptKeys[3], 0, 1);
  const std::optional<int> hints = NumberIn(entries, kKeptKeys[6], 0, 64);
  const std::optional<std::string> seconds = text(kKeptKeys[5]);
  if (!counted || !hints || !seconds) return std::nullopt;
  hand.counted = *counted == 1;
  hand.hints = *hints;
  hand.presses = text(kKeptKeys[4]).value_or("");
  const auto [end, error] = std::from_chars(seconds->data(), seconds->data() + seconds->size(), hand.seconds);
  // Written as a negated comparison so that "nan", which from_chars accepts, is refused too;
  // infinity fails the upper bound.
  if (error != std::errc() || end != seconds->data() + seconds->size() || !(hand.seconds >= 0) ||
      hand.seconds > 1e9) {
    return std::nullopt;
  }
  return hand;
}

Statistics EntriesStore::ApplyChange(const StatisticsChange& change,
                                     const std::optional<DayRecordWrite>& daily) {
  // The change and the day's record travel in one edit, so they are recorded and applied together.
  RecordHand edit{change, std::nullopt};
  if (daily) edit.daily.emplace(daily->day, daily->record);
  Edit(edit);
  // Read back after the edit, so the caller gets the totals as they are now stored, whatever Edit
  // returned.
  return StoredStatistics();
}

// The qualifier is needed: inside the class, plain ClaimDay names this method and not the edit
// type.
bool EntriesStore::ClaimDay(const Day& day) { return Edit(practice::ClaimDay{day}); }

bool EntriesStore::KeepScore(int minutes, int level, int score) {
  return Edit(RecordBest{minutes, level, score});
}

void EntriesStore::SaveChoices(const Choices& choices) {
  SetEntries edit{{{"choices/level", std::to_string(choices.level)},
                   {"choices/range", std::to_string(static_cast<int>(choices.range))},
                   {"choices/challenge", std::to_string(choices.challengeLength)}}};
  // Only a target that deals is remembered; the box may hold anything.
  try {
    // Called only for its exception. On InputFailure the target is left out of the edit, so the
    // target stored earlier stays.
    ReadTarget(choices.target);
    edit.entries.emplace_back("choices/target", choices.target);
  } catch (const InputFailure&) {
  }
  const SettingsMap& stored = Entries();
  // A key that is not stored yet counts as different, so the first save goes through.
  const bool same = std::all_of(edit.entries.begin(), edit.entries.end(), [&](const auto& entry) {
    const auto found = stored.find(entry.first);
    return found != stored.end() && found->second == entry.second;
  });
  if (!same) Edit(edit);
}

// Statistics that cannot be read show as fresh ones here. ApplyTo does tell the two apart and does
// not write over the unreadable entries.
Statistics EntriesStore::StoredStatistics() const {
  return StatisticsIn(Entries()).value_or(Statistics{});
}

std::optional<DailyRecord> EntriesStore::DayRecord(const Day& day) const {
  return DailyRecordIn(Entries(), day);
}

int EntriesStore::DaysSolvedInARow(const Day& today) const { return DaysInARow(Entries(), today); }

std::optional<int> EntriesStore::BestScoreOf(int minutes, int level) const {
  return BestScore(Entries(), minutes, level);
}

// Each value is checked on its own: one that is missing or out of range keeps the default from
// Choices and leaves the others as read.
Choices EntriesStore::StoredChoices() const {
  const SettingsMap& entries = Entries();
  Choices choices;
  if (const auto level = NumberIn(entries, "choices/level", 1, kLevelCount)) choices.level = *level;
  // The range check comes before the cast, so the enum gets only numbers from 0 to kCardRangeCount
  // - 1.
  if (const auto range = NumberIn(entries, "choices/range", 0, kCardRangeCount - 1)) {
    choices.range = static_cast<CardRange>(*range);
  }
  // The stored number is an index into kChallengeMinutes, not a number of minutes, hence the upper
  // bound of its size less one.
  if (const auto length = NumberIn(entries, "choices/challenge", 0,
                                   static_cast<int>(std::size(kChallengeMinutes)) - 1)) {
    choices.challengeLength = *length;
  }
  if (const auto target = entries.find("choices/target"); target != entries.end()) {
    choices.target = target->second;
  }
  return choices;
}

}  // namespace tavimo::practice
