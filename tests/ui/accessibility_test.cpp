// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technologies and keyboard users get from the windows:
// names read through Qt's accessibility interface, the labels tied to
// their boxes, and the focus shown from start-up.

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

#include "tavimo/texts.h"
#include "ui_test_support.h"

using tavimo::ui::Text;
namespace texts = tavimo::texts;

namespace {

QWidget* WindowNamed(const QString& name) {
  return name == "Form1" ? static_cast<QWidget*>(Form1) : Form2;
}

// A test's rows: the main window and the calculator.
void BothWindows() {
  QTest::addColumn<QString>("window");
  QTest::newRow("main window") << "Form1";
  QTest::newRow("calculator") << "Form2";
}

QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* const face = QAccessible::queryAccessibleInterface(widget);
  return face ? face->text(QAccessible::Name) : QString();
}

// The widgets a screen reader reports as labelling `widget`.
QList<QObject*> LabelsOf(QWidget* widget) {
  QList<QObject*> labels;
  QAccessibleInterface* const face = QAccessible::queryAccessibleInterface(widget);
  if (!face) return labels;
  for (const auto& [other, relation] : face->relations(QAccessible::Label)) {
    if (other && (relation & QAccessible::Label)) labels << other->object();
  }
  return labels;
}

}  // namespace

class AccessibilityTest : public tavimo::ui::testing::WindowTest {
  Q_OBJECT

 private slots:
  void names_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");  // the label tied to it, if any
    QTest::newRow("number 1") << "Form1" << "Edit1" << Text(texts::kNameNumber1) << "Label1";
    QTest::newRow("number 2") << "Form1" << "Edit2" << Text(texts::kNameNumber2) << "";
    QTest::newRow("number 3") << "Form1" << "Edit3" << Text(texts::kNameNumber3) << "";
    QTest::newRow("number 4") << "Form1" << "Edit4" << Text(texts::kNameNumber4) << "";
    QTest::newRow("target") << "Form1" << "Edit5" << Text(texts::kNameTarget) << "Label4";
    QTest::newRow("trace list") << "Form1" << "Memo1" << Text(texts::kNameTraceList) << "";
    QTest::newRow("solutions list") << "Form1" << "Memo2" << Text(texts::kNameSolutionList)
                                    << "";
    QTest::newRow("progress") << "Form1" << "ProgressBar1" << Text(texts::kNameProgress) << "";
    // Buttons spaced out with blanks on screen are named without them.
    QTest::newRow("start") << "Form1" << "Button1" << Text(texts::kNameStart) << "";
    QTest::newRow("example") << "Form1" << "Button2" << Text(texts::kNameExample) << "";
    QTest::newRow("instructions") << "Form1" << "Button4" << Text(texts::kNameInstructions) << "";
    QTest::newRow("calculator button") << "Form1" << "Button3" << Text(texts::kMainButton3) << "";
    QTest::newRow("expression") << "Form2" << "Edit1" << Text(texts::kNameExpression)
                                << "Label4";
    QTest::newRow("result") << "Form2" << "Edit2" << Text(texts::kNameResult) << "";
  }

  void names() {
    QFETCH(QString, window);
    QFETCH(QString, widget);
    QFETCH(QString, name);
    QFETCH(QString, label);
    auto* const component = WindowNamed(window)->findChild<QWidget*>(widget);
    QVERIFY(component);
    QCOMPARE(AccessibleName(component), name);
    if (!label.isEmpty()) {
      auto* const labelWidget = WindowNamed(window)->findChild<QLabel*>(label);
      QVERIFY(labelWidget);
      QCOMPARE(labelWidget->buddy(), component);
      // Qt reports a label relation only between siblings; the number
      // boxes and the expression box lie outside their label's panel.
      if (labelWidget->parentWidget() == component->parentWidget()) {
        QVERIFY(LabelsOf(component).contains(labelWidget));
      }
    }
  }

  // Every box, list and bar of both windows has a name, also ones added
  // later: without one a screen reader says only "text".
  void noComponentWithoutName_data() { BothWindows(); }

  void noComponentWithoutName() {
    QFETCH(QString, window);
    int checked = 0;
    for (QWidget* widget : WindowNamed(window)->findChildren<QWidget*>()) {
      const bool needsName = qobject_cast<QLineEdit*>(widget) ||
                             qobject_cast<QPlainTextEdit*>(widget) ||
                             qobject_cast<QProgressBar*>(widget) ||
                             qobject_cast<QAbstractItemView*>(widget);
      if (!needsName) continue;
      ++checked;
      QVERIFY2(!AccessibleName(widget).trimmed().isEmpty(), qPrintable(widget->objectName()));
    }
    QVERIFY(checked > 0);
  }

  // Each window is a window to a screen reader, not a client area, and is
  // named by the caption its title bar shows; the spaced-out buttons keep
  // their blanks on screen.
  void windowsAreWindows_data() { BothWindows(); }

  void windowsAreWindows() {
    QFETCH(QString, window);
    QWidget* const form = WindowNamed(window);
    form->show();
    QAccessibleInterface* const face = QAccessible::queryAccessibleInterface(form);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Window);
    QCOMPARE(face->text(QAccessible::Name), form->windowTitle());
    QCOMPARE(Form1->Button1->text(), Text(texts::kMainButton1));
  }

  // The calculator button has the focus at start-up, and Enter presses it:
  // its focus mark shows before any key has been pressed.
  void focusShownFromStartUp() {
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Button3));
    QTRY_VERIFY(Form1->testAttribute(Qt::WA_KeyboardFocusChange));
    QStyleOptionButton option;
    option.initFrom(Form1->Button3);
    QVERIFY(option.state & QStyle::State_HasFocus);
    QVERIFY(option.state & QStyle::State_KeyboardFocusChange);
  }
};

TAVIMO_UI_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
