// The simulated master station, driven through TStationLink as the card operations drive it.
#include "eventpump.h"
#include "simulatedstation.h"
#include "stationframe.h"
#include "stationlink.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the response frame as text, two hex digits and a space for each byte, or an empty string
// when no reply came. Callers use that emptiness as the sign of failure.
QString readCell(TStationLink &link, int index) {
    const quint8 command[] = {0x01, quint8(index)};
    return link.StationTransact(command, 2, StationFrame::ReadCellTimeoutMs);
}

// The index goes in as one raw byte between two decoded hex parts, so index 0 is kept as a zero
// byte. `hex` gives the cell's four bytes as eight digits: index 4 with "05000000" makes the
// command 02 04 05 00 00 00.
QString writeCell(TStationLink &link, int index, const char *hex) {
    const QByteArray command = QByteArray::fromHex("02") + char(index) + QByteArray::fromHex(hex);
    return link.StationTransact(command, StationFrame::WriteCellTimeoutMs);
}

// The cell value from a cell read's response text: reply frame bytes 3 to 6.
QString cellText(const QString &response) {
    // A byte takes three characters, so byte 3 starts at 9 and four bytes fill 12. The space after
    // the last byte is kept, which is why the expected texts end in one. An empty response gives
    // an empty text.
    return response.mid(9, 12);
}

void writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    // A failed check here marks the test as failed but returns from this helper only; the calling
    // test goes on. The content is flushed when `file` goes out of scope, before the caller loads
    // it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Every cell holds its own index in byte 3; `base` 16 writes the indexes as the station writes
// them ("00" to "7F"), 10 as earlier versions did ("00" to "127").
QByteArray fullCardFile(int base = 16) {
    QByteArray content;
    // The index follows `base` while the value is hexadecimal in both forms: cell 16 is
    // "10\t00000010" in base 16 and "16\t00000010" in base 10. Padding to two digits doesn't cut
    // longer numbers, so "100" to "127" stay whole.
    for (int i = 0; i < SimulatedStation::CellCount; ++i)
        content += QByteArray::number(i, base).toUpper().rightJustified(2, '0') + "\t000000" +
                   QByteArray::number(i, 16).toUpper().rightJustified(2, '0') + '\n';
    return content;
}

} // namespace

// Each test builds its own station, so cells, faults and counters don't carry over from one test
// to the next. The link is declared after the station it works on and is therefore destroyed
// before it.
class TestSimulatedStation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readReplyLayout();
    void writeIsStoredAndAnswered();
    void readOnlyCellKeepsItsValue();
    void cardTakenAwayAfterExchanges();
    void faults_data();
    void faults();
    void badChecksumGetsNoReply();
    void unplugWhileHeld();
    void secondDeviceLeavesTheFirstInUse();
    void reportLogKeepsTheLatest();
    void cardFileRoundTrip();
    void decimalAndHexadecimalCardFiles_data();
    void decimalAndHexadecimalCardFiles();
    void missingCardFileIsAZeroCard();
    void malformedCardFile_data();
    void malformedCardFile();
    void latencyPassesThroughThePump();
};

void TestSimulatedStation::readReplyLayout() {
    SimulatedStation station;
    // The highest index and bytes above 7F make the checksum overflow a byte: the sum is 29B and
    // the frame carries 9B.
    station.setCell(127, QByteArray::fromHex("9C0080FF"));
    TStationLink link(station);
    QVERIFY(link.OpenStation());
    const QString text = readCell(link, 127);
    // 62 bytes at three characters each.
    QCOMPARE(text.size(), 186);
    // FD, code 01, index, the four bytes, checksum (01+7F+9C+00+80+FF), FE.
    QVERIFY2(text.startsWith(QStringLiteral("FD 01 7F 9C 00 80 FF 9B FE 00 ")), qPrintable(text));
    QCOMPARE(station.exchangeCount(), 1);
}

void TestSimulatedStation::writeIsStoredAndAnswered() {
    SimulatedStation station;
    TStationLink link(station);
    QVERIFY(link.OpenStation());
    QVERIFY(!writeCell(link, 4, "05000000").isEmpty());
    // Looked up in the station itself first, then through the link, so that storing and reading
    // back are checked apart.
    QCOMPARE(station.cell(4), QByteArray::fromHex("05000000"));
    QCOMPARE(cellText(readCell(link, 4)), QStringLiteral("05 00 00 00 "));
}

void TestSimulatedStation::readOnlyCellKeepsItsValue() {
    SimulatedStation station;
    station.setCell(8, QByteArray::fromHex("01020304"));
    station.setReadOnlyCell(8, true);
    TStationLink link(station);
    QVERIFY(link.OpenStation());
    // The answer alone doesn't tell whether a write took effect; only the read that follows shows
    // the old value.
    QVERIFY(!writeCell(link, 8, "AABBCCDD").isEmpty()); // acknowledged
    QCOMPARE(cellText(readCell(link, 8)), QStringLiteral("01 02 03 04 "));
}

void TestSimulatedStation::cardTakenAwayAfterExchanges() {
    SimulatedStation station;
    // The count covers reads and writes alike: the read and the write below use it up, and the
    // third exchange finds no card.
    station.takeCardAwayAfter(2);
    TStationLink link(station);
    QVERIFY(link.OpenStation());
    QVERIFY(!readCell(link, 1).isEmpty());
    QVERIFY(!writeCell(link, 1, "01010101").isEmpty());
    QCOMPARE(readCell(link, 1), QString());
    QVERIFY(!station.cardPresent());
    QCOMPARE(writeCell(link, 2, "02020202"), QString());
    QCOMPARE(station.cell(2), QByteArray(4, '\0')); // nothing written without a card

    station.layCard();
    QVERIFY(!readCell(link, 1).isEmpty());
}

void TestSimulatedStation::faults_data() {
    // The number picks the case in faults(). `expected` is how the response text must start; an
    // empty one means that there must be no response at all.
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no card") << 0 << QString();
    QTest::newRow("other reply code") << 1 << QStringLiteral("FD 02 04 ");
    QTest::newRow("short read") << 2 << QStringLiteral("FD 01 ");
    QTest::newRow("empty read") << 3 << QString();
    QTest::newRow("read error") << 4 << QString();
}

void TestSimulatedStation::faults() {
    QFETCH(int, fault);
    QFETCH(QString, expected);
    SimulatedStation station;
    switch (fault) {
    case 0:
        station.takeCardAway();
        break;
    case 1:
        station.setReplyCode(0x02);
        break;
    case 2:
        station.setShortReads(true);
        break;
    case 3:
        station.setEmptyReads(true);
        break;
    case 4:
        station.setReadErrors(true);
        break;
    }
    TStationLink link(station);
    QVERIFY(link.OpenStation());
    const QString text = readCell(link, 4);
    // Each text starts with an empty string, so the second condition is what makes the rows with
    // no expected text demand an empty response.
    QVERIFY2(text.startsWith(expected) && (expected.isEmpty() == text.isEmpty()), qPrintable(text));
    // A short read must end after its two bytes, where the other rows fix only the beginning.
    if (fault == 2)
        QCOMPARE(text, expected);
    // The station beeps whatever the card does, and a beep gets no reply.
    link.StationBeep();
    QCOMPARE(station.beepCount(), 1);
}

void TestSimulatedStation::badChecksumGetsNoReply() {
    SimulatedStation station;
    TStationLink link(station);
    QVERIFY(link.OpenStation());
    QByteArray report = StationFrame::commandReport(QByteArray::fromHex("0104"));
    // Byte 5 is the checksum of this two-byte command: 01 + 04 gives 05, so 06 is wrong by one.
    report[5] = char(0x06);
    // Sent straight to the station, because the link takes a command and not a finished report.
    // The write itself succeeds; the fault shows only as a read that finds nothing, which returns
    // 0.
    QVERIFY(station.write(report) > 0);
    QByteArray buffer;
    QCOMPARE(station.read(buffer, 50), 0);
}

void TestSimulatedStation::unplugWhileHeld() {
    SimulatedStation station;
    TStationLink link(station);
    QVERIFY(link.OpenStation());
    // Pulled out while the link is open: the exchange comes back empty and opening fails until the
    // device is there again. The link is opened anew before the next read.
    station.setConnected(false);
    QCOMPARE(readCell(link, 4), QString());
    QVERIFY(!link.OpenStation());
    station.setConnected(true);
    QVERIFY(link.OpenStation());
    QVERIFY(!readCell(link, 4).isEmpty());
}

void TestSimulatedStation::reportLogKeepsTheLatest() {
    SimulatedStation station;
    station.open();
    // Ten reports more than the log holds, so the oldest must have been dropped while the newest
    // is still last.
    const int total = SimulatedStation::WrittenLogSize + 10;
    for (int i = 0; i < total; ++i)
        station.write(StationFrame::commandReport(QByteArray::fromHex("01") + char(i % 128)));
    const QList<QByteArray> log = station.writtenReports();
    QCOMPARE(log.size(), SimulatedStation::WrittenLogSize);
    QCOMPARE(log.last(),
             StationFrame::commandReport(QByteArray::fromHex("01") + char((total - 1) % 128)));
    // The exchange count isn't bounded by the log, and it goes up although none of the replies is
    // read.
    QCOMPARE(station.exchangeCount(), total);
}

void TestSimulatedStation::secondDeviceLeavesTheFirstInUse() {
    SimulatedStation station;
    station.setSecondDevice(true);
    station.setCell(4, QByteArray::fromHex("0000002A"));
    QCOMPARE(station.matchingDevices(), 2);
    TStationLink link(station);
    QVERIFY(link.OpenStation());
    QCOMPARE(cellText(readCell(link, 4)), QStringLiteral("00 00 00 2A "));
}

void TestSimulatedStation::cardFileRoundTrip() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("card.txt"));
    SimulatedStation first;
    // Given in lower case to show that the file is written in upper case.
    first.setCell(0, QByteArray::fromHex("deadbeef"));
    first.setCell(127, QByteArray::fromHex("0080FF01"));
    QString error;
    QVERIFY2(first.saveCardFile(path, &error), qPrintable(error));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 129); // 128 lines, each ended
    QCOMPARE(lines[0], QByteArray("00\tDEADBEEF"));
    QCOMPARE(lines[5], QByteArray("05\t00000000"));
    // The first index where hexadecimal and decimal differ.
    QCOMPARE(lines[10], QByteArray("0A\t00000000"));
    QCOMPARE(lines[127], QByteArray("7F\t0080FF01"));

    SimulatedStation second;
    // Cell 3 is zero in the file, so the load has to overwrite this value with zeros, not just
    // fill in the cells that hold something.
    second.setCell(3, QByteArray::fromHex("11111111"));
    QVERIFY2(second.loadCardFile(path, &error), qPrintable(error));
    for (int i = 0; i < SimulatedStation::CellCount; ++i)
        QCOMPARE(second.cell(i), first.cell(i));
}

void TestSimulatedStation::decimalAndHexadecimalCardFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("hexadecimal indexes") << fullCardFile(16);
    QTest::newRow("decimal indexes of earlier files") << fullCardFile(10);
    QByteArray lowerCase = fullCardFile(16);
    // The tab limits the replacement to the index; the value 0000007F on the same line is followed
    // by a line end and stays as it is.
    lowerCase.replace("7F\t", "7f\t");
    QTest::newRow("lower-case hexadecimal index") << lowerCase;
}

void TestSimulatedStation::decimalAndHexadecimalCardFiles() {
    // "10" is cell 16 in the one form and cell 10 in the other; each cell holds its own index.
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("card.txt"));
    writeFile(path, content);
    SimulatedStation station;
    QString error;
    QVERIFY2(station.loadCardFile(path, &error), qPrintable(error));
    for (int i = 0; i < SimulatedStation::CellCount; ++i)
        QCOMPARE(station.cell(i), QByteArray(3, '\0') + char(i));
}

void TestSimulatedStation::missingCardFileIsAZeroCard() {
    QTemporaryDir dir;
    SimulatedStation station;
    // A value other than zero, so that the check below proves that the load cleared the card.
    station.setCell(3, QByteArray::fromHex("11111111"));
    QString error;
    QVERIFY(station.loadCardFile(dir.filePath(QStringLiteral("none.txt")), &error));
    QCOMPARE(station.cell(3), QByteArray(4, '\0'));
}

void TestSimulatedStation::malformedCardFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QByteArray good = fullCardFile();
    QByteArray noTab = good;
    noTab.replace("05\t00000005", "05 00000005");
    QByteArray badHex = good;
    badHex.replace("05\t00000005", "05\t0000000G");
    QByteArray shortValue = good;
    shortValue.replace("05\t00000005", "05\t000005");
    QByteArray duplicate = good;
    // Cell 04 now comes twice and cell 05 not at all; the message has to name the duplicate.
    duplicate.replace("05\t00000005", "04\t00000005");
    // Hexadecimal 80 is 128, one past the last cell, on the line after the 128 good ones.
    QByteArray beyond = good + "80\t00000000\n";
    QByteArray decimalWithHex = fullCardFile(10);
    decimalWithHex.replace("\n99\t", "\n9A\t");
    QTest::newRow("no tab") << noTab << QStringLiteral("line 6");
    QTest::newRow("bad hex digit") << badHex << QStringLiteral("line 6");
    QTest::newRow("short value") << shortValue << QStringLiteral("line 6");
    QTest::newRow("duplicate cell") << duplicate << QStringLiteral("cell 04 appears twice");
    QTest::newRow("index 80") << beyond << QStringLiteral("line 129");
    QTest::newRow("hexadecimal index in a decimal file")
        << decimalWithHex << QStringLiteral("line 100");
    // Keeps the 64 lines "00" to "3F". The tab makes the search find the index and not a value
    // that ends in 40.
    QTest::newRow("cut short") << good.left(good.indexOf("40\t"))
                               << QStringLiteral("cell 40 is missing");
    // The length is given because the first byte is zero, which would otherwise end the string at
    // once.
    QTest::newRow("binary") << QByteArray("\x00\xFF\x01", 3) << QStringLiteral("line 1");
}

void TestSimulatedStation::malformedCardFile() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("card.txt"));
    writeFile(path, content);
    SimulatedStation station;
    // A mark to tell a refused file from a missing one, which zeroes the card: after a refusal it
    // must still be there.
    station.setCell(3, QByteArray::fromHex("11111111"));
    QString error;
    QVERIFY(!station.loadCardFile(path, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(station.cell(3), QByteArray::fromHex("11111111")); // the card is left as it was
}

namespace {
// Records the time each wait lets pass.
class RecordingPump final : public EventPump {
public:
    void processEvents() override {}
    // Returns at once, so the latencies below are noted without the test really waiting.
    void wait(int ms) override { waits.append(ms); }
    QList<int> waits;
};
} // namespace

// Each exchange takes the round trip, let pass through the pump (the drain before a command and
// the beep take none); a round trip past the read's time-out makes the reply late: the read
// finds nothing and the next command's drain drops it.
void TestSimulatedStation::latencyPassesThroughThePump() {
    SimulatedStation station;
    RecordingPump pump;
    station.setLatency(30, pump);
    station.setCell(5, QByteArray::fromHex("11223344"));
    TStationLink link(station);
    QVERIFY(link.OpenStation());
    QCOMPARE(cellText(readCell(link, 5)), QStringLiteral("11 22 33 44 "));
    QCOMPARE(writeCell(link, 6, "01020304").isEmpty(), false);
    // One wait for the read and one for the write. The list is in parentheses because the macro
    // would otherwise split it at the comma.
    QCOMPARE(pump.waits, (QList<int>{30, 30}));
    link.StationBeep();
    QCOMPARE(pump.waits.size(), 2);

    // Ten milliseconds longer than the read waits, so the reply comes too late.
    station.setLatencyMs(StationFrame::ReadCellTimeoutMs + 10);
    // The beep has left the link closed.
    QVERIFY(link.OpenStation());
    QVERIFY(readCell(link, 5).isEmpty());
    // The read lets only its own time-out pass, not the whole latency.
    QCOMPARE(pump.waits.last(), StationFrame::ReadCellTimeoutMs);
    station.setLatencyMs(0);
    // With no latency this read adds no wait, so the count stays at three: 30, 30 and the
    // time-out.
    QCOMPARE(cellText(readCell(link, 5)), QStringLiteral("11 22 33 44 "));
    QCOMPARE(pump.waits.size(), 3);
}

// Runs under a QCoreApplication, so no display is needed. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSimulatedStation)
#include "test_simulatedstation.moc"
