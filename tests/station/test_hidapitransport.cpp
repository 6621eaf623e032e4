// The hidapi adapter against the real hidapi library on an emulated hidraw device. Each test
// function is run by ctest under umockdev-run with its own device script (see CMakeLists.txt);
// the script restarts at every open, and umockdev-run aborts (the test fails) as soon as a
// written report differs from the script by one byte.
#include "hidapitransport.h"
#include "stationframe.h"
#include "stationlink.h"

#include <QFile>
#include <QTest>

namespace {

const QByteArray ReadCell4 = QByteArray::fromHex("0104");
// A generous time-out: these tests are about bytes, not timing, and run under sanitizers.
constexpr int ReplyTimeoutMs = 1000;

// Passes everything to the adapter and keeps what its writes returned.
class WriteCounter : public StationTransport {
public:
    explicit WriteCounter(StationTransport &inner)
        : m_inner(inner) {}
    bool open() override { return m_inner.open(); }
    void close() override { m_inner.close(); }
    bool isOpen() const override { return m_inner.isOpen(); }
    int write(const QByteArray &report) override {
        results << m_inner.write(report);
        return results.back();
    }
    int read(QByteArray &buffer, int timeoutMs) override { return m_inner.read(buffer, timeoutMs); }

    QList<int> results;

private:
    StationTransport &m_inner;
};

} // namespace

class TestHidapiTransport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Pure: no device needed.
    void firstMasterStation_data();
    void firstMasterStation();
    // Under umockdev with the master station fixture.
    void enumerationFindsTheStation();
    void exchange();
    void beep();
    void lateReplyIsATimeOut();
    void openFailureSaysWhy();
    // Under umockdev with no device.
    void noStation();
};

void TestHidapiTransport::firstMasterStation_data() {
    QTest::addColumn<QList<HidDeviceEntry>>("entries");
    QTest::addColumn<int>("expected");
    const HidDeviceEntry keyboard{0x046D, 0xC31C, "/dev/hidraw0"};
    const HidDeviceEntry sameVendor{0x2047, 0x0302, "/dev/hidraw1"};
    const HidDeviceEntry station{0x2047, 0x0301, "/dev/hidraw2"};
    const HidDeviceEntry secondStation{0x2047, 0x0301, "/dev/hidraw3"};
    QTest::newRow("none") << QList<HidDeviceEntry>{} << -1;
    QTest::newRow("others only") << QList<HidDeviceEntry>{keyboard, sameVendor} << -1;
    QTest::newRow("after others") << QList<HidDeviceEntry>{keyboard, sameVendor, station} << 2;
    QTest::newRow("two stations: the first")
        << QList<HidDeviceEntry>{secondStation, keyboard, station} << 0;
}

void TestHidapiTransport::firstMasterStation() {
    QFETCH(QList<HidDeviceEntry>, entries);
    QFETCH(int, expected);
    QCOMPARE(::firstMasterStation(entries), expected);
}

void TestHidapiTransport::enumerationFindsTheStation() {
    HidapiTransport transport;
    QList<HidDeviceEntry> entries;
    QVERIFY2(transport.enumerate(entries), qPrintable(transport.lastError()));
    const int index = ::firstMasterStation(entries);
    QVERIFY(index >= 0);
    QCOMPARE(entries[index].path, QByteArray("/dev/hidraw0"));

    QVERIFY2(transport.open(), qPrintable(transport.lastError()));
    QCOMPARE(transport.devicePath(), QByteArray("/dev/hidraw0"));
    transport.close();
    QVERIFY(!transport.isOpen());
    QVERIFY(transport.devicePath().isEmpty());
}

void TestHidapiTransport::exchange() {
    HidapiTransport transport;
    TStationLink link(transport);
    QVERIFY2(link.OpenStation(), qPrintable(transport.lastError()));
    const QString text = link.StationTransact(ReadCell4, ReplyTimeoutMs);
    QCOMPARE(text.size(), 186);
    QVERIFY2(text.startsWith(QStringLiteral("FD 01 04 12 9C FF 0A BC FE 00 ")), qPrintable(text));
    QVERIFY(transport.lastError().isEmpty());
    link.CloseStation();
    QVERIFY(!transport.isOpen());
}

void TestHidapiTransport::beep() {
    HidapiTransport transport;
    WriteCounter counter(transport);
    TStationLink link(counter);
    link.StationBeep();
    QVERIFY(!link.isOpen());
    QCOMPARE(counter.results, QList<int>{64}); // the bytes themselves are checked by the script
    QVERIFY2(transport.lastError().isEmpty(), qPrintable(transport.lastError()));
}

void TestHidapiTransport::lateReplyIsATimeOut() {
    HidapiTransport transport;
    TStationLink link(transport);
    QVERIFY2(link.OpenStation(), qPrintable(transport.lastError()));
    QCOMPARE(link.StationTransact(ReadCell4, ReplyTimeoutMs), QString());
    QVERIFY(transport.lastError().isEmpty()); // a time-out, not a failure
}

void TestHidapiTransport::openFailureSaysWhy() {
    // The station is enumerated but its node cannot be opened (as when udev has not yet given
    // the user access).
    const QString node = qEnvironmentVariable("UMOCKDEV_DIR") + QStringLiteral("/dev/hidraw0");
    QVERIFY(QFile::remove(node));
    QVERIFY(QFile::link(QStringLiteral("/nonexistent/hidraw0"), node));

    HidapiTransport transport;
    TStationLink link(transport);
    QVERIFY(!link.OpenStation());
    QVERIFY(!link.isOpen());
    QVERIFY2(transport.lastError().contains(QStringLiteral("/dev/hidraw0")),
             qPrintable(transport.lastError()));
    QVERIFY(transport.lastError().contains(QStringLiteral("udev may not have granted access")));
    QCOMPARE(link.StationTransact(ReadCell4, 0), QString());
}

void TestHidapiTransport::noStation() {
    HidapiTransport transport;
    QList<HidDeviceEntry> entries;
    QVERIFY2(transport.enumerate(entries), qPrintable(transport.lastError()));
    QCOMPARE(::firstMasterStation(entries), -1);

    TStationLink link(transport);
    QVERIFY(!link.OpenStation());
    QVERIFY(transport.lastError().contains(QStringLiteral("no master station")));
    QCOMPARE(link.StationTransact(ReadCell4, 0), QString());
    link.StationBeep();
    QVERIFY(!link.isOpen());
}

QTEST_GUILESS_MAIN(TestHidapiTransport)
#include "test_hidapitransport.moc"
