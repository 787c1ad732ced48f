// The practice window, offscreen: dealing, answering, hints and answers
// with the keyboard alone; statistics kept across a restart in a settings
// file of a temporary directory; a damaged file.

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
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

// A right answer for the hand on the table: its first distinct solution
// without "=value".
QString RightAnswer(const PracticeWindow& window) {
  const practice::HandHelp help(*window.CurrentHand());
  const QString line = QString::fromStdString(help.Answers().at(0));
  return line.left(line.lastIndexOf(QLatin1Char('=')));
}

QStringList Cards(const PracticeWindow& window) {
  QStringList cards;
  for (const QLabel* card : window.CardLabels) cards << card->text();
  return cards;
}

}  // namespace

class PracticeWindowTest : public QObject {
  Q_OBJECT

  tavimo::ui::testing::Recorders recorders_;
  QTemporaryDir settingsDir_;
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

  void Answer(const QString& text) {
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->AnswerEdit));
    window_->AnswerEdit->selectAll();
    QTest::keyClicks(window_->AnswerEdit, text);
    Key(Qt::Key_Return);
  }

  QString SettingsFile() const { return tavimo::ui::PracticeStore::DefaultPath(); }

 private slots:
  void initTestCase() {
    QVERIFY(settingsDir_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    QVERIFY(SettingsFile().startsWith(settingsDir_.path()));
  }

  void init() {
    recorders_.Install();
    QDir(settingsDir_.path()).removeRecursively();
    QDir().mkpath(QFileInfo(SettingsFile()).path());
    tavimo::ui::CreateWindows();
  }

  void cleanup() {
    window_ = nullptr;
    tavimo::ui::testing::CloseWindows();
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
    QVERIFY(!window_->VerdictLabel->text().startsWith(Text(texts::kPracticeSolvedBefore)));
    QCOMPARE(window_->Statistics().solved, 0);

    Answer(RightAnswer(*window_));
    QVERIFY2(window_->VerdictLabel->text().startsWith(Text(texts::kPracticeSolvedBefore)),
             qPrintable(window_->VerdictLabel->text()));
    QCOMPARE(window_->Statistics().solved, 1);
    QCOMPARE(window_->Statistics().currentStreak, 1);
    QVERIFY(window_->StatsLabel->text().startsWith(QStringLiteral("已解 1 题")));

    // The next hand comes with F2, with the answer box empty and focused.
    Key(Qt::Key_F2);
    QVERIFY(window_->AnswerEdit->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window_->AnswerEdit));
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
    QCOMPARE(lines[0], Text(texts::kPracticeAnswersBefore) + QString::number(help.Answers().size()) +
                           Text(texts::kPracticeAnswersAfter));
    QCOMPARE(lines[1], QString::fromStdString(help.Answers()[0]));
    QCOMPARE(window_->Statistics().answersShown, 1);

    // Typing the answer now is right, but the hand no longer counts.
    Answer(RightAnswer(*window_));
    QVERIFY(window_->VerdictLabel->text().endsWith(Text(texts::kPracticeAlreadyDone)));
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
    Key(Qt::Key_F2);  // left after a hint: the streak ends
    const practice::Statistics before = window_->Statistics();
    QCOMPARE(before.solved, 1);
    QCOMPARE(before.bestStreak, 1);
    QCOMPARE(before.currentStreak, 0);
    QCOMPARE(before.hintsUsed, 1);
    QVERIFY(QFile::exists(SettingsFile()));

    Reopen();
    QVERIFY(window_->Statistics() == before);
    QVERIFY(window_->StatsLabel->text().startsWith(QStringLiteral("已解 1 题")));
    QVERIFY(recorders_.messages.isEmpty());
  }

  void damagedSettingsFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("binary") << QByteArray("\x00\xff\x13[\x7f=\x00\n\xfe", 9);
    QTest::newRow("foreign") << QByteArray("[General]\ncolour=blue\n");
    QTest::newRow("bad value") << QByteArray(
        "[practice]\nformat=1\nsolved=many\ncurrentStreak=0\nbestStreak=0\nhintsUsed=0\n"
        "answersShown=0\n");
    QTest::newRow("newer format") << QByteArray("[practice]\nformat=2\n");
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
    tavimo::ui::PracticeStore store(QStringLiteral("/proc/version"));
    QVERIFY(store.Load() == practice::Statistics{});
    QCOMPARE(store.Problem(), Text(texts::kPracticeSettingsNotKept) + QStringLiteral("/proc/version"));
    QVERIFY(!store.Save(practice::Statistics{}));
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

  void closingItAloneEndsTheProgram() {
    Open();
    window_->close();
    QCOMPARE(recorders_.quits, 1);
  }
};

TAVIMO_UI_TEST_MAIN(PracticeWindowTest)
#include "practice_window_test.moc"
