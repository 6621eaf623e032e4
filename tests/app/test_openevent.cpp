/*
 * Runs journal commands through an OpenEvent and checks which thread does what: the command works
 * on a thread of its own, while waits, signals and exceptions come back to the calling one. A test
 * builds an Event, whose OpenEvent owns a HookPump in place of real waiting, so a wait returns at
 * once and the test can act in the middle of it. What a command writes into the test's variables
 * is read only after runJournalWork has returned; a flag polled while the command still runs is
 * atomic.
 */
#include "testhome.h"

#include "eventpump.h"
#include "filelock.h"
#include "openevent.h"
#include "simulatedstation.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Waits are not slept: each calls the test's hook, which must run on the event's thread.
class HookPump final : public EventPump {
public:
    void processEvents() override { QCoreApplication::processEvents(); }
    void wait(int) override {
        // The hook is optional: without one a wait only handles pending events and returns,
        // however many milliseconds were asked for.
        if (onWait)
            onWait();
        QCoreApplication::processEvents();
    }
    std::function<void()> onWait;
};

struct Event {
    Event() {
        auto hooked = std::make_unique<HookPump>();
        // The pointer is taken before the pump is moved into the parts. The OpenEvent owns the
        // pump from then on, so `pump` must not be used after `event` is reset.
        pump = hooked.get();
        OpenEvent::Parts parts;
        parts.clock = std::make_unique<ManualClock>();
        parts.pump = std::move(hooked);
        parts.tone = std::make_unique<RecordingTone>();
        parts.station = std::make_unique<SimulatedStation>();
        event = std::make_unique<OpenEvent>(std::move(parts));
    }
    HookPump *pump = nullptr;
    std::unique_ptr<OpenEvent> event;
};

// Polls `flag` from a worker for at most `ms`.
bool waitFor(const std::atomic<bool> &flag, int ms = 5000) {
    // The limit turns a blocked event loop into a failed check instead of a test that hangs.
    const QDeadlineTimer deadline(ms);
    while (!flag.load() && !deadline.hasExpired())
        QThread::msleep(1);
    return flag.load();
}

QByteArray oneCompetitorDatabase() {
    return QByteArray("\xEF\xBB\xBF") + "h000000\tv5.01\t1\t1\t0\tDirector\tSecretary\r\n" +
           "t000000\tSpring cup\r\n" + "c000001\t101\tM21\tIvanov\tIvan\r\n";
}

} // namespace

class TestOpenEvent : public QObject {
    Q_OBJECT
    TestHome m_home;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.enter()); }

    // The command runs on another thread while this one runs its events; a second command
    // started from one of those events is refused without running.
    void commandRunsBesideTheEventLoop() {
        Event e;
        std::atomic<bool> eventRan{false};
        bool runningSeen = false;
        JournalResult nested;
        bool nestedRan = false;
        // A zero timer fires only when this thread handles events, and the test does that nowhere
        // but inside runJournalWork, so the lambda runs while the command is still going.
        QTimer::singleShot(0, [&] {
            runningSeen = e.event->journalWorkRunning();
            nested = e.event->runJournalWork([&] {
                nestedRan = true;
                return JournalResult{};
            });
            eventRan = true;
        });
        QThread *workerThread = nullptr;
        bool sawEvent = false;
        const JournalResult r = e.event->runJournalWork([&] {
            workerThread = QThread::currentThread();
            // The command holds itself open until the timer's lambda has set the flag; only then
            // are the nested attempt and the running state seen in the middle of a command.
            sawEvent = waitFor(eventRan);
            JournalResult done;
            done.appliedLines = 7;
            return done;
        });
        QVERIFY(sawEvent);
        QVERIFY(workerThread != QThread::currentThread());
        QCOMPARE(r.appliedLines, 7);
        QVERIFY(runningSeen);
        QVERIFY(!nested.ok);
        QVERIFY(!nestedRan);
        QVERIFY(!e.event->journalWorkRunning());
    }

    // A load that finds the file held elsewhere waits on this thread, through the event pump;
    // the journal's notifications come here, after the command.
    void loadWaitsAndNotifiesOnThisThread() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("event.riridur"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(oneCompetitorDatabase());
        }
        Event e;
        auto other = std::make_unique<DatabaseLock>();
        QCOMPARE(other->tryAcquire(path), DatabaseLock::Outcome::Acquired);
        QList<QThread *> waitThreads;
        // The file is released in the second wait, so the load has to fail, wait, fail again, wait
        // again and then succeed: two entries in waitThreads.
        e.pump->onWait = [&] {
            waitThreads.append(QThread::currentThread());
            if (waitThreads.size() == 2)
                other.reset();
        };
        QList<bool> runningAtSignal;
        QList<QThread *> signalThreads;
        const auto note = [&] {
            runningAtSignal.append(e.event->journalWorkRunning());
            signalThreads.append(QThread::currentThread());
        };
        connect(e.event.get(), &OpenEvent::competitorsChanged, this, note);
        connect(e.event.get(), &OpenEvent::settingsChanged, this, note);
        QSignalSpy competitors(e.event.get(), &OpenEvent::competitorsChanged);

        e.event->journal().setDatabasePath(path);
        const JournalResult r =
            e.event->runJournalWork([&] { return e.event->journal().LoadAllClick(); });
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(e.event->table().Count(), 1);
        QCOMPARE(e.event->settings().eventTitle, QStringList{QStringLiteral("Spring cup")});
        QCOMPARE(waitThreads.size(), 2);
        for (QThread *t : waitThreads)
            QCOMPARE(t, QThread::currentThread());
        QVERIFY(competitors.count() >= 1);
        for (QThread *t : signalThreads)
            QCOMPARE(t, QThread::currentThread());
        // Signals raised by the load are held back until the command is over, so a slot may start
        // a command or read the table.
        QVERIFY(!runningAtSignal.contains(true));
    }

    // An exception the command throws reaches the caller, as from a plain call; the next
    // command runs.
    void exceptionReachesTheCaller() {
        Event e;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, e.event->runJournalWork([]() -> JournalResult {
            throw std::runtime_error("bad");
        }));
        QVERIFY(!e.event->journalWorkRunning());
        bool ran = false;
        e.event->runJournalWork([&] {
            ran = true;
            return JournalResult{};
        });
        QVERIFY(ran);
    }
};

QTEST_GUILESS_MAIN(TestOpenEvent)
#include "test_openevent.moc"
