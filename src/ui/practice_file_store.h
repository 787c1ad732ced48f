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
  // What the window says about the file: the last write's problem, or,
  // until the first write, what the start found (journals taken in).
  QString Said() const {
    if (problem_) return problem_.message;
    return written_ ? QString() : store_.Notice();
  }
  // The window is closing: the last writes wait only a short time for the lock.
  void BeginClose() { store_.BeginClose(); }
  // Writes what is kept, or journals it, as the window closes.
  CloseOutcome Close() { return store_.Close(); }

 protected:
  bool Apply(const practice::StoreEdit& edit) override {
    StoreResult result = store_.Update(edit);
    written_ = true;
    problem_ = std::move(result.problem);
    return result.done;
  }
  const practice::SettingsMap& Entries() const override { return store_.Entries(); }

 private:
  PracticeStore store_;
  StoreProblem problem_;
  bool written_ = false;
};

}  // namespace tavimo::ui
