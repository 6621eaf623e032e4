// SIGTERM and SIGINT reach the event loop as a Qt signal; the handlers that were there before
// come back when the watcher goes.
#include "unixsignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

namespace {
volatile std::sig_atomic_t g_ownHandlerCalls = 0;
extern "C" void ownHandler(int) {
    g_ownHandlerCalls = g_ownHandlerCalls + 1;
}
} // namespace

class TestUnixSignals : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void signalReachesTheEventLoop_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void signalReachesTheEventLoop() {
        QFETCH(int, signal);
        UnixSignals watcher;
        QVERIFY(watcher.isWatching());
        QSignalSpy spy(&watcher, &UnixSignals::terminationRequested);
        QCOMPARE(::raise(signal), 0);
        QCOMPARE(spy.count(), 0); // not from inside the handler
        QVERIFY(spy.wait(5000));
        // Again: the byte of the first was read, the second is heard too.
        QCOMPARE(::raise(signal), 0);
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.count(), 2);
    }

    void handlersBeforeComeBack() {
        struct sigaction own = {};
        own.sa_handler = ownHandler;
        sigemptyset(&own.sa_mask);
        struct sigaction oldTerm = {};
        struct sigaction oldInt = {};
        QCOMPARE(::sigaction(SIGTERM, &own, &oldTerm), 0);
        QCOMPARE(::sigaction(SIGINT, &own, &oldInt), 0);
        g_ownHandlerCalls = 0;
        {
            UnixSignals watcher;
            QVERIFY(watcher.isWatching());
            // A second watcher at the same time watches nothing and leaves the first alone.
            {
                UnixSignals second;
                QVERIFY(!second.isWatching());
            }
            QSignalSpy spy(&watcher, &UnixSignals::terminationRequested);
            QCOMPARE(::raise(SIGTERM), 0);
            QVERIFY(spy.wait(5000));
            QCOMPARE(int(g_ownHandlerCalls), 0);
        }
        QCOMPARE(::raise(SIGTERM), 0);
        QCOMPARE(::raise(SIGINT), 0);
        QCOMPARE(int(g_ownHandlerCalls), 2);
        // A new watcher after the first is gone works again.
        {
            UnixSignals again;
            QVERIFY(again.isWatching());
        }
        ::sigaction(SIGTERM, &oldTerm, nullptr);
        ::sigaction(SIGINT, &oldInt, nullptr);
    }
};

QTEST_GUILESS_MAIN(TestUnixSignals)
#include "test_unixsignals.moc"
