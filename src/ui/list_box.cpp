// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_box.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>

namespace tavimo::ui {

ListBox::ListBox(QWidget* parent) : QPlainTextEdit(parent), band_(new QLabel(this)) {
  band_->setObjectName("NoteBand");
  band_->setTextFormat(Qt::PlainText);
  band_->setAlignment(Qt::AlignCenter);
  // The tool-tip colours are a pair every palette and style keeps readable,
  // and they set the band off from the lines.
  band_->setBackgroundRole(QPalette::ToolTipBase);
  band_->setForegroundRole(QPalette::ToolTipText);
  band_->setAutoFillBackground(true);
  band_->hide();
}

void ListBox::SetNote(const QString& note) {
  band_->setText(note);
  band_->setVisible(!note.isEmpty());
  setAccessibleDescription(note);
  PlaceBand();
}

QString ListBox::Note() const { return band_->isHidden() ? QString() : band_->text(); }

void ListBox::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  PlaceBand();
}

void ListBox::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) PlaceBand();
}

void ListBox::PlaceBand() {
  if (band_->isHidden()) {
    setViewportMargins(0, 0, 0, 0);
    return;
  }
  QFont font = this->font();
  if (font.pixelSize() <= 0) font.setPixelSize(QFontInfo(font).pixelSize());
  const int height = QFontMetrics(font).height() + 4;
  setViewportMargins(0, 0, 0, height);
  const QRect lines = viewport()->geometry();
  // The captions' rule: the largest size of the list's font that fits.
  while (font.pixelSize() > 1 &&
         QFontMetrics(font).horizontalAdvance(band_->text()) > lines.width() - 4) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  band_->setFont(font);
  band_->setGeometry(lines.left(), lines.bottom() + 1, lines.width(), height);
}

}  // namespace tavimo::ui
