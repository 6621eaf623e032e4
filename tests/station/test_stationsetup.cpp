// Station set-up cards, Check Controls, the extended service cards and the exchange card.
#include "cardrig.h"
#include "memoryreadout.h"
#include "stationsetup.h"

#include <QTest>

class TestStationSetup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void setAs_data();
    void setAs();
    void setTimeWrapsAtMidnight_data();
    void setTimeWrapsAtMidnight();
    void setAsStopsAtFault_data();
    void setAsStopsAtFault();
    void checkControls();
    void checkControlsFailures();
    void extendedServiceCards_data();
    void extendedServiceCards();
    void exchangeItems_data();
    void exchangeItems();
    void checkExchangeCard();
    void timerMidOperationFailsCleanly_data();
    void timerMidOperationFailsCleanly();
};

// Cell 5 is expected as one code byte followed by the digits of the set time: 31 is 1F, and
// 12:35:00 gives 123500.
void TestStationSetup::setAs_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("increment");
    QTest::addColumn<QString>("cell5");
    QTest::addColumn<QString>("unitName");
    QTest::addColumn<QString>("numberAfter");

    const int control = int(StationRole::Control);
    QTest::newRow("control 31") << control << "31" << false << "1F123500"
                                << "Control 31"
                                << "31";
    QTest::newRow("control 31 increment") << control << "31" << true << "1F123500"
                                          << "Control 31"
                                          << "32";
    QTest::newRow("control 239 increment") << control << "239" << true << "EF123500"
                                           << "Control 239"
                                           << "240";
    // 240 is F0, the same code as Finish, so the cell cannot tell the two apart; the unit name
    // still follows the chosen role.
    QTest::newRow("control 240 is the finish code") << control << "240" << false << "F0123500"
                                                    << "Control 240"
                                                    << "240";
    QTest::newRow("control 243 is the clearing code") << control << "243" << true << "F3123500"
                                                      << "Control 243"
                                                      << "244";
    // Text that is not a number counts as 1 for the code and the increment (1 + 1 = 2), while the
    // unit name keeps it as typed.
    QTest::newRow("not a number is 1") << control << "x1" << true << "01123500"
                                       << "Control x1"
                                       << "2";
    // The roles with a fixed code, F0, F1 and F3, ignore the number, and asking for an increment
    // leaves it at 31.
    QTest::newRow("finish") << int(StationRole::Finish) << "31" << true << "F0123500"
                            << "Finish"
                            << "31";
    QTest::newRow("start") << int(StationRole::Start) << "31" << true << "F1123500"
                           << "Start"
                           << "31";
    QTest::newRow("clearing") << int(StationRole::Clearing) << "31" << true << "F3123500"
                              << "Clearing"
                              << "31";
}

void TestStationSetup::setAs() {
    QFETCH(int, role);
    QFETCH(QString, number);
    QFETCH(bool, increment);
    QFETCH(QString, cell5);
    QFETCH(QString, unitName);
    QFETCH(QString, numberAfter);

    CardRig rig;
    rig.fillCard("AAAAAAAA");
    // The set time lies 4 seconds ahead of the clock: 12:34:56 becomes 12:35:00.
    rig.setClock(12, 34, 56);
    StationSetup setup(rig.cards);
    const SetupResult result = setup.SetAsControlClick(StationRole(role), number, increment);
    QVERIFY(result.ok);
    QCOMPARE(result.setTime, QStringLiteral("12:35:00"));
    QCOMPARE(result.unitName, unitName);
    QCOMPARE(result.controlNumberText, numberAfter);
    QCOMPARE(rig.cell(4), QStringLiteral("00010000"));
    QCOMPARE(rig.cell(5), cell5);
    QCOMPARE(rig.cell(6), QStringLiteral("00250000"));
    // One write per cell, in this order; a repeated write would lengthen the list.
    QCOMPARE(rig.indexes(0x02), QList<int>({4, 5, 6}));
    QCOMPARE(rig.cell(7), QStringLiteral("AAAAAAAA"));
    // The beep belongs to the count-down at the set time, not to the set-up.
    QCOMPARE(rig.station.beepCount(), 0);
    QVERIFY(!rig.link.isOpen());

    // A translated caption names the station in the count-down.
    const SetupResult named =
        setup.SetAsControlClick(StationRole(role), number, false, QStringLiteral("Posten"));
    QVERIFY(named.unitName.startsWith(QLatin1String("Posten")));
}

void TestStationSetup::setTimeWrapsAtMidnight_data() {
    QTest::addColumn<QTime>("clock");
    QTest::addColumn<QString>("setTime");
    // Four seconds are added and the time wraps within the day: 55 + 4 stays at 59, while 56 + 4
    // rolls over to 00:00:00.
    QTest::newRow("23:59:55") << QTime(23, 59, 55) << "23:59:59";
    QTest::newRow("23:59:56") << QTime(23, 59, 56) << "00:00:00";
    QTest::newRow("23:59:59") << QTime(23, 59, 59) << "00:00:03";
}

void TestStationSetup::setTimeWrapsAtMidnight() {
    QFETCH(QTime, clock);
    QFETCH(QString, setTime);
    CardRig rig;
    rig.clock.setTimeOfDay(clock);
    const SetupResult result = StationSetup(rig.cards).SetAsControlClick(
        StationRole::Control, QStringLiteral("31"), false);
    QVERIFY(result.ok);
    QCOMPARE(result.setTime, setTime);
    // The wrapped time goes to the card too: 00:00:03 is stored as 1F000003.
    QCOMPARE(rig.cell(5), QLatin1String("1F") + QString(setTime).remove(QLatin1Char(':')));
}

void TestStationSetup::setAsStopsAtFault_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("readOnlyCell");
    QTest::addColumn<int>("failedCell");

    // 256 is 100 in hex and 4095 is FFF; neither fits the one code byte, so the fault is found at
    // cell 5, after cell 4 has been written.
    QTest::newRow("control 256 never verifies") << "256" << -1 << 5;
    QTest::newRow("control 4095") << "4095" << -1 << 5;
    QTest::newRow("cell 4 does not keep") << "31" << 4 << 4;
    QTest::newRow("cell 6 does not keep") << "31" << 6 << 6;
    // 100 is not a cell here: the test takes it as the sign to remove the card, and -1 as no fault
    // on the card.
    QTest::newRow("no card") << "31" << 100 << 4;
}

void TestStationSetup::setAsStopsAtFault() {
    QFETCH(QString, number);
    QFETCH(int, readOnlyCell);
    QFETCH(int, failedCell);

    CardRig rig;
    rig.setClock(12, 34, 56);
    if (readOnlyCell == 100)
        rig.station.takeCardAway();
    else if (readOnlyCell >= 0)
        rig.station.setReadOnlyCell(readOnlyCell, true);
    StationSetup setup(rig.cards);
    const SetupResult result = setup.SetAsControlClick(StationRole::Control, number, true);
    QVERIFY(!result.ok);
    QCOMPARE(result.failedCell, failedCell);
    // An increment was asked for, but a failed set-up leaves the number alone, so a retry sets up
    // the same control.
    QCOMPARE(result.controlNumberText, number);
    QVERIFY(result.setTime.isEmpty());
    // Writes begin at cell 4 and the failing cell's own write counts: a fault at 5 means two
    // writes, at 4 one. Nothing is written after the fault.
    QCOMPARE(rig.indexes(0x02).size(), failedCell - 3);
    QCOMPARE(rig.station.beepCount(), 0);
    QVERIFY(!rig.link.isOpen());
}

void TestStationSetup::checkControls() {
    CardRig rig;
    StationSetup setup(rig.cards);
    // A formatted card: no punches, and a beep for the complete (empty) list.
    QVERIFY(rig.cards.FormatCard(QStringLiteral("5"), false).ok);
    // Removes what FormatCard logged, so the reads and the beep counted below come from the check
    // alone.
    rig.station.clearLog();
    CardListResult result = setup.CheckControlsClick();
    QVERIFY(result.ok);
    QVERIFY(result.items.isEmpty());
    // Cell 4 gives the last used cell, and reading then starts at cell 5, which yields no item on
    // a formatted card.
    QCOMPARE(rig.indexes(0x01), QList<int>({4, 5}));
    QCOMPARE(rig.station.beepCount(), 1);

    // 0B is 11, so cells 5 to 11 are read and cell 12 is not.
    rig.setCell(4, "0B000000");
    rig.setCell(6, "1F100507");
    rig.setCell(7, "00999999"); // code 0 is skipped
    rig.setCell(8, "F0102000");
    rig.setCell(9, "F1095900");
    rig.setCell(10, "F3080000");
    rig.setCell(11, "EF235959");
    rig.setCell(12, "22222222"); // beyond the last used cell
    result = setup.CheckControlsClick();
    QVERIFY(result.ok);
    // F0 and F1 become Finish and Start, but F3 appears in this list as the plain number 243.
    // Times are the digits as stored: 100507 is 10:05:07.
    QCOMPARE(result.items, QStringList({"31\t10:05:07", "Finish\t10:20:00", "Start\t09:59:00",
                                        "243\t08:00:00", "239\t23:59:59"}));
}

void TestStationSetup::checkControlsFailures() {
    // No card: empty list, no beep.
    CardRig none;
    none.station.takeCardAway();
    StationSetup noneSetup(none.cards);
    CardListResult result = noneSetup.CheckControlsClick();
    QVERIFY(!result.ok);
    QVERIFY(result.items.isEmpty());
    // The beep stands for a complete list, so a failed check stays silent, whether or not it
    // already has items.
    QCOMPARE(none.station.beepCount(), 0);

    // Taken away in the middle: the items read so far stay.
    CardRig away;
    away.setCell(4, "0A000000");
    // The cell number is the last byte, so the seconds tell which cells were read: cell 5 gives
    // 10:00:05. Cell 4 asks for cells up to 10, three more than the card stays for.
    for (int i = 5; i <= 10; ++i)
        away.station.setCell(i, QByteArray::fromHex("1F1000") + char(i));
    away.station.takeCardAwayAfter(4); // cell 4, then cells 5, 6, 7
    StationSetup awaySetup(away.cards);
    result = awaySetup.CheckControlsClick();
    QVERIFY(!result.ok);
    QCOMPARE(result.items, QStringList({"31\t10:00:05", "31\t10:00:06", "31\t10:00:07"}));
    QCOMPARE(away.station.beepCount(), 0);
    QVERIFY(!away.link.isOpen());

    // Garbage in cell 4: a last cell beyond the card reads up to cell 127 and no further.
    CardRig garbage;
    garbage.setCell(4, "FFFFFFFF");
    garbage.setCell(127, "1F000000");
    StationSetup garbageSetup(garbage.cards);
    result = garbageSetup.CheckControlsClick();
    QVERIFY(result.ok);
    QCOMPARE(result.items, QStringList({"31\t00:00:00"}));
    // One read of cell 4, then cells 5 to 127, which are 127 - 5 + 1 = 123.
    QCOMPARE(garbage.indexes(0x01).size(), 1 + 123);
    QCOMPARE(garbage.indexes(0x01).last(), 127);
}

using Operation = std::function<bool(CardRig &)>;
// Lets a data column hold a std::function. The declaration has to stand outside the class and
// before addColumn<Operation> uses it.
Q_DECLARE_METATYPE(Operation)

void TestStationSetup::extendedServiceCards_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("cell4");
    QTest::addColumn<bool>("confirmed");

    // f is captured by value because the row runs after this data function has returned; a
    // reference would dangle by then.
    auto setup = [](std::function<bool(StationSetup &)> f) {
        return Operation([f](CardRig &r) {
            StationSetup s(r.cards);
            return f(s);
        });
    };
    // start is kept as a pointer and read when the row runs, so it must be a string literal or
    // otherwise outlive this function.
    auto readout = [](ExchangeLayout layout, const char *start) {
        return Operation([layout, start](CardRig &r) {
            return MemoryReadout(r.cards).MakeExchangeCardClick(layout, QString::fromLatin1(start));
        });
    };
    QTest::newRow("beacon on") << setup([](StationSetup &s) { return s.BeaconOn(); }) << "02020002"
                               << true;
    QTest::newRow("beacon off") << setup([](StationSetup &s) { return s.BeaconOff(); })
                                << "03030303" << true;
    QTest::newRow("delay 01:30") << setup([](StationSetup &s) {
        return s.RepeatDelayBtnClick(QStringLiteral("01:30"));
    }) << "03090130" << true;
    // Blanks count as 0 in their own place: _1:3_ reads as 0130. Closing the gaps would give a
    // different delay.
    QTest::newRow("delay with blanks of the mask, read by position")
        << setup([](StationSetup &s) { return s.RepeatDelayBtnClick(QStringLiteral("_1:3_")); })
        << "03090130" << true;
    QTest::newRow("set pin") << setup([](StationSetup &s) {
        return s.SetPinClick(QStringLiteral("1234"), false);
    }) << "01091234" << true;
    QTest::newRow("clear pin") << setup([](StationSetup &s) {
        return s.SetPinClick(QStringLiteral("0789"), true);
    }) << "02090789" << true;
    // A short PIN is filled with zeros on the right and still written to the card, yet the call
    // returns false and does not beep.
    QTest::newRow("short pin filled, unconfirmed")
        << setup([](StationSetup &s) { return s.SetPinClick(QStringLiteral("12"), false); })
        << "01091200" << false;
    QTest::newRow("exchange full number 12:00")
        << readout(ExchangeLayout::FullNumber, "12:00") << "00061200" << true;
    QTest::newRow("exchange full time 09:30")
        << readout(ExchangeLayout::FullTime, "09:30") << "01060930" << true;
    QTest::newRow("exchange start with its first digit blank")
        << readout(ExchangeLayout::FullNumber, "_8:30") << "00060830" << true;
}

void TestStationSetup::extendedServiceCards() {
    QFETCH(Operation, operation);
    QFETCH(QString, cell4);
    QFETCH(bool, confirmed);

    CardRig rig;
    QCOMPARE(operation(rig), confirmed);
    QCOMPARE(rig.cell(4), cell4);
    QCOMPARE(rig.station.beepCount(), confirmed ? 1 : 0);
}

void TestStationSetup::exchangeItems_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("item");

    const int number = int(ExchangeLayout::FullNumber);
    const int time = int(ExchangeLayout::FullTime);
    // FullNumber takes the first two bytes as the number, 45 + 200 * 1 = 245, and adds the
    // remaining 15:30 to the start of 12:00. FullTime takes 2D alone as number 45 and the rest as
    // 01:15:30.
    QTest::newRow("full number") << "2D011530" << number << "245\t12:15:30";
    QTest::newRow("full time") << "2D011530" << time << "45\t01:15:30";
    QTest::newRow("seconds 59") << "2D011559" << time << "45\t01:15:59";
    // The seconds byte is read as two decimal digits from 00 to 59. 5A and A0 hold a letter and 60
    // is too large; the error shows the raw byte and keeps the number.
    QTest::newRow("seconds 5A") << "2D01155A" << number << "245\tError: 5A";
    QTest::newRow("seconds 60") << "2D011560" << time << "45\tError: 60";
    QTest::newRow("seconds A0") << "2D0115A0" << time << "45\tError: A0";
    // Both number bytes at their highest: 255 + 200 * 255 = 51255.
    QTest::newRow("largest number") << "FFFF0000" << number << "51255\t12:00:00";
}

void TestStationSetup::exchangeItems() {
    QFETCH(QString, cell);
    QFETCH(int, layout);
    QFETCH(QString, item);

    QCOMPARE(exchangeItem(cell, ExchangeLayout(layout), QStringLiteral("12:00")), item);
    QCOMPARE(isExchangeError(item), item.contains(QLatin1String("Error: ")));
}

void TestStationSetup::checkExchangeCard() {
    CardRig rig;
    // 08 names the last record cell: 6, 7 and 8 are listed, 5 and 9 are not.
    rig.setCell(4, "08061200");
    rig.setCell(5, "99999999"); // not a record
    rig.setCell(6, "2D011530");
    // A bad seconds byte gives an error item and the check goes on: cell 8 is still listed, and
    // the run ends with ok and the beep.
    rig.setCell(7, "0100005A");
    rig.setCell(8, "02000000");
    rig.setCell(9, "03000000"); // beyond the last record
    MemoryReadout readout(rig.cards);
    const CardListResult result =
        readout.CheckExchangeCardClick(ExchangeLayout::FullNumber, QStringLiteral("12:00"));
    QVERIFY(result.ok);
    QCOMPARE(result.items, QStringList({"245\t12:15:30", "1\tError: 5A", "2\t12:00:00"}));
    QCOMPARE(rig.station.beepCount(), 1);
    // CR LF stands between items, with none after the last.
    QCOMPARE(unitMemoryText(result.items),
             QStringLiteral("245\t12:15:30\r\n1\tError: 5A\r\n2\t12:00:00"));

    // The two exchanges are cell 4 and cell 6, leaving one item; a read of cell 5 would have used
    // one up.
    rig.station.takeCardAwayAfter(2);
    const CardListResult partial =
        readout.CheckExchangeCardClick(ExchangeLayout::FullTime, QStringLiteral("12:00"));
    QVERIFY(!partial.ok);
    QCOMPARE(partial.items, QStringList({"45\t01:15:30"}));
    QCOMPARE(rig.station.beepCount(), 1);
    QVERIFY(!rig.link.isOpen());
}

// fireAt counts exchanges from 1. The set-up writes and verifies in turn, so 4 is the check of
// cell 5. For the controls 4 is cell 7, with cell 8 next; the exchange card skips cell 5, so 2 is
// cell 6, with cell 7 next.
void TestStationSetup::timerMidOperationFailsCleanly_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("fireAt");

    const Operation setUp([](CardRig &r) {
        return StationSetup(r.cards)
            .SetAsControlClick(StationRole::Control, QStringLiteral("31"), true)
            .ok;
    });
    const Operation check([](CardRig &r) { return StationSetup(r.cards).CheckControlsClick().ok; });
    const Operation exchange([](CardRig &r) {
        return MemoryReadout(r.cards)
            .CheckExchangeCardClick(ExchangeLayout::FullTime, QStringLiteral("12:00"))
            .ok;
    });
    QTest::newRow("set-up after writing cell 4") << setUp << 1;
    QTest::newRow("set-up after verifying cell 5") << setUp << 4;
    QTest::newRow("check controls after cell 4") << check << 1;
    QTest::newRow("check controls at cell 8") << check << 4;
    QTest::newRow("exchange card at cell 7") << exchange << 2;
}

void TestStationSetup::timerMidOperationFailsCleanly() {
    QFETCH(Operation, operation);
    QFETCH(int, fireAt);

    // A count-down beep between two exchanges reopens and closes the link under the operation.
    CardRig rig;
    // 0A and valid cells 5 to 10 would let both checks finish, so a false result comes from the
    // beep.
    rig.setCell(4, "0A000000");
    for (int i = 5; i <= 10; ++i)
        rig.setCell(i, "1F100000");
    rig.pump.fireAt = fireAt;
    // Calls StationBeep directly and not beepWhenFree, so a busy guard does not hold it back
    // during the operation.
    rig.pump.action = [&rig] { rig.link.StationBeep(); };
    QVERIFY(!operation(rig));
    // The one beep is the timer's; the operation must not add its own confirmation.
    QCOMPARE(rig.station.beepCount(), 1);
    // 03 is the beep code. With it last in the log, the operation sent nothing more after the link
    // was closed under it.
    QCOMPARE(rig.sent().last().code, 0x03);
    QVERIFY(!rig.link.isOpen());
}

QTEST_GUILESS_MAIN(TestStationSetup)
#include "test_stationsetup.moc"
