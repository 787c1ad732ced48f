// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A card or an operator of the practice window: its caption grows with the
// button (the window's room goes to the cards), it never shrinks below the
// button's font, and a chosen button keeps a mark of its own, drawn over
// whatever a palette or a style sheet gives the button.

#include <QPushButton>

namespace tavimo::ui {

class PlayButton : public QPushButton {
 public:
  // `share`: how much of the button's height the caption may take.
  PlayButton(QWidget* parent, double share);
  void SetChosen(bool chosen);
  bool Chosen() const { return chosen_; }
  // The pixel size the caption is drawn in now.
  int CaptionPixelSize() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double share_;
  bool chosen_ = false;
};

}  // namespace tavimo::ui
