// Cell operations, service cards, Format Card, the start write and the card grid against the
// simulated station.
#include "cardrig.h"

#include <QTest>

// Drives the card code against a simulated station and compares what a call returns with what the
// cells then hold and which commands went out. The station tests build a fresh CardRig, set cells
// or a fault on it, run an operation through rig.cards and read the record back with sent() or
// indexes(), where 0x01 is a cell read, 0x02 a cell write and 0x03 a beep. In table tests a _data
// slot adds the rows and the slot of the same name fetches them. Grid edits, the operation guard
// and reply parsing are tested without a station.
class TestCardOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readCell_data();
    void readCell();
    void writeCellFillsAndEncodes_data();
    void writeCellFillsAndEncodes();
    void serviceCards_data();
    void serviceCards();
    void activeOnWithoutSpeedUsesWriteBox();
    void formatCardWritesTheLayout_data();
    void formatCardWritesTheLayout();
    void formatCardStopsAtFault_data();
    void formatCardStopsAtFault();
    void startCardCells_data();
    void startCardCells();
    void startCardClearingBisection_data();
    void startCardClearingBisection();
    void startCardClearsEvenWhenNumberFails();
    void timerMidOperationFailsCleanly_data();
    void timerMidOperationFailsCleanly();
    void readCardAndWriteCard();
    void gridInsertDeleteCopy();
    void cellTextHelpers();
    void canonicalStartNumber_data();
    void canonicalStartNumber();
    void guardCallsWaitersWhenFree();
    void cellReplyFromReport_data();
    void cellReplyFromReport();
};

// sentIndex is the cell the read command must carry, or -1 when no command may go out. The index
// text is read as hex from its first two characters: 7F gives 127, 0512 gives 5, and text that is
// not hex gives 0. An empty expected value stands for a refused read.
void TestCardOperations::readCell_data() {
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("sentIndex");
    QTest::addColumn<QString>("expected");

    QTest::newRow("short index") << "5"
                                 << "" << 5 << "12345678";
    QTest::newRow("two digits") << "7F"
                                << "" << 127 << "12345678";
    QTest::newRow("long index uses two") << "0512"
                                         << "" << 5 << "12345678";
    QTest::newRow("not hex reads 00") << "zz"
                                      << "" << 0 << "12345678";
    QTest::newRow("wrong reply code") << "05"
                                      << "code" << 5 << "";
    QTest::newRow("short reply") << "05"
                                 << "short" << 5 << "";
    QTest::newRow("reply names another cell") << "05"
                                              << "othercell" << 5 << "";
    QTest::newRow("no card") << "05"
                             << "nocard" << 5 << "";
    // FF is 255, past the last cell 127. The command still goes out with that index, but the
    // result is empty.
    QTest::newRow("out of card") << "FF"
                                 << "" << 255 << "";
    QTest::newRow("no station") << "05"
                                << "nostation" << -1 << "";
}

void TestCardOperations::readCell() {
    QFETCH(QString, index);
    QFETCH(QString, fault);
    QFETCH(int, sentIndex);
    QFETCH(QString, expected);

    CardRig rig;
    // Three cells hold the same value, so the value alone cannot show which one was read; the
    // sentIndex check does.
    rig.setCell(0, "12345678");
    rig.setCell(5, "12345678");
    rig.setCell(127, "12345678");
    if (fault == QLatin1String("code"))
        rig.station.setReplyCode(0x02);
    else if (fault == QLatin1String("short"))
        rig.station.setShortReads(true);
    else if (fault == QLatin1String("othercell"))
        rig.station.setWrongCellReplies(true);
    else if (fault == QLatin1String("nocard"))
        rig.station.takeCardAway();
    else if (fault == QLatin1String("nostation"))
        rig.station.setConnected(false);

    QCOMPARE(rig.cards.ReadCell(index), expected);
    QCOMPARE(rig.cards.boxes().valueRead, expected);
    QCOMPARE(rig.indexes(0x01), sentIndex < 0 ? QList<int>{} : QList<int>{sentIndex});
    QVERIFY(!rig.link.isOpen());
    // The pump runs only after an accepted read.
    QCOMPARE(rig.pump.calls, expected.isEmpty() ? 0 : 1);
}

// The index is hex here too, so 10 is cell 16. Short values are filled with zeros at the end to
// eight characters. The returned column is that text, the stored column what the cell holds after
// encoding.
void TestCardOperations::writeCellFillsAndEncodes_data() {
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<QString>("stored");

    QTest::newRow("filled at the end") << "5"
                                       << "5" << 5 << "50000000"
                                       << "50000000";
    QTest::newRow("exact") << "04"
                           << "05000000" << 4 << "05000000"
                           << "05000000";
    QTest::newRow("empty value") << "10"
                                 << "" << 16 << "00000000"
                                 << "00000000";
    QTest::newRow("lower case reads as 0") << "06"
                                           << "0a0b0c0d" << 6 << "0a0b0c0d"
                                           << "00000000";
    // Each character outside 0-9 and A-F counts as 0 in its own place: G1 gives 01, Z2 gives 02,
    // -3 gives 03 and .4 gives 04. For the same reason the lower-case row above stores zeros.
    QTest::newRow("garbage digits") << "06"
                                    << "G1Z2-3.4" << 6 << "G1Z2-3.4"
                                    << "01020304";
    QTest::newRow("too long keeps its text") << "06"
                                             << "1234567890" << 6 << "1234567890"
                                             << "12345678";
}

void TestCardOperations::writeCellFillsAndEncodes() {
    QFETCH(QString, index);
    QFETCH(QString, value);
    QFETCH(int, cell);
    QFETCH(QString, returned);
    QFETCH(QString, stored);

    CardRig rig;
    // The card starts full of AAAAAAAA, so a stored 00000000 can only come from the write and not
    // from a blank cell.
    rig.fillCard("AAAAAAAA");
    QCOMPARE(rig.cards.WriteCell(index, value), returned);
    QCOMPARE(rig.cards.boxes().valueToWrite, returned);
    QCOMPARE(rig.cell(cell), stored);
    // A single exchange means the write alone: WriteCell does not read the cell back, unlike
    // FormatCard.
    QCOMPARE(rig.station.exchangeCount(), 1);
    QCOMPARE(rig.pump.calls, 1);
    QVERIFY(!rig.link.isOpen());
}

using Operation = std::function<bool(CardRig &)>;
Q_DECLARE_METATYPE(Operation)

void TestCardOperations::serviceCards_data() {
    // The confirmed column covers two results at once, the return value and the beep. Cell 4 is
    // checked in unconfirmed rows as well, because their write does reach the card.
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("cell4");
    QTest::addColumn<bool>("confirmed");

    auto service = [](const char *value) {
        // The lambda keeps a view of the characters, not a copy. That holds because the values
        // passed in are string literals, which live as long as the program.
        return Operation(
            [v = QLatin1String(value)](CardRig &r) { return r.cards.WriteServiceCard(v); });
    };
    QTest::newRow("battery check")
        << Operation([](CardRig &r) { return r.cards.BatCheck(); }) << "05050505" << true;
    QTest::newRow("active off") << Operation([](CardRig &r) { return r.cards.ActiveOff(); })
                                << "03030303" << true;
    const char *speeds[] = {"02020000", "03020000", "05020000", "09020000"};
    for (int i = 0; i < 4; ++i)
        QTest::addRow("active speed %d", i)
            << Operation([i](CardRig &r) { return r.cards.ActiveOn(i); }) << speeds[i] << true;
    // Seven characters are filled to 05050500, so the cell no longer matches the text passed in
    // and the write stays unconfirmed. The next row ends the same way, with 0a0a0a0a stored as
    // 00000000.
    QTest::newRow("7 characters filled, unconfirmed") << service("0505050") << "05050500" << false;
    QTest::newRow("lower case unconfirmed") << service("0a0a0a0a") << "00000000" << false;
}

void TestCardOperations::serviceCards() {
    QFETCH(Operation, operation);
    QFETCH(QString, cell4);
    QFETCH(bool, confirmed);

    CardRig rig;
    QCOMPARE(operation(rig), confirmed);
    QCOMPARE(rig.cell(4), cell4);
    QCOMPARE(rig.station.beepCount(), confirmed ? 1 : 0);
    QCOMPARE(rig.indexes(0x02), QList<int>{4});
    QVERIFY(!rig.link.isOpen());

    // Without a card nothing is confirmed.
    CardRig noCard;
    noCard.station.takeCardAway();
    QVERIFY(!operation(noCard));
    QCOMPARE(noCard.station.beepCount(), 0);
}

void TestCardOperations::activeOnWithoutSpeedUsesWriteBox() {
    CardRig rig;
    // Needed only for what it leaves behind: 0909, filled to 09090000, stays in the valueToWrite
    // box. ActiveOn(-1) has no speed to choose a value by, so it writes that text to cell 4 and
    // returns false without a beep.
    rig.cards.WriteCell(QStringLiteral("10"), QStringLiteral("0909"));
    QVERIFY(!rig.cards.ActiveOn(-1));
    QCOMPARE(rig.cell(4), QStringLiteral("09090000"));
    QCOMPARE(rig.station.beepCount(), 0);
}

void TestCardOperations::formatCardWritesTheLayout_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("increment");
    QTest::addColumn<QString>("cell3");
    QTest::addColumn<QString>("numberAfter");

    // 12345 is 61 * 200 + 145. The remainder goes first, 145 as 91, then the quotient, 61 as 3D.
    // Numbers wrap at 40000, so 40001 further down is written like 1.
    QTest::newRow("12345") << "12345" << false << "913D0000"
                           << "12345";
    QTest::newRow("12345 increment") << "12345" << true << "913D0000"
                                     << "12346";
    QTest::newRow("40001 wraps") << "40001" << false << "01000000"
                                 << "40001";
    QTest::newRow("39999") << "39999" << true << "C7C70000"
                           << "40000";
    // Unreadable text counts as 0, so cell 3 gets zeros and the increment gives 1. The next row is
    // too large for an int and is written as 0 too, but keeps its text because increment is off.
    QTest::newRow("not a number") << "12a" << true << "00000000"
                                  << "1";
    QTest::newRow("beyond int") << "99999999999" << false << "00000000"
                                << "99999999999";
}

void TestCardOperations::formatCardWritesTheLayout() {
    QFETCH(QString, number);
    QFETCH(bool, increment);
    QFETCH(QString, cell3);
    QFETCH(QString, numberAfter);

    CardRig rig;
    rig.fillCard("AAAAAAAA");
    rig.setClock(9, 5, 3);
    const FormatResult result = rig.cards.FormatCard(number, increment);
    QVERIFY(result.ok);
    QCOMPARE(result.verifiedCells, 128);
    QCOMPARE(result.numberText, numberAfter);
    QCOMPARE(rig.station.beepCount(), 1);
    QVERIFY(!rig.link.isOpen());
    for (int i = 0; i < 128; ++i) {
        const QString expected = i == 1   ? QStringLiteral("00090503")
                                 : i == 3 ? cell3
                                 : i == 4 ? QStringLiteral("05000000")
                                          : QStringLiteral("00000000");
        QCOMPARE(rig.cell(i), expected);
    }
    // One write and one read-back per cell, in cell order.
    const QList<SentCommand> sent = rig.sent();
    // 128 cells with two commands each, and one beep at the end: 2 * 128 + 1.
    QCOMPARE(sent.size(), 257);
    for (int i = 0; i < 128; ++i) {
        QCOMPARE(sent[2 * i].code, 0x02);
        QCOMPARE(sent[2 * i].index, i);
        QCOMPARE(sent[2 * i + 1].code, 0x01);
        QCOMPARE(sent[2 * i + 1].index, i);
    }
    QCOMPARE(sent.last().code, 0x03);
}

void TestCardOperations::formatCardStopsAtFault_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("verified");

    // Cells are handled in order from 0, so the verified count is also the index of the cell that
    // failed. A read-only cell takes the command but keeps its old value, which the read-back then
    // shows.
    QTest::newRow("read-only cell 0") << "ro0" << 0;
    QTest::newRow("read-only cell 77") << "ro77" << 77;
    QTest::newRow("read-only cell 127") << "ro127" << 127;
    // Each cell costs two exchanges. Twenty cover cells 0 to 9, the 21st writes cell 10, and its
    // read-back finds no card, which leaves 10 verified.
    QTest::newRow("card away after 21 exchanges") << "away21" << 10;
    QTest::newRow("wrong reply code") << "code" << 0;
    QTest::newRow("no card") << "nocard" << 0;
    QTest::newRow("no station") << "nostation" << 0;
}

void TestCardOperations::formatCardStopsAtFault() {
    QFETCH(QString, fault);
    QFETCH(int, verified);

    CardRig rig;
    // On a blank card the read-only cells would already hold the zeros that the format writes
    // there, and the fault would pass the read-back.
    rig.fillCard("AAAAAAAA");
    if (fault.startsWith(QLatin1String("ro")))
        rig.station.setReadOnlyCell(fault.mid(2).toInt(), true);
    else if (fault.startsWith(QLatin1String("away")))
        rig.station.takeCardAwayAfter(fault.mid(4).toInt());
    else if (fault == QLatin1String("code"))
        rig.station.setReplyCode(0x00);
    else if (fault == QLatin1String("nocard"))
        rig.station.takeCardAway();
    else if (fault == QLatin1String("nostation"))
        rig.station.setConnected(false);

    // Increment is on, yet the number must stay 7: it moves on only after a complete format, so a
    // retry uses the same number.
    const FormatResult result = rig.cards.FormatCard(QStringLiteral("7"), true);
    QVERIFY(!result.ok);
    QCOMPARE(result.verifiedCells, verified);
    QCOMPARE(result.numberText, QStringLiteral("7"));
    QCOMPARE(rig.station.beepCount(), 0);
    QVERIFY(!rig.link.isOpen());
    // Nothing is written after the failing cell.
    const QList<int> writes = rig.indexes(0x02);
    // The failing cell's write has gone out before its check fails, hence one more than verified:
    // a fault at cell 77 leaves 78 writes.
    if (fault != QLatin1String("nostation"))
        QCOMPARE(writes.size(), verified + 1);
    else
        QVERIFY(writes.isEmpty());
    for (int i = verified + 1; i < 128; ++i)
        QCOMPARE(rig.cell(i), QStringLiteral("AAAAAAAA"));
}

// The writes column says how many of the cells 1 to 5 get written. Cell 3 holds the two number
// bytes, a zero byte and the suffix after the dot; 123 is 7B in hex.
void TestCardOperations::startCardCells_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("cell1");
    QTest::addColumn<QString>("cell3");
    QTest::addColumn<int>("writes");

    QTest::newRow("123") << "123"
                         << "10:20:30" << true << "00102030"
                         << "7B000000" << 5;
    QTest::newRow("123.5") << "123.5"
                           << "10:20:30" << true << "00102030"
                           << "7B000005" << 5;
    QTest::newRow("123.255") << "123.255"
                             << "10:20:30" << true << "00102030"
                             << "7B0000FF" << 5;
    // hex2(256) gives three characters, so the text for cell 3 is 7B0000100. The cell takes the
    // first eight, 7B000010, the check fails, and cells 4 and 5 are not written. A suffix that is
    // no number counts as 0 and does not fail.
    QTest::newRow("suffix 256 fails at cell 3") << "123.256"
                                                << "10:20:30" << false << "00102030"
                                                << "7B000010" << 3;
    QTest::newRow("suffix not a number") << "123.x"
                                         << "10:20:30" << true << "00102030"
                                         << "7B000000" << 5;
    QTest::newRow("12345") << "12345"
                           << "09:05:03" << true << "00090503"
                           << "913D0000" << 5;
    QTest::newRow("short clock text") << "1"
                                      << "10:2" << true << "00102000"
                                      << "01000000" << 5;
}

void TestCardOperations::startCardCells() {
    QFETCH(QString, number);
    QFETCH(QString, clock);
    QFETCH(bool, ok);
    QFETCH(QString, cell1);
    QFETCH(QString, cell3);
    QFETCH(int, writes);

    CardRig rig;
    rig.fillCard("AAAAAAAA");
    QCOMPARE(rig.cards.WriteStartCard(number, clock, false), ok);
    // The cells are written in rising order and the first that does not verify ends the row, so
    // the expected list is a prefix: 1, 2, 3 for writes = 3. The round brackets keep the macro
    // from splitting the list at its commas.
    QCOMPARE(rig.indexes(0x02), QList<int>({1, 2, 3, 4, 5}).mid(0, writes));
    QCOMPARE(rig.cell(0), QStringLiteral("AAAAAAAA"));
    QCOMPARE(rig.cell(1), cell1);
    QCOMPARE(rig.cell(2), QStringLiteral("00000000"));
    QCOMPARE(rig.cell(3), cell3);
    if (ok) {
        QCOMPARE(rig.cell(4), QStringLiteral("05000000"));
        QCOMPARE(rig.cell(5), QStringLiteral("00000000"));
    }
    // The last argument of WriteStartCard is false here, so no clearing runs and the old content
    // from cell 6 on must survive.
    QCOMPARE(rig.cell(6), QStringLiteral("AAAAAAAA"));
    QCOMPARE(rig.station.beepCount(), 0); // the start desk beeps, not the card write
    QVERIFY(!rig.link.isOpen());
}

void TestCardOperations::startCardClearingBisection_data() {
    QTest::addColumn<int>("lastPunch"); // punches in cells 6..lastPunch; 5 for none
    QTest::addColumn<QList<int>>("probes");
    QTest::addColumn<int>("clearedUpTo");

    // The search halves the range from 6 to 127, rounding down. 66, 36 and 21 are empty and lower
    // the upper bound; 13, 17, 19 and 20 are used and raise the lower one. It stops when the
    // bounds are neighbours, 20 and 21, and the lower bound is the last cell cleared.
    QTest::newRow("punches 6 to 20") << 20 << QList<int>{66, 36, 21, 13, 17, 19, 20} << 20;
    // Cell 6 is the first lower bound and is not probed itself, so it is cleared whether it holds
    // a punch or not. That is why this row and the next expect the same probes and clearing.
    QTest::newRow("no punches") << 5 << QList<int>{66, 36, 21, 13, 9, 7} << 6;
    QTest::newRow("one punch") << 6 << QList<int>{66, 36, 21, 13, 9, 7} << 6;
    // Every probe finds a used cell, so the lower bound climbs to 126 and meets the upper bound
    // 127. Cell 127 is neither probed nor cleared, and the last check of the test expects it
    // unchanged.
    QTest::newRow("punches to 127") << 127 << QList<int>{66, 96, 111, 119, 123, 125, 126} << 126;
    QTest::newRow("punches to 126") << 126 << QList<int>{66, 96, 111, 119, 123, 125, 126} << 126;
}

void TestCardOperations::startCardClearingBisection() {
    QFETCH(int, lastPunch);
    QFETCH(QList<int>, probes);
    QFETCH(int, clearedUpTo);

    CardRig rig;
    for (int i = 6; i <= lastPunch; ++i)
        rig.setCell(i, "1F103000");
    QVERIFY(rig.cards.WriteStartCard(QStringLiteral("5"), QStringLiteral("10:00:00"), true));

    // The probe reads come between the last read-back of cell 5 and the first clearing write.
    const QList<SentCommand> sent = rig.sent();
    QList<int> probeReads;
    // Cells 1 to 5 take a write and a read-back each, which are commands 0 to 9, so the first
    // probe is at 10. The loop ends at the first command that is not a read.
    for (qsizetype k = 10; k < sent.size() && sent[k].code == 0x01; ++k)
        probeReads.append(sent[k].index);
    QCOMPARE(probeReads, probes);
    QList<int> cleared;
    for (int i = 6; i <= clearedUpTo; ++i)
        cleared.append(i);
    QCOMPARE(rig.indexes(0x02), QList<int>({1, 2, 3, 4, 5}) + cleared);
    for (int i = 6; i < 127; ++i)
        QCOMPARE(rig.cell(i), QStringLiteral("00000000"));
    QCOMPARE(rig.cell(127),
             lastPunch == 127 ? QStringLiteral("1F103000") : QStringLiteral("00000000"));
}

void TestCardOperations::startCardClearsEvenWhenNumberFails() {
    CardRig rig;
    for (int i = 6; i <= 9; ++i)
        rig.setCell(i, "1F103000");
    // The start write puts zeros in cell 2, so on a blank card this fault would verify. The
    // AAAAAAAA set next makes the read-back differ.
    rig.station.setReadOnlyCell(2, true);
    rig.setCell(2, "AAAAAAAA");
    QVERIFY(!rig.cards.WriteStartCard(QStringLiteral("5"), QStringLiteral("10:00:00"), true));
    // Cells 3 to 5 are skipped once cell 2 fails, but the clearing still runs up to the last punch
    // in cell 9. The result stays false even though the clearing succeeds.
    QCOMPARE(rig.indexes(0x02), QList<int>({1, 2, 6, 7, 8, 9}));
    QCOMPARE(rig.cell(9), QStringLiteral("00000000"));

    // A clearing write that does not verify stops the clearing and fails the write.
    CardRig stuck;
    for (int i = 6; i <= 9; ++i)
        stuck.setCell(i, "1F103000");
    stuck.station.setReadOnlyCell(7, true);
    QVERIFY(!stuck.cards.WriteStartCard(QStringLiteral("5"), QStringLiteral("10:00:00"), true));
    QCOMPARE(stuck.indexes(0x02), QList<int>({1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(stuck.cell(8), QStringLiteral("1F103000"));
}

// fireAt counts pump calls. The pump runs once after each accepted exchange, so the number picks
// the exact command after which the link is closed.
void TestCardOperations::timerMidOperationFailsCleanly_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<bool>("beepTimer"); // the timer beeps (reopens and closes) or only closes
    QTest::addColumn<int>("fireAt");

    const Operation format(
        [](CardRig &r) { return r.cards.FormatCard(QStringLiteral("1"), true).ok; });
    const Operation start([](CardRig &r) {
        return r.cards.WriteStartCard(QStringLiteral("1"), QStringLiteral("10:00:00"), true);
    });
    const Operation readCard([](CardRig &r) {
        CardGrid grid;
        return r.cards.ReadCard(grid);
    });
    const Operation writeCard([](CardRig &r) { return r.cards.WriteCard(CardGrid()); });
    for (const bool beep : {false, true}) {
        const char *how = beep ? "beep" : "close";
        // A format makes two exchanges per cell: call 1 follows the write of cell 0, and by call
        // 120 cells 0 to 59 are done, so cell 60 would be next.
        QTest::addRow("format, %s after first write", how) << format << beep << 1;
        QTest::addRow("format, %s at cell 60", how) << format << beep << 120;
        // Call 3 follows the write of cell 2, before its read-back. Call 11 in the next row
        // follows the first probe, since ten exchanges belong to cells 1 to 5.
        QTest::addRow("start, %s in number cells", how) << start << beep << 3;
        QTest::addRow("start, %s while probing", how) << start << beep << 11;
        // Reading takes one exchange per row, so call 100 follows row 99. Writing takes two, so
        // call 61 follows the write of row 30.
        QTest::addRow("read card, %s at row 100", how) << readCard << beep << 100;
        QTest::addRow("write card, %s at row 30", how) << writeCard << beep << 61;
    }
}

void TestCardOperations::timerMidOperationFailsCleanly() {
    QFETCH(Operation, operation);
    QFETCH(bool, beepTimer);
    QFETCH(int, fireAt);

    CardRig rig;
    for (int i = 6; i <= 30; ++i)
        rig.setCell(i, "1F103000");
    rig.pump.fireAt = fireAt;
    // Runs inside the pump call, in the middle of the operation, just as a timer would fire while
    // events are handled.
    rig.pump.action = [&rig, beepTimer] {
        if (beepTimer)
            rig.link.StationBeep();
        else
            rig.link.CloseStation();
    };
    const int before = rig.station.exchangeCount();
    QVERIFY(!operation(rig));
    QVERIFY(rig.pump.calls >= fireAt);
    // The only beep is the timer's own; nothing goes out after the link was closed under us.
    QCOMPARE(rig.station.beepCount(), beepTimer ? 1 : 0);
    QVERIFY(!rig.link.isOpen());
    const QList<SentCommand> sent = rig.sent();
    // The operation must notice that its link was closed and stop, not reopen it and go on. Only
    // the exchanges up to fireAt count, plus the beep if the timer made one.
    QCOMPARE(rig.station.exchangeCount() - before, fireAt + (beepTimer ? 1 : 0));
    QVERIFY(!sent.isEmpty());
    if (beepTimer)
        QCOMPARE(sent.last().code, 0x03);
}

void TestCardOperations::readCardAndWriteCard() {
    CardRig rig;
    // The last byte is the cell's own index, so a row taken from the wrong cell shows up. 00, C0
    // and FF try zero and high bytes on their way to text.
    for (int i = 0; i < 128; ++i)
        rig.station.setCell(i, QByteArray::fromHex("00C0FF") + char(i));
    CardGrid grid;
    int rows = -1;
    QVERIFY(rig.cards.ReadCard(grid, &rows));
    QCOMPARE(rows, 128);
    QCOMPARE(rig.station.beepCount(), 1);
    QCOMPARE(grid.bytes[0x7F][0], QStringLiteral("00"));
    QCOMPARE(grid.bytes[0x7F][1], QStringLiteral("C0"));
    QCOMPARE(grid.bytes[0x7F][3], QStringLiteral("7F"));

    // The grid written back to a blank card gives the same card.
    CardRig blank;
    QVERIFY(blank.cards.WriteCard(grid, &rows));
    QCOMPARE(rows, 128);
    QCOMPARE(blank.station.beepCount(), 1);
    for (int i = 0; i < 128; ++i)
        QCOMPARE(blank.cell(i), rig.cell(i));

    // A read that stops keeps the later rows as they were, and does not beep.
    CardRig away;
    // With one exchange per row, 40 exchanges fill rows 0 to 39. The count is thus also the index
    // of the first row not read, which stays empty as in a new grid.
    away.station.takeCardAwayAfter(40);
    CardGrid partial;
    partial.bytes[50].fill(QStringLiteral("EE"));
    QVERIFY(!away.cards.ReadCard(partial, &rows));
    QCOMPARE(rows, 40);
    QCOMPARE(partial.bytes[39][0], QStringLiteral("00"));
    QCOMPARE(partial.bytes[40][0], QString());
    QCOMPARE(partial.bytes[50][0], QStringLiteral("EE"));
    QCOMPARE(away.station.beepCount(), 0);

    // A cell that does not keep its value stops the write there.
    CardRig stuck;
    // Cell 9 keeps 11111111 while the grid has 00C0FF09 for it. Rows 0 to 8 verify, so the count
    // is 9, but ten writes went out, the failed one included.
    stuck.station.setReadOnlyCell(9, true);
    stuck.setCell(9, "11111111");
    QVERIFY(!stuck.cards.WriteCard(grid, &rows));
    QCOMPARE(rows, 9);
    QCOMPARE(stuck.indexes(0x02).size(), 10);
    QCOMPARE(stuck.station.beepCount(), 0);
}

void TestCardOperations::gridInsertDeleteCopy() {
    CardGrid grid;
    for (int r = 0; r < CardGrid::Rows; ++r)
        grid.setCellValue(r, CardText::hex2(r).repeated(4));

    CardGrid inserted = grid;
    // Row 5 and the rows after it move down by one, and row 5 becomes zeros. The grid does not
    // grow: the old last row 7F drops out and 7E takes its place. At row 127 there is nothing to
    // move, only to blank.
    CardOperations::InsertInCard(inserted, 5);
    QCOMPARE(inserted.cellValue(4), QStringLiteral("04040404"));
    QCOMPARE(inserted.cellValue(5), QStringLiteral("00000000"));
    QCOMPARE(inserted.cellValue(6), QStringLiteral("05050505"));
    QCOMPARE(inserted.cellValue(127), QStringLiteral("7E7E7E7E"));
    CardOperations::InsertInCard(inserted, 127);
    QCOMPARE(inserted.cellValue(127), QStringLiteral("00000000"));

    CardGrid deleted = grid;
    CardOperations::DeleteInCard(deleted, 0);
    QCOMPARE(deleted.cellValue(0), QStringLiteral("01010101"));
    QCOMPARE(deleted.cellValue(126), QStringLiteral("7F7F7F7F"));
    QCOMPARE(deleted.cellValue(127), QStringLiteral("00000000"));

    // Rows outside the grid (no current row) change nothing.
    CardGrid same = grid;
    CardOperations::InsertInCard(same, -1);
    CardOperations::DeleteInCard(same, 128);
    QCOMPARE(same.bytes, grid.bytes);

    // Exactly 128 parts means that the line break stands between rows and does not follow the last
    // one. Each line is the row index and its four bytes, parted by tabs.
    const QStringList lines = CardOperations::CopyCard(grid).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 128);
    QCOMPARE(lines[0], QStringLiteral("00\t00\t00\t00\t00"));
    QCOMPARE(lines[127], QStringLiteral("7F\t7F\t7F\t7F\t7F"));
}

// The canonical form drops leading zeros from both parts, and a suffix of 0 together with its dot.
// Text that is not a start number comes back unchanged, so callers can pass anything.
void TestCardOperations::canonicalStartNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("canonical");
    QTest::newRow("plain") << "101"
                           << "101";
    QTest::newRow("leading zeros") << "0101"
                                   << "101";
    QTest::newRow("zero") << "000"
                          << "0";
    QTest::newRow("suffix") << "57.2"
                            << "57.2";
    QTest::newRow("suffix with zeros") << "057.02"
                                       << "57.2";
    QTest::newRow("suffix 0 is none") << "57.0"
                                      << "57";
    QTest::newRow("dot alone: no start number") << "57."
                                                << "57.";
    QTest::newRow("no start number: as it is") << "A12"
                                               << "A12";
    QTest::newRow("beyond a card: as it is") << "40000"
                                             << "40000";
}

void TestCardOperations::canonicalStartNumber() {
    QFETCH(QString, text);
    QFETCH(QString, canonical);
    QCOMPARE(CardText::canonicalStartNumber(text), canonical);
    // The card holds the same for both.
    if (CardText::isStartNumber(text)) {
        // Separate rigs, so neither write can affect the other. For 057.02 and 57.2 cell 3 is
        // 39000002 on both, 57 being 39 in hex.
        CardRig a;
        CardRig b;
        QVERIFY(a.cards.WriteStartCard(text, QStringLiteral("10:00:00"), false));
        QVERIFY(b.cards.WriteStartCard(canonical, QStringLiteral("10:00:00"), false));
        QCOMPARE(a.cell(3), b.cell(3));
    }
}

// A waiter given while an operation runs is called once it ends, in order, outside it; one
// given while the guard is free is called at once.
void TestCardOperations::guardCallsWaitersWhenFree() {
    CardOperationGuard guard;
    QStringList calls;
    guard.whenFree([&] { calls << QStringLiteral("free"); });
    QCOMPARE(calls, QStringList{QStringLiteral("free")});
    guard.run([&] {
        guard.whenFree([&] {
            QVERIFY(!guard.isBusy());
            calls << QStringLiteral("a");
        });
        guard.whenFree([&] { calls << QStringLiteral("b"); });
        QVERIFY(!guard.run([] {})); // refused inside
        calls << QStringLiteral("op");
    });
    // The waiters were handed over before op was added, yet come after it, because they wait for
    // the outer run to end. The brackets around the list are needed: the macro would split it at
    // the commas.
    QCOMPARE(calls, (QStringList{QStringLiteral("free"), QStringLiteral("op"), QStringLiteral("a"),
                                 QStringLiteral("b")}));
}

void TestCardOperations::cellTextHelpers() {
    QCOMPARE(CardText::numberBytes(12345), QStringLiteral("913D"));
    QCOMPARE(CardText::numberBytes(40001), QStringLiteral("0100"));
    QCOMPARE(CardText::cellNumber(QStringLiteral("913D0000")), 12345);
    // FF is more than any remainder of a division by 200, yet it is taken as it stands, so a
    // number read from a card can be above 39999.
    QCOMPARE(CardText::cellNumber(QStringLiteral("FFFF")), 255 + 200 * 255);
    QCOMPARE(CardText::cellNumber(QString()), 0);
    QCOMPARE(CardText::lastUsedCell(QStringLiteral("FF000000")), 127);
    QCOMPARE(CardText::lastUsedCell(QStringLiteral("zz")), 0);
    // Two digits are the least, not a limit. The suffix 256 of the start card rows fails through
    // this third character.
    QCOMPARE(CardText::hex2(256), QStringLiteral("100"));
    // The second argument is the fallback. Only bare digits up to 2147483647 count; a sign, a
    // leading space or a larger value gives 7.
    QCOMPARE(CardText::parseDecimal(QStringLiteral("-5"), 7), 7);
    QCOMPARE(CardText::parseDecimal(QStringLiteral(" 5"), 7), 7);
    QCOMPARE(CardText::parseDecimal(QStringLiteral("2147483647"), 7), 2147483647);
    QCOMPARE(CardText::parseDecimal(QStringLiteral("2147483648"), 7), 7);
    const QString full = QStringLiteral("FD 01 05 12 34 56 78 1E FE 00 ");
    QCOMPARE(CardText::parseCellReply(full, 5), QStringLiteral("12345678"));
    // A byte takes three characters with its space, so the seventh byte, 78, ends at character 20.
    // One character less cuts it to 7 and the reply is refused. The bytes after it are not needed.
    QCOMPARE(CardText::parseCellReply(full.left(20), 5), QStringLiteral("12345678"));
    QCOMPARE(CardText::parseCellReply(full.left(19), 5), QString());
    QCOMPARE(CardText::parseCellReply(full, 6), QString());
    QCOMPARE(CardText::parseCellReply(QStringLiteral("FD 02 05 12 34 56 78 1E FE "), 5), QString());
}

void TestCardOperations::cellReplyFromReport_data() {
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<int>("bytesRead");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    // In the report the reply code is at offset 3, the echoed index at 4 and the cell at 5 to 8,
    // so at least nine bytes must have been read.
    const QByteArray reply = QByteArray::fromHex("3F08FD0105ABCDEF019EFE");
    const QByteArray full = reply + QByteArray(StationFrame::ReportSize - reply.size(), '\0');
    const QString value = QStringLiteral("ABCDEF01");
    QTest::newRow("whole report") << full << 64 << 5 << value;
    QTest::newRow("read up to the last cell byte") << full << 9 << 5 << value;
    // The missing byte is there in the buffer, but the count says it was not received, and the
    // count decides.
    QTest::newRow("one cell byte short") << full << 8 << 5 << QString();
    QTest::newRow("short read") << full << 4 << 5 << QString();
    QTest::newRow("nothing read") << full << 0 << 5 << QString();
    QTest::newRow("read error") << full << -1 << 5 << QString();
    // Here the count is larger than the buffer, so the parser must stop at the buffer's end as
    // well.
    QTest::newRow("more read than the buffer holds") << full.left(9) << 64 << 5 << value;
    QTest::newRow("another cell echoed") << full << 64 << 6 << QString();
    QByteArray wrongCode = full;
    wrongCode[3] = '\x02';
    QTest::newRow("a write's reply") << wrongCode << 64 << 5 << QString();
    // Where char is signed, FF is -1, so the echoed byte has to be compared as unsigned to match
    // 255.
    QByteArray highIndex = full;
    highIndex[4] = '\xFF';
    QTest::newRow("index FF") << highIndex << 64 << 255 << value;
}

void TestCardOperations::cellReplyFromReport() {
    QFETCH(QByteArray, report);
    QFETCH(int, bytesRead);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(CardText::parseCellReply(report, bytesRead, index), expected);
    // The same as the response text gives.
    QCOMPARE(CardText::parseCellReply(StationFrame::responseText(report, bytesRead), index),
             expected);
}

QTEST_GUILESS_MAIN(TestCardOperations)
#include "test_cardoperations.moc"
