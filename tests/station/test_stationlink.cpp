// TStationLink on a transport: call order, the stale-report drain, failures, the beep.
#include "simulatedstation.h"
#include "stationframe.h"
#include "stationlink.h"

#include <QTest>

namespace {

// Records every call and answers reads from a queue of (result, report) pairs.
class RecordingTransport : public StationTransport {
public:
    // The result and the bytes are independent: transactFailures hands over a full report and
    // still returns 11, 0 or -1 for a short read, a time-out or an error.
    struct Read {
        int result;
        QByteArray report;
    };

    bool open() override {
        calls << QStringLiteral("open");
        m_open = openSucceeds;
        return m_open;
    }
    void close() override {
        calls << QStringLiteral("close");
        m_open = false;
    }
    bool isOpen() const override { return m_open; }
    // The log line serves for checking order, while written keeps the exact bytes for comparing
    // content. Both are filled before the configured result is returned, so a write that is made
    // to fail still shows up.
    int write(const QByteArray &report) override {
        calls << QStringLiteral("write ") + QString::fromLatin1(StationFrame::dump(report));
        written << report;
        return writeResult;
    }
    int read(QByteArray &buffer, int timeoutMs) override {
        calls << QStringLiteral("read %1").arg(timeoutMs);
        // fill() also resizes, so whatever buffer the link passes in, there are 64 bytes to write
        // to, and a time-out hands back zeros rather than the last exchange's bytes.
        buffer.fill('\0', StationFrame::ReportSize);
        // Stale reports go just to reads with a time-out of 0, which is how the link drains. The
        // timed read for the answer falls through to the queue, so an endless drain supplies no
        // reply.
        if (endlessStale && timeoutMs == 0) {
            buffer[0] = char(StationFrame::ReportId);
            return 64;
        }
        // An empty queue acts as a time-out, so a test that queues nothing gets a drain that ends
        // at once.
        if (reads.isEmpty())
            return 0;
        const Read next = reads.takeFirst();
        std::copy_n(next.report.constData(), std::min<qsizetype>(next.report.size(), 64),
                    buffer.data());
        return next.result;
    }

    QStringList calls;
    QList<QByteArray> written; // every report whole, as the link handed it over
    QList<Read> reads;
    bool openSucceeds = true;
    bool endlessStale = false;
    int writeResult = 64;

private:
    bool m_open = false;
};

// Read code 01 and cell 04. The report is 3F, the length 05 (two command bytes plus FD, checksum
// and FE), FD, the command, the checksum 01 + 04 = 05, and FE.
const QByteArray ReadCell4 = QByteArray::fromHex("0104");
const QString ReadCell4Write = QStringLiteral("write 3F 05 FD 01 04 05 FE");

QByteArray replyReport(const char *hex) {
    return QByteArray::fromHex(hex).leftJustified(64, '\0');
}

} // namespace

class TestStationLink : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openClosesFirst();
    void transactDrainsThenWritesThenReads();
    void everyCommandGoesOutAsItsReport_data();
    void everyCommandGoesOutAsItsReport();
    void transactFailures_data();
    void transactFailures();
    void drainEndsOnAStationThatNeverStops();
    void noStationSendsNothing();
    void beepSendsTheFixedReportAndEndsAHold();
    void lateReplyIsNotTakenForTheNextOne();
    void guardLetsOneOperationRunAtATime();
};

void TestStationLink::openClosesFirst() {
    RecordingTransport transport;
    TStationLink link(transport);
    QVERIFY(link.OpenStation());
    // Opening an open link closes it first, hence the close between the two opens. The second
    // CloseStation adds no call, because the link does not pass a close on to a transport that is
    // not open.
    QVERIFY(link.OpenStation());
    link.CloseStation();
    link.CloseStation(); // harmless when closed
    QCOMPARE(transport.calls, (QStringList{QStringLiteral("open"), QStringLiteral("close"),
                                           QStringLiteral("open"), QStringLiteral("close")}));
}

void TestStationLink::transactDrainsThenWritesThenReads() {
    RecordingTransport transport;
    // The drain takes the first two entries, and the result 0 ends it. The third is left for the
    // timed read, so AA BB CC DD must not show up in the text.
    transport.reads = {{64, replyReport("3F0AFD0104AABBCCDD00FE")}, // stale, dropped
                       {0, {}},                                     // queue empty
                       {64, replyReport("3F0AFD0104112233440AFE")}};
    TStationLink link(transport);
    QVERIFY(link.OpenStation());
    transport.calls.clear();

    const QString text = link.StationTransact(ReadCell4, StationFrame::ReadCellTimeoutMs);
    QCOMPARE(transport.calls, (QStringList{QStringLiteral("read 0"), QStringLiteral("read 0"),
                                           ReadCell4Write, QStringLiteral("read 50")}));
    // 64 bytes less the two header bytes leaves 62, each shown as two digits and a blank: 62 * 3 =
    // 186.
    QCOMPARE(text.size(), 186);
    QVERIFY(text.startsWith(QStringLiteral("FD 01 04 11 22 33 44 0A FE 00 ")));
    QVERIFY(link.isOpen()); // a transaction never closes the link
}

// There is no column for the expected bytes: the test asks StationFrame::commandReport for them,
// and the codec's own tests pin its output. Commands with a byte missing or extra are here because
// the link must pass them on as they are.
void TestStationLink::everyCommandGoesOutAsItsReport_data() {
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("read cell 00") << QByteArray::fromHex("0100");
    QTest::newRow("read cell 7F") << QByteArray::fromHex("017F");
    QTest::newRow("read cell FF") << QByteArray::fromHex("01FF");
    QTest::newRow("read code alone") << QByteArray::fromHex("01");
    QTest::newRow("read with a byte more") << QByteArray::fromHex("010400");
    QTest::newRow("write cell 04") << QByteArray::fromHex("020405000000");
    QTest::newRow("write cell 7E 80") << QByteArray::fromHex("027E80000000");
    QTest::newRow("write zeros to cell 7F") << QByteArray::fromHex("027F00000000");
    QTest::newRow("write zeros to cell FF") << QByteArray::fromHex("02FF00000000");
    QTest::newRow("write zeros, last byte 01") << QByteArray::fromHex("027F00000001");
    QTest::newRow("write zeros, a byte short") << QByteArray::fromHex("027F000000");
    QTest::newRow("write zeros, a byte more") << QByteArray::fromHex("027F0000000000");
}

void TestStationLink::everyCommandGoesOutAsItsReport() {
    QFETCH(QByteArray, command);
    RecordingTransport transport;
    TStationLink link(transport);
    QVERIFY(link.OpenStation());
    // Twice, and after another command: a report kept by the transport stays as it was sent.
    const QByteArray other = QByteArray::fromHex("020000000000");
    // With a time-out of 0 and nothing queued, each transaction ends without an answer; what was
    // written is what counts.
    for (const QByteArray &c : {command, other, command})
        link.StationTransact(c, 0);
    const QByteArray expected = StationFrame::commandReport(command);
    QCOMPARE(transport.written.size(), 3);
    QCOMPARE(transport.written.at(0).toHex(), expected.toHex());
    QCOMPARE(transport.written.at(1).toHex(), StationFrame::commandReport(other).toHex());
    QCOMPARE(transport.written.at(2).toHex(), expected.toHex());
}

void TestStationLink::transactFailures_data() {
    QTest::addColumn<int>("writeResult");
    QTest::addColumn<int>("readResult");
    QTest::addColumn<QString>("expected");
    // A failed write is not fatal: whatever the read then gets is the answer.
    QTest::newRow("write fails, reply comes")
        << -1 << 11 << QStringLiteral("FD 01 04 11 22 33 44 0A FE ");
    QTest::newRow("time-out") << 64 << 0 << QString();
    QTest::newRow("read error") << 64 << -1 << QString();
}

void TestStationLink::transactFailures() {
    QFETCH(int, writeResult);
    QFETCH(int, readResult);
    QFETCH(QString, expected);
    RecordingTransport transport;
    transport.writeResult = writeResult;
    TStationLink link(transport);
    QVERIFY(link.OpenStation());
    // The first entry ends the drain. Without it the drain would take the reply and leave the
    // timed read an empty queue. With a result of 11, two header bytes are skipped and nine remain
    // in the text.
    transport.reads = {{0, {}}, {readResult, replyReport("3F0AFD0104112233440AFE")}};
    QCOMPARE(link.StationTransact(ReadCell4, 50), expected);
}

void TestStationLink::drainEndsOnAStationThatNeverStops() {
    RecordingTransport transport;
    transport.endlessStale = true;
    TStationLink link(transport);
    QVERIFY(link.OpenStation());
    // The drain must give up after some number of stale reports, or this call would not return.
    // The answer is empty because the timed read finds nothing queued, yet the command must still
    // have been written.
    QCOMPARE(link.StationTransact(ReadCell4, 50), QString());
    QVERIFY(transport.calls.contains(ReadCell4Write));
}

void TestStationLink::noStationSendsNothing() {
    SimulatedStation station;
    station.setConnected(false);
    TStationLink link(station);
    QVERIFY(!link.OpenStation());
    QVERIFY(!link.isOpen());
    QCOMPARE(link.StationTransact(ReadCell4, 50), QString());
    link.StationBeep();
    QCOMPARE(station.writtenReports().size(), 0);
    QCOMPARE(station.beepCount(), 0);
}

void TestStationLink::beepSendsTheFixedReportAndEndsAHold() {
    SimulatedStation station;
    TStationLink link(station);
    QVERIFY(link.OpenStation());
    link.StationBeep();
    QVERIFY(!link.isOpen());
    QCOMPARE(station.beepCount(), 1);
    QCOMPARE(station.writtenReports(),
             QList<QByteArray>{QByteArray::fromHex("3F05FD030104FE").leftJustified(64, '\0')});
    // The operation that held the link now gets nothing.
    QCOMPARE(link.StationTransact(ReadCell4, 50), QString());
    // Still the beep alone: the read command was not written because the beep had left the link
    // closed.
    QCOMPARE(station.writtenReports().size(), 1);
}

void TestStationLink::lateReplyIsNotTakenForTheNextOne() {
    SimulatedStation station;
    station.setCell(4, QByteArray::fromHex("44444444"));
    station.setCell(5, QByteArray::fromHex("55555555"));
    TStationLink link(station);
    QVERIFY(link.OpenStation());

    // The first read times out and its reply with the 44s comes in afterwards. The next
    // transaction must drain it before reading its own, or its text would begin with FD 01 04 44.
    station.setLateReplies(true);
    QCOMPARE(link.StationTransact(ReadCell4, 50), QString());
    station.setLateReplies(false);
    const QString text = link.StationTransact(QByteArray::fromHex("0105"), 50);
    QVERIFY2(text.startsWith(QStringLiteral("FD 01 05 55 55 55 55 ")), qPrintable(text));
}

void TestStationLink::guardLetsOneOperationRunAtATime() {
    SimulatedStation station;
    TStationLink link(station);
    CardOperationGuard &guard = link.guard();
    bool innerRan = false;
    bool beeped = true;
    // A failed QVERIFY in here returns from the lambda, not from the test, so the checks after
    // run() still execute.
    const bool ran = guard.run([&] {
        QVERIFY(guard.isBusy());
        link.OpenStation();
        // What the window's events would ask for in the middle of the operation.
        QVERIFY(!guard.run([&] { innerRan = true; }));
        beeped = link.beepWhenFree();
        QVERIFY(link.isOpen()); // the held link stays open
    });
    link.CloseStation();
    QVERIFY(ran);
    QVERIFY(!innerRan);
    QVERIFY(!beeped);
    // A beep refused while busy is dropped, not postponed: the count is still 0 once the guard is
    // free, and the next beepWhenFree brings it to 1, not 2.
    QCOMPARE(station.beepCount(), 0);
    QVERIFY(!guard.isBusy());

    QVERIFY(link.beepWhenFree());
    QCOMPARE(station.beepCount(), 1);
    // An operation that throws frees the guard.
    try {
        guard.run([] { throw 1; });
    } catch (int) {
    }
    QVERIFY(!guard.isBusy());
}

QTEST_GUILESS_MAIN(TestStationLink)
#include "test_stationlink.moc"
