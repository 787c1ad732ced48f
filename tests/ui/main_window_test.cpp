// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

#include "list_box.h"
#include "tavimo/number_text.h"
#include "tavimo/texts.h"
#include "ui_test_support.h"

using tavimo::ui::Text;
using tavimo::ui::testing::AtEventRound;
namespace texts = tavimo::texts;

namespace {

// The lines of a list as the user counts them: a final line break ends the
// last line rather than starting an empty one.
QStringList Lines(const QPlainTextEdit* memo) {
  // "a\nb\n" splits into "a", "b" and an empty piece; dropping that piece gives 2 lines. A wholly
  // empty text still counts as one empty line, because the size check keeps a lone piece.
  QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// The closing caption for the start-up input 7, -7, 3, -3 and target 24: all 16896 candidates
// tried, 16 of them solutions. Several tests extend it with the first solution to get the message.
QString DefaultClosing() {
  return QStringLiteral("找解结束!找了16896种可能。有可能解16个!");
}

}  // namespace

// Exercises the main window as a user would: its start-up look, keyboard order, searches,
// solutions list, context menu and closing. Tests find both windows open, act on Form1's widgets
// and read back captions, lists and the progress bar. Message boxes and quits go to recorders_
// unless a test replaces the hook. AtEventRound runs code at a chosen round of event handling
// inside a running search, which is how nested clicks and intermediate states are reached. A
// search runs to its end inside the click that starts it, so its results can be checked on the
// next line.
class MainWindowTest : public tavimo::ui::testing::WindowTest {
  Q_OBJECT

 private slots:
  void startUpState() {
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Tavimo1.0"));
    QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Tavimo"));
    QCOMPARE(Form1->Edit1->text(), QStringLiteral("7"));
    QCOMPARE(Form1->Edit2->text(), QStringLiteral("-7"));
    QCOMPARE(Form1->Edit3->text(), QStringLiteral("3"));
    QCOMPARE(Form1->Edit4->text(), QStringLiteral("-3"));
    QCOMPARE(Form1->Edit5->text(), QStringLiteral("24"));
    QVERIFY(!Form1->CheckBox1->isChecked());
    QVERIFY(Form1->CheckBox2->isChecked());
    QCOMPARE(Lines(Form1->Memo2), QStringList{Text(texts::kMainMemo2)});
    QCOMPARE(Form1->ProgressBar1->minimum(), 0);
    QCOMPARE(Form1->ProgressBar1->maximum(), 100);
    QCOMPARE(Form1->ProgressBar1->value(), 0);
    // The calculator exists from the start but stays hidden until Button3 is clicked.
    QVERIFY(Form2->isHidden());
    // Focus arrives with window activation, which the platform may deliver late, so this check
    // retries.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Button3));

    // The introduction: 41 lines, line 29 empty, a credit block of five
    // lines indented by 20 to 29 blanks, and no other line indented so.
    const QStringList intro = Lines(Form1->Memo1);
    QCOMPARE(intro.size(), 41);
    QVERIFY(intro[28].isEmpty());
    QVERIFY(intro.join(QString()).contains(QStringLiteral("-7*(-3-3/7)=24")));
    for (int i = 0; i < intro.size(); ++i) {
      // Counts blanks at both ends of the line together, since trimmed() strips both.
      const qsizetype blanks = intro[i].size() - intro[i].trimmed().size();
      const bool credit = i >= 36;
      // Both directions are checked: a credit line without the indent fails, and so does an
      // indented line elsewhere. The last condition keeps a line made only of blanks from passing
      // as credit.
      QVERIFY2(credit == (blanks >= 20 && blanks <= 29 && !intro[i].trimmed().isEmpty()),
               qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(intro[i])));
    }

    // Client area at 120 DPI, in device pixels; it cannot be resized.
    const qreal ratio = Form1->devicePixelRatioF();
    QCOMPARE(qRound(Form1->width() * ratio), 609);
    QCOMPARE(qRound(Form1->height() * ratio), 521);
    // Equal minimum and maximum sizes are what pin the window.
    QCOMPARE(Form1->minimumSize(), Form1->maximumSize());

    const QIcon icon = Form1->windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    QCOMPARE(Form2->windowIcon().availableSizes(), icon.availableSizes());
  }

  // Run at several resolutions (see CMakeLists): table pixels are 120 DPI
  // pixels, so the window grows with the screen's DPI, while the
  // calculator's outer size stays 696 x 300 device pixels.
  void layoutFollowsScreenResolution() {
    // An unset variable reads as 0, and the test is then skipped rather than compared against a
    // guessed resolution.
    const double dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
    if (dpi <= 0) QSKIP("needs QT_FONT_DPI");
    const double ratio = Form1->devicePixelRatioF();
    auto device = [ratio](int logical) { return logical * ratio; };
    // Scaled sizes are rounded to whole logical pixels, so a deviation of one logical pixel is
    // allowed. At 144 DPI the width aims at 609 * 144 / 120 = 730.8 device pixels.
    QVERIFY(qAbs(device(Form1->width()) - 609 * dpi / 120) <= ratio);
    QVERIFY(qAbs(device(Form1->height()) - 521 * dpi / 120) <= ratio);
    QVERIFY(qAbs(device(Form1->Memo1->x()) - 24 * dpi / 120) <= ratio);
    QVERIFY(qAbs(device(Form1->font().pixelSize()) - 13 * dpi / 120) <= ratio);
    Form1->Button3->click();
    // No DPI factor here: the calculator's outer size is given directly in device pixels.
    QVERIFY(qAbs(device(Form2->frameGeometry().width()) - 696) <= ratio);
    QVERIFY(qAbs(device(Form2->frameGeometry().height()) - 300) <= ratio);
  }

  void components_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    // Places are relative to the named parent and in device pixels. The parent matters: Edit1 to
    // Edit4 lie over Panel1's area but belong to Form1, while Edit5 belongs to the panel.
    auto row = [](const char* name, const char* parent, QRect place, std::string_view text) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << place
                          << Text(text);
    };
    row("Panel1", "Form1", {0, 0, 609, 137}, "");
    row("Label1", "Panel1", {8, 56, 97, 16}, "输入四个数");
    row("Label2", "Panel1", {8, 8, 553, 16},
        "本程序解决了输入四个数，通过四则运算获取指定解的问题，如Tavimo问题");
    row("Label3", "Panel1", {8, 32, 505, 16}, "呵呵，能解决别人的困难，觉得很快乐啊！");
    row("Label4", "Panel1", {8, 96, 145, 16}, "输入所要求的解");
    row("Label6", "Panel1", {192, 96, 49, 16}, "选择");
    row("Edit5", "Panel1", {128, 96, 57, 24}, "24");
    row("CheckBox1", "Panel1", {224, 96, 97, 25}, "只求一个解");
    row("CheckBox2", "Panel1", {312, 96, 257, 25}, "加速(你觉得求解速度太慢？点这里加速吧！)");
    row("Button3", "Form1", {424, 480, 145, 41}, "附：自制小计算器");
    row("Memo2", "Form1", {328, 200, 257, 249}, "你所求的所有可能解都将显示在这里了。");
    row("Edit1", "Form1", {112, 56, 57, 24}, "7");
    row("Edit2", "Form1", {184, 56, 65, 24}, "-7");
    row("Edit3", "Form1", {264, 56, 65, 24}, "3");
    row("Edit4", "Form1", {344, 56, 73, 24}, "-3");
    row("Panel2", "Form1", {0, 144, 609, 41}, "");
    row("Label5", "Panel2", {16, 8, 321, 16}, "输入完毕了吗？点这按钮开始－－ －－");
    row("Button1", "Panel2", {296, 8, 105, 25}, "开        始");
    row("Button4", "Form1", {248, 480, 89, 41}, "说   明");
    row("ProgressBar1", "Form1", {24, 456, 561, 17}, "");
    row("Button2", "Form1", {48, 480, 113, 41}, "例    子");
  }

  void components() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    auto* widget = Form1->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    const qreal ratio = widget->devicePixelRatioF();
    const QRect g = widget->geometry();
    // Converts logical geometry back to device pixels, each number rounded on its own, so that it
    // can be compared with the table.
    QCOMPARE(QRect(qRound(g.x() * ratio), qRound(g.y() * ratio), qRound(g.width() * ratio),
                   qRound(g.height() * ratio)),
             place);
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(widget)) shown = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) shown = button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      shown = edit->text();
      // QLineEdit stops at 32767 characters by default; the boxes must have that limit lifted.
      QCOMPARE(edit->maxLength(), std::numeric_limits<int>::max());
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) shown = memo->toPlainText();
    // The panels and the progress bar match none of the casts above, so shown stays empty and
    // equals the empty text in their rows.
    QCOMPARE(shown, text);
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      // Without a default button Enter in a number box presses nothing, which
      // enterInABoxStartsNothing checks from the user's side. autoDefault has to be off as well,
      // or a button could become the default in a dialog.
      QVERIFY(!button->isDefault());
      QVERIFY(!button->autoDefault());
    }
    // QLabel and QPlainTextEdit both derive from QFrame, so they are excluded to leave just the
    // panels.
    if (auto* panel = qobject_cast<QFrame*>(widget); panel && !qobject_cast<QLabel*>(widget) &&
                                                     !qobject_cast<QPlainTextEdit*>(widget)) {
      QCOMPARE(panel->frameShadow(), QFrame::Raised);
      QCOMPARE(panel->lineWidth(), 1);
    }
  }

  void tabWalksTheFixedOrder() {
    // Focus starts on Button3, the last entry, so the first Tab wraps round to Memo2 and the
    // thirteenth comes back to Button3. Passing through Memo2 and Memo1 also shows that Tab leaves
    // the lists instead of typing a tab character into them.
    const QStringList expected = {"Memo2",     "Edit1",     "Edit2",   "Edit3",   "Edit4",
                                  "Edit5",     "CheckBox1", "CheckBox2", "Button1", "Button4",
                                  "Button2",   "Memo1",     "Button3"};
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Button3));
    QStringList walked;
    for (qsizetype i = 0; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked, expected);
    // One step backwards from Button3 must reach its predecessor, so the order holds in both
    // directions.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Memo1));
  }

  void keyboardFocusSelectsWholeText() {
    // A text unlike the start-up one, so the selection is known to cover the current content.
    Form1->Edit4->setText(QStringLiteral("-3.25"));
    Form1->Edit3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form1->Edit3, Qt::Key_Tab);
    QCOMPARE(Form1->Edit4->selectedText(), QStringLiteral("-3.25"));
    // A click places the cursor instead, and must not select the text as the Tab key does.
    QTest::mouseClick(Form1->Edit1, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(Form1->Edit1->hasFocus());
    QVERIFY(Form1->Edit1->selectedText().isEmpty());
  }

  void keyRightAfterStartUpOpensCalculator_data() {
    QTest::addColumn<int>("key");
    // Qt has separate codes for the main Enter key (Key_Return) and the keypad's (Key_Enter), so
    // both get a row.
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }

  void keyRightAfterStartUpOpensCalculator() {
    QFETCH(int, key);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Button3));
    QTest::keyClick(Form1->Button3, Qt::Key(key));
    QVERIFY(Form2->isVisible());
  }

  void enterInABoxStartsNothing_data() {
    QTest::addColumn<QString>("box");
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"}) {
      QTest::newRow(name) << QString::fromLatin1(name);
    }
  }

  void enterInABoxStartsNothing() {
    QFETCH(QString, box);
    auto* edit = Form1->findChild<QLineEdit*>(box);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Enter);
    // Lets anything the keys may have queued run before the checks that nothing happened.
    QCoreApplication::processEvents();
    QCOMPARE(recorders_.messages, QStringList{});
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Tavimo1.0"));
    QVERIFY(Form2->isHidden());
  }

  void searchRun_data() {
    QTest::addColumn<bool>("firstOnly");
    QTest::addColumn<bool>("fast");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("solutions");
    QTest::addColumn<int>("traceLines");
    QTest::addColumn<QString>("traceFirst");
    QTest::addColumn<int>("progress");
    const QString first = QStringLiteral("7*(3+(-3)/(-7))=24");
    // A fast run replaces the trace by a single fixed line, but still counts all 16896 candidates
    // in the progress bar.
    QTest::newRow("fast") << false << true << DefaultClosing()
                          << DefaultClosing() + "如文本框所示!第一个解为" + first << 16 << 1
                          << Text(texts::kFastModeTrace) << 16896;
    QTest::newRow("slow") << false << false << DefaultClosing()
                          << DefaultClosing() + "如文本框所示!第一个解为" + first << 16 << 16896
                          << QStringLiteral("7+(-7)+3+(-3)=0") << 16896;
    // The search stops at candidate 2503, the first solution, before a trace line is added for it:
    // 2502 lines against a progress of 2503. In the full slow run above, the solutions are traced
    // as well.
    QTest::newRow("first solution, slow")
        << true << false << QStringLiteral("找解结束!找了2503种可能。") << "找到一个解" + first
        << 1 << 2502 << QStringLiteral("7+(-7)+3+(-3)=0") << 2503;
  }

  void searchRun() {
    QFETCH(bool, firstOnly);
    QFETCH(bool, fast);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    QFETCH(int, solutions);
    QFETCH(int, traceLines);
    QFETCH(QString, traceFirst);
    QFETCH(int, progress);
    Form1->CheckBox1->setChecked(firstOnly);
    Form1->CheckBox2->setChecked(fast);
    // What the user sees while the closing box is open counts, not only
    // what is left afterwards.
    QString captionAtMessage;
    int solutionsAtMessage = -1;
    // Runs at the moment the closing message would be on screen, so it sees the window as the user
    // does then. The final values are compared separately below.
    recorders_.onMessage = [&](const QString&) {
      captionAtMessage = Form1->windowTitle();
      solutionsAtMessage = static_cast<int>(Lines(Form1->Memo2).size());
    };
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(recorders_.messages, QStringList{message});
    QCOMPARE(captionAtMessage, caption);
    QCOMPARE(solutionsAtMessage, solutions);
    QCOMPARE(Form1->windowTitle(), caption);
    const QStringList found = Lines(Form1->Memo2);
    QCOMPARE(found.size(), solutions);
    QCOMPARE(found.first(), QStringLiteral("7*(3+(-3)/(-7))=24"));
    const QStringList trace = Lines(Form1->Memo1);
    QCOMPARE(trace.size(), traceLines);
    QCOMPARE(trace.first(), traceFirst);
    QCOMPARE(Form1->ProgressBar1->maximum(), 16896);
    QCOMPARE(Form1->ProgressBar1->value(), progress);
    // Index 135 is the 136th candidate. Its divisor 3+(0-3) is zero, and a candidate that cannot
    // be evaluated is still listed, marked as an error, so line numbers keep matching candidate
    // numbers.
    if (!fast) QCOMPARE(trace.value(135), QStringLiteral("7+(0-7)/(3+(0-3))=error"));
  }

  void slowRunShowsProgressWhileHandlingEvents() {
    Form1->CheckBox2->setChecked(false);
    // The fourth round of events (after emptying the lists and before the
    // first and second orderings) comes before candidate 1409; the window
    // must show candidate 1408 by then.
    QString caption;
    int traceLines = 0;
    int position = 0;
    // The values are copied inside the callback because the click returns only after the run has
    // finished and changed them all. An ordering has 704 candidates, so 1408 means two orderings
    // are done; the first solution, candidate 2503, is still ahead, hence the 0 in the caption.
    AtEventRound(4, [&] {
      caption = Form1->windowTitle();
      traceLines = static_cast<int>(Lines(Form1->Memo1).size());
      position = Form1->ProgressBar1->value();
    });
    Form1->Button1->click();
    QCOMPARE(caption, QStringLiteral("请稍候...正在计算第 1408 个！共16896个!现有解0个"));
    QCOMPARE(traceLines, 1408);
    QCOMPARE(position, 1408);
  }

  // A slow run's 16896 trace lines reach the list in blocks, one per
  // showing (every 50 ms or so), not one per ordering; the list ends as
  // it always did.
  void slowRunHandsLinesOverInBlocks() {
    Form1->CheckBox2->setChecked(false);
    int insertions = 0;
    // contentsChange reports the characters removed and added. Counting only changes that add text
    // leaves out the emptying of the list.
    connect(Form1->Memo1->document(), &QTextDocument::contentsChange, Form1,
            [&](int, int, int added) { insertions += added > 0 ? 1 : 0; });
    QElapsedTimer clock;
    clock.start();
    Form1->Button1->click();
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(Lines(Form1->Memo1).size(), 16896);
    // One insertion per 50 ms plus three to spare: a run of 200 ms may make at most 7, while
    // handing over after each of the 24 orderings would make 24. Tying the limit to the measured
    // time keeps the test valid on slow machines.
    QVERIFY2(insertions <= elapsed / 50 + 3,
             qPrintable(QStringLiteral("%1 insertions in %2 ms").arg(insertions).arg(elapsed)));
  }

  void inputFailureLeavesTheWindowAlone() {
    // With a point as the decimal separator, "3,5" is not a number. The input must be rejected
    // before anything is cleared, so the introduction, the greeting and the progress range of 100
    // are all still there afterwards.
    Form1->Edit3->setText(QStringLiteral("3,5"));
    const QString intro = Form1->Memo1->toPlainText();
    Form1->Button1->click();
    QCOMPARE(recorders_.messages, QStringList{Text(texts::kInputFailure)});
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Tavimo1.0"));
    QCOMPARE(Form1->Memo1->toPlainText(), intro);
    QCOMPARE(Lines(Form1->Memo2), QStringList{Text(texts::kMainMemo2)});
    QCOMPARE(Form1->ProgressBar1->maximum(), 100);
  }

  // The host's line adding on its own, including text the user typed.
  void addLine_data() {
    // A line added to an empty text, or after a break, brings its own closing break. After an
    // unfinished line the break goes in front instead: "x" plus "a" and "b" becomes "x\na\nb",
    // with no break at the end.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty list") << QString() << QStringList{"a", "b"} << QStringLiteral("a\nb\n");
    QTest::newRow("ends in a break") << QStringLiteral("x\n") << QStringList{"a"}
                                     << QStringLiteral("x\na\n");
    QTest::newRow("user typed") << QStringLiteral("x") << QStringList{"a", "b"}
                                << QStringLiteral("x\na\nb");
    QTest::newRow("empty line typed") << QStringLiteral("x\n\n") << QStringList{"a"}
                                      << QStringLiteral("x\n\na\n");
  }

  void addLine() {
    QFETCH(QString, before);
    QFETCH(QStringList, added);
    QFETCH(QString, after);
    Form1->Memo1->setPlainText(before);
    Form1->Memo2->setPlainText(before);
    // Both lists get the same lines, since both must follow the same rule.
    for (const QString& line : added) {
      Form1->Run().AddTraceLine(line.toStdString());
      Form1->Run().AddSolutionLine(line.toStdString(), true);
    }
    // Lines are handed over in blocks rather than one at a time, so the lists are read only after
    // a round of events.
    Form1->Run().ProcessPendingEvents();
    QCOMPARE(Form1->Memo1->toPlainText(), after);
    QCOMPARE(Form1->Memo2->toPlainText(), after);
  }

  void exampleButton_data() {
    QTest::addColumn<bool>("firstOnly");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("solutions");
    // The first solution is -7 + 28 + 3 = 24.
    QTest::newRow("all solutions")
        << false
        << QStringLiteral(
               "找解结束!找了16896种可能。有可能解48个!如文本框所示!第一个解为(-7)+8*3.5-(-3)=24")
        << 48;
    QTest::newRow("first solution only")
        << true << QStringLiteral("找到一个解(-7)+8*3.5-(-3)=24") << 1;
  }

  void exampleButton() {
    QFETCH(bool, firstOnly);
    QFETCH(QString, message);
    QFETCH(int, solutions);
    // Other values are put in first, so finding the example's numbers afterwards proves that the
    // button wrote all five boxes.
    const QStringList typed = {"1", "2", "3", "4", "10"};
    QLineEdit* boxes[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5};
    for (int i = 0; i < 5; ++i) boxes[i]->setText(typed[i]);
    Form1->CheckBox1->setChecked(firstOnly);
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    const QStringList expected = {"-7", "8", "-3", "3.5", "24"};
    for (int i = 0; i < 5; ++i) QCOMPARE(boxes[i]->text(), expected[i]);
    QCOMPARE(recorders_.messages, QStringList{message});
    QCOMPARE(Lines(Form1->Memo2).size(), solutions);
    // The example fills in the numbers but must leave both options as the user set them.
    QCOMPARE(Form1->CheckBox1->isChecked(), firstOnly);
    QVERIFY(Form1->CheckBox2->isChecked());
  }

  void instructionsBox_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
  }

  // The real message box, answered from a timer.
  void instructionsBox() {
    QFETCH(int, key);
    // Removes the recording hook so that a real QMessageBox opens.
    tavimo::ui::SetMessageHook({});
    QString title;
    QString text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::Warning;
    bool defaultAndEscape = false;
    bool windowBlocked = false;
    // Queued before the click, because the box runs its own event loop and the click does not
    // return until the box is answered. The timer fires inside that loop.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // With no box open the locals keep their initial values and the comparisons after the click
      // fail.
      if (!box) return;
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      // A single button serving as both default and escape button is what lets Enter and Esc close
      // the box alike. The last operand keeps two null pointers from counting as equal.
      defaultAndEscape = box->defaultButton() == box->escapeButton() && box->defaultButton();
      windowBlocked = box->windowModality() == Qt::ApplicationModal;
      QTest::keyClick(box, Qt::Key(key));
    });
    // Whatever happens, no box stays open.
    QTimer guard;
    // If the key above does not close the box, this closes it after three seconds, so the test
    // fails instead of hanging.
    guard.callOnTimeout([] {
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    guard.start(3000);
    Form1->Button4->click();
    guard.stop();
    QCOMPARE(title, QStringLiteral("Tavimo"));
    QCOMPARE(text, Text(texts::kInstructions));
    QVERIFY(text.contains(QStringLiteral(
        "版本1.0;优点是支持负数和浮点数，可以求所有解,还可以算其它点（网上其它程序没有的功能）。"
        "在Linux下运行。 ")));
    QVERIFY(text.indexOf(QStringLiteral("，版本1.0;")) > 0);
    // The instructions are one paragraph; any wrapping is left to the box.
    QVERIFY(!text.contains(QLatin1Char('\n')));
    QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(icon, QMessageBox::NoIcon);
    QVERIFY(defaultAndEscape);
    QVERIFY(windowBlocked);
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Tavimo1.0"));
  }

  void captionsFit_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    // The buttons have font heights of their own, between 15 and 18, while the other captions of
    // the main window use 13.
    QTest::addColumn<int>("height");  // the given font height, layout pixels
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6",
                             "CheckBox1", "CheckBox2"}) {
      QTest::addRow("Form1 %s", name) << "Form1" << name << 13;
    }
    QTest::newRow("Form1 Button1") << "Form1" << "Button1" << 17;
    QTest::newRow("Form1 Button2") << "Form1" << "Button2" << 17;
    QTest::newRow("Form1 Button3") << "Form1" << "Button3" << 15;
    QTest::newRow("Form1 Button4") << "Form1" << "Button4" << 18;
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Button1"}) {
      QTest::addRow("Form2 %s", name) << "Form2" << name << 13;
    }
  }

  // Run at every resolution (see CMakeLists): each caption fits the part
  // of its component that no component in front of it covers, in the
  // largest size up to its given height that fits.
  void captionsFit() {
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(int, height);
    QWidget* top = window == QLatin1String("Form1") ? static_cast<QWidget*>(Form1) : Form2;
    auto* component = top->findChild<QWidget*>(name);
    QVERIFY(component);
    // Converts the table's layout pixels to the window's scale, so the same rows serve every
    // resolution.
    const int given = tavimo::ui::LayoutScale(*top)(height);
    QFont font = component->font();
    const int room = tavimo::ui::UncoveredWidth(*component);
    QVERIFY2(tavimo::ui::CaptionWidth(*component, font) <= room,
             qPrintable(QStringLiteral("needs %1 of %2")
                            .arg(tavimo::ui::CaptionWidth(*component, font))
                            .arg(room)));
    QVERIFY(font.pixelSize() <= given);
    // A caption below its given height must have been shrunk by no more than necessary: one pixel
    // larger has to overflow. If 13 is given and 12 is used, then 13 must not fit.
    if (font.pixelSize() < given) {
      font.setPixelSize(font.pixelSize() + 1);
      QVERIFY2(tavimo::ui::CaptionWidth(*component, font) > room, "shrunk more than needed");
    }
  }

  // Run at every resolution (see CMakeLists): the solutions list's greeting
  // stays on one line, by the captions' rule, and a run's lines keep the
  // list's own font.
  void greetingFitsOneLine() {
    const QTextBlock greeting = Form1->Memo2->document()->firstBlock();
    QCOMPARE(greeting.text(), Text(texts::kMainMemo2));
    // A block reports no lines until it has been laid out, so wait for that before counting them.
    QTRY_VERIFY(greeting.layout() && greeting.layout()->lineCount() > 0);
    QCOMPARE(greeting.layout()->lineCount(), 1);
    // The fitting is no edit: the list's Undo has nothing to take back.
    QVERIFY(!Form1->Memo2->document()->isUndoAvailable());
    QFont font = Form1->Memo2->font();
    const int given = font.pixelSize();
    // The fitted size sits on the greeting's own characters, not on the list's font. The property
    // is missing when the greeting fits at full size, and then there is nothing more to check.
    const QVariant fitted = greeting.charFormat().property(QTextFormat::FontPixelSize);
    if (fitted.isValid()) {
      QVERIFY(fitted.toInt() < given);
      font.setPixelSize(fitted.toInt() + 1);
      QVERIFY2(QFontMetricsF(font).horizontalAdvance(greeting.text()) >
                   tavimo::ui::LineRoom(*Form1->Memo2),
               "shrunk more than needed");
    }

    Form1->Button1->click();
    const QTextBlock line = Form1->Memo2->document()->firstBlock();
    QCOMPARE(line.text(), QStringLiteral("7*(3+(-3)/(-7))=24"));
    // A size left over from the greeting would show up here as a property on the run's first line.
    QVERIFY(!line.charFormat().hasProperty(QTextFormat::FontPixelSize));
  }

  // At 144 DPI the first option's last character used to lie under the
  // second option.
  void firstOptionEndsBeforeTheSecond() {
    const QCheckBox* first = Form1->CheckBox1;
    // Measures where the caption's text ends, not the widget, because the two check boxes overlap
    // by design: the first spans 224 to 321 and the second starts at 312.
    QVERIFY(first->x() + tavimo::ui::CaptionWidth(*first, first->font()) <= Form1->CheckBox2->x());
  }

  void calculatorButtonShowsRaisesAndKeeps() {
    Form1->Button3->click();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    const QRect main = Form1->frameGeometry();
    const QRect calc = Form2->frameGeometry();
    QCOMPARE(calc.center().x(), main.center().x());
    // Halving an odd difference in height can put the centre one pixel off.
    QVERIFY(qAbs(calc.center().y() - main.center().y()) <= 1);
    QTRY_VERIFY(Form2->isActiveWindow());
    QCOMPARE(Form2->Edit1->selectedText(), Form2->Edit1->text());

    Form2->Edit1->setText(QStringLiteral("7/2"));
    Form2->Button1->click();
    // Moved away from the centre so that a later click that centred the window again would be
    // noticed.
    Form2->move(calc.topLeft() + QPoint(40, 30));
    const QPoint moved = Form2->pos();
    Form1->activateWindow();
    Form1->Button3->click();  // while shown: stays, comes to the front
    QCOMPARE(Form2->pos(), moved);
    QTRY_VERIFY(Form2->isActiveWindow());

    Form2->close();
    QVERIFY(Form2->isHidden());
    // Closing the calculator only hides it; the program goes on.
    QCOMPARE(recorders_.quits, 0);
    Form1->Button3->click();
    QVERIFY(Form2->isVisible());
    // The second showing keeps the user's position, and the boxes keep their contents, because it
    // is the same window shown again.
    QCOMPARE(Form2->pos(), moved);
    QCOMPARE(Form2->Edit1->text(), QStringLiteral("7/2"));
    QCOMPARE(Form2->Edit2->text(), QStringLiteral("3.5"));
  }

  // Clicks that arrive while a slow run handles events: a second run runs
  // to its end inside the first, with the texts and options of its own
  // click; the first goes on with its own, on the lists the second left.
  void nestedRun_data() {
    QTest::addColumn<bool>("viaExample");
    QTest::newRow("start button") << false;
    QTest::newRow("example button") << true;
  }

  void nestedRun() {
    QFETCH(bool, viaExample);
    Form1->CheckBox2->setChecked(false);
    // The fourth round comes before candidate 1409; this run has then
    // traced 1408 candidates and found no solution yet.
    AtEventRound(4, [&] {
      // Switches the option for the inner run. The outer run took its options at its own click and
      // stays slow, which the trace count below confirms.
      Form1->CheckBox2->setChecked(true);
      if (viaExample) {
        Form1->Button2->click();
      } else {
        // Four ones cannot make 24, so this inner run ends with the no-solution message and an
        // empty solutions list.
        for (QLineEdit* box : {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4}) {
          box->setText(QStringLiteral("1"));
        }
        Form1->Button1->click();
      }
    });
    Form1->Button1->click();
    const QString inner =
        viaExample ? QStringLiteral("找解结束!找了16896种可能。有可能解48个!如文本框所示!第一个解为"
                                    "(-7)+8*3.5-(-3)=24")
                   : Text(texts::kNoSolution);
    // The inner run's message comes first because that run finishes inside the outer one's event
    // round.
    QCOMPARE(recorders_.messages,
             (QStringList{inner, DefaultClosing() + "如文本框所示!第一个解为7*(3+(-3)/(-7))=24"}));
    const QStringList trace = Lines(Form1->Memo1);
    // The inner run cleared the 1408 lines already traced and left its single fast-mode line; the
    // outer run then added its remaining 15488, which makes 15489.
    QCOMPARE(trace.size(), 1 + (16896 - 1408));
    QCOMPARE(trace.first(), Text(texts::kFastModeTrace));
    // The outer run's 16 solutions all come after the nested click, so they join whatever the
    // inner run left: 48 for the example, none for the four ones.
    QCOMPARE(Lines(Form1->Memo2).size(), (viaExample ? 48 : 0) + 16);
    QCOMPARE(Form1->windowTitle(), DefaultClosing());
    QVERIFY(Form1->CheckBox2->isChecked());
  }

  // The solutions list's context menu offers the distinct view; it is off
  // at start and holds its state from menu to menu.
  void distinctEntryInTheContextMenu() {
    QVERIFY(Form1->DistinctOnly->isCheckable());
    QVERIFY(!Form1->DistinctOnly->isChecked());
    QCOMPARE(Form1->DistinctOnly->text(), Text(texts::kDistinctOnly));
    // The first pass switches the entry on through the menu; the second only opens and closes the
    // menu, after which the entry must still be on.
    for (const bool check : {true, false}) {
      bool offered = false;
      // The menu runs its own event loop while open, so the code that inspects and closes it has
      // to be queued before the request.
      QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        offered = menu->actions().contains(Form1->DistinctOnly);
        if (check) Form1->DistinctOnly->trigger();
        menu->close();
      });
      emit Form1->Memo2->customContextMenuRequested(QPoint(10, 10));
      // A failed QVERIFY inside the callback leaves only the callback, so the result is carried
      // out in offered and checked again here.
      QVERIFY(offered);
    }
    QVERIFY(Form1->DistinctOnly->isChecked());
    // Before any run the list keeps its greeting in either view.
    QCOMPARE(Lines(Form1->Memo2), QStringList{Text(texts::kMainMemo2)});
  }

  // The list's own entries come from Qt; with Qt's translation loaded they
  // read in Chinese like the entry below them.
  void contextMenuReadsChinese() {
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                       QStringLiteral("/qtbase_zh_CN.qm"))) {
      QSKIP("Qt's Chinese translation (qt6-translations-l10n) is not installed");
    }
    QStringList entries;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu != nullptr);
      for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) entries << action->text();
      }
      menu->close();
    });
    emit Form1->Memo2->customContextMenuRequested(QPoint(10, 10));
    // Seven entries from Qt, the ones named below, and the distinct view's own. Separators were
    // left out above.
    QCOMPARE(entries.size(), 8);
    for (const char* english : {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}) {
      QVERIFY2(!entries.contains(QString::fromLatin1(english)), english);
    }
    QVERIFY2(entries.join(QString()).contains(QStringLiteral("复制")), qPrintable(entries.join('|')));
  }

  void distinctView_data() {
    QTest::addColumn<bool>("fast");
    QTest::newRow("fast") << true;
    QTest::newRow("slow") << false;
  }

  // On, the list shows one line per formula, during a run too; off, the
  // whole list of the last run comes back. The run's caption, message and
  // trace are the same either way.
  void distinctView() {
    QFETCH(bool, fast);
    Form1->CheckBox2->setChecked(fast);
    // 3, 3, 8, 8 has one formula: 8/(3-8/3) = 8/(1/3) = 24. Swapping the equal 3s and the equal 8s
    // gives 4 orderings, and each writes it with and without the inner brackets, hence the 8 lines
    // below.
    const QStringList boxes = {"3", "3", "8", "8"};
    QLineEdit* const edits[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4};
    for (int i = 0; i < 4; ++i) edits[i]->setText(boxes[i]);
    const QStringList all = {"8/(3-8/3)=24", "8/(3-(8/3))=24", "8/(3-8/3)=24", "8/(3-(8/3))=24",
                             "8/(3-8/3)=24", "8/(3-(8/3))=24", "8/(3-8/3)=24", "8/(3-(8/3))=24"};

    Form1->Button1->click();
    QCOMPARE(Lines(Form1->Memo2), all);
    // Kept from the run with the view off, to compare with the same search run while it is on.
    const QStringList messagesOff = recorders_.messages;
    const QString captionOff = Form1->windowTitle();
    const QStringList traceOff = Lines(Form1->Memo1);

    // Switching the view rewrites the list from the last run's solutions; no new search is needed.
    Form1->DistinctOnly->setChecked(true);
    QCOMPARE(Lines(Form1->Memo2), QStringList{"8/(3-8/3)=24"});
    Form1->DistinctOnly->setChecked(false);
    QCOMPARE(Lines(Form1->Memo2), all);

    Form1->DistinctOnly->setChecked(true);
    int linesAtMessage = -1;
    // Catches a run that fills the list with all lines and reduces it only at the end, after the
    // message.
    recorders_.onMessage = [&](const QString&) {
      linesAtMessage = static_cast<int>(Lines(Form1->Memo2).size());
    };
    // Dropping the first run's message leaves just the second's to compare.
    recorders_.messages.clear();
    Form1->Button1->click();
    QCOMPARE(linesAtMessage, 1);
    QCOMPARE(Lines(Form1->Memo2), QStringList{"8/(3-8/3)=24"});
    QCOMPARE(recorders_.messages, messagesOff);
    QCOMPARE(Form1->windowTitle(), captionOff);
    QCOMPARE(Lines(Form1->Memo1), traceOff);
    // The run took place with the view on, yet all eight lines return, so the hidden ones must
    // have been kept as well.
    Form1->DistinctOnly->setChecked(false);
    QCOMPARE(Lines(Form1->Memo2), all);
  }

  // While the list shows one line per formula, a band at its foot says so
  // (the caption still counts every solution); the lines scroll above it.
  void distinctViewIsMarked() {
    const auto* list = static_cast<const tavimo::ui::ListBox*>(Form1->Memo2);
    const QLabel* band = list->NoteBand();
    // The line area before the band appears, to check later that the band gives back all the room
    // it took.
    const QRect fullLines = Form1->Memo2->viewport()->geometry();
    QVERIFY(band->isHidden());

    // The example's 48 solutions are all one formula, so the distinct list has a single line.
    Form1->Button2->click();
    Form1->DistinctOnly->setChecked(true);
    QCOMPARE(Lines(Form1->Memo2).size(), 1);
    QVERIFY(band->isVisible());
    QCOMPARE(band->text(), Text(texts::kDistinctOnly));
    // The note also goes into the accessible description, so a screen reader can announce what the
    // band shows.
    QCOMPARE(Form1->Memo2->accessibleDescription(), Text(texts::kDistinctOnly));
    const QRect lines = Form1->Memo2->viewport()->geometry();
    // The line area must end above the band, otherwise the last lines would be hidden behind it.
    QVERIFY(band->geometry().top() > lines.bottom());
    QVERIFY(Form1->Memo2->contentsRect().contains(band->geometry()));
    QVERIFY(QFontMetrics(band->font()).horizontalAdvance(band->text()) <= band->width());

    Form1->DistinctOnly->setChecked(false);
    QCOMPARE(Lines(Form1->Memo2).size(), 48);
    QVERIFY(band->isHidden());
    QCOMPARE(Form1->Memo2->viewport()->geometry(), fullLines);
    QVERIFY(Form1->Memo2->accessibleDescription().isEmpty());
  }

  // A run started inside another while the entry is on: the inner run's
  // one formula and the outer run's three share the list, and turning the
  // entry off brings back all 48 + 16 lines.
  void distinctViewNestedRun() {
    Form1->DistinctOnly->setChecked(true);
    Form1->CheckBox2->setChecked(false);
    // Round four again: the outer run has found nothing yet, so the inner run's formula stands
    // first in the list.
    AtEventRound(4, [&] {
      Form1->CheckBox2->setChecked(true);
      Form1->Button2->click();
    });
    Form1->Button1->click();
    const QStringList shown = Lines(Form1->Memo2);
    QCOMPARE(shown.size(), 1 + 3);
    QCOMPARE(shown.first(), QStringLiteral("(-7)+8*3.5-(-3)=24"));
    QCOMPARE(shown.at(1), QStringLiteral("7*(3+(-3)/(-7))=24"));
    QCOMPARE(recorders_.messages.size(), 2);
    Form1->DistinctOnly->setChecked(false);
    QCOMPARE(Lines(Form1->Memo2).size(), 48 + 16);
  }

  // Under a comma locale the boxes, the example and the calculator take
  // and write the comma, so every value shown can be typed back.
  void commaSeparator() {
    const char saved = tavimo::DecimalSeparator();
    tavimo::SetDecimalSeparator(',');
    Form1->Button2->click();
    // A failed check returns from the test at once, so the separator is put back before the first
    // one. The second half collects its results in locals for the same reason.
    tavimo::SetDecimalSeparator(saved);
    QCOMPARE(Form1->Edit4->text(), QStringLiteral("3,5"));
    QCOMPARE(Lines(Form1->Memo2).size(), 48);
    QCOMPARE(Lines(Form1->Memo2).first(), QStringLiteral("(-7)+8*3,5-(-3)=24"));

    tavimo::SetDecimalSeparator(',');
    Form1->Button3->click();
    Form2->Edit1->setText(QStringLiteral("7/2"));
    Form2->Button1->click();
    const QString half = Form2->Edit2->text();
    // Feeds the written result back in: "3,5*2" must give 7, which works only if reading and
    // writing use the same separator.
    Form2->Edit1->setText(half + QStringLiteral("*2"));
    Form2->Button1->click();
    const QString back = Form2->Edit2->text();
    // Under the comma a point is no longer accepted. The attempt fails with a message, and the 7
    // from before stays in the result box.
    Form2->Edit1->setText(QStringLiteral("3.5"));
    Form2->Button1->click();
    tavimo::SetDecimalSeparator(saved);
    QCOMPARE(half, QStringLiteral("3,5"));
    QCOMPARE(back, QStringLiteral("7"));
    QCOMPARE(recorders_.messages.last(), Text(texts::kCalculatorFailure));
    QCOMPARE(Form2->Edit2->text(), QStringLiteral("7"));
  }

  void calculatorComputesBetweenCandidates() {
    Form1->CheckBox2->setChecked(false);
    Form1->Button3->click();
    int position = -1;
    // Round three comes after one ordering, 16896 / 24 = 704 candidates, and the calculator has to
    // answer in the middle of the search.
    AtEventRound(3, [&] {
      Form2->Edit1->setText(QStringLiteral("1/3"));
      Form2->Button1->click();
      position = Form1->ProgressBar1->value();
    });
    Form1->Button1->click();
    QCOMPARE(Form2->Edit2->text(), QStringLiteral("0.333333333333333"));
    QCOMPARE(position, 704);  // between the two first orderings
    // The one message is the search's own; the calculation added none.
    QCOMPARE(recorders_.messages.size(), 1);
  }

  void closingDuringASlowRun() {
    Form1->CheckBox2->setChecked(false);
    Form1->Button3->click();
    int traceAtQuit = -1;
    recorders_.onMessage = nullptr;
    // Takes the place of the recorder's quit hook, so it counts the quit itself and also notes how
    // long the trace was at that moment.
    tavimo::ui::SetQuitHook([&] {
      ++recorders_.quits;
      traceAtQuit = static_cast<int>(Lines(Form1->Memo1).size());
    });
    // Asks to close after three orderings, at candidate 2112, with most of the run still to come.
    AtEventRound(5, [] { Form1->close(); });
    Form1->Button1->click();
    // The run was not cut short, its closing box closed at once, and the
    // program ends only after the run has returned.
    QCOMPARE(recorders_.quits, 1);
    // A full trace at the time of the quit shows that the quit waited for the run to end.
    QCOMPARE(traceAtQuit, 16896);
    QCOMPARE(recorders_.messages, QStringList{});
    QCOMPARE(Form1->ProgressBar1->value(), 16896);
    QVERIFY(Form2->isHidden());
  }

  void closingWithTheCalculatorShownEndsTheProgram() {
    Form1->Button3->click();
    QVERIFY(Form2->isVisible());
    Form1->close();
    // Closing the main window ends the program even with the calculator still open, and does so
    // exactly once.
    QCOMPARE(recorders_.quits, 1);
    QVERIFY(tavimo::ui::ClosingRequested());
  }

  void sizeCannotChange() {
    const QSize fixed = Form1->size();
    Form1->resize(fixed + QSize(100, 50));
    QCOMPARE(Form1->size(), fixed);
    Form1->showMaximized();
    // The window manager may briefly grant the maximized state, so wait until it has been taken
    // back.
    QTRY_VERIFY(!Form1->isMaximized());
    // Leaves time for a late resize to arrive before the size is compared.
    QTest::qWait(50);
    QCOMPARE(Form1->size(), fixed);
  }
};

TAVIMO_UI_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
