// SPDX-License-Identifier: GPL-3.0-or-later
// The practice file under what a user's machine does to it: two copies
// starting on a damaged file, a lock held by another writer or left
// damaged by a kill, writers taking turns, a change that cannot be
// written as the window closes, a byte-order mark, a huge file, and the
// temporary files of killed writes; a full disk, a file that may not be
// read, a folder that cannot be written, damaged journals.

#include <sched.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <thread>

#include <cerrno>
#include <cstring>

#include "practice_file.h"
#include "tavimo/practice/challenge.h"
#include "tavimo/practice/journal_file.h"
#include "tavimo/texts.h"
#include "widgets.h"

using tavimo::ui::CloseOutcome;
using tavimo::ui::PracticeFile;
using tavimo::ui::StoreProblemKind;
using tavimo::ui::Text;

QString FromStd(const std::string& text) { return QString::fromStdString(text); }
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

// Mounts may be made in a namespace of the test's own (root only).
bool gPrivateMounts = false;

bool PrivateMounts() {
  return ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Fills the file system of `folder` to its last byte.
void Fill(const QString& folder) {
  QFile filler(folder + QStringLiteral("/filler"));
  QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
  const QByteArray block(4096, 'x');
  while (filler.write(block) == block.size()) {
  }
  while (filler.write("x", 1) == 1) {
  }
}

// File permissions as an ordinary user sees them, even in a test run by
// root, who reads and writes everything: the file system's user of this
// thread is set to nobody, which drops root's right to pass permissions.
class OrdinaryUser {
 public:
  OrdinaryUser() {
    if (::geteuid() != 0) return;
    ::setfsgid(65534);
    ::setfsuid(65534);
    switched_ = true;
  }
  ~OrdinaryUser() {
    if (!switched_) return;
    ::setfsuid(0);
    ::setfsgid(0);
  }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

 private:
  bool switched_ = false;
};

QStringList Beside(const QString& path) {
  const QFileInfo info(path);
  return info.dir().entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
}

}  // namespace

class PracticeFileTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString path_;

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("case-%1/practice.ini").arg(QTest::currentTestFunction()) +
                          QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(QFileInfo(path_).path()));
    // Open to the ordinary user that some cases run as.
    if (::geteuid() == 0) {
      QVERIFY(QFile::setPermissions(dir_.path(), QFileDevice::Permissions(0x7777)));
      QVERIFY(QFile::setPermissions(QFileInfo(path_).path(), QFileDevice::Permissions(0x7777)));
    }
  }

  // A full disk: the file keeps its history whole, the change is said at
  // once to be unwritten, the close does not call it kept, and once there
  // is room again the changes kept in memory are written.
  void fullDiskKeepsTheFile_data() {
    QTest::addColumn<int>("free");  // bytes left free
    QTest::addColumn<bool>("roomBeforeClose");
    QTest::addColumn<int>("kept");  // hands in the file at the next start
    QTest::newRow("full, still full at the close") << 0 << false << 34;
    QTest::newRow("full, room again before the close") << 0 << true << 36;
    // A page free: the first hand fits in a journal, the second nowhere.
    QTest::newRow("a page free, still full at the close") << 4096 << false << 35;
    QTest::newRow("a page free, room again before the close") << 4096 << true << 36;
  }

  void fullDiskKeepsTheFile() {
    QFETCH(int, free);
    QFETCH(bool, roomBeforeClose);
    QFETCH(int, kept);
    if (!gPrivateMounts) QSKIP("a small file system needs root, to mount one in a namespace of the test's own");
    const QString disk = QFileInfo(path_).path();
    QVERIFY2(::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=1m") == 0, std::strerror(errno));
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
    const QByteArray history = StatisticsFile(34);
    Write(path_, history);
    PracticeFile store(path_, 50);
    QCOMPARE(store.Load().solved, 34);
    Fill(disk);
    QFile filler(disk + QStringLiteral("/filler"));
    QVERIFY(filler.resize(filler.size() - free));
    for (int hand = 0; hand < 2; ++hand) {
      const tavimo::ui::StoreProblem problem = store.Update(Solved()).problem;
      QCOMPARE(problem.kind, StoreProblemKind::Full);
      QVERIFY2(problem.message.startsWith(FromStd(texts::Format(texts::kPracticeSettingsFull, {path_.toStdString()}))),
               qPrintable(problem.message));
      QCOMPARE(Read(path_), history);
    }
    QCOMPARE(store.Statistics().solved, 36);
    if (roomBeforeClose) QVERIFY(QFile::remove(disk + QStringLiteral("/filler")));
    QCOMPARE(store.Close(), roomBeforeClose ? CloseOutcome::Written : CloseOutcome::Lost);
    // Nothing half written is left beside the file: no empty journal.
    for (const QString& name : Beside(path_)) QVERIFY2(Read(disk + QLatin1Char('/') + name).size() > 0, qPrintable(name));
    QFile::remove(disk + QStringLiteral("/filler"));
    PracticeFile reread(path_);
    QCOMPARE(reread.Load().solved, kept);
    QVERIFY(reread.Problem().isEmpty());
  }

  // A change that finds the lock held is kept in a journal at once: a
  // window killed then loses nothing, and whichever window writes next
  // takes it in, once.
  void lockedChangeIsJournalledAtOnce() {
    Write(path_, StatisticsFile(5));
    PracticeFile first(path_), second(path_);
    first.Load();
    second.Load();
    {
      QLockFile other(path_ + QStringLiteral(".lock"));
      QVERIFY(other.tryLock(0));
      const tavimo::ui::StoreProblem problem = first.Update(Solved()).problem;
      QCOMPARE(problem.kind, StoreProblemKind::Locked);
      QVERIFY2(problem.message.contains(QStringLiteral(".journal-")), qPrintable(problem.message));
      QCOMPARE(first.Statistics().solved, 6);
    }
    // The first window is killed here: no close.
    PracticeFile restarted(path_);
    QCOMPARE(restarted.Load().solved, 6);
    QVERIFY(!second.Update(Solved()).problem);
    QCOMPARE(second.Statistics().solved, 7);
    QVERIFY(!first.Update(Solved()).problem);
    QCOMPARE(first.Statistics().solved, 8);
    QCOMPARE(first.Close(), CloseOutcome::Written);
    QCOMPARE(PracticeFile(path_).Load().solved, 8);
  }

  // The window's store tries again by itself: a change journalled while
  // another program held the lock reaches the file once it lets go, and
  // the window's word about it goes.
  void keptChangesAreWrittenWhenTheLockFrees() {
    PracticeFile store(path_);
    store.Load();
    {
      QLockFile other(path_ + QStringLiteral(".lock"));
      QVERIFY(other.tryLock(0));
      store.ApplyChange(practice::Round(1).Solve(3), std::nullopt);
      QCOMPARE(store.LastProblem().kind, StoreProblemKind::Locked);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!store.LastProblem(), 4 * PracticeFile::kRetryMs);
    QVERIFY(store.Said().isEmpty());
    PracticeFile reread(path_);
    QCOMPARE(reread.Load().solved, 1);
    QVERIFY(Beside(path_).filter(QStringLiteral(".journal-")).isEmpty());
  }

  // A damaged journal is moved aside with a word, after what it holds
  // whole was taken in; it is not read again.
  void damagedJournalIsMovedAside_data() {
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<int>("taken");
    QByteArray noise(500, Qt::Uninitialized);
    for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 151 + 7) % 251);
    QTest::newRow("random bytes") << noise << 0;
    QTest::newRow("first format cut") << QByteArray("tavimo-practice-journal 1 abc\nhand 1 0 0 0") << 0;
    const std::string whole = practice::FormatJournal({"two", {Solved(), Solved()}});
    QTest::newRow("cut in the second hand")
        << QByteArray::fromStdString(whole.substr(0, whole.rfind("hand") + 6)) << 1;
    std::string damaged = whole;
    damaged[damaged.find("hand") + 2] = 'x';
    QTest::newRow("first hand damaged") << QByteArray::fromStdString(damaged) << 1;
  }

  void damagedJournalIsMovedAside() {
    QFETCH(QByteArray, journal);
    QFETCH(int, taken);
    Write(path_, StatisticsFile(3));
    const QString journalPath = path_ + QStringLiteral(".journal-x1");
    Write(journalPath, journal);
    PracticeFile store(path_);
    QCOMPARE(store.Load().solved, 3 + taken);
    const QString word = Text(taken > 0 ? texts::kPracticeJournalPartly : texts::kPracticeJournalDamaged);
    QVERIFY2(store.Problem().startsWith(word.left(word.indexOf(QChar(0xFF0C)))), qPrintable(store.Problem()));
    QVERIFY(!QFile::exists(journalPath));
    const QStringList beside = Beside(path_).filter(QStringLiteral(".journal-x1.damaged-"));
    QCOMPARE(beside.size(), 1);
    QVERIFY(store.Problem().endsWith(beside[0]));
    PracticeFile again(path_);
    QCOMPARE(again.Load().solved, 3 + taken);
    QVERIFY(again.Problem().isEmpty());
  }

  // A file that may not be read is not damaged: it is left as it is,
  // nothing is written over it, and it is read again once it can be.
  void unreadableFileIsLeftAlone() {
    const QByteArray history = StatisticsFile(34);
    OrdinaryUser user;
    Write(path_, history);
    QVERIFY(QFile::setPermissions(path_, {}));
    QFile probe(path_);
    if (probe.open(QIODevice::ReadOnly)) QSKIP("this user reads a file without read permission");
    PracticeFile store(path_);
    QCOMPARE(store.Load().solved, 0);
    QCOMPARE(store.Problem(), FromStd(texts::Format(texts::kPracticeSettingsUnreadable, {path_.toStdString()})));
    QCOMPARE(store.Update(Solved()).problem.kind, StoreProblemKind::Unreadable);
    QVERIFY(Beside(path_).filter(QStringLiteral(".damaged-")).isEmpty());
    QVERIFY(QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(Read(path_), history);
    QVERIFY(!store.Update(Solved()).problem);
    QCOMPARE(store.Statistics().solved, 36);
    QCOMPARE(PracticeFile(path_).Load().solved, 36);
  }

  // A folder that cannot be written, around a file that can: each change
  // is written in place.
  void readOnlyFolderWritesInPlace() {
    OrdinaryUser user;
    const QString folder = QFileInfo(path_).path() + QStringLiteral("/folder");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/practice.ini");
    Write(path, StatisticsFile(4));
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther));
    const auto restore = qScopeGuard([&] { QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)); });
    if (QFile(folder + QStringLiteral("/probe")).open(QIODevice::WriteOnly)) {
      QFile::remove(folder + QStringLiteral("/probe"));
      QSKIP("this user writes in a folder without write permission");
    }
    PracticeFile store(path);
    QCOMPARE(store.Load().solved, 4);
    QVERIFY(!store.Update(Solved()).problem);
    QVERIFY(!store.Update(Solved()).problem);
    QCOMPARE(store.Close(), CloseOutcome::Written);
    QCOMPARE(PracticeFile(path).Load().solved, 6);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("practice.ini")});
  }

  // The file damaged while two windows have it open: what they say is that
  // it is damaged, and it is left as it is.
  void damagedSinceTheStart() {
    Write(path_, StatisticsFile(2));
    PracticeFile first(path_), second(path_);
    first.Load();
    second.Load();
    Write(path_, "garbage\x01\n");
    for (PracticeFile* store : {&first, &second}) {
      const tavimo::ui::StoreProblem problem = store->Update(Solved()).problem;
      QCOMPARE(problem.kind, StoreProblemKind::DamagedSince);
      QVERIFY2(problem.message.startsWith(
                   FromStd(texts::Format(texts::kPracticeSettingsDamagedSince, {path_.toStdString()}))),
               qPrintable(problem.message));
    }
    QCOMPARE(Read(path_), QByteArray("garbage\x01\n"));
  }

  // Copies starting together on a damaged file: exactly one moves it
  // aside and says so; the other reads the new file, and both go on
  // writing.
  void twoStartsOnADamagedFile() {
    for (int trial = 0; trial < 20; ++trial) {
      const QString path = path_ + QString::number(trial);
      Write(path, "garbage\x01\n");
      PracticeFile first(path), second(path);
      std::atomic<int> ready{0};
      const auto load = [&](PracticeFile& store) {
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
      PracticeFile reread(path);
      QCOMPARE(reread.Load().solved, 2);
      QVERIFY(reread.Problem().isEmpty());
    }
  }

  // A counted change that cannot reach the file as the window closes goes
  // to a journal; the next start that can write takes it in once.
  void closeWithTheLockHeld() {
    PracticeFile store(path_, 50);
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

    PracticeFile next(path_);
    QCOMPARE(next.Load().solved, 2);
    QCOMPARE(next.Notice(), Text(texts::kPracticeJournalApplied));
    QVERIFY(!QFile::exists(store.ClosePath()));
    QVERIFY(practice::DailyRecordIn(next.Entries(), {2026, 12, 15}).has_value());
    PracticeFile again(path_);
    QCOMPARE(again.Load().solved, 2);
    QVERIFY(again.Notice().isEmpty());
  }

  // Nowhere to write, not even a journal: the close says so.
  void closeWithNowhereToWrite() {
    const QString blocked = QFileInfo(path_).path() + QStringLiteral("/file");
    Write(blocked, "not a folder");
    PracticeFile store(blocked + QStringLiteral("/practice.ini"), 50);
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
    PracticeFile store(path_, 0);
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
    PracticeFile store(path_, 2000);
    store.Load();
    int failed = 0;
    for (int n = 0; n < 30; ++n) failed += store.Update(Solved()).problem ? 1 : 0;
    stop = true;
    busy.join();
    QCOMPARE(failed, 0);
    QCOMPARE(PracticeFile(path_).Load().solved, 30);
  }

  // A file saved by a text editor with a byte-order mark is read as it is.
  void byteOrderMark() {
    Write(path_, "\xEF\xBB\xBF" + StatisticsFile(4));
    PracticeFile store(path_);
    QCOMPARE(store.Load().solved, 4);
    QVERIFY(store.Problem().isEmpty());
  }

  // Counts at the most the reader takes stay there, and the file stays
  // readable.
  void countsAtTheirLargest() {
    Write(path_, StatisticsFile(1'000'000'000'000));
    PracticeFile store(path_);
    QCOMPARE(store.Load().solved, 1'000'000'000'000);
    QVERIFY(!store.Update(Solved()).problem);
    QVERIFY(!store.Update(Solved()).problem);
    PracticeFile reread(path_);
    QCOMPARE(reread.Load().solved, 1'000'000'000'000);
    QVERIFY(reread.Problem().isEmpty());
  }

  // A file far larger than any history is not read, and kept aside whole.
  void hugeFileIsRefusedWhole() {
    QByteArray content = StatisticsFile(3);
    for (int day = 0; content.size() <= PracticeFile::kMaxFileBytes; ++day) {
      content += QStringLiteral("\n[daily]\n%1\\state=solved\n").arg(day).toLatin1();
    }
    Write(path_, content);
    PracticeFile store(path_);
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
    PracticeFile store(path_);
    QCOMPARE(store.Load().solved, 2);
    QCOMPARE(Beside(path_), QStringList{QFileInfo(fresh).fileName()});
  }
};

int main(int argc, char** argv) {
  // Before any thread starts: a mount namespace is the process's own.
  gPrivateMounts = PrivateMounts();
  QCoreApplication app(argc, argv);
  PracticeFileTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}
#include "practice_store_test.moc"
