// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's run view on widgets of its own, without the window.

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QWidget>
#include <QtTest>
#include <memory>

#include "run_view.h"
#include "ui_test_support.h"

class RunViewTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> window_;
  QPlainTextEdit* trace_ = nullptr;
  QPlainTextEdit* solutions_ = nullptr;
  QProgressBar* bar_ = nullptr;
  tavimo::ui::RunView* view_ = nullptr;

  static QString Lines(std::initializer_list<const char*> lines) {
    QString text;
    for (const char* line : lines) text += QString::fromUtf8(line) + QLatin1Char('\n');
    return text;
  }

 private slots:
  void init() {
    window_ = std::make_unique<QWidget>();
    window_->setWindowTitle("before");
    trace_ = new QPlainTextEdit(window_.get());
    solutions_ = new QPlainTextEdit(window_.get());
    solutions_->setPlainText("greeting");
    bar_ = new QProgressBar(window_.get());
    view_ = new tavimo::ui::RunView(*window_, *trace_, *solutions_, *bar_);
  }
  void cleanup() { window_.reset(); }

  // Lines, the caption and the bar wait until they are handed over in one step.
  void heldBackUntilFlushed() {
    view_->ClearTrace();
    view_->SetProgressMax(100);
    view_->AddTraceLine("1+2=3");
    view_->AddTraceLine("1*2=2");
    view_->SetStatusText("请稍候");
    view_->SetProgressPosition(7);
    QCOMPARE(trace_->toPlainText(), QString());
    QCOMPARE(window_->windowTitle(), QStringLiteral("before"));
    view_->FlushPending();
    QCOMPARE(trace_->toPlainText(), Lines({"1+2=3", "1*2=2"}));
    QCOMPARE(window_->windowTitle(), QStringLiteral("请稍候"));
    QCOMPARE(bar_->value(), 7);
  }

  // A handler that runs while the run lets events through finds every line
  // the run has added so far, even when the lines were not yet due.
  void handlerSeesHeldBackLines() {
    view_->ClearSolutions();
    view_->ProcessPendingEvents();  // the lines were just shown
    view_->AddSolutionLine("3*8=24", true);
    QString seen;
    bool ran = false;
    tavimo::ui::testing::AtEventRound(1, [&] {
      seen = solutions_->toPlainText();
      ran = true;
    });
    view_->ProcessPendingEvents();
    QVERIFY(ran);
    QCOMPARE(seen, Lines({"3*8=24"}));
  }

  void distinctView_data() {
    QTest::addColumn<bool>("distinctOnly");
    QTest::addColumn<QString>("shown");
    QTest::newRow("all") << false << Lines({"3*8=24", "8*3=24", "(5-2)*8=24"});
    QTest::newRow("one of each class") << true << Lines({"3*8=24", "(5-2)*8=24"});
  }
  // The list switches between every solution and the first of each class,
  // during a run and after it.
  void distinctView() {
    QFETCH(bool, distinctOnly);
    QFETCH(QString, shown);
    view_->ClearSolutions();
    view_->AddSolutionLine("3*8=24", true);
    view_->SetDistinctOnly(distinctOnly);
    view_->AddSolutionLine("8*3=24", false);
    view_->AddSolutionLine("(5-2)*8=24", true);
    view_->FlushPending();
    QCOMPARE(solutions_->toPlainText(), shown);
    view_->SetDistinctOnly(!distinctOnly);
    view_->SetDistinctOnly(distinctOnly);
    QCOMPARE(solutions_->toPlainText(), shown);
  }

  // Before any run the solutions list keeps its greeting in either view.
  void greetingStaysBeforeARun() {
    view_->SetDistinctOnly(true);
    QCOMPARE(solutions_->toPlainText(), QStringLiteral("greeting"));
  }
};

TAVIMO_UI_TEST_MAIN(RunViewTest)
#include "run_view_test.moc"
