// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The practice session's store on the practice window's file: each of the
// session's operations is one update of the file under its lock, and the
// last update's problem is kept for the window to show. What could not be
// written is tried again every few seconds, so that it reaches the file
// soon after another program lets go of the lock, and the window's line
// clears with its next showing.

#include <QTimer>

#include "practice_stats.h"
#include "tavimo/practice/session_store.h"

namespace tavimo::ui {

class PracticeFileStore final : public practice::EntriesStore {
 public:
  static constexpr int kRetryMs = 2000;

  explicit PracticeFileStore(PracticeStore store) : store_(std::move(store)) {
    store_.Load();
    retry_.setInterval(kRetryMs);
    QObject::connect(&retry_, &QTimer::timeout, [this] {
      if (!store_.WriteKept()) return;
      retry_.stop();
      problem_ = {};
    });
  }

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
    if (store_.HasUnwritten()) {
      if (!retry_.isActive()) retry_.start();
    } else {
      retry_.stop();
    }
    return result.done;
  }
  const practice::SettingsMap& Entries() const override { return store_.Entries(); }

 private:
  PracticeStore store_;
  StoreProblem problem_;
  bool written_ = false;
  QTimer retry_;
};

}  // namespace tavimo::ui
