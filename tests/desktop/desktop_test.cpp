// SPDX-License-Identifier: GPL-3.0-or-later
// The windows under a real window manager (openbox on Xvfb; see
// with-window-manager.sh): what only a window manager shows. The test reads
// the X server's view of the windows on a connection of its own, and a
// watcher thread with one more connection looks at the screen while a run
// keeps the program's thread busy.

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <vector>

#include "tavimo/texts.h"
#include "ui_test_support.h"
#include "window_system.h"
#include "x_view.h"

using tavimo::ui::Text;
using tavimo::ui::testing::Id;
using tavimo::ui::testing::XView;
namespace texts = tavimo::texts;

namespace {

// Watches the main window's caption and progress bar on the screen from a
// thread of its own while the program's thread runs a search, and can ask
// the window manager to close the main window after a while.
class ScreenWatcher : public QThread {
 public:
  ScreenWatcher(xcb_window_t window, QRect bar, int closeAfterMs)
      : window_(window), bar_(bar), closeAfterMs_(closeAfterMs) {}

  void Stop() {
    stop_ = true;
    wait();
  }
  QStringList captions() const { return captions_; }
  int barPictures() const { return static_cast<int>(bars_.size()); }
  bool closeSent() const { return closeSent_; }

 protected:
  void run() override {
    XView x;
    QElapsedTimer clock;
    clock.start();
    while (!stop_) {
      const QString caption = x.Title(window_);
      if (captions_.isEmpty() || captions_.last() != caption) captions_ << caption;
      const quint64 bar = x.Pixels(window_, bar_);
      if (std::find(bars_.begin(), bars_.end(), bar) == bars_.end()) bars_.push_back(bar);
      if (closeAfterMs_ >= 0 && !closeSent_ && clock.elapsed() >= closeAfterMs_) {
        // As a click on the close button: the manager sends WM_DELETE_WINDOW.
        x.AskManager(window_, "_NET_CLOSE_WINDOW", {0, 2});
        closeSent_ = true;
      }
      QThread::msleep(2);
    }
  }

 private:
  const xcb_window_t window_;
  const QRect bar_;
  const int closeAfterMs_;
  std::atomic<bool> stop_{false};
  QStringList captions_;
  std::vector<quint64> bars_;
  bool closeSent_ = false;
};

}  // namespace

class DesktopTest : public tavimo::ui::testing::DesktopWindowTest {
  Q_OBJECT

  // Waits until the window manager shows `window` as it should.
  bool WaitUntilShown(const QWidget* window) {
    return QTest::qWaitFor([&] { return x_->Viewable(Id(window)) && x_->WmState(Id(window)) == 1; },
                           5000);
  }

  // Waits until `window` is shown and active, for the program as for the
  // manager. The program asks for the activation only once its window is
  // mapped, so a request sent before then (a minimise, say) could be
  // undone by it a moment later.
  bool WaitUntilShownAndActive(const QWidget* window) {
    const std::vector<uint32_t> active{Id(window)};
    return WaitUntilShown(window) &&
           QTest::qWaitFor([&] {
             return window->isActiveWindow() &&
                    x_->Values(x_->root(), "_NET_ACTIVE_WINDOW") == active;
           }, 5000);
  }

  // The default puzzle, computed as on a slow machine: a millisecond's
  // pause every 32 candidates makes a fast run last over half a second; a
  // slow run pauses every 8, so that each ordering, between two rounds of
  // events, takes longer than the window waits between two showings.
  void SlowMachine(bool fast) {
    Form1->CheckBox2->setChecked(fast);
    const int every = fast ? 32 : 8;
    tavimo::ui::SetProgressHook([every](int position) {
      if (position % every == 0) QThread::msleep(1);
    });
  }

 private slots:
  void init() {
    StartTest();
    tavimo::ui::testing::OpenWindows();
    QVERIFY(WaitUntilShownAndActive(Form1));
  }
  void cleanup() {
    tavimo::ui::SetProgressHook({});
    EndTest();
  }

  void calculatorBelongsToTheMainWindow_data() {
    QTest::addColumn<bool>("reopened");
    QTest::newRow("first showing") << false;
    QTest::newRow("shown again after closing") << true;
  }

  // One task-bar entry for the program: the calculator is transient for
  // the main window and asks to be left out of the task bar.
  void calculatorBelongsToTheMainWindow() {
    QFETCH(bool, reopened);
    Form1->Button3->click();
    QVERIFY(WaitUntilShownAndActive(Form2));
    if (reopened) {
      Form2->close();
      QTRY_VERIFY(!x_->Viewable(Id(Form2)));
      Form1->Button3->click();
      QVERIFY(WaitUntilShownAndActive(Form2));
    }
    QCOMPARE(x_->Values(Id(Form2), "WM_TRANSIENT_FOR"), std::vector<uint32_t>{Id(Form1)});
    QTRY_VERIFY(x_->Has(Id(Form2), "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
    QVERIFY(!x_->Has(Id(Form1), "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
    QVERIFY(x_->Values(Id(Form1), "WM_TRANSIENT_FOR").empty());
    // The manager keeps both in its list of managed windows.
    const std::vector<uint32_t> clients = x_->Values(x_->root(), "_NET_CLIENT_LIST");
    QVERIFY(std::count(clients.begin(), clients.end(), Id(Form1)) == 1);
    QVERIFY(std::count(clients.begin(), clients.end(), Id(Form2)) == 1);
  }

  void minimiseAndRestore_data() {
    QTest::addColumn<bool>("restoreWithCalculator");
    QTest::newRow("restored by its task-bar entry") << false;
    QTest::newRow("restored by the calculator's") << true;
  }

  // Minimising the main window hides the calculator with it; activating the
  // program again brings both back.
  void minimiseAndRestore() {
    QFETCH(bool, restoreWithCalculator);
    Form1->Button3->click();
    QVERIFY(WaitUntilShownAndActive(Form2));
    // ICCCM's request to iconify, as a title bar's button makes it.
    x_->AskManager(Id(Form1), "WM_CHANGE_STATE", {3});
    QTRY_COMPARE(x_->WmState(Id(Form1)), 3u);
    QTRY_COMPARE(x_->WmState(Id(Form2)), 3u);
    QVERIFY(!x_->Viewable(Id(Form1)));
    QVERIFY(!x_->Viewable(Id(Form2)));

    const QWidget* activated = restoreWithCalculator ? static_cast<QWidget*>(Form2) : Form1;
    x_->AskManager(Id(activated), "_NET_ACTIVE_WINDOW", {2, 0, 0});
    QVERIFY(WaitUntilShown(Form1));
    QVERIFY(WaitUntilShown(Form2));
  }

  // The outer frame, title bar included, stands in the middle of the
  // screen, not the client area.
  void mainWindowFrameIsCentred() {
    const QRect frame = x_->Frame(Id(Form1));
    const QSize screen = x_->ScreenSize();
    const qreal ratio = Form1->devicePixelRatioF();
    QVERIFY2(frame.height() > qRound(Form1->height() * ratio), "the manager drew no title bar");
    QVERIFY(qAbs(frame.left() - (screen.width() - frame.width()) / 2) <= 1);
    QVERIFY(qAbs(frame.top() - (screen.height() - frame.height()) / 2) <= 1);
  }

  // The calculator's outer size is the same whatever frame the manager
  // draws around it (a dialog's differs from the main window's), and it
  // first stands in the middle of the main window.
  void calculatorFrameOverTheMainWindow() {
    Form1->Button3->click();
    QVERIFY(WaitUntilShownAndActive(Form2));
    const QRect calculator = x_->Frame(Id(Form2));
    const QRect main = x_->Frame(Id(Form1));
    QCOMPARE(calculator.size(), QSize(TForm2::kOuterWidth, TForm2::kOuterHeight));
    QVERIFY(qAbs(calculator.center().x() - main.center().x()) <= 1);
    QVERIFY(qAbs(calculator.center().y() - main.center().y()) <= 1);
  }

  void messageBoxWrapsAtHalfTheScreen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("instructions") << Text(texts::kInstructions) << true;
    QTest::newRow("no solution") << Text(texts::kNoSolution) << false;
  }

  // The real box on a 1280 pixels wide screen: a text wider than half the
  // screen wraps at that width, a shorter one keeps its line.
  void messageBoxWrapsAtHalfTheScreen() {
    QFETCH(QString, text);
    QFETCH(bool, wraps);
    tavimo::ui::SetMessageHook({});
    int labelWidth = -1;
    int lines = 0;
    int charWidth = 0;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box) return;
      if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        labelWidth = label->contentsRect().width();
        charWidth = label->fontMetrics().horizontalAdvance(QStringLiteral("说"));
        lines = label->height() / label->fontMetrics().lineSpacing();
      }
      box->close();
    });
    tavimo::ui::ShowMessage(text);
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    QVERIFY(labelWidth > 0);
    QVERIFY2(labelWidth <= half + 2, qPrintable(QString::number(labelWidth)));
    if (wraps) {
      QVERIFY2(labelWidth >= half - 2 * charWidth, qPrintable(QString::number(labelWidth)));
      QVERIFY(lines >= 2);
    } else {
      QVERIFY(labelWidth < half - 2 * charWidth);
      QCOMPARE(lines, 1);
    }
  }

  void runShowsItsProgress_data() {
    QTest::addColumn<bool>("fast");
    QTest::newRow("fast mode") << true;
    QTest::newRow("slow mode") << false;
  }

  // The caption and the bar reach the screen while the run computes, not
  // only when it handles events: a fast run shows its computing status and
  // a moving bar, a slow one the status of candidates between orderings.
  void runShowsItsProgress() {
    QFETCH(bool, fast);
    SlowMachine(fast);
    const qreal ratio = Form1->devicePixelRatioF();
    const QRect bar = Form1->ProgressBar1->geometry();
    ScreenWatcher watcher(Id(Form1),
                          QRect(qRound(bar.x() * ratio), qRound(bar.y() * ratio),
                                qRound(bar.width() * ratio), qRound(bar.height() * ratio)),
                          -1);
    watcher.start();
    QElapsedTimer run;
    run.start();
    Form1->Button1->click();
    const qint64 runMs = run.elapsed();
    watcher.Stop();
    QCOMPARE(recorders_.messages.size(), 1);
    QVERIFY2(runMs >= 200, qPrintable(QStringLiteral("the run took only %1 ms").arg(runMs)));
    const QStringList captions = watcher.captions();
    if (fast) {
      QVERIFY2(captions.contains(Text(texts::kComputing)), qPrintable(captions.join(" | ")));
      // Empty, at least one stage on the way, full.
      QVERIFY2(watcher.barPictures() >= 3,
               qPrintable(QStringLiteral("%1 bar pictures").arg(watcher.barPictures())));
    } else {
      // Event rounds come only at orderings, every 704 candidates.
      const QRegularExpression status(QStringLiteral("第 (\\d+) 个"));
      bool between = false;
      for (const QString& caption : captions) {
        const QRegularExpressionMatch match = status.match(caption);
        if (match.hasMatch() && match.captured(1).toInt() % 704 != 0) between = true;
      }
      QVERIFY2(between, qPrintable(captions.join(" | ")));
    }
  }

  void closeRequestDuringARun_data() {
    QTest::addColumn<bool>("fast");
    QTest::newRow("fast mode") << true;
    QTest::newRow("slow mode") << false;
  }

  // The close button pressed while a run computes: the run goes on to its
  // end, its closing box (a real one) closes again at once, and the
  // program ends after the run has returned, once.
  void closeRequestDuringARun() {
    QFETCH(bool, fast);
    SlowMachine(fast);
    tavimo::ui::SetMessageHook({});
    int progressAtQuit = -1;
    bool runGoingAtQuit = true;
    tavimo::ui::SetQuitHook([&] {
      ++recorders_.quits;
      progressAtQuit = Form1->ProgressBar1->value();
      runGoingAtQuit = Form1->RunGoing();
    });
    int boxesLeftOpen = 0;
    QTimer guard;
    guard.callOnTimeout([&] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        ++boxesLeftOpen;
        box->close();
      }
    });
    guard.start(3000);
    ScreenWatcher closer(Id(Form1), QRect(0, 0, 1, 1), 60);
    closer.start();
    QElapsedTimer run;
    run.start();
    Form1->Button1->click();
    const qint64 runMs = run.elapsed();
    closer.Stop();
    guard.stop();
    QVERIFY(closer.closeSent());
    QVERIFY2(runMs >= 200, qPrintable(QStringLiteral("the run took only %1 ms").arg(runMs)));
    QCOMPARE(boxesLeftOpen, 0);
    QCOMPARE(recorders_.quits, 1);
    QCOMPARE(progressAtQuit, 16896);
    QVERIFY(!runGoingAtQuit);
    QVERIFY(Form1->isHidden());
    QTRY_VERIFY(!x_->Viewable(Id(Form1)));
  }
};

TAVIMO_UI_TEST_MAIN(DesktopTest)
#include "desktop_test.moc"
