// The read-out log: lines written whole and read back, two terminals on one folder, a lock held
// elsewhere, a folder that cannot be written and a line left unfinished by a terminal that died.
#include "eventpump.h"
#include "filelock.h"
#include "readoutlog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives ReadoutLog and ReadoutLogFollower against real files in a temporary folder and compares
// the bytes, the parsed reads and decisions, and the lines still pending. The helpers build a
// fixed card read, fetch the raw bytes of a file, and append bytes past the log's own writer to
// imitate other processes. The tests share one folder and one log path, and init() clears that
// path first, so the order in which they run does not matter to it. A pump that returns at once
// stands in for real waiting.
class CountingPump final : public EventPump {
public:
    void processEvents() override {}
    // Returns without sleeping, so lock retries cost no time; the count shows that the log did
    // wait between tries.
    void wait(int) override { ++waits; }
    int waits = 0;
};

// Times are seconds since midnight: 10 * 3600 + 300 is 36300, written as 10:05:00. Tests compare
// whole reads and exact bytes, so changing a value here also means changing the line expected in
// linesRoundTrip.
CardRead sampleRead(const QString &id, const QString &number) {
    CardRead r;
    r.id = id;
    r.day = QStringLiteral("1");
    r.number = number;
    r.cardStart = 10 * 3600;
    r.punches = {{31, 10 * 3600 + 300}, {240, 10 * 3600 + 1800}};
    r.cells = {QStringLiteral("04=07000000"), QStringLiteral("01=00100000")};
    return r;
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Append mode creates the file when it is absent, and without the Text flag the bytes go out
// untranslated. A failed check returns from this helper alone; the calling test is marked failed
// but runs on.
void appendBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestReadoutLog : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. The folder outlives them
    // all, so a log left by the previous test has to be removed here.
    void init() {
        m_path = ReadoutLog::PathFor(m_dir.filePath(QStringLiteral("event.riridur")));
        QFile::remove(m_path);
    }

    void pathBesideTheDatabase() {
        // Just the last suffix is replaced: the dot inside "cup.day1" stays.
        QCOMPARE(ReadoutLog::PathFor(QStringLiteral("/a/b/cup.day1.riridur")),
                 QStringLiteral("/a/b/cup.day1.readout"));
    }

    void linesRoundTrip() {
        CountingPump pump;
        ReadoutLog log(pump);
        log.setPath(m_path);
        CardRead noStart = sampleRead(QStringLiteral("r2"), QStringLiteral("57.2"));
        // A read without a start time must come back without one, not as midnight.
        noStart.cardStart.reset();
        // Each kind leaves different fields empty, and the last entry has an empty status, so
        // empty fields must keep their place between the tabs.
        const QList<ReadoutDecision> decisions = {
            {ReadoutDecision::Kind::Assign, QStringLiteral("r1"), QStringLiteral("101"), {}, {}},
            {ReadoutDecision::Kind::Choose, QStringLiteral("r2"), {}, {}, {}},
            {ReadoutDecision::Kind::Status,
             {},
             QStringLiteral("101"),
             QStringLiteral("1"),
             QStringLiteral("DSQ")},
            {ReadoutDecision::Kind::Status, {}, QStringLiteral("101"), QStringLiteral("1"), {}},
        };
        QVERIFY(log.appendRead(sampleRead(QStringLiteral("r1"), QStringLiteral("101"))));
        QVERIFY(log.appendRead(noStart));
        for (const ReadoutDecision &d : decisions)
            QVERIFY(log.appendDecision(d));
        // Pins the format on disk: tab-separated fields, punches as code@time joined by spaces, a
        // closing "end" and CRLF.
        QVERIFY(fileBytes(m_path).startsWith("read\tr1\t1\t101\t10:00:00\t31@10:05:00 "
                                             "240@10:30:00\t04=07000000 01=00100000\tend\r\n"));
        const ReadoutContents back = ReadoutLog::Read(m_path);
        QCOMPARE(
            back.reads,
            (QList<CardRead>{sampleRead(QStringLiteral("r1"), QStringLiteral("101")), noStart}));
        QCOMPARE(back.decisions, decisions);
    }

    void refusesLinesThatDoNotParse_data() {
        QTest::addColumn<QByteArray>("line");
        // Each row breaks one thing in an otherwise plausible line; here the closing "end" field
        // is absent though the line end is there.
        QTest::newRow("no end") << QByteArray("read\tr\t1\t5\t\t31@10:00:00\t\r\n");
        // The minute has one digit; times need two in each part.
        QTest::newRow("bad punch") << QByteArray("read\tr\t1\t5\t\t31@10:0:00\t\tend\r\n");
        QTest::newRow("bad start") << QByteArray("read\tr\t1\t5\t25:00:00\t\t\tend\r\n");
        QTest::newRow("no id") << QByteArray("read\t\t1\t5\t\t\t\tend\r\n");
        QTest::newRow("assign without number") << QByteArray("assign\tr\t\tend\r\n");
        QTest::newRow("unknown kind") << QByteArray("erase\tr\tend\r\n");
    }
    void refusesLinesThatDoNotParse() {
        QFETCH(QByteArray, line);
        const ReadoutContents c = ReadoutLog::ParseBytes(line + "choose\tr9\tend\r\n");
        QVERIFY(c.reads.isEmpty());
        QCOMPARE(c.decisions.size(), 1); // the good line after it still counts
    }

    void twoTerminalsShareTheFile() {
        CountingPump pump;
        // Two logs on one path act as two terminals; the appends alternate so that each must add
        // after the other's line.
        ReadoutLog a(pump), b(pump);
        a.setPath(m_path);
        b.setPath(m_path);
        QVERIFY(a.appendRead(sampleRead(QStringLiteral("a1"), QStringLiteral("101"))));
        QVERIFY(b.appendRead(sampleRead(QStringLiteral("b1"), QStringLiteral("102"))));
        QVERIFY(a.appendRead(sampleRead(QStringLiteral("a2"), QStringLiteral("103"))));
        QStringList ids;
        for (const CardRead &r : b.contents().reads)
            ids.append(r.id);
        // File order is append order, whoever wrote. b also sees a2, which was added after its own
        // last write.
        QCOMPARE(ids, (QStringList{"a1", "b1", "a2"}));
        QCOMPARE(a.contents().reads.size(), 3);
    }

    void lockHeldElsewhereKeepsTheLinePending() {
        CountingPump pump;
        ReadoutLog log(pump);
        log.setPath(m_path);
        // A limit of two retry intervals leaves room for at least one wait before the append gives
        // up.
        log.setLockWaitMs(ReadoutLog::LockRetryMs * 2);
        {
            // The inner scope ends this lock's life before the next append, which needs the lock
            // free.
            DatabaseLock other;
            QCOMPARE(other.tryAcquire(m_path), DatabaseLock::Outcome::Acquired);
            QVERIFY(!log.appendRead(sampleRead(QStringLiteral("r1"), QStringLiteral("101"))));
            QVERIFY(pump.waits > 0);
            QVERIFY(log.error().contains(QStringLiteral("another terminal holds it")));
            QCOMPARE(log.pendingLines().size(), 1);
            QVERIFY(ReadoutLog::Read(m_path).reads.isEmpty());
            // This terminal still counts its own read.
            QCOMPARE(log.contents().reads.size(), 1);
        }
        // One successful append also writes the line held back earlier, so the file ends up with
        // the read as well as the decision.
        QVERIFY(
            log.appendDecision({ReadoutDecision::Kind::Choose, QStringLiteral("r1"), {}, {}, {}}));
        QVERIFY(log.pendingLines().isEmpty());
        const ReadoutContents back = ReadoutLog::Read(m_path);
        QCOMPARE(back.reads.size(), 1);
        QCOMPARE(back.decisions.size(), 1);
    }

    void unwritableFolderKeepsTheLinePending() {
        CountingPump pump;
        ReadoutLog log(pump);
        // The folder "gone" does not exist yet, so the log file cannot be created in it.
        log.setPath(m_dir.filePath(QStringLiteral("gone/event.readout")));
        QVERIFY(!log.appendRead(sampleRead(QStringLiteral("r1"), QStringLiteral("101"))));
        QVERIFY(!log.error().isEmpty());
        QCOMPARE(log.pendingLines().size(), 1);
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("gone")));
        // Retries the pending line without a new one being appended.
        QVERIFY(log.writePending());
        QCOMPARE(ReadoutLog::Read(log.path()).reads.size(), 1);
    }

    void tornLastLineIsSkippedAndEnded() {
        CountingPump pump;
        ReadoutLog log(pump);
        log.setPath(m_path);
        QVERIFY(log.appendRead(sampleRead(QStringLiteral("r1"), QStringLiteral("101"))));
        // A terminal killed half way through its line: even its "end" is there, but no line end.
        const QByteArray torn =
            ReadoutLog::FormatRead(sampleRead(QStringLiteral("r2"), QStringLiteral("102")))
                .toUtf8();
        appendBytes(m_path, torn);
        QCOMPARE(ReadoutLog::Read(m_path).reads.size(), 1);
        // The append has to end the torn line first; otherwise r3 would be glued to r2 and both
        // would be lost.
        QVERIFY(log.appendRead(sampleRead(QStringLiteral("r3"), QStringLiteral("103"))));
        QStringList ids;
        for (const CardRead &r : ReadoutLog::Read(m_path).reads)
            ids.append(r.id);
        // The torn line, ended now, counts once it is whole; the new line is not lost in it.
        QCOMPARE(ids, (QStringList{"r1", "r2", "r3"}));

        QFile::remove(m_path);
        // Cut inside a punch time: once ended, this line still does not parse, so it is dropped
        // and r4 stands alone.
        appendBytes(m_path, "read\tr1\t1\t101\t10:00:00\t31@10:0");
        QVERIFY(log.appendRead(sampleRead(QStringLiteral("r4"), QStringLiteral("104"))));
        const ReadoutContents back = ReadoutLog::Read(m_path);
        QCOMPARE(back.reads.size(), 1);
        QCOMPARE(back.reads.first().id, QStringLiteral("r4"));
    }

    void followerReadsOnlyWhatWasAdded() {
        const auto line = [](const char *id) -> QByteArray {
            return ReadoutLog::FormatRead(sampleRead(QLatin1String(id), QStringLiteral("101")))
                       .toUtf8() +
                   "\r\n";
        };
        const auto ids = [](const ReadoutContents &c) {
            QStringList out;
            for (const CardRead &r : c.reads)
                out.append(r.id);
            return out;
        };
        using U = ReadoutLogFollower::Update;
        ReadoutLogFollower follower;
        follower.follow(m_path);
        // Reused for every update without clearing: each Added or Reread result must replace what
        // the previous one left.
        ReadoutContents added;
        QCOMPARE(follower.update(added), U::Nothing); // no log yet

        appendBytes(m_path, line("r1") + line("r2"));
        QCOMPARE(follower.update(added), U::Added);
        QCOMPARE(ids(added), (QStringList{"r1", "r2"}));
        // A line being written waits until it is whole.
        const QByteArray r4 = line("r4");
        // The first 20 bytes of r4 stop inside its start time, after "10:00:".
        appendBytes(m_path, line("r3") + r4.left(20));
        QCOMPARE(follower.update(added), U::Added);
        QCOMPARE(ids(added), QStringList{"r3"});
        // Unread bytes are in the file, but without a whole line there is nothing to report.
        QCOMPARE(follower.update(added), U::Nothing);
        appendBytes(m_path, r4.mid(20));
        QCOMPARE(follower.update(added), U::Added);
        QCOMPARE(ids(added), QStringList{"r4"});

        // Shorter than what was read: another file, read whole.
        QVERIFY(QFile::remove(m_path));
        appendBytes(m_path, line("r9"));
        QCOMPARE(follower.update(added), U::Reread);
        QCOMPARE(ids(added), QStringList{"r9"});
        // Put in its place by a rename, though longer: read whole too.
        const QString other = m_path + QStringLiteral(".new");
        // Two lines against the one already read, so size alone cannot reveal the swap.
        appendBytes(other, line("r7") + line("r8"));
        // QFile::rename does not overwrite an existing file, so the old log must go first.
        QVERIFY(QFile::remove(m_path));
        QVERIFY(QFile::rename(other, m_path));
        QCOMPARE(follower.update(added), U::Reread);
        QCOMPARE(ids(added), (QStringList{"r7", "r8"}));
    }
};

// The guiless main creates a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestReadoutLog)
#include "test_readoutlog.moc"
