// SPDX-License-Identifier: GPL-3.0-or-later
#include "past_days_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "tavimo/texts.h"
#include "widgets.h"

namespace tavimo::ui {

// Builds a modal-style list with a play and a cancel button, and turns the picked row back into a
// day. SetDays keeps a copy of the days and adds one row for each in the same order, so a row
// number is also an index into that copy. Chosen relies on this match, so sorting or filtering the
// list alone would return the wrong day.
PastDaysDialog::PastDaysDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("PastDaysDialog");
  setWindowTitle(Text(texts::kPracticePastTitle));
  setAccessibleName(Text(texts::kPracticePastTitle));
  auto* layout = new QVBoxLayout(this);
  auto* prompt = new QLabel(Text(texts::kPracticePastPrompt), this);
  prompt->setObjectName("PastDaysPrompt");
  layout->addWidget(prompt);
  list_ = new QListWidget(this);
  list_->setObjectName("PastDaysList");
  list_->setAccessibleName(Text(texts::kPracticePastTitle));
  list_->setAccessibleDescription(prompt->text());
  prompt->setBuddy(list_);
  layout->addWidget(list_, 1);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* const play = buttons->addButton(Text(texts::kPracticePastPlay), QDialogButtonBox::AcceptRole);
  play->setObjectName("PastDaysPlay");
  play->setDefault(true);
  QPushButton* const cancel = buttons->addButton(Text(texts::kPracticePastCancel), QDialogButtonBox::RejectRole);
  cancel->setObjectName("PastDaysCancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
  // No current row is reported as -1, which disables the button; row 0 and up enable it.
  connect(list_, &QListWidget::currentRowChanged, play, [this, play](int row) { play->setEnabled(row >= 0); });
  layout->addWidget(buttons);
  // Ten lines in sight, each of them whole.
  list_->setMinimumHeight(list_->fontMetrics().lineSpacing() * 10);
  // A sample line's width plus a quarter for what surrounds the text: 200 pixels become 250.
  list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QStringLiteral("第 000 期  2026-12-15  未玩")) * 5 / 4);
}

void PastDaysDialog::SetDays(const std::vector<practice::PastDay>& days) {
  days_ = days;
  list_->clear();
  for (const practice::PastDay& day : days) {
    // The state's number is the index, so the texts must stand in the enum's order.
    const std::string_view state = texts::kPracticePastStates[static_cast<int>(day.state)];
    list_->addItem(Text(texts::Format(texts::kPracticePastLine,
                                      {std::to_string(day.number), practice::DayText(day.day), state})));
  }
  if (days.empty()) list_->addItem(Text(texts::kPracticePastNone));
  list_->setCurrentRow(days.empty() ? -1 : 0);
  // Without flags the note can be neither selected nor activated.
  if (days.empty()) list_->item(0)->setFlags(Qt::NoItemFlags);
  list_->setFocus();
}

std::optional<practice::Day> PastDaysDialog::Chosen() const {
  const int row = list_->currentRow();
  // With no days the note still fills row 0, but 0 >= 0 yields nothing.
  if (row < 0 || row >= static_cast<int>(days_.size())) return std::nullopt;
  return days_[static_cast<std::size_t>(row)].day;
}

}  // namespace tavimo::ui
