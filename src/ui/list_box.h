// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A list (a plain text box) that can show a one-line note in a band along
// its bottom edge, inside its frame, above nothing it holds: the lines
// scroll in the area left above the band.

#include <QPlainTextEdit>
#include <QString>

class QLabel;

namespace tavimo::ui {

class ListBox : public QPlainTextEdit {
 public:
  explicit ListBox(QWidget* parent);

  // Shows `note` in the band; an empty note takes the band away.
  void SetNote(const QString& note);
  QString Note() const;
  // The band, for looking at it; hidden while there is no note.
  const QLabel* NoteBand() const { return band_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void PlaceBand();

  QLabel* band_;
};

}  // namespace tavimo::ui
