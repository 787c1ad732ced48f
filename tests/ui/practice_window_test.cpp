// SPDX-License-Identifier: GPL-3.0-or-later
// The practice window, offscreen: dealing, playing by pressing cards and
// by keys, answering by typing, hints and answers with the keyboard alone;
// the day's hand played twice; statistics kept across a restart in a
// settings file of a temporary directory, two windows on one file, a file
// that cannot be written, a damaged file; what a screen reader is told.

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QScrollBar>
#include <QTextBlock>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "practice_window.h"
#include "tavimo/practice/dealing.h"
#include "tavimo/texts.h"
#include "ui_test_support.h"

using tavimo::ui::PracticeWindow;
using tavimo::ui::Text;
namespace texts = tavimo::texts;
namespace practice = tavimo::practice;

namespace {

// How the verdict of a solve opens: "正确！".
QString SolvedOpening() {
  return Text(texts::kPracticeSolvedIn.substr(0, texts::kPracticeSolvedIn.find("{1}")));
}

// A right answer for the hand on the table: its first distinct solution
// without "=value".
QString RightAnswer(const PracticeWindow& window) {
  const practice::HandHelp help(*window.CurrentHand());
  const QString line = QString::fromStdString(help.Answers().at(0));
  return line.left(line.lastIndexOf(QLatin1Char('=')));
}

QStringList Cards(const PracticeWindow& window) {
  QStringList cards;
  for (const QPushButton* card : window.CardButtons) cards << card->text();
  return cards;
}

}  // namespace

class PracticeWindowTest : public tavimo::ui::testing::WindowTest {
  Q_OBJECT

  PracticeWindow* window_ = nullptr;

  // Opens the window as the program does, and waits until it takes keys.
  void Open() {
    window_ = tavimo::ui::OpenPracticeWindow();
    window_->SeedDealer(2024);
    QVERIFY(QTest::qWaitForWindowActive(window_));
  }

  // A restart: the window goes, a new one reads the file again.
  void Reopen() {
    tavimo::ui::DestroyPracticeWindow();
    Open();
  }

  void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

  // Types an answer: Alt+E, the caption's mnemonic, reaches the box.
  void Answer(const QString& text) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->AnswerEdit));
    window_->AnswerEdit->selectAll();
    QTest::keyClicks(window_->AnswerEdit, text);
    Key(Qt::Key_Return);
  }

  QString SettingsFile() const { return tavimo::ui::PracticeFile::DefaultPath(); }

  // The day's hand of 2026-12-15 is 12 4 1 9: (9-1)*(12/4) = 24.
  static constexpr practice::Day kDay{2026, 12, 15};

  void OpenOnDay() {
    Open();
    window_->SetToday(kDay);
  }

  // Presses as a player types them where no box takes the keys: 1-4 a
  // card, + - * / an operator, "<" Backspace.
  void Press(const char* keys) {
    for (const char* key = keys; *key; ++key) {
      if (*key == '<') {
        Key(Qt::Key_Backspace);
      } else {
        QTest::keyClick(QApplication::focusWidget(), *key);
      }
    }
  }

 private slots:
  void initTestCase() {
    UseScratchSettings();
    QVERIFY(SettingsFile().startsWith(SettingsFolder()));
  }

  // The window is opened by each test, on a day of its choosing.
  void init() {
    StartTest();
    QDir().mkpath(QFileInfo(SettingsFile()).path());
    tavimo::ui::CreateWindows();
  }

  void cleanup() {
    window_ = nullptr;
    EndTest();
  }

  void dealAndAnswerWithTheKeyboard() {
    Open();
    QVERIFY(window_->windowTitle().contains(QStringLiteral("练习")));
    QCOMPARE(window_->CurrentHand(), nullptr);
    // No settings file yet: the defaults, and nothing to tell.
    QVERIFY(window_->Statistics() == practice::Statistics{});
    QVERIFY(recorders_.messages.isEmpty());
    Key(Qt::Key_Return);  // nothing dealt yet
    QCOMPARE(window_->VerdictLabel->text(), Text(texts::kPracticeNoHand));

    Key(Qt::Key_F2);
    QVERIFY(window_->CurrentHand());
    QCOMPARE(Cards(*window_).join(' '),
             QString::fromStdString(window_->CurrentHand()->cards[0] + " " +
                                    window_->CurrentHand()->cards[1] + " " +
                                    window_->CurrentHand()->cards[2] + " " +
                                    window_->CurrentHand()->cards[3]));
    QVERIFY(window_->HandLabel->text().contains(Text(texts::kPracticeTarget) + QStringLiteral(" 24")));

    Answer(QStringLiteral("1+"));
    QVERIFY(!window_->VerdictLabel->text().isEmpty());
    QVERIFY(!window_->VerdictLabel->text().startsWith(SolvedOpening()));
    QCOMPARE(window_->Statistics().solved, 0);

    Answer(RightAnswer(*window_));
    QVERIFY2(window_->VerdictLabel->text().startsWith(SolvedOpening()),
             qPrintable(window_->VerdictLabel->text()));
    QCOMPARE(window_->Statistics().solved, 1);
    QCOMPARE(window_->Statistics().currentStreak, 1);
    QVERIFY(window_->StatsLabel->text().startsWith(QStringLiteral("已解 1 手")));

    // The next hand comes with F2, with the answer box empty and the
    // first card focused, ready to be played by keys.
    Key(Qt::Key_F2);
    QVERIFY(window_->AnswerEdit->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->CardButtons[0]));
    Answer(RightAnswer(*window_));
    QCOMPARE(window_->Statistics().currentStreak, 2);
  }

  void hintsThenTheAnswer() {
    Open();
    Key(Qt::Key_F2);
    Key(Qt::Key_F3);
    QVERIFY(window_->NotesMemo->toPlainText().startsWith(QStringLiteral("第1步：")));
    QCOMPARE(window_->NotesMemo->toPlainText().count(QLatin1Char('\n')), 0);
    Key(Qt::Key_F3);
    QVERIFY(window_->NotesMemo->toPlainText().contains(QStringLiteral("\n第2步：")));
    QCOMPARE(window_->Statistics().hintsUsed, 2);

    Key(Qt::Key_F4);
    const QStringList lines = window_->NotesMemo->toPlainText().split(QLatin1Char('\n'));
    const practice::HandHelp help(*window_->CurrentHand());
    QCOMPARE(lines.size(), static_cast<qsizetype>(help.Answers().size()) + 1);
    QCOMPARE(lines[0], QString::fromStdString(texts::Format(texts::kPracticeAnswersHeading,
                                                            {std::to_string(help.Answers().size())})));
    // The operators as the buttons show them; the value keeps its digits.
    QString first = QString::fromStdString(help.Answers()[0]);
    first.replace(QLatin1Char('*'), QStringLiteral("×")).replace(QLatin1Char('/'), QStringLiteral("÷"));
    QCOMPARE(lines[1], first);
    QCOMPARE(window_->Statistics().answersShown, 1);

    // Typing the answer now is right, but the hand no longer counts.
    Answer(RightAnswer(*window_));
    QVERIFY(window_->VerdictLabel->text().endsWith(QString::fromStdString(texts::Format(texts::kPracticeSolvedAgain, {""}))));
    QCOMPARE(window_->Statistics().solved, 0);
  }

  void dailyHand() {
    Open();
    Key(Qt::Key_F5);
    const QDate today = QDate::currentDate();
    const practice::DealtHand daily = practice::DailyHand(
        today.year(), static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
    QCOMPARE(Cards(*window_).join(' '),
             QString::fromStdString(daily.hand.cards[0] + " " + daily.hand.cards[1] + " " +
                                    daily.hand.cards[2] + " " + daily.hand.cards[3]));
    QVERIFY(window_->HandLabel->text().contains(today.toString(Qt::ISODate)));
  }

  void otherTargetAndABadOne() {
    Open();
    window_->TargetEdit->setText(QStringLiteral("10"));
    Key(Qt::Key_F2);
    QCOMPARE(window_->CurrentHand()->input.TargetValue, 10.0f);
    Answer(RightAnswer(*window_));
    QCOMPARE(window_->Statistics().solved, 1);

    window_->TargetEdit->setText(QStringLiteral("abc"));
    Key(Qt::Key_F2);
    QCOMPARE(window_->VerdictLabel->text(), Text(texts::kPracticeTargetInvalid));
    QCOMPARE(window_->CurrentHand()->input.TargetValue, 10.0f);  // the old hand stays
  }

  void statisticsSurviveARestart() {
    Open();
    Key(Qt::Key_F2);
    Answer(RightAnswer(*window_));
    Key(Qt::Key_F2);
    Key(Qt::Key_F3);
    // Leaving the hand would end the streak: the window asks first, and
    // the same key again leaves it.
    Key(Qt::Key_F2);
    QCOMPARE(window_->VerdictLabel->text(), QStringLiteral("再按一次跳过，连对 1 将中断"));
    QCOMPARE(window_->Statistics().skipped, 0);
    Key(Qt::Key_F2);
    const practice::Statistics before = window_->Statistics();
    QCOMPARE(before.solved, 1);
    QCOMPARE(before.bestStreak, 1);
    QCOMPARE(before.currentStreak, 0);
    QCOMPARE(before.hintsUsed, 1);
    QCOMPARE(before.skipped, 1);
    QVERIFY(QFile::exists(SettingsFile()));

    Reopen();
    QVERIFY(window_->Statistics() == before);
    QVERIFY(window_->StatsLabel->text().startsWith(QStringLiteral("已解 1 手")));
    QVERIFY(recorders_.messages.isEmpty());
  }

  void damagedSettingsFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("binary") << QByteArray("\x00\xff\x13[\x7f=\x00\n\xfe", 9);
    QTest::newRow("foreign") << QByteArray("[General]\ncolour=blue\n");
    QTest::newRow("bad value") << QByteArray(
        "[practice]\nformat=1\nsolved=many\ncurrentStreak=0\nbestStreak=0\nhintsUsed=0\n"
        "answersShown=0\n");
    QTest::newRow("newer format") << QByteArray("[practice]\nformat=3\n");
  }

  void damagedSettingsFile() {
    QFETCH(QByteArray, content);
    {
      QFile file(SettingsFile());
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    Open();
    QVERIFY(window_->Statistics() == practice::Statistics{});
    // Said once, with where the old file went; the old file is kept whole.
    QCOMPARE(recorders_.messages.size(), 1);
    QVERIFY(recorders_.messages[0].startsWith(Text(texts::kPracticeSettingsDamaged)));
    const QString kept = recorders_.messages[0].mid(Text(texts::kPracticeSettingsDamaged).size());
    QFile keptFile(kept);
    QVERIFY2(keptFile.open(QIODevice::ReadOnly), qPrintable(kept));
    QCOMPARE(keptFile.readAll(), content);

    // The next start reads what this one wrote, and says nothing.
    Key(Qt::Key_F2);
    Answer(RightAnswer(*window_));
    Reopen();
    QCOMPARE(window_->Statistics().solved, 1);
    QCOMPARE(recorders_.messages.size(), 1);
  }

  void settingsThatCannotBeMovedAside() {
    // A file that is no statistics and cannot be renamed: the user is told
    // where it is, and it is not written over.
    tavimo::ui::PracticeFile store(QStringLiteral("/proc/version"));
    QVERIFY(store.Load() == practice::Statistics{});
    QCOMPARE(store.Problem(), Text(texts::kPracticeSettingsNotKept) + QStringLiteral("/proc/version"));
    practice::Round round(1);
    const practice::StatisticsChange solve = round.Solve(3);
    const tavimo::ui::StoreProblem problem = store.Update(practice::RecordHand{solve, std::nullopt}).problem;
    QCOMPARE(problem.kind, tavimo::ui::StoreProblemKind::NotKept);
    QCOMPARE(store.Statistics().solved, 1);  // counted on screen all the same
  }

  void everyControlHasAnAccessibleName() {
    Open();
    for (const QWidget* child : window_->findChildren<QWidget*>()) {
      const bool control = child->focusPolicy() != Qt::NoFocus || qobject_cast<const QLabel*>(child);
      if (!control || !child->isVisibleTo(window_) || child->parentWidget() == nullptr) continue;
      if (child->inherits("QComboBoxPrivateContainer") || child->inherits("QAbstractScrollArea") ||
          child->objectName().startsWith(QLatin1String("qt_"))) {
        continue;
      }
      QVERIFY2(!child->accessibleName().isEmpty(), qPrintable(child->objectName()));
    }
    QVERIFY(!window_->NotesMemo->accessibleName().isEmpty());
  }

  void openedFromTheMainWindowsContextMenu() {
    tavimo::ui::ShowMainWindow();
    QAction* open = Form1->findChild<QAction*>(QStringLiteral("OpenPractice"));
    QVERIFY(open);
    QCOMPARE(open->text(), Text(texts::kPracticeCaption));
    QVERIFY(Form1->actions().contains(open));
    QCOMPARE(Form1->contextMenuPolicy(), Qt::ActionsContextMenu);
    open->trigger();
    PracticeWindow* window = tavimo::ui::ExistingPracticeWindow();
    QVERIFY(window && window->isVisible());
    // Closed, it only goes away while the main window is open.
    window->close();
    QCOMPARE(recorders_.quits, 0);
    open->trigger();
    QCOMPARE(tavimo::ui::ExistingPracticeWindow(), window);
    QVERIFY(window->isVisible());
  }

  void playByPressingWithTheMouse() {
    OpenOnDay();
    Key(Qt::Key_F5);
    QCOMPARE(Cards(*window_).join(' '), QStringLiteral("12 4 1 9"));
    QCOMPARE(window_->CardButtons[0]->accessibleName(), QStringLiteral("牌1: 12"));
    const auto click = [](QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); };
    // 12 + 4 + 1 + 9 is 26: said with its value, and the hand goes on.
    click(window_->CardButtons[0]);
    QCOMPARE(window_->CardButtons[0]->accessibleDescription(), Text(texts::kPracticeChosen));
    click(window_->OperatorButtons[0]);
    click(window_->CardButtons[1]);
    QVERIFY(!window_->CardButtons[0]->isVisible());
    QCOMPARE(window_->CardButtons[0]->accessibleName(), QStringLiteral("牌1"));
    QCOMPARE(window_->CardButtons[1]->text(), QStringLiteral("16"));
    click(window_->CardButtons[1]);
    click(window_->OperatorButtons[0]);
    click(window_->CardButtons[2]);
    click(window_->CardButtons[2]);
    click(window_->OperatorButtons[0]);
    click(window_->CardButtons[3]);
    // The verdict names what the presses built.
    QCOMPARE(window_->VerdictLabel->text(), QStringLiteral("((12+4)+1)+9 等于 26，不是 24。"));
    QCOMPARE(window_->Statistics().solved, 0);
    // 重来: the hand as dealt; a fraction shows exactly.
    click(window_->RestartButton);
    QCOMPARE(Cards(*window_).join(' '), QStringLiteral("12 4 1 9"));
    click(window_->CardButtons[2]);
    click(window_->OperatorButtons[3]);
    click(window_->CardButtons[3]);
    QCOMPARE(window_->CardButtons[3]->text(), QStringLiteral("1/9"));
    QCOMPARE(window_->CardButtons[3]->accessibleName(), QStringLiteral("牌4: 1/9"));
    click(window_->UndoButton);
    QCOMPARE(Cards(*window_).join(' '), QStringLiteral("12 4 1 9"));
    click(window_->CardButtons[3]);
    click(window_->CardButtons[2]);
    QCOMPARE(window_->Play()->Picked(), 2);  // another card chosen instead
    click(window_->CardButtons[2]);
    QVERIFY(!window_->Play()->Picked());
    click(window_->CardButtons[3]);
    click(window_->OperatorButtons[1]);
    click(window_->CardButtons[2]);
    click(window_->CardButtons[0]);
    click(window_->OperatorButtons[3]);
    click(window_->CardButtons[1]);
    click(window_->CardButtons[2]);
    click(window_->OperatorButtons[2]);
    click(window_->CardButtons[1]);
    QVERIFY2(window_->VerdictLabel->text().startsWith(SolvedOpening()),
             qPrintable(window_->VerdictLabel->text()));
    QCOMPARE(window_->CardButtons[1]->text(), QStringLiteral("24"));
    QCOMPARE(window_->Statistics().solved, 1);
  }

  void playByKeys() {
    OpenOnDay();
    Key(Qt::Key_F5);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->CardButtons[0]));
    Press("+");  // an operator before a card
    QCOMPARE(window_->VerdictLabel->text(), Text(texts::kPlayPickFirst));
    Press("4-3");
    QCOMPARE(window_->CardButtons[2]->text(), QStringLiteral("8"));
    Press("<");  // one step back
    QCOMPARE(Cards(*window_).join(' '), QStringLiteral("12 4 1 9"));
    Press("4-3");
    Press("1/2");
    Press("3*");
    Press("2");
    QVERIFY2(window_->VerdictLabel->text().startsWith(SolvedOpening()),
             qPrintable(window_->VerdictLabel->text()));
    QCOMPARE(window_->Statistics().solved, 1);
    QCOMPARE(window_->Statistics().currentStreak, 1);
    // The time shows the verdict's figure.
    const QString verdict = window_->VerdictLabel->text();
    const QString seconds = window_->TimeLabel->text().section(QLatin1Char(' '), 1, 1);
    QVERIFY2(verdict.contains(QStringLiteral("用时 ") + seconds + QLatin1Char(' ')),
             qPrintable(verdict + QStringLiteral(" / ") + window_->TimeLabel->text()));
    // Keys typed into the answer box stay there.
    Answer(QStringLiteral("1"));
    QCOMPARE(window_->AnswerEdit->text(), QStringLiteral("1"));
  }

  void dailyHandTwice() {
    OpenOnDay();
    QCOMPARE(window_->DailyLabel->text(), QStringLiteral("今日一题连续解出 0 天"));
    window_->CopyDailyResult();
    QCOMPARE(window_->VerdictLabel->text(), Text(texts::kPracticeNoDailyYet));
    Key(Qt::Key_F5);
    QVERIFY(window_->HandLabel->text().contains(QStringLiteral("2026-12-15")));
    Press("4-31/23*2");
    QCOMPARE(window_->Statistics().solved, 1);
    QCOMPARE(window_->DailyLabel->text(), QStringLiteral("今日一题连续解出 1 天"));

    // Again, in a new window: played, not counted.
    Reopen();
    window_->SetToday(kDay);
    Key(Qt::Key_F5);
    QCOMPARE(window_->VerdictLabel->text(), Text(texts::kPracticeDailyReplay));
    Press("4-31/23*2");
    QVERIFY(window_->VerdictLabel->text().endsWith(QStringLiteral("（不计入统计）")));
    Key(Qt::Key_F5);
    Key(Qt::Key_F4);
    QCOMPARE(window_->Statistics().solved, 1);
    QCOMPARE(window_->Statistics().answersShown, 0);
    QCOMPARE(window_->Statistics().currentStreak, 1);

    // The line to share: date, result, time and hints, no answer.
    Key(Qt::Key_Tab);
    QTest::mouseClick(window_->CopyButton, Qt::LeftButton);
    const QString line = QGuiApplication::clipboard()->text();
    QVERIFY2(line.startsWith(QStringLiteral("24点练习 今日一题 2026-12-15：已解，用时 ")), qPrintable(line));
    QVERIFY(line.endsWith(QStringLiteral("，提示 0 次")));
    QVERIFY(!line.contains(QLatin1Char('*')) && !line.contains(QLatin1Char('/')));
    QCOMPARE(window_->VerdictLabel->text(), QString::fromStdString(texts::Format(texts::kPracticeCopiedLine, {line.toStdString()})));
  }

  // The day's counted attempt ends however the hand ends; after the answer
  // was shown, typing it is no solve, today or on a replay.
  void dailyHandShownOrLeft_data() {
    QTest::addColumn<int>("how");  // 0 answer shown, 1 another hand, 2 window closed
    QTest::addColumn<QString>("result");
    QTest::newRow("answer shown") << 0 << QStringLiteral("未解（看了答案）");
    QTest::newRow("left for another hand") << 1 << QStringLiteral("未解");
    QTest::newRow("window closed") << 2 << QStringLiteral("未解");
  }

  void dailyHandShownOrLeft() {
    QFETCH(int, how);
    QFETCH(QString, result);
    tavimo::ui::ShowMainWindow();  // closing the practice window does not end the program
    OpenOnDay();
    Key(Qt::Key_F5);
    if (how == 0) Key(Qt::Key_F4);
    if (how == 1) Key(Qt::Key_F2);
    if (how == 2) window_->close();
    Reopen();
    window_->SetToday(kDay);
    Key(Qt::Key_F5);
    Answer(QStringLiteral("(9-1)*(12/4)"));
    QCOMPARE(window_->Statistics().solved, 0);
    window_->CopyDailyResult();
    QVERIFY2(window_->VerdictLabel->text().contains(QStringLiteral("：") + result + QStringLiteral("，")),
             qPrintable(window_->VerdictLabel->text()));
    QCOMPARE(window_->DailyLabel->text(), QStringLiteral("今日一题连续解出 0 天"));
  }

  // Closing keeps the hand in play for the next start: its cards, and the
  // streak untouched.
  void closingKeepsTheHandInPlay() {
    tavimo::ui::ShowMainWindow();
    Open();
    Key(Qt::Key_F2);
    Answer(RightAnswer(*window_));
    Key(Qt::Key_F2);
    const std::array<std::string, 4> cards = window_->CurrentHand()->cards;
    window_->close();
    Reopen();
    QCOMPARE(window_->Statistics().solved, 1);
    QCOMPARE(window_->Statistics().currentStreak, 1);
    QCOMPARE(window_->Statistics().skipped, 0);
    QVERIFY(window_->CurrentHand());
    QVERIFY(window_->CurrentHand()->cards == cards);
    QCOMPARE(window_->VerdictLabel->text(), Text(texts::kPracticeResumed));
    Answer(RightAnswer(*window_));
    QCOMPARE(window_->Statistics().solved, 2);
    QCOMPARE(window_->Statistics().currentStreak, 2);
    // A hand solved after a hint: with help, outside the streak and the mean.
    Key(Qt::Key_F2);
    Key(Qt::Key_F3);
    Answer(RightAnswer(*window_));
    QCOMPARE(window_->Statistics().solvedWithHelp, 1);
    QCOMPARE(window_->Statistics().solved, 2);
    int meanCount = 0;
    for (const auto& level : window_->Statistics().levels) meanCount += static_cast<int>(level.solved);
    QCOMPARE(meanCount, 2);
  }

  // Two windows on one file, as two copies of the program would have: the
  // totals of both add up.
  void twoWindowsAddUp() {
    const QString path = SettingsFile();
    auto play = [](PracticeWindow& window, int hands, bool showAnswer) {
      for (int n = 0; n < hands; ++n) {
        window.DealNext();
        if (showAnswer) {
          window.ShowAnswer();
        } else {
          window.AnswerEdit->setText(RightAnswer(window));
          window.Submit();
        }
      }
    };
    PracticeWindow first{tavimo::ui::PracticeFile(path)};
    PracticeWindow second{tavimo::ui::PracticeFile(path)};
    play(first, 2, false);
    play(second, 3, false);
    play(second, 1, true);
    play(first, 1, false);
    QCOMPARE(second.Statistics().solved, 5);  // what the file held at its last change
    Reopen();
    QCOMPARE(window_->Statistics().solved, 6);
    QCOMPARE(window_->Statistics().answersShown, 1);
    // One player's hands in the order they ended: five solved in a row.
    QCOMPARE(window_->Statistics().bestStreak, 5);
    QVERIFY(recorders_.messages.isEmpty());
  }

  // A folder that cannot be written: the window keeps counting, says so
  // once in the window, and writes what it kept once it can.
  void unwritableFileIsSaidOnce() {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/sub/practice.ini");
    QVERIFY(QFile(dir.path() + QStringLiteral("/sub")).open(QIODevice::WriteOnly));  // a file, not a folder
    PracticeWindow window{tavimo::ui::PracticeFile(path)};
    window.show();
    QVERIFY(window.StoreLabel->text().isEmpty());
    window.DealNext();
    window.AnswerEdit->setText(RightAnswer(window));
    window.Submit();
    QCOMPARE(window.Statistics().solved, 1);
    QVERIFY(window.StoreLabel->text().startsWith(Text(texts::kPracticeSettingsNotWritten)));
    QVERIFY(window.StoreLabel->accessibleDescription() == window.StoreLabel->text());
    QVERIFY(recorders_.messages.isEmpty());  // no box, hand after hand
    QVERIFY(QFile::remove(dir.path() + QStringLiteral("/sub")));
    window.DealNext();
    window.AnswerEdit->setText(RightAnswer(window));
    window.Submit();
    QVERIFY(window.StoreLabel->text().isEmpty());
    tavimo::ui::PracticeFile reread(path);
    QCOMPARE(reread.Load().solved, 2);
  }

  // A pasted line break never reaches the file, and a target that does not
  // deal is not remembered, whichever key saves the choices.
  void targetKeepsOneLine() {
    Open();
    Key(Qt::Key_F2);
    Answer(RightAnswer(*window_));
    window_->TargetEdit->clear();
    QApplication::clipboard()->setText(QStringLiteral("2\n4\r\x01"));
    window_->TargetEdit->paste();
    QCOMPARE(window_->TargetEdit->text(), QStringLiteral("24"));
    window_->TargetEdit->setText(QStringLiteral("2x"));
    Key(Qt::Key_F6);  // a challenge saves the choices, the target is not its own
    window_->close();
    Reopen();
    QCOMPARE(window_->Statistics().solved, 1);
    QCOMPARE(window_->TargetEdit->text(), QStringLiteral("24"));
    QVERIFY(recorders_.messages.isEmpty());
  }

  // A change that cannot be written as the window closes (another copy
  // holds the lock) waits beside the file; the user hears where, and the
  // next window writes it and says so.
  void closingWithTheFileLocked() {
    tavimo::ui::ShowMainWindow();
    const QString path = SettingsFile();
    {
      PracticeWindow window{tavimo::ui::PracticeFile(path, 50)};
      window.show();
      window.DealNext();
      window.AnswerEdit->setText(RightAnswer(window));
      window.Submit();
      QLockFile other(path + QStringLiteral(".lock"));
      QVERIFY(other.tryLock(0));
      window.DealNext();
      window.AnswerEdit->setText(RightAnswer(window));
      window.Submit();
      QVERIFY(window.StoreLabel->text().startsWith(Text(texts::kPracticeSettingsLocked)));
      window.DealNext();  // kept for the next start when the window closes
      window.close();
      QCOMPARE(recorders_.messages.size(), 1);
      QVERIFY2(recorders_.messages[0].startsWith(Text(texts::kPracticeCloseJournaled)),
               qPrintable(recorders_.messages[0]));
      QVERIFY(QFile::exists(recorders_.messages[0].mid(Text(texts::kPracticeCloseJournaled).size())));
    }
    Reopen();
    QCOMPARE(window_->Statistics().solved, 2);
    QCOMPARE(window_->Statistics().skipped, 0);
    QVERIFY(window_->CurrentHand());  // the kept hand came through the journal
    QCOMPARE(window_->StoreLabel->text(), Text(texts::kPracticeJournalApplied));
    Reopen();
    QCOMPARE(window_->Statistics().solved, 2);
  }

  void choicesAreRemembered() {
    Open();
    window_->LevelBox->setCurrentIndex(3);
    window_->RangeBox->setCurrentIndex(1);
    window_->TargetEdit->setText(QStringLiteral("10"));
    Key(Qt::Key_F2);
    // A changed target waits for the next hand, and the window says so.
    QTest::keyClicks(window_->TargetEdit, QStringLiteral("0"));
    QCOMPARE(window_->VerdictLabel->text(), Text(texts::kPracticeTargetNext));
    QCOMPARE(window_->CurrentHand()->input.TargetValue, 10.0f);
    window_->TargetEdit->setText(QStringLiteral("12"));
    tavimo::ui::ShowMainWindow();
    window_->close();
    Reopen();
    QCOMPARE(window_->LevelBox->currentIndex(), 3);
    QCOMPARE(window_->RangeBox->currentIndex(), 1);
    QCOMPARE(window_->TargetEdit->text(), QStringLiteral("12"));
  }

  // A screen reader hears the verdict, the time and the statistics: each
  // label keeps its name, its text is its description, and a new verdict
  // is announced.
  void screenReaderHearsTheVerdict() {
    QList<QAccessible::Event> alerts;
    static QList<QAccessible::Event>* recorded = nullptr;
    static QObject* verdict = nullptr;
    recorded = &alerts;
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
      if (event->object() == verdict) recorded->append(event->type());
    });
    QAccessible::setActive(true);
    OpenOnDay();
    verdict = window_->VerdictLabel;
    Key(Qt::Key_F5);
    Press("1+22+33+4");
    const QString wrong = QStringLiteral("((12+4)+1)+9 等于 26，不是 24。");
    QCOMPARE(window_->VerdictLabel->text(), wrong);
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(window_->VerdictLabel);
    QCOMPARE(label->text(QAccessible::Name), Text(texts::kPracticeVerdict));
    QCOMPARE(label->text(QAccessible::Description), wrong);
    // Events reach the handler only where the platform has accessibility
    // (not under the offscreen platform).
    if (QAccessible::isActive()) QVERIFY(alerts.contains(QAccessible::Alert));
    QAccessibleInterface* stats = QAccessible::queryAccessibleInterface(window_->StatsLabel);
    QCOMPARE(stats->text(QAccessible::Name), Text(texts::kPracticeStatistics));
    QVERIFY(stats->text(QAccessible::Description).startsWith(QStringLiteral("已解 0 手")));
    QAccessibleInterface* add = QAccessible::queryAccessibleInterface(window_->OperatorButtons[0]);
    QCOMPARE(add->text(QAccessible::Name), QStringLiteral("加"));
    QCOMPARE(add->role(), QAccessible::Button);
    Press("<<<");
    Press("4-31/23*2");
    QVERIFY(QAccessible::queryAccessibleInterface(window_->TimeLabel)
                ->text(QAccessible::Description)
                .contains(QLatin1Char('.')));
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::setActive(false);
    verdict = nullptr;
  }

  // Nothing cut, at any resolution and under a style sheet of large
  // fonts: every caption fits its control.
  void nothingIsCut_data() {
    QTest::addColumn<QString>("styleSheet");
    QTest::newRow("plain") << QString();
    QTest::newRow("20pt") << QStringLiteral("* { font-size: 20pt; }");
    // A dark sheet that pads the boxes and the buttons.
    QTest::newRow("dark padded") << QStringLiteral(
        "QWidget { background-color: #19232D; color: #DFE1E2; }"
        "QComboBox { border: 1px solid #455364; padding: 2px 18px 2px 18px; min-height: 1.5em; }"
        "QComboBox::drop-down { width: 28px; }"
        "QPushButton { background-color: #455364; border: 1px solid #455364; padding: 4px 22px; }");
  }

  void nothingIsCut() {
    QFETCH(QString, styleSheet);
    qApp->setStyleSheet(styleSheet);
    Open();
    Key(Qt::Key_F2);
    Key(Qt::Key_F3);
    QTest::qWait(0);
    for (QWidget* child : window_->findChildren<QWidget*>()) {
      if (!child->isVisible()) continue;
      const bool caption = qobject_cast<QLabel*>(child) || qobject_cast<QPushButton*>(child) ||
                           qobject_cast<QComboBox*>(child) || qobject_cast<QLineEdit*>(child);
      if (!caption) continue;
      const QSize need = child->minimumSizeHint().expandedTo(QSize(0, 0));
      int height = need.height();
      if (const auto* label = qobject_cast<QLabel*>(child); label && label->wordWrap()) {
        height = label->heightForWidth(label->width());
      } else if (qobject_cast<QPushButton*>(child) || qobject_cast<QLabel*>(child) ||
                 qobject_cast<QComboBox*>(child)) {
        QVERIFY2(child->width() >= child->sizeHint().width(), qPrintable(child->objectName()));
        height = child->sizeHint().height();
      }
      QVERIFY2(child->height() >= height,
               qPrintable(child->objectName() + QStringLiteral(" %1 < %2").arg(child->height()).arg(height)));
      QVERIFY2(window_->rect().contains(QRect(child->mapTo(window_, QPoint(0, 0)), child->size())),
               qPrintable(child->objectName()));
    }
    qApp->setStyleSheet(QString());
  }

  // A challenge of one minute: hands follow one another, a skip loses the
  // hand, no help; when the time is up the score is said and the best kept
  // for its length and level; the statistics do not change.
  void timedChallengeOfOneMinute() {
    Open();
    window_->LevelBox->setCurrentIndex(0);
    window_->ChallengeBox->setCurrentIndex(0);
    Key(Qt::Key_F6);
    QVERIFY(window_->CurrentChallenge());
    QCOMPARE(window_->CurrentChallenge()->Minutes(), 1);
    QVERIFY2(window_->ChallengeLabel->text().contains(QStringLiteral("剩余 1:00")) ||
                 window_->ChallengeLabel->text().contains(QStringLiteral("剩余 0:59")),
             qPrintable(window_->ChallengeLabel->text()));
    QCOMPARE(window_->ChallengeLabel->accessibleDescription(), window_->ChallengeLabel->text());
    Answer(RightAnswer(*window_));
    QCOMPARE(window_->CurrentChallenge()->Score(), 1);
    QCOMPARE(window_->VerdictLabel->text(), QStringLiteral("正确！得分 1"));
    QVERIFY(window_->CurrentHand() && window_->Play()->AtStart());  // the next hand is on the table
    Key(Qt::Key_F2);
    QCOMPARE(window_->CurrentChallenge()->Skipped(), 1);
    QCOMPARE(window_->VerdictLabel->text(), Text(texts::kPracticeChallengeSkip));
    Key(Qt::Key_F3);
    QCOMPARE(window_->VerdictLabel->text(), Text(texts::kPracticeChallengeNoHelp));
    QVERIFY(window_->NotesMemo->toPlainText().isEmpty());
    Answer(RightAnswer(*window_));
    window_->AdvanceChallengeClock(60'000);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->CurrentChallenge(), 2000);
    QCOMPARE(window_->VerdictLabel->text(), QStringLiteral("时间到！得分 2，新纪录。"));
    QVERIFY(window_->Statistics() == practice::Statistics{});

    // A second one that scores less keeps the best.
    Key(Qt::Key_F6);
    window_->AdvanceChallengeClock(61'000);
    Answer(RightAnswer(*window_));  // too late
    QVERIFY(!window_->CurrentChallenge());
    QCOMPARE(window_->VerdictLabel->text(), QStringLiteral("时间到！得分 0。"));
    QVERIFY2(window_->ChallengeLabel->text().contains(QStringLiteral("最佳 2")),
             qPrintable(window_->ChallengeLabel->text()));
    window_->ChallengeBox->setCurrentIndex(2);
    Key(Qt::Key_F6);
    tavimo::ui::ShowMainWindow();
    window_->close();  // ends the challenge without a score
    Reopen();
    QCOMPARE(window_->ChallengeBox->currentIndex(), 2);
    QCOMPARE(practice::BestScore(window_->Store().Entries(), 1, 1), 2);
    QCOMPARE(practice::BestScore(window_->Store().Entries(), 5, 1), std::nullopt);
  }

  // The program ends with its last window.
  void closingTheMainWindowLeavesItOpen() {
    tavimo::ui::ShowMainWindow();
    Open();
    Key(Qt::Key_F2);
    Form1->close();
    QCOMPARE(recorders_.quits, 0);
    QVERIFY(!Form1->isVisible());
    QVERIFY(window_->isVisible() && window_->CurrentHand());
    window_->close();
    QCOMPARE(recorders_.quits, 1);
    QCOMPARE(window_->Statistics().skipped, 0);
    QVERIFY(!window_->Store().Entries().at("hand/cards").empty());
  }

  // The keys keep playing the cards after 重来, the last 撤销 and a merge,
  // though each of them hides or disables the control that had the focus.
  void keysStayOnTheCards() {
    OpenOnDay();
    Key(Qt::Key_F5);
    Press("4-3");
    QCOMPARE(window_->CardButtons[2]->text(), QStringLiteral("8"));
    window_->RestartButton->setFocus();
    Key(Qt::Key_Space);  // 重来 with the keyboard: the button goes grey
    QVERIFY(!window_->RestartButton->isEnabled());
    QVERIFY(QApplication::focusWidget() != window_->AnswerEdit);
    Press("1");
    QCOMPARE(window_->Play()->Picked(), 0);
    window_->UndoButton->setFocus();
    Key(Qt::Key_Space);  // the last step back: nothing left to undo
    QVERIFY(!window_->UndoButton->isEnabled());
    QVERIFY(!window_->Play()->Picked());
    QVERIFY(window_->AnswerEdit->text().isEmpty());
    // A merge hides the card that had the focus.
    window_->CardButtons[3]->setFocus();
    QTest::mouseClick(window_->CardButtons[3], Qt::LeftButton);
    Press("-3");
    QVERIFY(!window_->CardButtons[3]->isVisible());
    Press("1/2");
    QCOMPARE(window_->CardButtons[1]->text(), QStringLiteral("3"));
    QVERIFY(window_->AnswerEdit->text().isEmpty());
    // Typing goes to the box once the player goes there, and stays there.
    Answer(QStringLiteral("8*"));
    QCOMPARE(window_->AnswerEdit->text(), QStringLiteral("8*"));
  }

  // The newest hint is in sight whole, and the box has room for the list
  // of answers' first lines.
  void hintBoxFollowsTheNewestLine() {
    OpenOnDay();
    Key(Qt::Key_F5);
    for (int n = 0; n < 3; ++n) Key(Qt::Key_F3);
    QTest::qWait(0);
    QPlainTextEdit* const memo = window_->NotesMemo;
    QCOMPARE(memo->toPlainText().count(QLatin1Char('\n')), 2);
    QTextCursor last(memo->document());
    last.movePosition(QTextCursor::End);
    const QRect line = memo->cursorRect(last);
    QVERIFY2(memo->viewport()->rect().contains(line),
             qPrintable(QStringLiteral("%1,%2 %3 in %4").arg(line.x()).arg(line.y()).arg(line.height())
                            .arg(memo->viewport()->height())));
    QVERIFY(memo->viewport()->height() >= 4 * memo->fontMetrics().lineSpacing());
    Key(Qt::Key_F4);
    QTest::qWait(0);
    QCOMPARE(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->minimum());
  }

  // A solve after a hint says that it does not count for the streak.
  void aSolveAfterAHintSaysSo() {
    OpenOnDay();
    Key(Qt::Key_F5);
    Key(Qt::Key_F3);
    Press("4-31/23*2");
    QVERIFY2(window_->VerdictLabel->text().contains(QStringLiteral("不计入连对")),
             qPrintable(window_->VerdictLabel->text()));
    QCOMPARE(window_->Statistics().solvedWithHelp, 1);
  }

  // Minimised or hidden, the clock stands and the cards are covered.
  void theClockStopsWhileMinimised() {
    OpenOnDay();
    Key(Qt::Key_F5);
    window_->showMinimized();
    QTRY_VERIFY(window_->Session().Paused());
    QVERIFY(window_->CardButtons[0]->text().isEmpty());
    QVERIFY(!window_->CardButtons[0]->isEnabled());
    QCOMPARE(window_->HandLabel->text(), Text(texts::kPracticePaused));
    window_->AdvanceClock(300'000);  // five minutes away
    window_->showNormal();
    QTRY_VERIFY(!window_->Session().Paused());
    QCOMPARE(window_->CardButtons[0]->text(), QStringLiteral("12"));
    QVERIFY(window_->TimeLabel->text().startsWith(QStringLiteral("用时 ")));
    // The five minutes away are not counted.
    QVERIFY2(window_->TimeLabel->text().section(QLatin1Char(' '), 1, 1).toInt() < 60,
             qPrintable(window_->TimeLabel->text()));
    window_->hide();
    QVERIFY(window_->Session().Paused());
    window_->show();
    QVERIFY(!window_->Session().Paused());
  }

  // Right and wrong differ in colour, each readable on the window's
  // background, under a light palette and a dark one.
  void rightAndWrongDifferInColour_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }

  void rightAndWrongDifferInColour() {
    QFETCH(bool, dark);
    const QPalette before = QApplication::palette();
    if (dark) QApplication::setPalette(tavimo::ui::testing::DarkPalette());
    OpenOnDay();
    Key(Qt::Key_F5);
    Press("1+22+33+4");
    // The colour the verdict is drawn in: its most common pixel other than
    // the background.
    const auto drawn = [this] {
      const QImage image = window_->VerdictLabel->grab().toImage();
      const QRgb behind = image.pixel(0, 0);
      QHash<QRgb, int> counts;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          if (image.pixel(x, y) != behind) ++counts[image.pixel(x, y)];
        }
      }
      QRgb most = behind;
      for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(most)) most = it.key();
      }
      return QColor(most);
    };
    QTest::qWait(0);
    const QColor background = window_->palette().color(window_->backgroundRole());
    const QColor wrong = drawn();
    Press("<<<");
    Press("4-31/23*2");
    QVERIFY(window_->VerdictLabel->text().startsWith(SolvedOpening()));
    QTest::qWait(0);
    const QColor right = drawn();
    QApplication::setPalette(before);
    QVERIFY2(right != wrong, qPrintable(right.name() + QLatin1Char(' ') + wrong.name()));
    // Neither is the plain text colour.
    QVERIFY(right != window_->palette().color(QPalette::WindowText));
    QVERIFY(wrong != window_->palette().color(QPalette::WindowText));
    for (const QColor& colour : {right, wrong}) {
      QVERIFY2(std::abs(colour.lightness() - background.lightness()) >= 90,
               qPrintable(colour.name() + QStringLiteral(" on ") + background.name()));
    }
  }

  // The cards take the room a larger window gives, their captions grow
  // with them; every button is a comfortable click.
  void cardsGrowWithTheWindow() {
    Open();
    Key(Qt::Key_F2);
    QTest::qWait(0);
    const int cardHeight = window_->CardButtons[0]->height();
    const int caption = window_->CardButtons[0]->CaptionPixelSize();
    const int memoHeight = window_->NotesMemo->height();
    auto* const next = static_cast<tavimo::ui::PlayButton*>(window_->NextButton);
    const int nextCaption = next->CaptionPixelSize();
    const int comfortable = window_->logicalDpiY() * 30 / 96;
    for (const QPushButton* button : window_->findChildren<QPushButton*>()) {
      if (!button->isVisible()) continue;
      QVERIFY2(button->height() >= comfortable,
               qPrintable(button->objectName() + QStringLiteral(" %1").arg(button->height())));
    }
    window_->resize(window_->width() * 2, window_->height() * 2);
    QTest::qWait(0);
    QVERIFY2(window_->CardButtons[0]->height() > cardHeight * 3 / 2,
             qPrintable(QStringLiteral("%1 -> %2").arg(cardHeight).arg(window_->CardButtons[0]->height())));
    QVERIFY(window_->CardButtons[0]->CaptionPixelSize() > caption);
    QVERIFY(next->CaptionPixelSize() > nextCaption);
    QVERIFY(next->CaptionPixelSize() < window_->CardButtons[0]->CaptionPixelSize());
    QVERIFY(window_->CardButtons[0]->height() - cardHeight > window_->NotesMemo->height() - memoHeight);
  }

  // The chosen card and operator keep a mark of their own under a dark
  // style sheet that paints every button's background.
  void chosenKeepsAMarkUnderADarkStyleSheet() {
    qApp->setStyleSheet(QStringLiteral("QPushButton { background: #202020; color: #e0e0e0; border: 1px solid #555; }"));
    OpenOnDay();
    Key(Qt::Key_F5);
    Press("1+");
    QTest::qWait(0);
    const QColor mark = window_->CardButtons[0]->palette().color(QPalette::Highlight);
    const auto marked = [&](QWidget* button) {
      const QImage image = button->grab().toImage();
      int count = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == mark;
      }
      return count;
    };
    const int chosenCard = marked(window_->CardButtons[0]);
    const int otherCard = marked(window_->CardButtons[1]);
    const int chosenOperator = marked(window_->OperatorButtons[0]);
    const int otherOperator = marked(window_->OperatorButtons[1]);
    qApp->setStyleSheet(QString());
    QVERIFY2(chosenCard > 100 && otherCard == 0, qPrintable(QStringLiteral("%1 %2").arg(chosenCard).arg(otherCard)));
    QVERIFY2(chosenOperator > 50 && otherOperator == 0,
             qPrintable(QStringLiteral("%1 %2").arg(chosenOperator).arg(otherOperator)));
  }

  // A challenge ends in a panel with its score and best, the last hand
  // closed; with no challenge running the best of the chosen one shows.
  void challengeEndsInAPanel() {
    Open();
    window_->LevelBox->setCurrentIndex(0);
    window_->ChallengeBox->setCurrentIndex(0);
    QCOMPARE(window_->ChallengeLabel->text(), QStringLiteral("限时挑战 1 分钟 简单  还没有成绩"));
    QVERIFY(window_->ChallengeLabel->isVisible());
    Key(Qt::Key_F6);
    Answer(RightAnswer(*window_));
    window_->AdvanceChallengeClock(60'000);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->CurrentChallenge(), 2000);
    QVERIFY(window_->ChallengeEndPanel->isVisible());
    QVERIFY2(window_->ChallengeEndLabel->text().contains(QStringLiteral("得分 1")) &&
                 window_->ChallengeEndLabel->text().contains(QStringLiteral("最佳 1")) &&
                 window_->ChallengeEndLabel->text().contains(Text(texts::kPracticeEndNewBest)),
             qPrintable(window_->ChallengeEndLabel->text()));
    QVERIFY(!window_->CardButtons[0]->isEnabled());
    QVERIFY(!window_->OperatorButtons[0]->isEnabled());
    QCOMPARE(window_->ChallengeLabel->text(), QStringLiteral("限时挑战 1 分钟 简单  最佳 1"));
    window_->LevelBox->setCurrentIndex(1);
    QCOMPARE(window_->ChallengeLabel->text(), QStringLiteral("限时挑战 1 分钟 一般  还没有成绩"));
    Key(Qt::Key_F2);
    QVERIFY(!window_->ChallengeEndPanel->isVisible());
    QVERIFY(window_->CardButtons[0]->isEnabled());
  }

  // F1 and the 帮助 button tell how to play.
  void helpTellsHowToPlay() {
    Open();
    Key(Qt::Key_F1);
    QDialog* help = window_->HelpDialog();
    QVERIFY(help && help->isVisible());
    const QLabel* text = help->findChild<QLabel*>(QStringLiteral("HowToPlay"));
    QVERIFY(text);
    for (const char* part : {"规则", "按牌", "输入", "F2", "统计"}) {
      QVERIFY2(text->text().contains(QString::fromUtf8(part)), part);
    }
    help->close();
    QTest::mouseClick(window_->HelpButton, Qt::LeftButton);
    QVERIFY(help->isVisible());
    help->close();
  }

  void closingItAloneEndsTheProgram() {
    Open();
    window_->close();
    QCOMPARE(recorders_.quits, 1);
  }

  // A finished hand looks finished: nothing on the table takes a press,
  // the verdict stays, F2 deals the next one.
  void aFinishedHandLooksFinished_data() {
    QTest::addColumn<QString>("ending");
    QTest::newRow("solved by presses") << QStringLiteral("presses");
    QTest::newRow("answer shown") << QStringLiteral("F4");
  }

  void aFinishedHandLooksFinished() {
    QFETCH(QString, ending);
    OpenOnDay();
    Key(Qt::Key_F5);
    if (ending == QLatin1String("F4")) {
      Press("4-");
      Key(Qt::Key_F4);
    } else {
      Press("4-31/23*2");
    }
    const QString verdict = window_->VerdictLabel->text();
    QVERIFY(!verdict.isEmpty());
    for (QPushButton* button : window_->CardButtons) QVERIFY(!button->isEnabled());
    for (QPushButton* button : window_->OperatorButtons) QVERIFY(!button->isEnabled());
    QVERIFY(!window_->UndoButton->isEnabled());
    QVERIFY(!window_->RestartButton->isEnabled());
    QVERIFY(!window_->HintButton->isEnabled());
    const QString notes = window_->NotesMemo->toPlainText();
    Press("<");
    Key(Qt::Key_F3);
    window_->Undo();
    QCOMPARE(window_->VerdictLabel->text(), verdict);
    QCOMPARE(window_->NotesMemo->toPlainText(), notes);
    Key(Qt::Key_F2);
    QVERIFY(window_->CardButtons[0]->isEnabled());
    QVERIFY(window_->HintButton->isEnabled());
  }

  // After a restore, the help, the end of a challenge or a right typed
  // answer, the next keys do not land in the typed box.
  void theFocusComesBackToTheCards_data() {
    QTest::addColumn<QString>("after");
    QTest::newRow("restore") << QStringLiteral("restore");
    QTest::newRow("help") << QStringLiteral("help");
    QTest::newRow("challenge end") << QStringLiteral("challenge");
    QTest::newRow("typed answer") << QStringLiteral("typed");
  }

  void theFocusComesBackToTheCards() {
    QFETCH(QString, after);
    OpenOnDay();
    if (after == QLatin1String("challenge")) {
      Key(Qt::Key_F6);
    } else {
      Key(Qt::Key_F5);
    }
    window_->AnswerEdit->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->AnswerEdit));
    if (after == QLatin1String("restore")) {
      window_->showMinimized();
      QTRY_VERIFY(window_->Session().Paused());
      window_->showNormal();
      QTRY_VERIFY(!window_->Session().Paused());
    } else if (after == QLatin1String("help")) {
      window_->ShowHelp();
      window_->HelpDialog()->accept();
      QVERIFY(QTest::qWaitForWindowActive(window_));
    } else if (after == QLatin1String("challenge")) {
      window_->AdvanceChallengeClock(61'000);
      window_->Submit();
      QVERIFY(window_->ChallengeEndPanel->isVisible());
    } else {
      QTest::keyClicks(window_->AnswerEdit, QStringLiteral("(9-1)*(12/4)"));
      QTest::keyClick(window_->AnswerEdit, Qt::Key_Return);
      QVERIFY(window_->VerdictLabel->text().startsWith(SolvedOpening()));
    }
    QTRY_VERIFY(QApplication::focusWidget() != window_->AnswerEdit);
    if (after == QLatin1String("restore") || after == QLatin1String("help")) {
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->CardButtons[0]));
    }
  }

  // What the presses built stays in sight between steps, and 撤销 brings
  // back the previous step's.
  void theBuiltExpressionStaysInSight() {
    OpenOnDay();
    Key(Qt::Key_F5);
    Press("4-3");
    QCOMPARE(window_->ExpressionLabel->text(), QStringLiteral("(9-1)"));
    Press("1/2");
    QCOMPARE(window_->ExpressionLabel->text(), QStringLiteral("(12÷4)"));
    Press("<");
    QCOMPARE(window_->ExpressionLabel->text(), QStringLiteral("(9-1)"));
  }

  // The end panel of a challenge takes room while it shows, then gives it
  // back.
  void theEndPanelLeavesTheWindowAsItWas() {
    OpenOnDay();
    const QSize before = window_->size();
    Key(Qt::Key_F6);
    window_->AdvanceChallengeClock(61'000);
    window_->Submit();
    QVERIFY(window_->ChallengeEndPanel->isVisible());
    QTest::qWait(0);
    Key(Qt::Key_F2);
    QVERIFY(!window_->ChallengeEndPanel->isVisible());
    QTest::qWait(0);
    QTRY_COMPARE(window_->size(), before.expandedTo(window_->minimumSize()));
    QVERIFY2(window_->height() < before.height() + 8, qPrintable(QStringLiteral("%1 %2 %3").arg(before.height()).arg(window_->height()).arg(window_->minimumHeight())));
  }

  // The hints and the statistics grow with the window, as the cards do.
  void theNotesGrowWithTheWindow() {
    OpenOnDay();
    const int notes = QFontInfo(window_->NotesMemo->font()).pixelSize();
    const int stats = QFontInfo(window_->StatsLabel->font()).pixelSize();
    window_->resize(window_->size() * 2);
    QTest::qWait(0);
    QVERIFY2(QFontInfo(window_->NotesMemo->font()).pixelSize() > notes,
             qPrintable(QString::number(QFontInfo(window_->NotesMemo->font()).pixelSize())));
    QVERIFY(QFontInfo(window_->StatsLabel->font()).pixelSize() > stats);
    window_->resize(window_->minimumSize());
    QTest::qWait(0);
    QCOMPARE(QFontInfo(window_->NotesMemo->font()).pixelSize(), notes);
  }

  // A screen reader: the chosen card is checked; a verdict and a hint are
  // said by the window's alert; nothing changes name or description while
  // the clock alone runs.
  void aScreenReaderHearsWhatChanges() {
    static QList<QPair<QObject*, QAccessible::Event>>* recorded = nullptr;
    QList<QPair<QObject*, QAccessible::Event>> events;
    recorded = &events;
    QAccessible::installUpdateHandler(
        [](QAccessibleEvent* event) { recorded->append({event->object(), event->type()}); });
    QAccessible::setActive(true);
    OpenOnDay();
    Key(Qt::Key_F5);
    Press("1");
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(window_->CardButtons[0]);
    QVERIFY(card->state().checkable);
    QVERIFY(card->state().checked);
    QVERIFY(!QAccessible::queryAccessibleInterface(window_->CardButtons[1])->state().checked);
    QCOMPARE(card->role(), QAccessible::Button);
    QVERIFY(card->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    Press("+");
    QVERIFY(QAccessible::queryAccessibleInterface(window_->OperatorButtons[0])->state().checked);
    QWidget* const alert = window_->findChild<QWidget*>(QStringLiteral("Announcer"));
    QVERIFY(alert);
    QAccessibleInterface* said = QAccessible::queryAccessibleInterface(alert);
    QCOMPARE(said->role(), QAccessible::AlertMessage);
    Press("22+33+4");
    QCOMPARE(said->text(QAccessible::Name), window_->VerdictLabel->text());
    Key(Qt::Key_F3);
    QVERIFY(said->text(QAccessible::Name).startsWith(QStringLiteral("第1步")));
    // The clock alone: two seconds of ticks set no name or description.
    events.clear();
    QTest::qWait(1100);
    int changes = 0;
    for (const auto& [object, type] : events) {
      if (type == QAccessible::NameChanged || type == QAccessible::DescriptionChanged) {
        if (object != window_->TimeLabel) ++changes;
      }
    }
    QCOMPARE(changes, 0);
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::setActive(false);
  }
};

TAVIMO_UI_TEST_MAIN(PracticeWindowTest)
#include "practice_window_test.moc"
