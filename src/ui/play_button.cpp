// SPDX-License-Identifier: GPL-3.0-or-later
#include "play_button.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

#include "tavimo/texts.h"
#include "widgets.h"

namespace tavimo::ui {
namespace {

// A play button as a screen reader meets it: a push button that can be
// pressed, and checked while it is the chosen card or operator. A
// checkable QPushButton would be announced as a check box instead.
class PlayButtonAccessible final : public QAccessibleWidget {
 public:
  explicit PlayButtonAccessible(PlayButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = static_cast<const PlayButton*>(widget())->Chosen();
    return state;
  }
  QString text(QAccessible::Text kind) const override {
    const QString text = QAccessibleWidget::text(kind);
    if (kind == QAccessible::Name && text.isEmpty()) return static_cast<const PlayButton*>(widget())->text();
    return text;
  }
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (widget()->isEnabled()) names.prepend(pressAction());
    return names;
  }
  void doAction(const QString& name) override {
    if (name == pressAction()) {
      if (widget()->isEnabled()) static_cast<PlayButton*>(widget())->click();
      return;
    }
    QAccessibleWidget::doAction(name);
  }
};

QAccessibleInterface* PlayButtonInterface(const QString& key, QObject* object) {
  (void)key;
  if (auto* button = dynamic_cast<PlayButton*>(object)) return new PlayButtonAccessible(button);
  return nullptr;
}

}  // namespace

PlayButton::PlayButton(QWidget* parent, double share, bool enterPresses)
    : PushButton(parent), share_(share), enterPresses_(enterPresses) {
  static const bool installed = [] {
    QAccessible::installFactory(PlayButtonInterface);
    return true;
  }();
  (void)installed;
}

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
  if (this->palette() != palette) setPalette(palette);
  // Set only when it changes: each change is an event a screen reader may
  // read out.
  const QString description = chosen ? Text(texts::kPracticeChosen) : QString();
  if (accessibleDescription() != description) setAccessibleDescription(description);
  if (chosen_ != chosen) {
    chosen_ = chosen;
    update();
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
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
  QColor pen = option.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
  // A style sheet may leave the disabled text as bright as the enabled:
  // a finished hand's buttons fade all the same.
  if (!isEnabled() && style()->inherits("QStyleSheetStyle")) pen.setAlpha(110);
  painter.setPen(pen);
  // A frame and a bar in the selection's colour, three pixels or more,
  // seen under any background; the caption stands above the bar.
  const int line = std::max(3, height() / 20);
  painter.drawText(chosen_ ? rect().adjusted(0, 0, 0, -line * 3) : rect(), Qt::AlignCenter, caption);
  if (chosen_) {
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
