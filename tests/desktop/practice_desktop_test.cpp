// SPDX-License-Identifier: GPL-3.0-or-later
// The practice window under a real window manager (openbox on Xvfb; see
// with-window-manager.sh): opened alone as by `tavimo --practice`, it is a
// window of its own on the task bar; a hand is dealt, answered, hinted and
// revealed from the keyboard while the manager has the window active; the
// day's hand is played by keys twice, counted once; a challenge of one
// minute; the statistics survive a restart; the manager's close ends the
// program.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <string>
#include <vector>

#include "practice_window.h"
#include "tavimo/texts.h"
#include "ui_test_support.h"
#include "window_system.h"
#include "x_view.h"

using tavimo::ui::PracticeWindow;
using tavimo::ui::Text;
using tavimo::ui::testing::Id;
using tavimo::ui::testing::XView;
namespace texts = tavimo::texts;

namespace {

// How the verdict of a solve opens: "正确！用时 ".
QString SolvedOpening() {
  return Text(texts::kPracticeSolvedIn.substr(0, texts::kPracticeSolvedIn.find("{1}")));
}

QString RightAnswer(const PracticeWindow& window) {
  const tavimo::practice::HandHelp help(*window.CurrentHand());
  const QString line = QString::fromStdString(help.Answers().at(0));
  return line.left(line.lastIndexOf(QLatin1Char('=')));
}

}  // namespace

class PracticeDesktopTest : public tavimo::ui::testing::DesktopWindowTest {
  Q_OBJECT
  PracticeWindow* window_ = nullptr;

  // Opens the window alone and waits until the manager shows it active.
  bool Open() {
    window_ = tavimo::ui::OpenPracticeWindow();
    const std::vector<uint32_t> active{Id(window_)};
    return QTest::qWaitFor(
        [&] {
          return window_->isActiveWindow() &&
                 x_->Values(x_->root(), "_NET_ACTIVE_WINDOW") == active &&
                 x_->Values(Id(window_), "WM_STATE") == std::vector<uint32_t>{1, 0};
        },
        5000);
  }

  // Keys as the focused widget of the active window gets them.
  void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

 private slots:
  // Unlike the window tests', the settings stay from one test to the next.
  void init() {
    recorders_.Install();
    tavimo::ui::CreateWindows();  // the main window stays hidden, as with --practice
  }

  void aWindowOfItsOwn() {
    QVERIFY(Open());
    QVERIFY(x_->Title(Id(window_)).contains(QStringLiteral("练习")));
    // On the task bar, transient for nothing: it is the program here.
    QVERIFY(x_->Values(Id(window_), "WM_TRANSIENT_FOR").empty());
    for (uint32_t state : x_->Values(Id(window_), "_NET_WM_STATE")) {
      QVERIFY(state != x_->Atom("_NET_WM_STATE_SKIP_TASKBAR"));
    }
    // Its frame lies on the screen.
    QVERIFY(window_->screen()->geometry().contains(window_->frameGeometry()));
  }

  void playAHandFromTheKeyboardAndRestart() {
    QVERIFY(Open());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->AnswerEdit));
    Key(Qt::Key_F2);
    QVERIFY(window_->CurrentHand());
    QVERIFY(window_->CardButtons[0]->text() != QStringLiteral("?"));

    // Alt+E, the caption's mnemonic, reaches the answer box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->AnswerEdit));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1+"));
    Key(Qt::Key_Return);
    QVERIFY(!window_->VerdictLabel->text().isEmpty());
    QCOMPARE(window_->Statistics().solved, 0);

    window_->AnswerEdit->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), RightAnswer(*window_));
    Key(Qt::Key_Return);
    QVERIFY2(window_->VerdictLabel->text().startsWith(SolvedOpening()),
             qPrintable(window_->VerdictLabel->text()));

    Key(Qt::Key_F2);
    Key(Qt::Key_F3);
    QVERIFY(window_->NotesMemo->toPlainText().startsWith(QStringLiteral("第1步：")));
    Key(Qt::Key_F4);
    QVERIFY(window_->NotesMemo->toPlainText().startsWith(QStringLiteral("本质不同的解共 ")));
    const tavimo::practice::Statistics played = window_->Statistics();
    QCOMPARE(played.solved, 1);
    QCOMPARE(played.hintsUsed, 1);
    QCOMPARE(played.answersShown, 1);

    // A restart reads them back.
    tavimo::ui::DestroyPracticeWindow();
    QVERIFY(Open());
    QVERIFY(window_->Statistics() == played);
    QVERIFY(recorders_.messages.isEmpty());
  }

  // The day's hand of 2026-12-15 is 12 4 1 9: 9-1, 12/4, then 8*3.
  void theDaysHandByKeysTwice() {
    QVERIFY(Open());
    window_->SetToday({2026, 12, 15});
    const std::int64_t before = window_->Statistics().solved;
    for (int time = 0; time < 2; ++time) {
      Key(Qt::Key_F5);
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->CardButtons[0]));
      for (const char key : std::string("4-31/23*2")) QTest::keyClick(QApplication::focusWidget(), key);
      QVERIFY2(window_->VerdictLabel->text().startsWith(SolvedOpening()),
               qPrintable(window_->VerdictLabel->text()));
      QCOMPARE(window_->CardButtons[1]->text(), QStringLiteral("24"));
    }
    QVERIFY(window_->VerdictLabel->text().endsWith(QStringLiteral("（不计入统计）")));
    QCOMPARE(window_->Statistics().solved, before + 1);
  }

  // A challenge of one minute, its clock moved on rather than waited for.
  void aChallengeOfOneMinute() {
    QVERIFY(Open());
    window_->ChallengeBox->setCurrentIndex(0);
    Key(Qt::Key_F6);
    QVERIFY(window_->CurrentChallenge());
    QVERIFY(window_->ChallengeLabel->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), RightAnswer(*window_));
    Key(Qt::Key_Return);
    QCOMPARE(window_->CurrentChallenge()->Score(), 1);
    window_->AdvanceChallengeClock(60'000);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->CurrentChallenge(), 3000);
    QVERIFY2(window_->VerdictLabel->text().startsWith(QStringLiteral("时间到！得分 1")),
             qPrintable(window_->VerdictLabel->text()));
  }

  void theManagersCloseEndsTheProgram() {
    QVERIFY(Open());
    x_->AskManager(Id(window_), "_NET_CLOSE_WINDOW", {0, 2});
    QTRY_COMPARE_WITH_TIMEOUT(recorders_.quits, 1, 5000);
  }
};

TAVIMO_UI_TEST_MAIN(PracticeDesktopTest)
#include "practice_desktop_test.moc"
