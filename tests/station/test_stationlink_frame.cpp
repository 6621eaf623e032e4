// The station protocol codec: checksums, the exact output reports and the response text.
#include "stationframe.h"

#include <QTest>

class TestStationFrame : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void checksum_data();
    void checksum();
    void commandReport_data();
    void commandReport();
    void longFrameIsCutButKeepsItsLength();
    void reportFilledInPlace_data();
    void reportFilledInPlace();
    void uniCommandFields();
    void responseText_data();
    void responseText();
};

// Bytes are added modulo 256 with one exception: when the running sum is 80 and the next byte is
// 80, the result is FF, not 00.
void TestStationFrame::checksum_data() {
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("expected");
    QTest::newRow("read cell 04") << QByteArray::fromHex("0104") << 0x05;
    QTest::newRow("write cell 04") << QByteArray::fromHex("020405000000") << 0x0B;
    QTest::newRow("beep") << QByteArray::fromHex("0301") << 0x04;
    // 02 + 7E = 80, then 80 makes FF, and the three zeros leave it there.
    QTest::newRow("0x80 + 0x80 step") << QByteArray::fromHex("027E80000000") << 0xFF;
    QTest::newRow("0x80 + 0x80 alone") << QByteArray::fromHex("8080") << 0xFF;
    // 80 + 80 gives FF, and FF + 80 = 17F is cut to 7F: after the exception the sum goes on
    // plainly from FF.
    QTest::newRow("step after the 0xFF") << QByteArray::fromHex("808080") << 0x7F;
    QTest::newRow("plain wrap") << QByteArray::fromHex("FF02") << 0x01;
    QTest::newRow("0x81 + 0x80 wraps plainly") << QByteArray::fromHex("8180") << 0x01;
    QTest::newRow("no bytes") << QByteArray() << 0x00;
}

void TestStationFrame::checksum() {
    QFETCH(QByteArray, command);
    QFETCH(int, expected);
    QCOMPARE(int(StationFrame::checksum(command)), expected);
}

void TestStationFrame::commandReport_data() {
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("reportStart");
    QTest::newRow("read cell 04") << QByteArray::fromHex("0104")
                                  << QByteArray::fromHex("3F05FD010405FE");
    QTest::newRow("write cell 04") << QByteArray::fromHex("020405000000")
                                   << QByteArray::fromHex("3F09FD020405000000"
                                                          "0BFE");
    QTest::newRow("beep") << QByteArray::fromHex("0301") << QByteArray::fromHex("3F05FD030104FE");
    // Length 09 is six command bytes plus FD, checksum and FE; the checksum FF stands directly
    // before FE.
    QTest::newRow("write 7E 80") << QByteArray::fromHex("027E80000000")
                                 << QByteArray::fromHex("3F09FD027E80000000FFFE");
}

void TestStationFrame::commandReport() {
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, reportStart);
    // The rest of the report is zero: the frame's terminator is not copied, only zero padding.
    QByteArray expected = reportStart;
    expected.append(QByteArray(StationFrame::ReportSize - reportStart.size(), '\0'));
    QCOMPARE(StationFrame::commandReport(command).toHex(), expected.toHex());
}

void TestStationFrame::longFrameIsCutButKeepsItsLength() {
    QByteArray command(70, '\x11');
    const QByteArray report = StationFrame::commandReport(command);
    QCOMPARE(report.size(), StationFrame::ReportSize);
    // 70 command bytes plus FD, checksum and FE make 73, which the length byte keeps although the
    // report ends earlier. After 3F, the length and FD there is room for 61 of the 70, so neither
    // checksum nor FE is sent.
    QCOMPARE(quint8(report[1]), quint8(73));
    QCOMPARE(quint8(report[2]), StationFrame::FrameStart);
    QCOMPARE(report.mid(3), QByteArray(61, '\x11'));
}

void TestStationFrame::reportFilledInPlace_data() {
    // With 59 bytes the checksum lands at index 62 and FE at 63, the last place. With 60 the
    // checksum takes index 63 and FE has no room; with 70 not even the command fits.
    QTest::addColumn<int>("count");
    // Around 59 and 60 command bytes the checksum and then FE fall off the end of the report.
    for (const int count : {0, 1, 2, 6, 57, 58, 59, 60, 70})
        QTest::addRow("%d command bytes", count) << count;
}

void TestStationFrame::reportFilledInPlace() {
    QFETCH(int, count);
    // Consecutive values from 80 upwards differ at any two positions, so a byte copied from the
    // wrong offset shows.
    QByteArray command(count, '\0');
    for (int i = 0; i < count; ++i)
        command[i] = char(0x80 + i);
    // A buffer left over from an earlier exchange, larger and dirty, and shared with a copy
    // that must keep what it held.
    QByteArray report(100, '\x5A');
    const QByteArray kept = report;
    // Must shrink the buffer to 64 bytes, replace the old 5A bytes, and detach from kept:
    // QByteArray shares its data until it is written to, so writing without detaching would change
    // kept too.
    StationFrame::fillCommandReport(report, reinterpret_cast<const quint8 *>(command.constData()),
                                    count);
    QCOMPARE(report.toHex(), StationFrame::commandReport(command).toHex());
    QCOMPARE(kept, QByteArray(100, '\x5A'));
}

void TestStationFrame::uniCommandFields() {
    const quint8 command[] = {0x02, 0x04, 0x05, 0x00, 0x00, 0x00};
    const TUniCommand frame(command, 6);
    // Ten counts the trailing 00 of the serialised frame as well: FD, six command bytes, checksum,
    // FE, 00. The length byte in a report leaves that 00 out and says 9.
    QCOMPARE(frame.length, 10);
    QCOMPARE(int(frame.checksum), 0x0B);
    QCOMPARE(frame.serialise().toHex(), QByteArray("fd020405000000"
                                                   "0bfe00"));
}

void TestStationFrame::responseText_data() {
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<int>("bytesRead");
    QTest::addColumn<QString>("expected");

    const QByteArray reply =
        QByteArray::fromHex("3F0AFD01049C0080FF1AFE").leftJustified(StationFrame::ReportSize, '\0');
    QString full = QStringLiteral("FD 01 04 9C 00 80 FF 1A FE ");
    while (full.size() < 186)
        full += QStringLiteral("00 ");
    QTest::newRow("full report") << reply << 64 << full;
    // Six bytes read, less two of header, leaves four.
    QTest::newRow("bytes past the read are not shown")
        << reply << 6 << QStringLiteral("FD 01 04 9C ");
    QTest::newRow("one reply byte 9C")
        << QByteArray::fromHex("3F019C") << 3 << QStringLiteral("9C ");
    QTest::newRow("only the header") << reply << 2 << QString();
    QTest::newRow("time-out") << reply << 0 << QString();
    QTest::newRow("read error") << reply << -1 << QString();
    // The buffer's own size limits the text too: three bytes less the header leave AB, whatever
    // the count says.
    QTest::newRow("count beyond the buffer")
        << QByteArray::fromHex("3F01AB") << 64 << QStringLiteral("AB ");
}

void TestStationFrame::responseText() {
    QFETCH(QByteArray, buffer);
    QFETCH(int, bytesRead);
    QFETCH(QString, expected);
    const QString text = StationFrame::responseText(buffer, bytesRead);
    QCOMPARE(text, expected);
    // The row with a count of 64 on a three-byte buffer is left out here, as its text has 3
    // characters.
    if (bytesRead == 64 && buffer.size() == 64)
        QCOMPARE(text.size(), 186);
}

QTEST_GUILESS_MAIN(TestStationFrame)
#include "test_stationlink_frame.moc"
