// SPDX-License-Identifier: GPL-3.0-or-later
// Window stress: texts far longer, deeper or stranger than anyone types,
// deep nesting of runs started from inside runs, the calculator and the
// close box used in the middle of a slow run, and many runs in a row. Each
// bad input must give its one message and leave the window as it was.
//
// The whole file takes about 11 s, 16 s with the address and
// undefined-behaviour sanitizers; the 10 MB texts take most of it, in
// Qt's layout of the edit box.

#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>
#include <algorithm>
#include <cstdint>
#include <functional>

#include "tavimo/texts.h"
#include "ui_test_support.h"

using tavimo::ui::Text;
using tavimo::ui::testing::AtEventRound;
namespace texts = tavimo::texts;

namespace {

constexpr int kRunsInARow = 200;

// A list's lines as the user counts them: a final line break ends the last
// line rather than starting an empty one.
int LineCount(const QPlainTextEdit* memo) {
  const QTextDocument* doc = memo->document();
  return doc->blockCount() - (doc->blockCount() > 1 && doc->lastBlock().length() == 1 ? 1 : 0);
}

QString Repeated(QStringView piece, qsizetype times) {
  QString text;
  text.reserve(piece.size() * times);
  for (qsizetype i = 0; i < times; ++i) text += piece;
  return text;
}

QString Digits(QChar digit, qsizetype count) { return QString(count, digit); }

QString DefaultClosing() { return QStringLiteral("找解结束!找了16896种可能。有可能解16个!"); }

QString DefaultClosingMessage() {
  return DefaultClosing() + QStringLiteral("如文本框所示!第一个解为7*(3+(-3)/(-7))=24");
}

QString ExampleClosingMessage() {
  return QStringLiteral(
      "找解结束!找了16896种可能。有可能解48个!如文本框所示!第一个解为(-7)+8*3.5-(-3)=24");
}

// Everything of the main window that a run could change.
struct MainWindowState {
  QString caption;
  QString trace;
  QString solutions;
  int progress = 0;
  int progressMax = 0;
  QStringList boxes;
  bool firstOnly = false;
  bool fast = false;

  static MainWindowState Take() {
    MainWindowState s;
    s.caption = Form1->windowTitle();
    s.trace = Form1->Memo1->toPlainText();
    s.solutions = Form1->Memo2->toPlainText();
    s.progress = Form1->ProgressBar1->value();
    s.progressMax = Form1->ProgressBar1->maximum();
    for (const QLineEdit* box :
         {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5}) {
      s.boxes << box->text();
    }
    s.firstOnly = Form1->CheckBox1->isChecked();
    s.fast = Form1->CheckBox2->isChecked();
    return s;
  }

  bool operator==(const MainWindowState&) const = default;
};

// Bytes and byte sequences that are no valid UTF-8, as QString::fromUtf8
// decodes them, and a few valid characters that look like digits or signs.
QList<QPair<QString, QString>> StrangeCharacters() {
  QList<QPair<QString, QString>> cases;
  const char* const invalid[] = {
      "\x80",
      "\xBF",
      "\xC0\xAF" /* overlong "/" */,
      "\xC0\xB0" /* overlong "0" */,
      "\xE0\x80\xAE" /* overlong "." */,
      "\xE4\xB8" /* truncated */,
      "\xED\xA0\x80" /* a surrogate */,
      "\xF4\x90\x80\x80" /* beyond U+10FFFF */,
      "\xFE",
      "\xFF",
      "\xC6\xDF" /* GBK bytes of a Chinese character */,
  };
  for (const char* bytes : invalid) {
    cases << qMakePair(
        QStringLiteral("invalid UTF-8 %1").arg(QString::fromLatin1(QByteArray(bytes).toHex())),
        QString::fromUtf8(bytes));
  }
  cases << qMakePair(QStringLiteral("full-width one"), QStringLiteral("１"))
        << qMakePair(QStringLiteral("full-width point"), QStringLiteral("．"))
        << qMakePair(QStringLiteral("full-width minus"), QStringLiteral("－"))
        << qMakePair(QStringLiteral("Arabic-Indic one"), QStringLiteral("١"))
        << qMakePair(QStringLiteral("ideographic space"), QStringLiteral("　"))
        << qMakePair(QStringLiteral("no-break space"), QString(QChar(0xA0)))
        << qMakePair(QStringLiteral("lone surrogate"), QString(QChar(0xD800)))
        << qMakePair(QStringLiteral("replacement character"), QString(QChar(0xFFFD)))
        << qMakePair(QStringLiteral("byte order mark"), QString(QChar(0xFEFF)));
  return cases;
}

}  // namespace

class StressTest : public tavimo::ui::testing::WindowTest {
  Q_OBJECT

  // Clicks the calculator's button on `expression` and checks the outcome:
  // `result` in the result box, or (for an empty `result`) the one failure
  // message with both boxes as they were.
  static void Compute(tavimo::ui::testing::Recorders& recorders, const QString& expression,
                      const QString& result, const QString& label) {
    recorders.messages.clear();
    const QString before = Form2->Edit2->text();
    Form2->Edit1->setText(expression);
    Form2->Button1->click();
    QVERIFY2(Form2->Edit1->text() == expression, qPrintable(label));
    if (result.isEmpty()) {
      QVERIFY2(recorders.messages == QStringList{Text(texts::kCalculatorFailure)},
               qPrintable(label + ": " + recorders.messages.join(QLatin1Char('|'))));
      QVERIFY2(Form2->Edit2->text() == before, qPrintable(label));
    } else {
      QVERIFY2(recorders.messages.isEmpty(), qPrintable(label));
      QVERIFY2(Form2->Edit2->text() == result,
               qPrintable(label + ": " + Form2->Edit2->text().left(80)));
    }
  }

 private slots:
  // --- The calculator on texts nobody types ----------------------------

  void calculatorHugeExpressions_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("result");  // empty: the failure message
    // Ten million bytes; the sum's terms are all counted, and the broken
    // sum fails only at its very last byte.
    constexpr qsizetype kTenMegabytes = 10'000'000;
    const qsizetype ones = (kTenMegabytes + 1) / 2;
    const QString sum = Repeated(u"1+", ones - 1) + QLatin1Char('1');
    QTest::newRow("million (") << QString(1'000'000, QLatin1Char('(')) << QString();
    QTest::newRow("million ( around 1")
        << QString(1'000'000, QLatin1Char('(')) + "1" + QString(1'000'000, QLatin1Char(')'))
        << QString();
    QTest::newRow("million )") << "1" + QString(1'000'000, QLatin1Char(')')) << QString();
    QTest::newRow("10 MB sum") << sum << QString::number(ones);
    QTest::newRow("10 MB sum, bad last byte") << sum.left(sum.size() - 1) + "x" << QString();
    // Laying out the box's text costs most of the time here, so the plainer
    // garbage comes in one megabyte.
    QTest::newRow("1 MB of operators") << QString(1'000'000, QLatin1Char('-')) << QString();
    QTest::newRow("1 MB of letters") << QString(1'000'000, QLatin1Char('x')) << QString();
  }

  // One message for a bad text, both boxes keep their texts, and the
  // window computes the next expression.
  void calculatorHugeExpressions() {
    QFETCH(QString, expression);
    QFETCH(QString, result);
    Form1->Button3->click();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    Compute(recorders_, QStringLiteral("7/2"), QStringLiteral("3.5"), "before");
    Compute(recorders_, expression, result, QTest::currentDataTag());
    QCoreApplication::processEvents();  // paints the long text
    Compute(recorders_, QStringLiteral("1/3"), QStringLiteral("0.333333333333333"), "after");
  }

  // --- Every byte in every box -----------------------------------------

  void everyByteInEveryBox_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("alone");
    for (const char* box : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Calculator"}) {
      QTest::addRow("%s, between 1 and 2", box) << QString::fromLatin1(box) << false;
      QTest::addRow("%s, alone", box) << QString::fromLatin1(box) << true;
    }
  }

  // Each Latin-1 character and each strange sequence, alone or between
  // "1" and "2" (where a NUL byte must not cut the text short): texts that
  // are numbers run or compute, all others give the one message and change
  // nothing in the window.
  void everyByteInEveryBox() {
    QFETCH(QString, box);
    QFETCH(bool, alone);
    QList<QPair<QString, QString>> cases;
    for (int byte = 0; byte < 256; ++byte) {
      cases << qMakePair(QStringLiteral("byte %1").arg(byte), QString(QChar(byte)));
    }
    cases << StrangeCharacters();
    auto textFor = [alone](const QString& c) { return alone ? c : "1" + c + "2"; };

    if (box == QLatin1String("Calculator")) {
      Form1->Button3->click();
      Compute(recorders_, QStringLiteral("7/2"), QStringLiteral("3.5"), "before");
      const QHash<char16_t, QString> betweenOneAndTwo = {
          {u'.', "1.2"}, {u'+', "3"}, {u'-', "-1"}, {u'*', "2"}, {u'/', "0.5"}};
      for (const auto& [label, c] : cases) {
        QString result;
        const char16_t u = c.size() == 1 ? c[0].unicode() : 0;
        if (u >= '0' && u <= '9') {
          result = textFor(c);
        } else if (!alone) {
          result = betweenOneAndTwo.value(u);
        }
        Compute(recorders_, textFor(c), result, label);
        if (QTest::currentTestFailed()) return;
      }
      return;
    }

    QLineEdit* edit = Form1->findChild<QLineEdit*>(box);
    QVERIFY(edit);
    // A first-solution run leaves every part of the window changed: the
    // caption, both lists and the progress bar stand where only it put them.
    Form1->CheckBox1->setChecked(true);
    Form1->CheckBox2->setChecked(false);
    Form1->Button1->click();
    QCOMPARE(Form1->ProgressBar1->value(), 2503);
    Form1->CheckBox2->setChecked(true);  // runs on good texts stay short
    const QString typed = edit->text();
    // Digits make numbers. A point or an exponent letter makes a number
    // text ("1.2", "1e2", ".") that the target box takes; the number boxes
    // may refuse those that the evaluator could not read in a candidate.
    // Every other character is bad wherever it stands.
    const bool isTarget = box == QLatin1String("Edit5");
    for (const auto& [label, c] : cases) {
      const char16_t u = c.size() == 1 ? c[0].unicode() : 0;
      const bool digit = u >= '0' && u <= '9';
      const bool numberSyntax = u == '.' || (!alone && (u == 'e' || u == 'E'));
      edit->setText(textFor(c));
      const MainWindowState before = MainWindowState::Take();
      recorders_.messages.clear();
      Form1->Button1->click();
      QVERIFY2(recorders_.messages.size() == 1,
               qPrintable(label + ": " + recorders_.messages.join(QLatin1Char('|'))));
      const bool refused = recorders_.messages[0] == Text(texts::kInputFailure);
      if (digit || (numberSyntax && isTarget)) {
        QVERIFY2(!refused, qPrintable(label));
      } else if (!numberSyntax) {
        QVERIFY2(refused, qPrintable(label));
      }
      if (refused) QVERIFY2(MainWindowState::Take() == before, qPrintable(label));
      QVERIFY2(edit->text() == textFor(c), qPrintable(label));
    }
    // And the window still solves.
    edit->setText(typed);
    Form1->CheckBox1->setChecked(false);
    recorders_.messages.clear();
    Form1->Button1->click();
    QCOMPARE(recorders_.messages, QStringList{DefaultClosingMessage()});
  }

  // --- Numbers at the edge of the Extended range ------------------------

  void longNumbersInThePuzzle_data() {
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("firstOnly");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("progress");
    const QString failure = Text(texts::kInputFailure);
    const QString nines5000 = Digits(QLatin1Char('9'), 5000);
    const QString nines4000 = Digits(QLatin1Char('9'), 4000);
    QTest::newRow("5000 nines, first box")
        << QStringList{nines5000, "-7", "3", "-3", "24"} << false << failure << 0;
    QTest::newRow("5000 nines, negative, fourth box")
        << QStringList{"7", "-7", "3", "-" + nines5000, "24"} << false << failure << 0;
    QTest::newRow("5000 nines, target")
        << QStringList{"7", "-7", "3", "-3", nines5000} << false << failure << 0;
    // Within Extended, beyond single precision: still no target.
    QTest::newRow("4000 nines, target")
        << QStringList{"7", "-7", "3", "-3", nines4000} << false << failure << 0;
    QTest::newRow("5000-digit target of 24")
        << QStringList{"7", "-7", "3", "-3", "24." + Digits(QLatin1Char('0'), 4997)} << false
        << DefaultClosingMessage() << 16896;
    QTest::newRow("4000 nines, full run") << QStringList{nines4000, "-7", "3", "-3", "24"} << false
                                          << Text(texts::kNoSolution) << 16896;
    // N-N cancels exactly, so the first solution carries both long texts.
    QTest::newRow("4000 nines twice, first solution")
        << QStringList{nines4000, nines4000, "24", "1", "24"} << true
        << QStringLiteral("找到一个解%1-%1+24*1=24").arg(nines4000) << 199;
    // 1E-4999 lies below the Extended range and reads as zero.
    const QString tiny = "0." + Digits(QLatin1Char('0'), 4998) + "1";
    QTest::newRow("5000-digit tiny number, full run")
        << QStringList{"3", "3", "8", tiny, "24"} << false
        << QStringLiteral(
               "找解结束!找了16896种可能。有可能解288个!如文本框所示!第一个解为(3+3*%1)*8=24")
               .arg(tiny)
        << 16896;
  }

  void longNumbersInThePuzzle() {
    QFETCH(QStringList, boxes);
    QFETCH(bool, firstOnly);
    QFETCH(QString, message);
    QFETCH(int, progress);
    QLineEdit* edits[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5};
    for (int i = 0; i < 5; ++i) edits[i]->setText(boxes[i]);
    Form1->CheckBox1->setChecked(firstOnly);
    const MainWindowState before = MainWindowState::Take();
    Form1->Button1->click();
    QCOMPARE(recorders_.messages, QStringList{message});
    if (progress == 0) {
      QVERIFY(MainWindowState::Take() == before);
    } else {
      QCOMPARE(Form1->ProgressBar1->value(), progress);
      QCOMPARE(Form1->ProgressBar1->maximum(), 16896);
    }
  }

  void longNumbersInTheCalculator_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("result");
    const QString nines4000 = Digits(QLatin1Char('9'), 4000);
    QTest::newRow("5000 nines") << Digits(QLatin1Char('9'), 5000) << QString();
    QTest::newRow("4000 nines") << nines4000 << QStringLiteral("1E4000");
    QTest::newRow("4000 nines divided by themselves") << nines4000 + "/" + nines4000 << "1";
    QTest::newRow("4000 nines squared") << nines4000 + "*" + nines4000 << QString();
    QTest::newRow("4900 zeros after the point")
        << "0." + Digits(QLatin1Char('0'), 4900) + "15" << QStringLiteral("1.5E-4901");
    QTest::newRow("5000 leading zeros") << Digits(QLatin1Char('0'), 5000) + "7"
                                        << "7";
  }

  void longNumbersInTheCalculator() {
    QFETCH(QString, expression);
    QFETCH(QString, result);
    Form1->Button3->click();
    Compute(recorders_, QStringLiteral("7/2"), QStringLiteral("3.5"), "before");
    Compute(recorders_, expression, result, QTest::currentDataTag());
  }

  // --- Runs inside runs -------------------------------------------------

  // During a slow run, a click on the start button starts a run whose own
  // first round of events clicks again, 50 levels deep. Every run ends,
  // innermost first; each closing message names its own run's first
  // solution, and the window ends as the outermost run leaves it.
  void fiftyNestedStartClicks() {
    constexpr int kDepth = 50;
    Form1->CheckBox2->setChecked(false);
    int depth = 0;
    int deepest = 0;
    std::uintptr_t outerStack = 0;
    std::uintptr_t deepestStack = 0;
    std::function<void()> clickDeeper = [&] {
      if (depth == kDepth) return;
      ++depth;
      deepest = std::max(deepest, depth);
      char here = 0;
      deepestStack = reinterpret_cast<std::uintptr_t>(&here);
      // Picked up by the new run's first round of events.
      AtEventRound(1, clickDeeper);
      Form1->Button1->click();
      --depth;
    };
    // Round 3 comes before candidate 705, before the outer run has found
    // anything; the inner runs solve the example puzzle, fast.
    AtEventRound(3, [&] {
      char here = 0;
      outerStack = reinterpret_cast<std::uintptr_t>(&here);
      const QStringList example = {"-7", "8", "-3", "3.5"};
      QLineEdit* edits[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4};
      for (int i = 0; i < 4; ++i) edits[i]->setText(example[i]);
      Form1->CheckBox2->setChecked(true);
      clickDeeper();
    });
    Form1->Button1->click();

    QCOMPARE(deepest, kDepth);
    QCOMPARE(depth, 0);
    QStringList expected;
    for (int i = 0; i < kDepth; ++i) expected << ExampleClosingMessage();
    expected << DefaultClosingMessage();
    QCOMPARE(recorders_.messages, expected);
    QCOMPARE(Form1->windowTitle(), DefaultClosing());
    QCOMPARE(Form1->ProgressBar1->value(), 16896);
    QCOMPARE(Form1->ProgressBar1->maximum(), 16896);
    // The outer run traces from candidate 705 on, after the fast line the
    // last inner run left; its 16 solutions follow 50 x 48 inner ones.
    QCOMPARE(LineCount(Form1->Memo1), 1 + 16896 - 704);
    QCOMPARE(Form1->Memo1->document()->firstBlock().text(), Text(texts::kFastModeTrace));
    QCOMPARE(LineCount(Form1->Memo2), kDepth * 48 + 16);
    QCOMPARE(Form1->Memo2->document()->findBlockByNumber(kDepth * 48).text(),
             QStringLiteral("7*(3+(-3)/(-7))=24"));

    // Fifty levels must stay far from the end of the stack.
    rlimit stack{};
    QVERIFY(getrlimit(RLIMIT_STACK, &stack) == 0);
    const std::uintptr_t used = outerStack - deepestStack;
    qInfo("stack for %d nested runs: %zu KiB", kDepth, static_cast<std::size_t>(used / 1024));
    if (stack.rlim_cur != RLIM_INFINITY) QVERIFY(used < stack.rlim_cur / 4);
  }

  // The calculator in every round of events of a slow run, with good and
  // bad texts, one of them a million brackets deep: the run ends exactly as
  // an undisturbed one, and each click gets its own answer.
  void calculatorBetweenCandidates() {
    Form1->CheckBox2->setChecked(false);
    Form1->Button1->click();
    const MainWindowState undisturbed = MainWindowState::Take();
    QCOMPARE(recorders_.messages, QStringList{DefaultClosingMessage()});

    Form1->Button3->click();
    const QList<QPair<QString, QString>> inputs = {
        {QStringLiteral("1/3"), QStringLiteral("0.333333333333333")},
        {QStringLiteral("1/0"), QString()},
        {QString(1'000'000, QLatin1Char('(')), QString()},
        {QStringLiteral("7+(0-3)*8-24/(0-2)"), QStringLiteral("-5")},
        {QStringLiteral("0/0"), QString()},
    };
    // A slow run handles events 25 times: after emptying the lists and
    // before each of the 24 orderings.
    constexpr int kRounds = 25;
    QStringList expectedMessages;
    QStringList results;
    QStringList expectedResults;
    QString lastResult = Form2->Edit2->text();
    for (int round = 1; round <= kRounds; ++round) {
      const auto& [expression, result] = inputs[round % inputs.size()];
      if (result.isEmpty()) {
        expectedMessages << Text(texts::kCalculatorFailure);
      } else {
        lastResult = result;
      }
      expectedResults << lastResult;
      AtEventRound(round, [&results, expression] {
        Form2->Edit1->setText(expression);
        Form2->Button1->click();
        results << Form2->Edit2->text();
      });
    }
    recorders_.messages.clear();
    Form1->Button1->click();
    expectedMessages << DefaultClosingMessage();
    QCOMPARE(results, expectedResults);
    QCOMPARE(recorders_.messages, expectedMessages);
    QVERIFY(MainWindowState::Take() == undisturbed);
  }

  // --- The close box in the middle of things ----------------------------

  void closingDuringARun_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("in a round of events") << "round" << QStringList{};
    QTest::newRow("twice") << "twice" << QStringList{};
    QTest::newRow("instructions box") << "instructions" << QStringList{Text(texts::kInstructions)};
    QTest::newRow("calculator's failure box")
        << "calculator" << QStringList{Text(texts::kCalculatorFailure)};
    QTest::newRow("closing box of a nested run")
        << "nested" << QStringList{DefaultClosingMessage()};
    QTest::newRow("first-solution box of a nested example")
        << "nested example" << QStringList{QStringLiteral("找到一个解(-7)+8*3.5-(-3)=24")};
  }

  // The run goes on to its end, every box opened after the close request
  // returns at once without showing, and the program ends exactly once,
  // after the outermost run has returned.
  void closingDuringARun() {
    QFETCH(QString, where);
    QFETCH(QStringList, messages);
    Form1->CheckBox2->setChecked(false);
    Form1->Button3->click();
    int traceAtQuit = -1;
    int progressAtQuit = -1;
    QString captionAtQuit;
    tavimo::ui::SetQuitHook([&] {
      ++recorders_.quits;
      traceAtQuit = LineCount(Form1->Memo1);
      progressAtQuit = Form1->ProgressBar1->value();
      captionAtQuit = Form1->windowTitle();
    });
    auto closeNow = [] { Form1->close(); };
    recorders_.onMessage = [closeNow](const QString&) { closeNow(); };

    // Round 3 comes before candidate 705.
    AtEventRound(3, [&] {
      if (where == QLatin1String("round") || where == QLatin1String("twice")) {
        closeNow();
      } else if (where == QLatin1String("instructions")) {
        Form1->Button4->click();
      } else if (where == QLatin1String("calculator")) {
        Form2->Edit1->setText(QStringLiteral("1/0"));
        Form2->Button1->click();
      } else if (where == QLatin1String("nested")) {
        Form1->CheckBox2->setChecked(true);
        Form1->Button1->click();
      } else {
        Form1->CheckBox1->setChecked(true);
        Form1->CheckBox2->setChecked(true);
        Form1->Button2->click();
      }
    });
    // Later rounds, after the close: boxes that would open return at once,
    // nothing has ended yet, and a second close request changes nothing.
    int quitsInRun = -1;
    AtEventRound(10, [&] {
      if (where == QLatin1String("twice")) closeNow();
      Form1->Button4->click();
      Form2->Edit1->setText(QStringLiteral("0/0"));
      Form2->Button1->click();
      quitsInRun = recorders_.quits;
    });
    Form1->Button1->click();

    QCOMPARE(recorders_.messages, messages);
    QCOMPARE(quitsInRun, 0);
    QCOMPARE(recorders_.quits, 1);
    QCOMPARE(progressAtQuit, 16896);
    QCOMPARE(captionAtQuit, DefaultClosing());
    QCOMPARE(traceAtQuit, where.startsWith(QLatin1String("nested")) ? 1 + 16896 - 704 : 16896);
    QVERIFY(Form1->isHidden());
    QVERIFY(Form2->isHidden());
  }

  // --- Many runs in a row -----------------------------------------------

  // Runs of every kind, again and again: each cycle leaves the same lists
  // and the same set of objects behind, so nothing piles up.
  void runsInARow() {
    Form1->Button3->click();
    auto objectCount = [] {
      qsizetype count = 0;
      for (QWidget* top : QApplication::topLevelWidgets()) {
        count += 1 + top->findChildren<QObject*>().size();
      }
      return count;
    };
    QLineEdit* edits[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5};
    const QStringList defaults = {"7", "-7", "3", "-3", "24"};
    auto cycle = [&](int i) {
      switch (i % 5) {
        case 0:  // fast, all solutions
          Form1->CheckBox1->setChecked(false);
          Form1->Button1->click();
          break;
        case 1: {  // input failure, in each box in turn
          QLineEdit* bad = edits[(i / 5) % 5];
          const QString typed = bad->text();
          bad->setText(QStringLiteral("1,5"));
          Form1->Button1->click();
          bad->setText(typed);
          break;
        }
        case 2:  // the example, first solution only
          Form1->CheckBox1->setChecked(true);
          Form1->Button2->click();
          break;
        case 3:  // back to the default puzzle, fast, first solution only
          for (int b = 0; b < 5; ++b) edits[b]->setText(defaults[b]);
          Form1->Button1->click();
          break;
        case 4:  // the calculator, good and bad
          Form2->Edit1->setText(QStringLiteral("1/3"));
          Form2->Button1->click();
          Form2->Edit1->setText(QStringLiteral("(1+"));
          Form2->Button1->click();
          break;
      }
      QCoreApplication::processEvents();
    };
    for (int i = 0; i < 5; ++i) cycle(i);
    const qsizetype objects = objectCount();
    const MainWindowState state = MainWindowState::Take();
    const int memo1Blocks = Form1->Memo1->document()->blockCount();
    const int memo2Blocks = Form1->Memo2->document()->blockCount();
    recorders_.messages.clear();
    for (int i = 5; i < kRunsInARow; ++i) cycle(i);
    QCOMPARE(recorders_.messages.size(), kRunsInARow - 5);  // one per action
    QCOMPARE(objectCount(), objects);
    QVERIFY(MainWindowState::Take() == state);
    QCOMPARE(Form1->Memo1->document()->blockCount(), memo1Blocks);
    QCOMPARE(Form1->Memo2->document()->blockCount(), memo2Blocks);
  }
};

TAVIMO_UI_TEST_MAIN(StressTest)
#include "stress_test.moc"
