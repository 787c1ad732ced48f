// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a practice session keeps what outlasts it: the statistics, the
// day's records, the best challenge scores and the player's choices. A
// front end implements it on its own storage (a settings file under a
// lock, browser storage); each operation is applied to what the storage
// holds at that moment, so two sessions on one store add up.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tavimo/practice/daily.h"
#include "tavimo/practice/dealing.h"
#include "tavimo/practice/statistics.h"
#include "tavimo/practice/store_edit.h"

namespace tavimo::practice {

// What the player last chose for dealing, kept for the next start.
struct Choices {
  int level = 2;                             // 1..kLevelCount
  CardRange range = CardRange::OneToThirteen;
  std::string target = "24";                 // as typed, without blanks around it
  int challengeLength = 0;                   // index into kChallengeMinutes
  bool operator==(const Choices&) const = default;
};

// The day's record to write with a statistics change.
struct DayRecordWrite {
  Day day;
  DailyRecord record;
};

// A hand in play when its window or tab closed, kept for the next start:
// the cards and target as dealt, the card play since ("1-3" a card, an
// operator, a card; 'u' a step back, 'r' the hand as dealt), the seconds
// played and the hints taken.
struct KeptHand {
  std::array<std::string, 4> cards;
  std::string target = "24";
  std::optional<Day> day;  // the day's hand of this date
  bool counted = true;     // counted in the statistics (the day's counted attempt, or a dealt hand)
  std::string presses;
  double seconds = 0;
  int hints = 0;
  bool operator==(const KeptHand&) const = default;
};

class SessionStore {
 public:
  virtual ~SessionStore() = default;

  // Applies `change` (with the day's record, when given) to what is stored
  // and returns the statistics stored now, other sessions' changes included.
  virtual Statistics ApplyChange(const StatisticsChange& change,
                                 const std::optional<DayRecordWrite>& daily) = 0;
  // Claims the counted attempt of `day`: true when this one counts (no
  // attempt was claimed before), and the day's record is then started.
  virtual bool ClaimDay(const Day& day) = 0;
  // Keeps `score` when it beats the best of its length and level; true
  // when it did.
  virtual bool KeepScore(int minutes, int level, int score) = 0;
  virtual void SaveChoices(const Choices& choices) = 0;
  // Keeps the hand in play for the next start, or forgets the kept one.
  virtual void KeepHand(const std::optional<KeptHand>& hand) = 0;

  // What is stored, as last read or written.
  virtual Statistics StoredStatistics() const = 0;
  virtual std::optional<DailyRecord> DayRecord(const Day& day) const = 0;
  virtual int DaysSolvedInARow(const Day& today) const = 0;
  virtual std::optional<int> BestScoreOf(int minutes, int level) const = 0;
  // The choices stored; the defaults when none are, or they are damaged.
  virtual Choices StoredChoices() const = 0;
  // The hand kept at the last close; nothing when none is, or it is damaged.
  virtual std::optional<KeptHand> StoredKeptHand() const = 0;

  // Each edit that the operations make from now on is also added to
  // `edits` (nothing to stop), for a front end that writes edits alone.
  virtual void RecordEdits(std::vector<StoreEdit>* edits) { (void)edits; }
};

// The store's operations as edits of a settings file's entries, for any
// storage that can apply such an edit: a front end implements Apply and
// Entries only.
class EntriesStore : public SessionStore {
 public:
  Statistics ApplyChange(const StatisticsChange& change,
                         const std::optional<DayRecordWrite>& daily) override;
  bool ClaimDay(const Day& day) override;
  bool KeepScore(int minutes, int level, int score) override;
  void SaveChoices(const Choices& choices) override;
  void KeepHand(const std::optional<KeptHand>& hand) override;
  Statistics StoredStatistics() const override;
  std::optional<DailyRecord> DayRecord(const Day& day) const override;
  int DaysSolvedInARow(const Day& today) const override;
  std::optional<int> BestScoreOf(int minutes, int level) const override;
  Choices StoredChoices() const override;
  std::optional<KeptHand> StoredKeptHand() const override;
  void RecordEdits(std::vector<StoreEdit>* edits) override { recorded_ = edits; }

 protected:
  // Applies `edit` to what is stored; true when it did what it asks (the
  // day claimed, a new best), as ApplyEdit says.
  virtual bool Apply(const StoreEdit& edit) = 0;
  virtual const SettingsMap& Entries() const = 0;

 private:
  bool Edit(const StoreEdit& edit);

  std::vector<StoreEdit>* recorded_ = nullptr;
};

// Entries kept in memory only: for tests, and for a front end with no
// storage of its own.
class MemoryStore final : public EntriesStore {
 public:
  MemoryStore() = default;
  explicit MemoryStore(SettingsMap entries) : entries_(std::move(entries)) {}
  const SettingsMap& Entries() const override { return entries_; }

 protected:
  bool Apply(const StoreEdit& edit) override { return ApplyEdit(entries_, edit); }

 private:
  SettingsMap entries_;
};

}  // namespace tavimo::practice
