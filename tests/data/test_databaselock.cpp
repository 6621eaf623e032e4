// The database lock: one lock per database file whatever path reaches it, readers beside
// readers, and files made beside the database open to the users the database is open to.
#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "filelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeAll(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

struct stat statOf(const QString &path) {
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

const QByteArray kEvent = QByteArrayLiteral("\xEF\xBB\xBFh000000\tv5.01\t1\t1\t0\t \t \r\n"
                                            "c000000\t101\t \tIvanov\r\n");

} // namespace

class TestDatabaseLock : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db; // <dir>/real/event.riridur

    QString at(const QString &relative) const { return m_dir.filePath(relative); }

private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(at(QStringLiteral("real/sub"))));
        m_db = at(QStringLiteral("real/event.riridur"));
        writeAll(m_db, kEvent);
        QVERIFY(QFile::link(m_db, at(QStringLiteral("link.riridur"))));
        QVERIFY(QFile::link(at(QStringLiteral("real")), at(QStringLiteral("folder"))));
    }

    // Another spelling of the database's path finds the lock held.
    void everyPathToTheFileTakesOneLock_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("link to the file") << "real/event.riridur"
                                          << "link.riridur";
        QTest::newRow("through ..") << "real/event.riridur"
                                    << "real/sub/../event.riridur";
        QTest::newRow("link to the folder") << "folder/event.riridur"
                                            << "real/./event.riridur";
        QTest::newRow("new file, link to the folder") << "real/new.riridur"
                                                      << "folder/new.riridur";
    }
    void everyPathToTheFileTakesOneLock() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QCOMPARE(DatabaseLock::LockPathFor(at(second)), DatabaseLock::LockPathFor(at(first)));
        DatabaseLock a;
        QCOMPARE(a.tryAcquire(at(first)), DatabaseLock::Outcome::Acquired);
        DatabaseLock b;
        QCOMPARE(b.tryAcquire(at(second)), DatabaseLock::Outcome::HeldElsewhere);
        a.release();
        QCOMPARE(b.tryAcquire(at(second)), DatabaseLock::Outcome::Acquired);
    }

    // A terminal that opened the database through a link rewrites the file the link names, so
    // that the terminals on the other path go on with the same file.
    void compactionThroughALinkKeepsTheLink() {
        const QString link = at(QStringLiteral("link.riridur"));
        TCompetitorTable table;
        TEventSettings settings;
        SleepingPump pump;
        TEventJournal journal(table, settings, pump);
        journal.setDatabasePath(link);
        const JournalResult r = journal.LoadAllClick();
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(QFileInfo(link).isSymLink());
        QFile real(m_db);
        QVERIFY(real.open(QIODevice::ReadOnly));
        QVERIFY(real.readAll().startsWith("\xEF\xBB\xBFg000000\t"));
    }

    void readersShareWritersExclude_data() {
        QTest::addColumn<bool>("firstShared");
        QTest::addColumn<bool>("secondShared");
        QTest::addColumn<bool>("bothHold");
        QTest::newRow("reader, reader") << true << true << true;
        QTest::newRow("reader, writer") << true << false << false;
        QTest::newRow("writer, reader") << false << true << false;
        QTest::newRow("writer, writer") << false << false << false;
    }
    void readersShareWritersExclude() {
        QFETCH(bool, firstShared);
        QFETCH(bool, secondShared);
        QFETCH(bool, bothHold);
        const auto access = [](bool shared) {
            return shared ? DatabaseLock::Access::Shared : DatabaseLock::Access::Exclusive;
        };
        DatabaseLock a;
        DatabaseLock b;
        QCOMPARE(a.tryAcquire(m_db, access(firstShared)), DatabaseLock::Outcome::Acquired);
        QCOMPARE(b.tryAcquire(m_db, access(secondShared)),
                 bothHold ? DatabaseLock::Outcome::Acquired : DatabaseLock::Outcome::HeldElsewhere);
    }

    // A user's umask does not decide who may lock: the lock file gets the database's bits, and
    // its group where this user may give it.
    void lockFileTakesTheDatabasesBits_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("madeBefore"); // a lock file of this user's with the umask's bits
        QTest::newRow("group may write") << 0660 << false;
        QTest::newRow("everyone may write") << 0666 << false;
        QTest::newRow("group may read") << 0640 << false;
        QTest::newRow("owner only") << 0600 << false;
        QTest::newRow("group may write, lock file made before") << 0660 << true;
    }
    void lockFileTakesTheDatabasesBits() {
        QFETCH(int, mode);
        QFETCH(bool, madeBefore);
        const mode_t umaskBefore = ::umask(022);
        if (madeBefore)
            writeAll(DatabaseLock::LockPathFor(m_db), QByteArray());
        QVERIFY(::chmod(QFile::encodeName(m_db).constData(), mode_t(mode)) == 0);
        const gid_t group = ::geteuid() == 0 ? gid_t(40000) : ::getegid();
        QVERIFY(::chown(QFile::encodeName(m_db).constData(), uid_t(-1), group) == 0);
        {
            DatabaseLock lock;
            QCOMPARE(lock.tryAcquire(m_db), DatabaseLock::Outcome::Acquired);
        }
        ::umask(umaskBefore);
        const struct stat st = statOf(DatabaseLock::LockPathFor(m_db));
        QCOMPARE(int(st.st_mode & 07777), mode);
        QCOMPARE(st.st_gid, group);
    }

    // A compaction replaces the database with a file of this user's, and the load writes the
    // backup: both keep the database's bits and group, or the other users lose their access.
    void filesWrittenBesideTheDatabaseKeepItsAccess() {
        if (::geteuid() != 0)
            QSKIP("needs root to give the database a group of another user");
        const mode_t umaskBefore = ::umask(022);
        QVERIFY(::chmod(QFile::encodeName(m_db).constData(), 0660) == 0);
        QVERIFY(::chown(QFile::encodeName(m_db).constData(), 40001, 40000) == 0);
        TCompetitorTable table;
        TEventSettings settings;
        SleepingPump pump;
        TEventJournal journal(table, settings, pump);
        journal.setDatabasePath(m_db);
        const JournalResult r = journal.LoadAllClick();
        ::umask(umaskBefore);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(table.Count(), 1);
        for (const QString &path : {m_db, TEventJournal::backupPathFor(m_db)}) {
            const struct stat st = statOf(path);
            QCOMPARE(int(st.st_mode & 07777), 0660);
            QCOMPARE(st.st_gid, gid_t(40000));
        }
    }
};

QTEST_GUILESS_MAIN(TestDatabaseLock)
#include "test_databaselock.moc"
