// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A button of the practice window: its caption grows with the button (the
// window's room goes to the cards first), it never shrinks below the
// button's font, and a chosen card or operator keeps a mark of its own,
// drawn over whatever a palette or a style sheet gives the button.

#include <vector>

#include "widgets.h"

namespace tavimo::ui {

class PlayButton : public PushButton {
 public:
  // `share`: how much of the button's height the caption may take.
  // `enterPresses`: Enter presses it, as it does the program's other
  // buttons; a card leaves Enter to the window.
  PlayButton(QWidget* parent, double share, bool enterPresses);
  void SetChosen(bool chosen);
  bool Chosen() const { return chosen_; }
  // The pixel size the caption is drawn in now: the smallest that fits
  // every button of its row, so that a row reads evenly.
  int CaptionPixelSize() const;
  void SetRow(std::vector<const PlayButton*> row) { row_ = std::move(row); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The largest size that fits this button alone.
  int OwnPixelSize() const;

  double share_;
  bool enterPresses_;
  bool chosen_ = false;
  std::vector<const PlayButton*> row_;
};

}  // namespace tavimo::ui
