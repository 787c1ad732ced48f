// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "tavimo/number_text.h"
#include "tavimo/texts.h"
#include "ui_test_support.h"

using tavimo::ui::Text;
namespace texts = tavimo::texts;

// Exercises the calculator window with real clicks and keys and compares what its boxes, focus and
// scroll bars show. Each test gets a freshly opened pair of windows, with the calculator brought
// up through the main window's Button3. Tests with a matching _data function run once per row.
// Failure messages land in recorders_ rather than in a box that would block, and the decimal
// separator is program-wide state that is put back after each test.
class CalculatorTest : public tavimo::ui::testing::WindowTest {
  Q_OBJECT

 private slots:
  // StartTest comes before the windows open, so the recorders are ready for them. A failed wait in
  // here makes Qt skip the test body instead of running it against an unexposed window.
  void init() {
    StartTest();
    tavimo::ui::testing::OpenWindows();
    Form1->Button3->click();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
  }
  void cleanup() {
    // Runs even after a failed check, so a comma set by one test cannot reach the next.
    tavimo::SetDecimalSeparator('.');
    EndTest();
  }

  void firstShowing() {
    QCOMPARE(Form2->windowTitle(), QStringLiteral("Form2"));
    QCOMPARE(Form2->Edit1->text(), QStringLiteral("7+(0-3)*8-24/(0-2)"));
    QCOMPARE(Form2->Edit2->text(), QStringLiteral("结果将在这里显示"));
    QCOMPARE(Form2->Label5->text(), Text(texts::kCalculatorLabel5));
    // Qt reports logical pixels, while 696 x 300 is an outer size in device pixels, hence the
    // multiplication.
    const qreal ratio = Form2->devicePixelRatioF();
    QCOMPARE(qRound(Form2->frameGeometry().width() * ratio), 696);
    QCOMPARE(qRound(Form2->frameGeometry().height() * ratio), 300);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form2->Edit1));
    QCOMPARE(Form2->Edit1->selectedText(), Form2->Edit1->text());
    // Layout in device pixels at 120 DPI, inside the scrolled area.
    QCOMPARE(Form2->Edit1->geometry(), QRect(159, 96, 498, 28));
    QCOMPARE(Form2->Panel1->geometry(), QRect(24, 8, 648, 201));
    QCOMPARE(Form2->Label3->text(), QStringLiteral("如果是负数请输入(0-数 )如-７为(0-7)"));
    QCOMPARE(Form2->Label2->text(), QStringLiteral("只能算+-*/(  ) "));
  }

  void results_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("result");
    QTest::newRow("sample") << "7+(0-3)*8-24/(0-2)" << "-5";
    QTest::newRow("1/3") << "1/3" << "0.333333333333333";
    QTest::newRow("2/3") << "2/3" << "0.666666666666667";
    QTest::newRow("negative") << "(0-7)" << "-7";
    QTest::newRow("half") << "7/2" << "3.5";
    // The exact product 9999999800000001 has 16 digits; rounded to 15 significant ones it loses
    // its final 1.
    QTest::newRow("16 digits") << "99999999*99999999" << "9.9999998E15";
    QTest::newRow("10^15") << "1000000*1000000000" << "1E15";
    // Fifteen digits still print in full; the row above, with sixteen, switches to an exponent. On
    // the small side the switch lies between 0.0001 and 1E-5.
    QTest::newRow("10^14") << "100000*1000000000" << "100000000000000";
    QTest::newRow("1/10000") << "1/10000" << "0.0001";
    QTest::newRow("1/100000") << "1/100000" << "1E-5";
    QTest::newRow("percent") << "50%*3" << "1.5";
    // Zero times -1 is negative zero in floating point, and its sign must not be shown.
    QTest::newRow("negative zero") << "(0-0)*(0-1)" << "0";
  }

  void results() {
    QFETCH(QString, expression);
    QFETCH(QString, result);
    Form2->Edit1->setText(expression);
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    QCOMPARE(Form2->Edit2->text(), result);
    QCOMPARE(Form2->Edit1->text(), expression);
    QCOMPARE(recorders_.messages, QStringList{});
  }

  void failures_data() {
    QTest::addColumn<QString>("expression");
    for (const char* text : {"-7", "1 + 2", "", "1/0", "0/0", "(1+2", "7x"}) {
      QTest::newRow(*text ? text : "empty") << QString::fromLatin1(text);
    }
  }

  void failures() {
    QFETCH(QString, expression);
    // A known good result first: 3.5 still standing after the failure proves that a failed
    // expression leaves the result box untouched.
    Form2->Edit1->setText(QStringLiteral("7/2"));
    Form2->Button1->click();
    Form2->Edit1->setText(expression);
    Form2->Button1->click();
    QCOMPARE(recorders_.messages, QStringList{Text(texts::kCalculatorFailure)});
    QCOMPARE(Form2->Edit1->text(), expression);
    QCOMPARE(Form2->Edit2->text(), QStringLiteral("3.5"));
    // The window stays usable.
    Form2->Edit1->setText(QStringLiteral("2*3"));
    Form2->Button1->click();
    QCOMPARE(Form2->Edit2->text(), QStringLiteral("6"));
  }

  void resultUsesTheProgramsDecimalSeparator() {
    tavimo::SetDecimalSeparator(',');
    Form2->Edit1->setText(QStringLiteral("7/2"));
    Form2->Button1->click();
    QCOMPARE(Form2->Edit2->text(), QStringLiteral("3,5"));
  }

  void keys_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("computes");
    QTest::newRow("Enter in the expression box") << "Edit1" << int(Qt::Key_Return) << false;
    QTest::newRow("Enter in the result box") << "Edit2" << int(Qt::Key_Return) << false;
    QTest::newRow("Enter on the button") << "Button1" << int(Qt::Key_Return) << true;
    QTest::newRow("Space on the button") << "Button1" << int(Qt::Key_Space) << true;
  }

  void keys() {
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(bool, computes);
    auto* widget = Form2->findChild<QWidget*>(target);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key(key));
    // The box still holds the sample expression, 7-24+12, so -5 appears exactly when the key
    // pressed the button.
    QCOMPARE(Form2->Edit2->text(), computes ? QStringLiteral("-5") : QStringLiteral("结果将在这里显示"));
  }

  void tabOrder() {
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form2->Edit1));
    QStringList walked;
    // The third Tab returns to Edit1, which shows that the cycle is closed.
    for (int i = 0; i < 3; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked, (QStringList{"Edit2", "Button1", "Edit1"}));
  }

  void smallerWindowScrolls() {
    const QRect edit = Form2->Edit1->geometry();
    // Smaller than the 648 x 201 panel both ways, so both bars must appear while the boxes keep
    // their place inside the scrolled area.
    Form2->resize(300, 120);
    QCoreApplication::processEvents();
    auto* area = Form2->findChild<QScrollArea*>();
    QVERIFY(area);
    QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
    QVERIFY(area->verticalScrollBar()->isVisible());
    QCOMPARE(Form2->Edit1->geometry(), edit);
    Form2->resize(900, 400);
    QTRY_VERIFY(!area->horizontalScrollBar()->isVisible());
  }
};

TAVIMO_UI_TEST_MAIN(CalculatorTest)
#include "calculator_test.moc"
