// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets.h"

#include "list_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <algorithm>
#include <climits>
#include <cmath>

namespace tavimo::ui {

// Coordinates passed to the scale are pixels at 120 dpi, where they stay unchanged. At 96 dpi the
// factor is 0.8, so a width of 609 becomes 487.2 and is rounded to 487. The factor is read once,
// so a scale object does not follow a later change of dpi.
LayoutScale::LayoutScale(const QWidget& window) : factor_(window.logicalDpiY() / 120.0) {}

int LayoutScale::operator()(int pixels) const {
  return static_cast<int>(std::lround(pixels * factor_));
}

// The four values are rounded separately, so a right edge can miss the scaled edge by a pixel. At
// 0.8, left 24 and width 648 give 19 + 518 = 537, while scaling 672 in one go gives 538.
QRect LayoutScale::Rect(int left, int top, int width, int height) const {
  return QRect((*this)(left), (*this)(top), (*this)(width), (*this)(height));
}

// Qt takes this policy only before the application object exists, so call it first. A screen
// factor of 1.5 is then rounded down to 1, and 1.75 up to 2.
void PrepareHighDpi() {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
}

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Takes a height that is already scaled. Qt tries the families in the order listed and falls back
// on the style hint if it finds none of them. A size set in pixels is what the fitting functions
// below read and reduce.
QFont SansFont(int pixelHeight) {
  QFont font;
  // Metric-compatible faces first; the CJK face carries the Chinese texts.
  font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arimo",
                    "Nimbus Sans", "DejaVu Sans", "Noto Sans CJK SC", "WenQuanYi Micro Hei"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  return font;
}

QFont SongFont(int pixelHeight) {
  QFont font;
  font.setFamilies({"宋体", "SimSun", "NSimSun", "Noto Serif CJK SC", "AR PL UMing CN",
                    "AR PL SungtiL GB"});
  font.setStyleHint(QFont::Serif);
  font.setPixelSize(pixelHeight);
  return font;
}

// QLineEdit cuts its text at 32767 characters unless told otherwise.
EditBox::EditBox(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(INT_MAX);
}

// The base class goes first, because it adjusts the cursor and selection itself and could undo a
// selection made before it.
void EditBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // A click places the cursor; returning to the window keeps the old
  // selection; every other arrival (Tab, first focus, a program's choice)
  // selects all, so typing replaces the text.
  switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
      break;
    default:
      selectAll();
  }
}

// Gives the height left for a line of text. The style is asked, so borders and padding that it
// draws count too.
int EditBox::TextRoom() const {
  // Where QLineEdit lays its line out: the contents less the text margins.
  QStyleOptionFrame option;
  initStyleOption(&option);
  return style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins()).height();
}

// Repairs the input in place instead of refusing it, so pasted text of several lines arrives
// joined into one. The result is Acceptable whatever was typed.
QValidator::State SingleLineValidator::validate(QString& input, int& pos) const {
  const auto breaks = [](QChar c) {
    const char16_t code = c.unicode();
    // Everything below 0x20 goes, so a tab is removed along with the line breaks.
    return code < 0x20 || code == 0x7F || code == 0x85 || code == 0x2028 || code == 0x2029;
  };
  // Walks backwards, so a removal does not shift the characters still to be checked.
  for (qsizetype i = input.size(); i-- > 0;) {
    if (!breaks(input[i])) continue;
    input.remove(i, 1);
    // Keeps the cursor beside the same character: with a break at index 1 and the cursor at 3, the
    // cursor moves to 2. A cursor at or before the break stays.
    if (pos > i) --pos;
  }
  return Acceptable;
}

PushButton::PushButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  setDefault(false);
}

// With auto-default off, QPushButton leaves Enter to its parent, so the plain key is turned into a
// click here. Space and combinations with modifiers go to the base class.
void PushButton::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

QFrame* MakePanel(QWidget* parent, const char* name, const QRect& place) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  panel->setFocusPolicy(Qt::NoFocus);
  panel->setGeometry(place);
  return panel;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& place, std::string_view text) {
  auto* label = new QLabel(Text(text), parent);
  label->setObjectName(name);
  // Without this Qt would guess the format and might render a caption as markup, while
  // CaptionWidth measures the raw characters.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(place);  // fixed: a longer text is clipped, not fitted
  return label;
}

EditBox* MakeEdit(QWidget* parent, const char* name, const QRect& place, std::string_view text) {
  auto* edit = new EditBox(parent);
  edit->setObjectName(name);
  edit->setText(Text(text));
  // setText leaves the cursor at the end, which would scroll a long text to its tail. This shows
  // its beginning.
  edit->setCursorPosition(0);
  edit->setGeometry(place);
  return edit;
}

PushButton* MakeButton(QWidget* parent, const char* name, const QRect& place,
                       std::string_view text) {
  auto* button = new PushButton(parent);
  button->setObjectName(name);
  button->setText(Text(text));
  button->setGeometry(place);
  return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QRect& place,
                        std::string_view text, bool checked) {
  auto* box = new QCheckBox(Text(text), parent);
  box->setObjectName(name);
  box->setChecked(checked);
  box->setGeometry(place);
  return box;
}

ListBox* MakeMemo(QWidget* parent, const char* name, const QRect& place,
                  std::string_view text) {
  auto* memo = new ListBox(parent);
  memo->setObjectName(name);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // A permanent bar keeps the line width constant as the list fills, and LineRoom subtracts its
  // width on that basis.
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Otherwise Tab would type into the list and the window's tab order would stop there.
  memo->setTabChangesFocus(true);
  memo->setPlainText(Text(text));
  memo->setGeometry(place);
  return memo;
}

void SetAccessibleName(QWidget& widget, std::string_view name) {
  widget.setAccessibleName(Text(name));
}

// The font is a parameter so that callers can try sizes without setting them on the component.
// Anything other than a label or a button with text yields 0, which counts as fitting.
int CaptionWidth(const QWidget& component, const QFont& font) {
  const QFontMetrics metrics(font);
  if (const auto* label = qobject_cast<const QLabel*>(&component)) {
    int width = 0;
    // Font metrics do not break lines, so each line is measured alone and the widest one counts.
    for (const QString& line : label->text().split(QLatin1Char('\n'))) {
      width = std::max(width, metrics.horizontalAdvance(line));
    }
    return width + component.width() - component.contentsRect().width();
  }
  const auto* button = qobject_cast<const QAbstractButton*>(&component);
  if (!button || button->text().isEmpty()) return 0;
  const QStyle* style = component.style();
  QStyleOptionButton option;
  option.initFrom(&component);
  const int text = metrics.horizontalAdvance(button->text());
  if (qobject_cast<const QCheckBox*>(&component)) {
    return style->pixelMetric(QStyle::PM_IndicatorWidth, &option, &component) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, &component) + text;
  }
  return text + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, &option, &component) +
         2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &component);
}

// Measures from the component's left edge to the nearest sibling drawn over it. In the main window
// at 120 dpi, Label4 starts at 8 and is 145 wide, but Edit5 starts at 128 in front of it, so 120
// remains.
int UncoveredWidth(const QWidget& component) {
  const QRect place = component.geometry();
  int width = place.width();
  const QWidget* parent = component.parentWidget();
  if (!parent) return width;
  // Children are stacked in the order of creation: later ones lie in front.
  const QObjectList& siblings = parent->children();
  for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(&component)) + 1; i < siblings.size();
       ++i) {
    const auto* front = qobject_cast<const QWidget*>(siblings[i]);
    if (!front || front->isWindow()) continue;
    // Before the window is first shown its children all report hidden, so that alone proves
    // nothing. Only a sibling hidden by an explicit call is left out.
    if (front->isHidden() && front->testAttribute(Qt::WA_WState_ExplicitShowHide)) continue;
    const QRect cover = front->geometry();
    if (cover.top() > place.bottom() || cover.bottom() < place.top()) continue;
    // A sibling that starts at or left of the component's own left edge does not reduce the width.
    if (cover.left() > place.left() && cover.left() <= place.right()) {
      width = std::min(width, cover.left() - place.left());
    }
  }
  return width;
}

namespace {

bool HasStyleSheet(const QWidget& window) {
  return !qApp->styleSheet().isEmpty() || !window.styleSheet().isEmpty();
}

// The font's pixel size, also for a font given in points.
QFont PixelFont(const QWidget& component) {
  QFont font = component.font();
  if (font.pixelSize() <= 0) font.setPixelSize(QFontInfo(font).pixelSize());
  return font;
}

// A style sheet sets its fonts at every polish and wins over setFont: a
// fitted size goes into the component's own style sheet, which wins over
// the user's.
void SetFittedSize(QWidget& component, const QFont& font, bool styled) {
  if (styled) {
    QString sheet = component.styleSheet().trimmed();
    // The sheet holds bare declarations, so a missing semicolon would merge two of them: "color:
    // red" becomes "color: red;font-size: 11px;". Coming last, the new size also beats an earlier
    // one in the same sheet.
    if (!sheet.isEmpty() && !sheet.endsWith(QLatin1Char(';'))) sheet += QLatin1Char(';');
    component.setStyleSheet(sheet + QStringLiteral("font-size: %1px;").arg(font.pixelSize()));
  } else {
    component.setFont(font);
  }
}

}  // namespace

// Only the height is fitted, since a long text scrolls sideways within its box. Without a style
// sheet the fonts stay as the constructors set them.
void FitEditTexts(QWidget& window) {
  if (!HasStyleSheet(window)) return;
  window.ensurePolished();
  for (QLineEdit* line : window.findChildren<QLineEdit*>()) {
    auto* const edit = dynamic_cast<EditBox*>(line);
    if (edit == nullptr) continue;
    edit->ensurePolished();
    QFont font = PixelFont(*edit);
    const int room = edit->TextRoom();
    const auto fits = [&] { return QFontMetrics(font).height() <= room; };
    if (font.pixelSize() <= 0 || fits()) continue;
    while (font.pixelSize() > 1 && !fits()) font.setPixelSize(font.pixelSize() - 1);
    SetFittedSize(*edit, font, true);
  }
}

void FitCaptions(QWidget& window) {
  // A user's style sheet (tavimo -stylesheet file.qss) sets its fonts when
  // the components are polished, and sets them again at every new polish:
  // so fit after the polish, and give a fitted size as a style sheet of the
  // component's own, which wins over the user's. Its larger fonts may also
  // be too tall for the fixed heights.
  const bool styled = HasStyleSheet(window);
  window.ensurePolished();
  for (QWidget* component : window.findChildren<QWidget*>()) {
    if (!qobject_cast<QLabel*>(component) && !qobject_cast<QAbstractButton*>(component)) continue;
    const int room = UncoveredWidth(*component);
    QFont font = PixelFont(*component);
    // Captures the font by reference, so each call measures the size the loop has just tried.
    // Height counts only under a style sheet.
    const auto fits = [&] {
      return CaptionWidth(*component, font) <= room &&
             (!styled || QFontMetrics(font).height() <= component->contentsRect().height());
    };
    if (font.pixelSize() <= 0 || fits()) continue;
    while (font.pixelSize() > 1 && !fits()) font.setPixelSize(font.pixelSize() - 1);
    SetFittedSize(*component, font, styled);
  }
}

// Works from the memo's own rectangle and the bar's size hint, so it does not need a viewport that
// has already been laid out.
qreal LineRoom(const QPlainTextEdit& memo) {
  const int scrollBar = memo.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                            ? 0
                            : memo.verticalScrollBar()->sizeHint().width();
  // The list lays its lines out in the viewport less the document's margins.
  return memo.contentsRect().width() - scrollBar - 2 * memo.document()->documentMargin();
}

// Shrinks only the first paragraph, a pixel at a time, until it fits on one line or reaches one
// pixel. Call it after the text is set.
void FitFirstLine(QPlainTextEdit& memo) {
  memo.ensurePolished();
  const QTextBlock first = memo.document()->firstBlock();
  const qreal room = LineRoom(memo);
  QFont font = memo.font();
  if (font.pixelSize() <= 0) font.setPixelSize(QFontInfo(font).pixelSize());
  const int given = font.pixelSize();
  while (font.pixelSize() > 1 && QFontMetricsF(font).horizontalAdvance(first.text()) > room) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  if (font.pixelSize() == given) return;
  QTextCursor line(first);
  line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  // Holds just the pixel size, so merging it leaves the family and other properties of the line
  // alone.
  QTextCharFormat smaller;
  smaller.setProperty(QTextFormat::FontPixelSize, font.pixelSize());
  // Part of the list's first text, not an edit the user could undo.
  const bool undo = memo.document()->isUndoRedoEnabled();
  // Switching undo off also empties the history, so this suits a freshly filled list. The previous
  // setting is put back afterwards.
  memo.document()->setUndoRedoEnabled(false);
  line.mergeCharFormat(smaller);
  memo.document()->setUndoRedoEnabled(undo);
}

namespace {

// WCAG's contrast ratio of two colours, 1 to 21.
double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  // The added 0.05 keeps the divisor above zero and sets the upper limit: white on black gives
  // 1.05 / 0.05 = 21.
  const double x = luminance(a) + 0.05;
  const double y = luminance(b) + 0.05;
  return x > y ? x / y : y / x;
}

}  // namespace

// Picks the red that stands out more from the button's background. On white, maroon reaches about
// 11 and light red about 2; on black it is the reverse. A tie goes to maroon.
QColor StartButtonText(const QColor& button) {
  const QColor maroon(0x80, 0x00, 0x00);
  const QColor lightRed(0xff, 0xa0, 0xa0);
  return Contrast(maroon, button) >= Contrast(lightRed, button) ? maroon : lightRed;
}

// An outer size larger than the area is aligned with its top-left corner, so the title bar is not
// pushed off. A 696 wide window in an area 1920 wide that starts at 1920 lands at 1920 + 612 =
// 2532.
QPoint CentredIn(const QRect& area, const QSize& outer) {
  return QPoint(area.left() + std::max(0, (area.width() - outer.width()) / 2),
                area.top() + std::max(0, (area.height() - outer.height()) / 2));
}

QIcon ProgramIcon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/tavimo/tavimo-16.png"), QSize(16, 16));
  icon.addFile(QStringLiteral(":/tavimo/tavimo-32.png"), QSize(32, 32));
  return icon;
}

}  // namespace tavimo::ui
