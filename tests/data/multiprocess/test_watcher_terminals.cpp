// Another terminal, a real process, appends to the database this one has open: the watcher
// brings its line in at the next tick, touches nothing while the file stays as it was, and
// never waits for a file held elsewhere. Settings edits reach the file by themselves and
// survive the terminal being killed.
#include "databasewatcher.h"
#include "filelock.h"
#include "settingswriter.h"
#include "terminals.h"

#include <QTemporaryDir>

using namespace terminals;

namespace {

// A pump that records every wait: the watcher must never make one.
class CountingPump final : public EventPump {
public:
    void processEvents() override {}
    // Returns at once and only counts, so a wait does not slow the test but still shows in the
    // checks.
    void wait(int) override { ++waits; }
    int waits = 0;
};

// A terminal living inside the test process, with its own table, settings and journal. Members are
// built in the order they are declared: the journal needs the three above it and the watcher needs
// the journal, so this order must stay. The watcher's callback keeps the address of this object,
// so a Terminal must not be copied or moved.
struct Terminal {
    TCompetitorTable table;
    TEventSettings settings;
    CountingPump pump;
    TEventJournal journal{table, settings, pump};
    // Counts the calls of the watcher's callback, including those refused because the file is
    // locked. A tick that sees no change must leave it as it is.
    int reads = 0;
    DatabaseWatcher watcher{journal, [this] {
                                ++reads;
                                return journal.readOthersNow();
                            }};

    // Looks for an exact surname in the table in memory, so it tells what this terminal has taken
    // in, not what the file holds.
    bool holds(const QString &surname) const {
        for (int row = 0; row < table.Count(); ++row)
            if (table.FieldValue(row, QStringLiteral("SURNAME")) == surname)
                return true;
        return false;
    }
};

// Runs one worker to its end and returns its output. A worker that cannot start, runs past 30
// seconds or exits with another code than 0 gives text beginning with "failed: ", so a caller's
// check for "added " fails.
QByteArray runWorker(const QStringList &args) {
    QProcess p;
    p.start(workerPath(), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return "failed: " + p.readAllStandardError();
    return p.readAllStandardOutput();
}

} // namespace

// Every test works on a fresh database in its own temporary directory. Ticks are called by hand,
// with no timer or event loop, so the outcome of each one can be checked at a known moment.
class TestWatcherTerminals : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anotherTerminalsLineAppearsAtTheNextTick() {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("event.riridur"));
        QVERIFY(createDatabase(db, 5));
        Terminal here;
        here.journal.setDatabasePath(db);
        QVERIFY(here.journal.LoadAllClick().ok);
        QCOMPARE(here.watcher.tick(), DatabaseWatcher::Outcome::Read); // the first look reads
        // Taken after the first tick, which has already added a read of its own although the
        // journal had just been loaded.
        const int readsBefore = here.reads;

        // Unchanged: ticks read nothing, and take no lock (held elsewhere, a read would be
        // refused).
        {
            DatabaseLock elsewhere;
            QCOMPARE(elsewhere.tryAcquire(db), DatabaseLock::Outcome::Acquired);
            for (int second = 0; second < 5; ++second)
                QCOMPARE(here.watcher.tick(), DatabaseWatcher::Outcome::Unchanged);
        }
        QCOMPARE(here.reads, readsBefore);

        QVERIFY(
            runWorker({QStringLiteral("add"), db, QStringLiteral("Юдина")}).startsWith("added "));
        // The worker has ended, so its line is in the file, but the table here changes only when a
        // tick reads.
        QVERIFY(!here.holds(QStringLiteral("Юдина")));
        // The next tick, within the second, brings the line in.
        QCOMPARE(here.watcher.tick(), DatabaseWatcher::Outcome::Read);
        QVERIFY(here.holds(QStringLiteral("Юдина")));
        QCOMPARE(here.watcher.tick(), DatabaseWatcher::Outcome::Unchanged);
        // One foreign line costs one read: the tick that found it adds 1, and the tick after it
        // adds nothing.
        QCOMPARE(here.reads, readsBefore + 1);
        QCOMPARE(here.pump.waits, 0);
    }

    // A refused read must not mark the file as seen. If it did, the tick after the lock is gone
    // would say Unchanged, and the line would stay out until somebody wrote again.
    void fileHeldElsewhereIsTriedAgainWithoutWaiting() {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("event.riridur"));
        QVERIFY(createDatabase(db, 3));
        Terminal here;
        here.journal.setDatabasePath(db);
        QVERIFY(here.journal.LoadAllClick().ok);
        QCOMPARE(here.watcher.tick(), DatabaseWatcher::Outcome::Read);
        QVERIFY(
            runWorker({QStringLiteral("add"), db, QStringLiteral("Петров")}).startsWith("added "));
        {
            // The lock lasts until the end of this block, so both ticks inside it are refused and
            // the first one after it can read.
            DatabaseLock elsewhere;
            QCOMPARE(elsewhere.tryAcquire(db), DatabaseLock::Outcome::Acquired);
            QCOMPARE(here.watcher.tick(), DatabaseWatcher::Outcome::Busy);
            QCOMPARE(here.watcher.tick(), DatabaseWatcher::Outcome::Busy);
            QVERIFY(!here.holds(QStringLiteral("Петров")));
        }
        // Both Busy ticks came back without one wait through the pump, which a terminal's user
        // would feel as a freeze.
        QCOMPARE(here.pump.waits, 0);
        QCOMPARE(here.watcher.tick(), DatabaseWatcher::Outcome::Read);
        QVERIFY(here.holds(QStringLiteral("Петров")));
    }

    // Saving changes the file just as another terminal would, yet the next tick must tell this
    // terminal's own line from a foreign one and not read it back. The second half adds a foreign
    // line while watching is off.
    void ownFlushIsNotReadAgainAndWatchingOffReadsNothing() {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("event.riridur"));
        QVERIFY(createDatabase(db, 3));
        Terminal here;
        here.journal.setDatabasePath(db);
        QVERIFY(here.journal.LoadAllClick().ok);
        QCOMPARE(here.watcher.tick(), DatabaseWatcher::Outcome::Read);
        const int row = here.table.AddBlankRecord(here.table.NewCompetitorKey());
        here.table.SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("Свой"));
        here.journal.QueueChange(row);
        QVERIFY(here.journal.SaveChangesClick().ok);
        // Taken after the save, so the comparison further down covers both the tick after the own
        // flush and the tick while watching is off.
        const int reads = here.reads;
        QCOMPARE(here.watcher.tick(), DatabaseWatcher::Outcome::Unchanged);

        here.watcher.setEnabled(false);
        QVERIFY(
            runWorker({QStringLiteral("add"), db, QStringLiteral("Чужой")}).startsWith("added "));
        QCOMPARE(here.watcher.tick(), DatabaseWatcher::Outcome::Off);
        QVERIFY(!here.holds(QStringLiteral("Чужой")));
        QCOMPARE(here.reads, reads);
        // Switching off only puts the look aside: the file still differs from what was last seen,
        // so the first tick after switching on reads the line missed meanwhile.
        here.watcher.setEnabled(true);
        QCOMPARE(here.watcher.tick(), DatabaseWatcher::Outcome::Read);
        QVERIFY(here.holds(QStringLiteral("Чужой")));
    }

    void anotherTerminalsCompactionIsTakenWhole() {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("event.riridur"));
        QVERIFY(createDatabase(db, 3));
        Terminal here;
        here.journal.setDatabasePath(db);
        QVERIFY(here.journal.LoadAllClick().ok);
        QCOMPARE(here.watcher.tick(), DatabaseWatcher::Outcome::Read);
        // The other terminal's whole-file load compacts: the file is put in place anew, with
        // the title that terminal typed.
        QProcess other;
        other.start(workerPath(), {QStringLiteral("settings"), db, QStringLiteral("Кубок")});
        QByteArray out;
        // The wait returns false when the worker ends or stays silent for 30 seconds. The loop
        // then stops, and the check below fails with the output so far.
        while (!out.contains("written") && other.waitForReadyRead(30000))
            out += other.readAllStandardOutput();
        other.kill();
        other.waitForFinished();
        QVERIFY2(out.contains("written"), out.constData());
        // The file was replaced rather than appended to, so reading only from the old end would
        // not do. The new title shows that the whole was read, and the count of 3 that no row was
        // lost or doubled.
        QCOMPARE(here.watcher.tick(), DatabaseWatcher::Outcome::Read);
        QCOMPARE(here.settings.eventTitle, QStringList{QStringLiteral("Кубок")});
        QCOMPARE(here.table.Count(), 3);
    }

    void settingsReachTheFileByThemselvesAndSurviveAKill() {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("event.riridur"));
        QVERIFY(createDatabase(db, 3));
        QProcess typing;
        typing.start(workerPath(), {QStringLiteral("settings"), db, QStringLiteral("Осень")});
        QByteArray out;
        while (!out.contains("written") && typing.waitForReadyRead(30000))
            out += typing.readAllStandardOutput();
        // Killed as a power cut would stop it: no shutdown, no compaction click ever made.
        typing.kill();
        QVERIFY(typing.waitForFinished());
        QVERIFY2(out.contains("written"), out.constData());
        // Written once the pause had passed: by the second tick.
        const qsizetype written = out.indexOf("written");
        // Only the output before the write is searched, since ticks printed after it do not
        // matter. A "tick 3" there would mean that the write came too late.
        QVERIFY2(!out.left(written).contains("tick 3"), out.constData());

        Terminal later;
        later.journal.setDatabasePath(db);
        // Loads without writing, so the check sees the file just as the killed worker left it.
        QVERIFY(later.journal.loadAllWithoutWriting().ok);
        QCOMPARE(later.settings.eventTitle, QStringList{QStringLiteral("Осень")});
    }

    // Times are handed in as plain numbers, so the test steps over the pause and the retry without
    // sleeping. An edit starts the pause, a tick after it calls the callback, and an edit whose
    // write failed stays unwritten until a later tick succeeds.
    void settingsWriterWaitsForThePauseAndRetriesABusyFile() {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("event.riridur"));
        QVERIFY(createDatabase(db, 1));
        Terminal here;
        here.journal.setDatabasePath(db);
        QVERIFY(here.journal.LoadAllClick().ok);
        int compactions = 0;
        SettingsWriter writer(here.journal, [&] {
            // Counts attempts, not successes, so the compaction refused by the lock counts as
            // well.
            ++compactions;
            return here.journal.OptimizationClick();
        });
        here.settings.director = QStringLiteral("Иванов");
        writer.noteEdited(0);
        writer.tick(SettingsWriter::PauseMs - 1); // still typing
        QCOMPARE(compactions, 0);
        QVERIFY(writer.unwritten());
        {
            DatabaseLock elsewhere;
            QCOMPARE(elsewhere.tryAcquire(db), DatabaseLock::Outcome::Acquired);
            // The pause is over at exactly PauseMs, so this tick does try. The file is held, so
            // the attempt fails and the edit must remain unwritten.
            writer.tick(SettingsWriter::PauseMs);
            QCOMPARE(compactions, 1);
            QVERIFY(writer.unwritten());
            // The retry time runs from the failed attempt at PauseMs, not from the edit at 0. One
            // millisecond short of it nothing is tried; the tick at the full time, after the lock
            // is gone, writes.
            writer.tick(SettingsWriter::PauseMs + SettingsWriter::RetryMs - 1);
            QCOMPARE(compactions, 1);
        }
        writer.tick(SettingsWriter::PauseMs + SettingsWriter::RetryMs);
        QCOMPARE(compactions, 2);
        QVERIFY(!writer.unwritten());
        writer.tick(100000); // nothing left to write
        QCOMPARE(compactions, 2);

        // Leaving the box writes at once; leaving it with nothing edited writes nothing.
        here.settings.secretary = QStringLiteral("Петрова");
        writer.noteEdited(200000);
        writer.noteLeft(200001);
        QCOMPARE(compactions, 3);
        writer.noteLeft(200002);
        QCOMPARE(compactions, 3);
        // A second terminal loads from the file, so both names are checked as written and not as
        // held in memory. The director, from the retried write, must also outlast the later write
        // of the secretary.
        Terminal later;
        later.journal.setDatabasePath(db);
        QVERIFY(later.journal.loadAllWithoutWriting().ok);
        QCOMPARE(later.settings.director, QStringLiteral("Иванов"));
        QCOMPARE(later.settings.secretary, QStringLiteral("Петрова"));
        QCOMPARE(here.pump.waits, 0);
    }
};

QTEST_GUILESS_MAIN(TestWatcherTerminals)
#include "test_watcher_terminals.moc"
