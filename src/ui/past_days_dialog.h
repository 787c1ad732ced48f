// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// 往期: the past days' hands to play again, one line each (its number, its
// date, whether it was solved), the newest first. Enter or a double click
// plays the chosen one; Escape goes back to the game.

#include <QDialog>
#include <optional>
#include <vector>

#include "tavimo/practice/daily.h"

class QListWidget;

namespace tavimo::ui {

class PastDaysDialog : public QDialog {
 public:
  explicit PastDaysDialog(QWidget* parent);
  // The days to list; the first is chosen.
  void SetDays(const std::vector<practice::PastDay>& days);
  // The day chosen when the dialog was accepted.
  std::optional<practice::Day> Chosen() const;
  QListWidget* List() const { return list_; }

 private:
  QListWidget* list_;
  std::vector<practice::PastDay> days_;
};

}  // namespace tavimo::ui
