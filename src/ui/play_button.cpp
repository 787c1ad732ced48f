// SPDX-License-Identifier: GPL-3.0-or-later
#include "play_button.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

#include "tavimo/texts.h"
#include "widgets.h"

namespace tavimo::ui {

PlayButton::PlayButton(QWidget* parent, double share, bool enterPresses)
    : PushButton(parent), share_(share), enterPresses_(enterPresses) {}

void PlayButton::keyPressEvent(QKeyEvent* event) {
  if (enterPresses_) {
    PushButton::keyPressEvent(event);
  } else {
    QPushButton::keyPressEvent(event);
  }
}

void PlayButton::SetChosen(bool chosen) {
  // Marked in the selection's colours where the palette rules, and by a
  // frame of its own that a style sheet does not paint over. Plain buttons
  // rather than checkable ones: a screen reader would call those check boxes.
  QPalette palette = parentWidget()->palette();
  if (chosen) {
    palette.setColor(QPalette::Button, palette.color(QPalette::Highlight));
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::HighlightedText));
  }
  setPalette(palette);
  setAccessibleDescription(chosen ? Text(texts::kPracticeChosen) : QString());
  if (chosen_ != chosen) {
    chosen_ = chosen;
    update();
  }
}

int PlayButton::CaptionPixelSize() const {
  int size = OwnPixelSize();
  for (const PlayButton* other : row_) {
    if (other != this && other->isVisible()) size = std::min(size, other->OwnPixelSize());
  }
  return std::max(size, QFontInfo(font()).pixelSize());
}

int PlayButton::OwnPixelSize() const {
  const QFont base = font();
  const int least = QFontInfo(base).pixelSize();
  const QString caption = text();
  if (caption.isEmpty()) return least;
  const int room = std::max(1, width() - height() / 4);
  int size = std::max(least, static_cast<int>(height() * share_));
  QFont font = base;
  // The largest size up to the height's share whose caption fits the width.
  for (; size > least; size = size * 9 / 10) {
    font.setPixelSize(size);
    if (QFontMetrics(font).horizontalAdvance(caption) <= room) break;
  }
  return std::max(size, least);
}

void PlayButton::paintEvent(QPaintEvent* event) {
  (void)event;
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  QFont font = this->font();
  font.setPixelSize(CaptionPixelSize());
  painter.setFont(font);
  painter.setPen(option.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(rect(), Qt::AlignCenter, caption);
  if (chosen_) {
    // A frame and a bar in the selection's colour, three pixels or more,
    // seen under any background.
    const int line = std::max(3, height() / 20);
    // On the palette's selection colour a frame in that colour would not
    // show; a style sheet paints its own background instead.
    const bool sheet = style()->inherits("QStyleSheetStyle");
    const QColor mark = palette().color(sheet ? QPalette::Highlight : QPalette::HighlightedText);
    QPen pen(mark, line);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(line / 2 + 1, line / 2 + 1, -(line + 1) / 2 - 1, -(line + 1) / 2 - 1));
    painter.fillRect(QRect(line * 2, height() - line * 3, width() - line * 4, line), mark);
  }
}

}  // namespace tavimo::ui
