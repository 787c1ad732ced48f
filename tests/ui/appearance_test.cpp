// SPDX-License-Identifier: GPL-3.0-or-later
// The windows under a user's look: a dark palette, or a style sheet with
// its own colours and larger fonts (tavimo -stylesheet file.qss). Every
// caption stays readable against what lies behind it and fits its place.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyleFactory>
#include <QTest>
#include <cmath>

#include "ui_test_support.h"

namespace {

double Luminance(const QColor& c) {
  const auto channel = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double x = Luminance(a) + 0.05;
  const double y = Luminance(b) + 0.05;
  return x > y ? x / y : y / x;
}

using tavimo::ui::testing::DarkPalette;

// The colour behind a caption: that of the nearest component that fills
// its own background, or the window's.
QColor Behind(const QWidget& component) {
  if (qobject_cast<const QPushButton*>(&component)) {
    return component.palette().color(QPalette::Button);
  }
  for (const QWidget* w = component.parentWidget(); w; w = w->parentWidget()) {
    if (w->autoFillBackground() || w->isWindow()) return w->palette().color(w->backgroundRole());
  }
  return component.palette().color(QPalette::Window);
}

QColor TextColour(const QWidget& component) {
  if (qobject_cast<const QPushButton*>(&component)) {
    return component.palette().color(QPalette::ButtonText);
  }
  return component.palette().color(component.foregroundRole());
}

}  // namespace

// Each test opens the windows itself, under the look it sets.
class AppearanceTest : public tavimo::ui::testing::WindowTest {
  Q_OBJECT

  QPalette savedPalette_;

 private slots:
  void initTestCase() {
    UseScratchSettings();
    savedPalette_ = QApplication::palette();
  }
  void init() { StartTest(); }

  void cleanup() {
    EndTest();
    qApp->setStyleSheet(QString());
    QApplication::setPalette(savedPalette_);
  }

  void captionsReadableAndFitted_data() {
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<bool>("darkPalette");
    QTest::newRow("dark palette") << QString() << true;
    QTest::newRow("dark style sheet, larger fonts")
        << QStringLiteral("QWidget { background-color: #202124; color: #e8eaed; font-size: 16px; }"
                          "QPushButton { background-color: #3c4043; }")
        << false;
    QTest::newRow("fonts in points")
        << QStringLiteral("QLabel, QCheckBox, QPushButton { font: 14pt; }") << false;
  }

  void captionsReadableAndFitted() {
    QFETCH(QString, styleSheet);
    QFETCH(bool, darkPalette);
    if (darkPalette) QApplication::setPalette(DarkPalette());
    qApp->setStyleSheet(styleSheet);
    tavimo::ui::testing::OpenWindows();
    Form1->Button3->click();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));

    int checked = 0;
    for (QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2)}) {
      for (QWidget* component : window->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(component);
        const auto* button = qobject_cast<QAbstractButton*>(component);
        if ((!label && !button) || !component->isVisible()) continue;
        if ((label ? label->text() : button->text()).isEmpty()) continue;
        ++checked;
        const QString name = window->objectName() + "." + component->objectName();
        const int width = tavimo::ui::CaptionWidth(*component, component->font());
        const int room = tavimo::ui::UncoveredWidth(*component);
        QVERIFY2(width <= room, qPrintable(QStringLiteral("%1 needs %2 of %3")
                                               .arg(name).arg(width).arg(room)));
        if (!styleSheet.isEmpty()) {
          QVERIFY2(QFontMetrics(component->font()).height() <= component->contentsRect().height(),
                   qPrintable(name + " is taller than its place"));
        }
        const double contrast = Contrast(TextColour(*component), Behind(*component));
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: contrast %2").arg(name).arg(contrast)));
      }
    }
    QVERIFY(checked > 10);
  }

  // The number boxes, the target box and the calculator's boxes keep their
  // fixed heights; under a style sheet's larger font their text still
  // shows whole, not cut at top and bottom.
  void editTextsWhole_data() {
    QTest::addColumn<QString>("styleSheet");
    QTest::newRow("20 pt") << QStringLiteral("* { font-size: 20pt; }");
    QTest::newRow("32 px with padding") << QStringLiteral("QLineEdit { font-size: 32px; padding: 2px; }");
  }

  void editTextsWhole() {
    QFETCH(QString, styleSheet);
    tavimo::ui::testing::OpenWindows();
    const QRect number1 = Form1->Edit1->geometry();
    qApp->setStyleSheet(styleSheet);
    tavimo::ui::testing::CloseWindows();
    recorders_.Install();
    tavimo::ui::testing::OpenWindows();
    QCOMPARE(Form1->Edit1->geometry(), number1);
    Form1->Button3->click();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    int checked = 0;
    // The calculator belongs to the main window: its boxes are among these.
    for (QLineEdit* line : Form1->findChildren<QLineEdit*>()) {
      const auto* edit = dynamic_cast<const tavimo::ui::EditBox*>(line);
      if (edit == nullptr) continue;
      ++checked;
      const QString name = edit->window()->objectName() + "." + edit->objectName();
      const int lineHeight = QFontMetrics(edit->font()).height();
      QVERIFY2(lineHeight <= edit->TextRoom(),
               qPrintable(QStringLiteral("%1: a line of %2 in %3").arg(name).arg(lineHeight).arg(edit->TextRoom())));
      // Fitted, not shrunk to nothing.
      QVERIFY2(QFontInfo(edit->font()).pixelSize() >= 8, qPrintable(name));
    }
    QCOMPARE(checked, 7);
  }
};

TAVIMO_UI_TEST_MAIN(AppearanceTest)
#include "appearance_test.moc"
