// SPDX-License-Identifier: GPL-3.0-or-later
// The practice file under what a user's machine does to it: two copies
// starting on a damaged file, a lock held by another writer or left
// damaged by a kill, writers taking turns, a change that cannot be
// written as the window closes, a byte-order mark, a huge file, and the
// temporary files of killed writes.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <thread>

#include "practice_stats.h"
#include "tavimo/practice/challenge.h"
#include "tavimo/texts.h"
#include "widgets.h"

using tavimo::ui::CloseOutcome;
using tavimo::ui::PracticeStore;
using tavimo::ui::StoreProblemKind;
using tavimo::ui::Text;
namespace practice = tavimo::practice;
namespace texts = tavimo::texts;

namespace {

practice::RecordHand Solved() { return {practice::Round(1).Solve(3), std::nullopt}; }

void Write(const QString& path, const QByteArray& content) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(content), content.size());
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file of statistics with `solved` hands solved alone, all of level 1.
QByteArray StatisticsFile(qint64 solved) {
  practice::Statistics statistics;
  statistics.solved = statistics.bestStreak = solved;
  statistics.levels[0] = {solved, 3.0 * static_cast<double>(solved)};
  practice::SettingsMap entries;
  for (const auto& [name, value] : practice::ToEntries(statistics)) entries["practice/" + name] = value;
  return QByteArray::fromStdString(practice::FormatSettings(entries));
}

QStringList Beside(const QString& path) {
  const QFileInfo info(path);
  return info.dir().entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
}

}  // namespace

class PracticeStoreTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString path_;

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("case-%1/practice.ini").arg(QTest::currentTestFunction()) +
                          QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(QFileInfo(path_).path()));
  }

  // Copies starting together on a damaged file: exactly one moves it
  // aside and says so; the other reads the new file, and both go on
  // writing.
  void twoStartsOnADamagedFile() {
    for (int trial = 0; trial < 20; ++trial) {
      const QString path = path_ + QString::number(trial);
      Write(path, "garbage\x01\n");
      PracticeStore first(path), second(path);
      std::atomic<int> ready{0};
      const auto load = [&](PracticeStore& store) {
        ++ready;
        while (ready.load() < 2) {
        }
        store.Load();
      };
      std::thread a(load, std::ref(first));
      std::thread b(load, std::ref(second));
      a.join();
      b.join();
      const int told = int{!first.Problem().isEmpty()} + int{!second.Problem().isEmpty()};
      QCOMPARE(told, 1);
      const QString& problem = first.Problem().isEmpty() ? second.Problem() : first.Problem();
      QVERIFY2(problem.startsWith(Text(texts::kPracticeSettingsDamaged)), qPrintable(problem));
      QVERIFY(!first.Update(Solved()).problem);
      QVERIFY(!second.Update(Solved()).problem);
      PracticeStore reread(path);
      QCOMPARE(reread.Load().solved, 2);
      QVERIFY(reread.Problem().isEmpty());
    }
  }

  // A counted change that cannot reach the file as the window closes goes
  // to a journal; the next start that can write takes it in once.
  void closeWithTheLockHeld() {
    PracticeStore store(path_, 50);
    store.Load();
    QVERIFY(!store.Update(Solved()).problem);
    QLockFile other(path_ + QStringLiteral(".lock"));
    QVERIFY(other.tryLock(0));
    QCOMPARE(store.Update(Solved()).problem.kind, StoreProblemKind::Locked);
    QCOMPARE(store.Update(practice::ClaimDay{{2026, 12, 15}}).done, true);
    QCOMPARE(store.Statistics().solved, 2);
    QCOMPARE(store.Close(), CloseOutcome::Journaled);
    QVERIFY(QFile::exists(store.ClosePath()));
    other.unlock();

    PracticeStore next(path_);
    QCOMPARE(next.Load().solved, 2);
    QCOMPARE(next.Notice(), Text(texts::kPracticeJournalApplied));
    QVERIFY(!QFile::exists(store.ClosePath()));
    QVERIFY(practice::DailyRecordIn(next.Entries(), {2026, 12, 15}).has_value());
    PracticeStore again(path_);
    QCOMPARE(again.Load().solved, 2);
    QVERIFY(again.Notice().isEmpty());
  }

  // Nowhere to write, not even a journal: the close says so.
  void closeWithNowhereToWrite() {
    const QString blocked = QFileInfo(path_).path() + QStringLiteral("/file");
    Write(blocked, "not a folder");
    PracticeStore store(blocked + QStringLiteral("/practice.ini"), 50);
    store.Load();
    QCOMPARE(store.Update(Solved()).problem.kind, StoreProblemKind::NotWritten);
    QCOMPARE(store.Close(), CloseOutcome::Lost);
    QCOMPARE(store.ClosePath(), blocked + QStringLiteral("/practice.ini"));
  }

  // A lock file left empty or unreadable by a kill between its creation
  // and its write names no live writer: it is taken at once, without
  // waiting for it to grow old.
  void damagedLockIsTakenAtOnce_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbage") << QByteArray("\x01\x02zz\n");
    QTest::newRow("no pid") << QByteArray("\ntavimo\nhost\n");
  }

  void damagedLockIsTakenAtOnce() {
    QFETCH(QByteArray, content);
    const QString lock = path_ + QStringLiteral(".lock");
    Write(lock, content);
    QFile file(lock);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-1), QFileDevice::FileModificationTime));
    file.close();
    PracticeStore store(path_, 0);
    store.Load();
    QVERIFY(!store.Update(Solved()).problem);
    QCOMPARE(store.Statistics().solved, 1);
  }

  // Writers that hold the lock for milliseconds, one after another: a
  // change waiting among them gets its turn.
  void writersTakeTurns() {
    std::atomic<bool> stop{false};
    std::thread busy([&] {
      const QString lock = path_ + QStringLiteral(".lock");
      while (!stop.load()) {
        QLockFile held(lock);
        if (held.tryLock(0)) {
          QThread::msleep(4);
          held.unlock();
        }
        QThread::usleep(300);
      }
    });
    PracticeStore store(path_, 2000);
    store.Load();
    int failed = 0;
    for (int n = 0; n < 30; ++n) failed += store.Update(Solved()).problem ? 1 : 0;
    stop = true;
    busy.join();
    QCOMPARE(failed, 0);
    QCOMPARE(PracticeStore(path_).Load().solved, 30);
  }

  // A file saved by a text editor with a byte-order mark is read as it is.
  void byteOrderMark() {
    Write(path_, "\xEF\xBB\xBF" + StatisticsFile(4));
    PracticeStore store(path_);
    QCOMPARE(store.Load().solved, 4);
    QVERIFY(store.Problem().isEmpty());
  }

  // Counts at the most the reader takes stay there, and the file stays
  // readable.
  void countsAtTheirLargest() {
    Write(path_, StatisticsFile(1'000'000'000'000));
    PracticeStore store(path_);
    QCOMPARE(store.Load().solved, 1'000'000'000'000);
    QVERIFY(!store.Update(Solved()).problem);
    QVERIFY(!store.Update(Solved()).problem);
    PracticeStore reread(path_);
    QCOMPARE(reread.Load().solved, 1'000'000'000'000);
    QVERIFY(reread.Problem().isEmpty());
  }

  // A file far larger than any history is not read, and kept aside whole.
  void hugeFileIsRefusedWhole() {
    QByteArray content = StatisticsFile(3);
    for (int day = 0; content.size() <= PracticeStore::kMaxFileBytes; ++day) {
      content += QStringLiteral("\n[daily]\n%1\\state=solved\n").arg(day).toLatin1();
    }
    Write(path_, content);
    PracticeStore store(path_);
    QCOMPARE(store.Load().solved, 0);
    QVERIFY2(store.Problem().startsWith(Text(texts::kPracticeSettingsTooLarge)), qPrintable(store.Problem()));
    const QString kept = store.Problem().mid(Text(texts::kPracticeSettingsTooLarge).size());
    QCOMPARE(Read(kept), content);
  }

  // The temporary files of writes killed before their rename go with the
  // next start; a journal's only when it is old, since closes write
  // journals without the lock.
  void leftoversOfKilledWrites() {
    Write(path_, StatisticsFile(2));
    const QString fresh = path_ + QStringLiteral(".journal-new.Ab12Cd");
    for (const QString& name : {path_ + QStringLiteral(".aB3xY9"), path_ + QStringLiteral(".journal-old.Zz9Yy8"), fresh}) {
      Write(name, "partial");
    }
    QFile old(path_ + QStringLiteral(".journal-old.Zz9Yy8"));
    QVERIFY(old.open(QIODevice::ReadWrite));
    QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();
    PracticeStore store(path_);
    QCOMPARE(store.Load().solved, 2);
    QCOMPARE(Beside(path_), QStringList{QFileInfo(fresh).fileName()});
  }
};

QTEST_GUILESS_MAIN(PracticeStoreTest)
#include "practice_store_test.moc"
