// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The practice session's store on the practice window's file: each of the
// session's operations is one update of the file under its lock, and the
// last update's problem is kept for the window to show.

#include "practice_stats.h"
#include "tavimo/practice/session_store.h"

namespace tavimo::ui {

class PracticeFileStore final : public practice::EntriesStore {
 public:
  explicit PracticeFileStore(PracticeStore store) : store_(std::move(store)) { store_.Load(); }

  const PracticeStore& File() const { return store_; }
  // What the last write ran into; none once a write succeeded again.
  const StoreProblem& LastProblem() const { return problem_; }

 protected:
  void Edit(const std::function<void(practice::SettingsMap&)>& edit) override { problem_ = store_.Update(edit); }
  const practice::SettingsMap& Entries() const override { return store_.Entries(); }

 private:
  PracticeStore store_;
  StoreProblem problem_;
};

}  // namespace tavimo::ui
