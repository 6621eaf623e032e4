// The start log in one process: reading, the ended torn line, the wait for a lock held
// elsewhere, and failures that do not go away (a folder gone, a full disk).
#include "eventpump.h"
#include "filelock.h"
#include "startlog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Counts the waits and runs `action` at the k-th one, as another terminal would do meanwhile.
class WaitingPump final : public EventPump {
public:
    void processEvents() override {}
    void wait(int) override {
        ++waits;
        if (waits == fireAt && action)
            action();
    }
    int waits = 0;
    int fireAt = -1;
    std::function<void()> action;
};

QByteArray contentOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestStartLog : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_log;

private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.isValid());
        m_log = StartLog::PathFor(m_dir.filePath(QStringLiteral("event.riridur")));
        QFile::remove(m_log);
    }

    void pathBesideDatabase() {
        QCOMPARE(StartLog::PathFor(QStringLiteral("/srv/share/cup/event.riridur")),
                 QStringLiteral("/srv/share/cup/StartLog.txt"));
        QCOMPARE(StartLog::LockPathFor(m_log),
                 QDir(m_dir.path()).canonicalPath() + QStringLiteral("/StartLog.lock"));
    }

    void reading_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QStringList>("expected"); // "number time" per start

        const QByteArray days = "57\t10:00:00\t1\r\n58\t10:01:00\t2\r\n57.2\t10:02:00\t1\r\n"
                                "59\t10:03:00\t12\r\n";
        QTest::newRow("day 1") << days << QStringLiteral("1")
                               << QStringList{QStringLiteral("57 10:00:00"),
                                              QStringLiteral("57.2 10:02:00")};
        QTest::newRow("day 2") << days << QStringLiteral("2")
                               << QStringList{QStringLiteral("58 10:01:00")};
        QTest::newRow("without a day: any current day")
            << QByteArray("61\t09:00:00\r\n62\t09:01:00\t3\r\n") << QStringLiteral("2")
            << QStringList{QStringLiteral("61 09:00:00")};
        QTest::newRow("LF only and a twice-started number")
            << QByteArray("5\t09:00:00\t1\n5\t09:00:07\t1\n") << QStringLiteral("1")
            << QStringList{QStringLiteral("5 09:00:00"), QStringLiteral("5 09:00:07")};
        QTest::newRow("lines that do not parse are skipped")
            << QByteArray("\r\n10:00:00\r\n\t10:00:00\t1\r\n63\t1\r\n64\t10:0\r\n"
                          "65\t10:00:00\t\r\n66\t10:00:00\tx\r\n67\t10:00:00\t1\r\n")
            << QStringLiteral("1") << QStringList{QStringLiteral("67 10:00:00")};
        QTest::newRow("an unfinished last line is not read")
            << QByteArray("70\t10:00:00\t1\r\n71\t10:00:01\t1") << QStringLiteral("1")
            << QStringList{QStringLiteral("70 10:00:00")};
        // A void line takes back the latest earlier start of its number and time on its day,
        // else the latest of its number; one of another day, or with nothing to take, changes
        // nothing.
        QTest::newRow("void lines")
            << QByteArray("5\t09:00:00\t1\r\n5\t09:00:07\t1\r\n6\t09:01:00\t1\r\n"
                          "5\t09:00:00\t1\tvoid\r\n6\t09:01:00\t2\tvoid\r\n"
                          "7\t09:02:00\t1\tvoid\r\n7\t09:02:00\t1\r\n"
                          "6\t09:09:09\t1\tvoid\r\n8\t09:03:00\tvoid\r\n")
            << QStringLiteral("1")
            << QStringList{QStringLiteral("5 09:00:07"), QStringLiteral("7 09:02:00")};
    }
    void reading() {
        QFETCH(QByteArray, content);
        QFETCH(QString, day);
        QFETCH(QStringList, expected);
        writeFile(m_log, content);
        bool readable = false;
        QStringList got;
        for (const StartLogEntry &e : StartLog::Read(m_log, day, &readable))
            got.append(e.number + QLatin1Char(' ') + e.time);
        QVERIFY(readable);
        QCOMPARE(got, expected);
    }

    // The follower reads only what was added since, waits for a line's end, and reads a log
    // that shrank (another file in its place) again from its start.
    void followerReadsWhatWasAdded() {
        writeFile(m_log, "1\t09:00:00\t1\r\n2\t09:0");
        StartLogFollower follower;
        follower.follow(m_log, QStringLiteral("1"));
        QVERIFY(follower.update());
        QCOMPARE(follower.starts().entries().size(), 1);
        QVERIFY(!follower.update());
        QFile f(m_log);
        QVERIFY(f.open(QIODevice::Append));
        f.write("1:00\t1\r\n1\t09:00:00\t1\tvoid\r\n");
        f.close();
        QVERIFY(follower.update());
        QCOMPARE(follower.starts().entries(),
                 (QList<StartLogEntry>{{QStringLiteral("2"), QStringLiteral("09:01:00")}}));
        writeFile(m_log, "3\t09:03:00\t1\r\n");
        QVERIFY(follower.update());
        QCOMPARE(follower.starts().entries(),
                 (QList<StartLogEntry>{{QStringLiteral("3"), QStringLiteral("09:03:00")}}));
    }

    void missingLogReadsEmpty() {
        bool readable = true;
        QVERIFY(StartLog::Read(m_log, QStringLiteral("1"), &readable).isEmpty());
        QVERIFY(!readable);
    }

    void appendsWholeLinesAndEndsATornOne_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray line = "8.1\t10:00:05\t2\r\n";
        QTest::newRow("new log") << QByteArray() << line;
        QTest::newRow("ended log")
            << QByteArray("7\t10:00:00\t2\r\n") << QByteArray("7\t10:00:00\t2\r\n") + line;
        QTest::newRow("torn after a number")
            << QByteArray("7\t10:0") << QByteArray("7\t10:0\r\n") + line;
        QTest::newRow("torn between CR and LF")
            << QByteArray("7\t10:00:00\t2\r") << QByteArray("7\t10:00:00\t2\r\n") + line;
    }
    void appendsWholeLinesAndEndsATornOne() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        if (!before.isEmpty())
            writeFile(m_log, before);
        WaitingPump pump;
        StartLog log(pump);
        log.setPath(m_log);
        QVERIFY(log.append(QStringLiteral("8.1"), QStringLiteral("10:00:05"), QStringLiteral("2")));
        QVERIFY(log.error().isEmpty());
        QVERIFY(log.pendingLines().isEmpty());
        QCOMPARE(contentOf(m_log), after);
        // The torn fragment stays unreadable, the new line reads.
        const QList<StartLogEntry> read = StartLog::Read(m_log, QStringLiteral("2"));
        QCOMPARE(read.last(), (StartLogEntry{QStringLiteral("8.1"), QStringLiteral("10:00:05")}));
    }

    // Another terminal holds the lock for three retries: the append waits with the pump running
    // and then writes.
    void waitsForTheLockHeldElsewhere() {
        DatabaseLock other;
        QCOMPARE(other.tryAcquire(StartLog::LockPathFor(m_log).chopped(5)),
                 DatabaseLock::Outcome::Acquired);
        WaitingPump pump;
        pump.fireAt = 3;
        pump.action = [&] { other.release(); };
        StartLog log(pump);
        log.setPath(m_log);
        QVERIFY(log.append(QStringLiteral("1"), QStringLiteral("10:00:00"), QStringLiteral("1")));
        QCOMPARE(pump.waits, 3);
        QCOMPARE(contentOf(m_log), QByteArray("1\t10:00:00\t1\r\n"));
    }

    // A lock that is never given back does not hang the desk: after the limit the start is kept
    // and goes out with the next append once the lock is free.
    void lockHeldPastTheLimitKeepsTheStart() {
        DatabaseLock other;
        QCOMPARE(other.tryAcquire(StartLog::LockPathFor(m_log).chopped(5)),
                 DatabaseLock::Outcome::Acquired);
        WaitingPump pump;
        StartLog log(pump);
        log.setPath(m_log);
        log.setLockWaitMs(3 * StartLog::LockRetryMs);
        QVERIFY(!log.append(QStringLiteral("1"), QStringLiteral("10:00:00"), QStringLiteral("1")));
        QCOMPARE(pump.waits, 3);
        QVERIFY(log.error().contains(QStringLiteral("another terminal")));
        QCOMPARE(log.pendingLines(), QStringList{QStringLiteral("1\t10:00:00\t1")});
        QVERIFY(!QFile::exists(m_log));
        other.release();
        QVERIFY(log.append(QStringLiteral("2"), QStringLiteral("10:00:01"), QStringLiteral("1")));
        QVERIFY(log.error().isEmpty());
        QCOMPARE(contentOf(m_log), QByteArray("1\t10:00:00\t1\r\n2\t10:00:01\t1\r\n"));
    }

    // The events run during a wait for the lock can append again (the desk goes on starting while
    // an earlier line waits): every line goes out once, in order.
    void appendDuringTheWaitForTheLock() {
        DatabaseLock other;
        QCOMPARE(other.tryAcquire(StartLog::LockPathFor(m_log).chopped(5)),
                 DatabaseLock::Outcome::Acquired);
        WaitingPump pump;
        StartLog log(pump);
        log.setPath(m_log);
        pump.fireAt = 2;
        pump.action = [&] {
            other.release();
            log.append(QStringLiteral("2"), QStringLiteral("10:00:05"), QStringLiteral("1"));
            log.append(QStringLiteral("3"), QStringLiteral("10:00:06"), QStringLiteral("1"));
        };
        QVERIFY(log.append(QStringLiteral("1"), QStringLiteral("10:00:00"), QStringLiteral("1")));
        QVERIFY(log.pendingLines().isEmpty());
        QVERIFY(log.error().isEmpty());
        QCOMPARE(contentOf(m_log),
                 QByteArray("1\t10:00:00\t1\r\n2\t10:00:05\t1\r\n3\t10:00:06\t1\r\n"));
    }
    // The folder of the log goes away (a share unmounted, a stick pulled) and comes back.
    void folderGoneAndBack() {
        const QString folder = m_dir.filePath(QStringLiteral("share"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = StartLog::PathFor(folder + QStringLiteral("/event.riridur"));
        WaitingPump pump;
        StartLog log(pump);
        log.setPath(path);
        QVERIFY(log.append(QStringLiteral("1"), QStringLiteral("10:00:00"), QStringLiteral("1")));
        QVERIFY(QDir(folder).removeRecursively());

        QVERIFY(!log.append(QStringLiteral("2"), QStringLiteral("10:00:01"), QStringLiteral("1")));
        QVERIFY(!log.error().isEmpty());
        QVERIFY(!log.append(QStringLiteral("3"), QStringLiteral("10:00:02"), QStringLiteral("1")));
        QVERIFY(log.error().contains(QStringLiteral("2 start(s)")));
        QCOMPARE(pump.waits, 0); // a failure that stays is not retried in a loop

        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!log.pendingLines().isEmpty());
        QVERIFY(log.append(QStringLiteral("4"), QStringLiteral("10:00:03"), QStringLiteral("1")));
        QCOMPARE(contentOf(path),
                 QByteArray("2\t10:00:01\t1\r\n3\t10:00:02\t1\r\n4\t10:00:03\t1\r\n"));
        QVERIFY(log.pendingLines().isEmpty());
        QVERIFY(log.error().isEmpty());
    }

    // A disk that refuses every byte: the log is /dev/full.
    void fullDiskThenRoom() {
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), m_log));
        bool readable = true;
        QVERIFY(StartLog::Read(m_log, QStringLiteral("1"), &readable).isEmpty()); // and ends
        QVERIFY(!readable);
        WaitingPump pump;
        StartLog log(pump);
        log.setPath(m_log);
        QVERIFY(!log.append(QStringLiteral("9"), QStringLiteral("11:00:00"), QStringLiteral("1")));
        QVERIFY2(log.error().contains(QStringLiteral("space")), qPrintable(log.error()));
        QCOMPARE(log.pendingLines().size(), 1);
        QVERIFY(QFile::remove(m_log));
        QVERIFY(log.writePending());
        QCOMPARE(contentOf(m_log), QByteArray("9\t11:00:00\t1\r\n"));
    }

    // Lines pending for one log go to that log even after the desk moved to another database.
    void pendingLinesKeepTheirLog() {
        const QString folder = m_dir.filePath(QStringLiteral("gone"));
        const QString first = StartLog::PathFor(folder + QStringLiteral("/a.riridur"));
        WaitingPump pump;
        StartLog log(pump);
        log.setPath(first);
        QVERIFY(!log.append(QStringLiteral("1"), QStringLiteral("10:00:00"), QStringLiteral("1")));
        log.setPath(m_log);
        // The first log still fails: the new line waits behind the older one, in order.
        QVERIFY(!log.append(QStringLiteral("2"), QStringLiteral("10:00:01"), QStringLiteral("1")));
        QVERIFY(!QFile::exists(m_log));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(log.writePending());
        QCOMPARE(contentOf(first), QByteArray("1\t10:00:00\t1\r\n"));
        QCOMPARE(contentOf(m_log), QByteArray("2\t10:00:01\t1\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestStartLog)
#include "test_startlog.moc"
