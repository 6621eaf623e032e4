// The permanent reader's tick: one line per laying of a card, and the output file.
#include "cardrig.h"
#include "permanentreader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The readers in these tests get this format, and the expected lines begin with 15.12.2026 and
// 10:00:00, the rig clock's reading until a test moves it.
const QString DateFormat = QStringLiteral("dd.MM.yyyy");

// A card as Format Card leaves it, with number 12345, and punches from cell 6.
void formattedCard(CardRig &rig, const QList<const char *> &punches = {}) {
    // Clearing first keeps punches of an earlier layout out of the new card.
    rig.station.clearCard();
    rig.setCell(1, "00090000");
    // The number lies in the first two bytes as low + 200 * high: 0x91 is 145 and 0x3D is 61, so
    // 61 * 200 + 145 = 12345.
    rig.setCell(3, "913D0000");
    // The first byte of cell 4 is the index of the last used cell. Without punches it is 5; two
    // punches fill cells 6 and 7 and make it 7. The reader takes its read range from it, so it has
    // to agree with the loop below.
    rig.station.setCell(4, QByteArray(1, char(5 + punches.size())) + QByteArray(3, '\0'));
    for (qsizetype i = 0; i < punches.size(); ++i)
        rig.setCell(int(6 + i), punches[i]);
}

// A missing file and an empty one both give an empty array, so comparing with non-empty content
// also proves that the file exists.
QByteArray fileContent(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The tests call the tick by hand, so no event loop or waiting is involved. A laying moves the
// reader from Waiting to Handled, and a tick that finds no card moves it back. A finished line
// stays pending until a tick can write it to the output file.
class TestPermanentReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineOfACard_data();
    void lineOfACard();
    void oneLinePerLaying();
    void failedReadWaitsForTheNextLaying();
    void outputFileAppendedWithCrLf();
    void unwritableFileIsRetried();
    void noFileKeepsLinesPending();
    void stopDuringATick();
};

void TestPermanentReader::lineOfACard_data() {
    QTest::addColumn<QStringList>("punches");
    QTest::addColumn<QString>("line");

    QTest::newRow("no punches") << QStringList() << "15.12.2026;10:00:00;12345";
    // The first byte is the control and the other three are the time, written as decimal digits in
    // hex: 1F is 31 and 100509 is 10:05:09. F0 is printed as F.
    QTest::newRow("control and finish") << QStringList({"1F100509", "F0102030"})
                                        << "15.12.2026;10:00:00;12345;31;10:05:09;F;10:20:30";
    // F1 is printed as S, the all-zero cell adds nothing to the line, and F3 has no letter, so it
    // appears as the plain number 243.
    QTest::newRow("start, clearing, empty cell")
        << QStringList({"F1095900", "00000000", "F3095800"})
        << "15.12.2026;10:00:00;12345;S;09:59:00;243;09:58:00";
}

void TestPermanentReader::lineOfACard() {
    QFETCH(QStringList, punches);
    QFETCH(QString, line);

    CardRig rig;
    // The pointers in hex point into these arrays, so the list has to live unchanged until
    // formattedCard returns.
    QList<QByteArray> bytes;
    QList<const char *> hex;
    for (const QString &p : punches)
        bytes.append(p.toLatin1());
    for (const QByteArray &b : bytes)
        hex.append(b.constData());
    formattedCard(rig, hex);
    PermanentReader reader(rig.cards, rig.clock, DateFormat);
    // The read log checked below holds cell 4 once, so starting must not run a tick by itself.
    reader.start();
    QVERIFY(reader.PermReaderTimer().isEmpty()); // no file chosen
    QCOMPARE(reader.pendingLines(), QStringList{line});
    QCOMPARE(reader.cardState(), PermanentReader::CardState::Handled);
    QCOMPARE(rig.station.beepCount(), 1);
    // Cell 4, then cell 3, then cells 5 up to the last used one.
    QList<int> reads{4, 3};
    // Cell 4 comes first because it tells how far to read. Two punches give the reads 4, 3, 5, 6,
    // 7.
    for (int i = 5; i <= 5 + punches.size(); ++i)
        reads.append(i);
    QCOMPARE(rig.indexes(0x01), reads);
    // The tick closes the link when it is done, so the station is not held between ticks.
    QVERIFY(!rig.link.isOpen());
}

void TestPermanentReader::oneLinePerLaying() {
    CardRig rig;
    formattedCard(rig);
    PermanentReader reader(rig.cards, rig.clock, DateFormat);
    for (int tick = 0; tick < 5; ++tick)
        reader.PermReaderTimer();
    QCOMPARE(reader.pendingLines().size(), 1);
    QCOMPARE(rig.station.beepCount(), 1);
    // Ticks with the card left there read cell 4 only.
    rig.station.clearLog();
    // Reading cell 4 is how a tick finds out whether a card is there. A handled card costs this
    // one read and gives no second line or beep.
    reader.PermReaderTimer();
    QCOMPARE(rig.indexes(0x01), QList<int>{4});

    rig.station.takeCardAway();
    // The tick without a card is what ends the laying. Without it the card laid next would count
    // as the one already handled.
    reader.PermReaderTimer();
    QCOMPARE(reader.cardState(), PermanentReader::CardState::Waiting);
    rig.station.layCard();
    // The line carries the time of the tick that read the card, so moving the clock tells the two
    // layings apart.
    rig.clock.setTimeOfDay(QTime(10, 1, 2));
    reader.PermReaderTimer();
    QCOMPARE(reader.pendingLines(),
             QStringList({"15.12.2026;10:00:00;12345", "15.12.2026;10:01:02;12345"}));
}

void TestPermanentReader::failedReadWaitsForTheNextLaying() {
    CardRig rig;
    // Two punches make 7 the last used cell, so the read would need cells 4, 3, 5, 6 and 7 and
    // breaks off at cell 6.
    formattedCard(rig, {"1F100507", "1F100508"});
    rig.station.takeCardAwayAfter(3); // cell 4, cell 3, cell 5, then gone
    PermanentReader reader(rig.cards, rig.clock, DateFormat);
    reader.PermReaderTimer();
    QVERIFY(reader.pendingLines().isEmpty());
    QCOMPARE(rig.station.beepCount(), 0);
    // A failed read also counts as handled: no partial line, no beep, and no new attempt while the
    // same laying lasts.
    QCOMPARE(reader.cardState(), PermanentReader::CardState::Handled);
    QVERIFY(!rig.link.isOpen());

    // Laid again without a tick in between: still the same laying, nothing is read.
    rig.station.layCard();
    reader.PermReaderTimer();
    QVERIFY(reader.pendingLines().isEmpty());

    rig.station.takeCardAway();
    reader.PermReaderTimer();
    rig.station.layCard();
    reader.PermReaderTimer();
    QCOMPARE(reader.pendingLines().size(), 1);

    // No station: every tick finds no card.
    CardRig none;
    none.station.setConnected(false);
    PermanentReader idle(none.cards, none.clock, DateFormat);
    idle.PermReaderTimer();
    QCOMPARE(idle.cardState(), PermanentReader::CardState::Waiting);
    QVERIFY(idle.pendingLines().isEmpty());
}

void TestPermanentReader::outputFileAppendedWithCrLf() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reader.csv"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("earlier\r\n");
    }
    CardRig rig;
    formattedCard(rig, {"1F100507"});
    PermanentReader reader(rig.cards, rig.clock, DateFormat);
    reader.setOutputFileName(path);
    const QString line = QStringLiteral("15.12.2026;10:00:00;12345;31;10:05:07");
    // The tick returns the lines it has just written, and they move from the pending list to the
    // written one.
    QCOMPARE(reader.PermReaderTimer(), QStringList{line});
    QVERIFY(reader.pendingLines().isEmpty());
    QCOMPARE(reader.writtenLines(), QStringList{line});
    QCOMPARE(fileContent(path), "earlier\r\n" + line.toLatin1() + "\r\n");

    // A file that does not exist yet is created.
    const QString fresh = dir.filePath(QStringLiteral("fresh.csv"));
    reader.setOutputFileName(fresh);
    rig.station.takeCardAway();
    reader.PermReaderTimer();
    rig.station.layCard();
    reader.PermReaderTimer();
    // A new file name affects later lines only. The fresh file gets the second line alone, while
    // writtenLines() keeps counting across both files.
    QCOMPARE(fileContent(fresh), line.toLatin1() + "\r\n");
    QCOMPARE(reader.writtenLines().size(), 2);
}

void TestPermanentReader::unwritableFileIsRetried() {
    QTemporaryDir dir;
    // A folder that does not exist yet stands for a file that cannot be opened.
    const QString path = dir.filePath(QStringLiteral("later/reader.csv"));
    CardRig rig;
    formattedCard(rig);
    PermanentReader reader(rig.cards, rig.clock, DateFormat);
    reader.setOutputFileName(path);
    QVERIFY(reader.PermReaderTimer().isEmpty());
    QVERIFY(reader.PermReaderTimer().isEmpty());
    // The second tick tries the same line again, without dropping it or adding it twice.
    QCOMPARE(reader.pendingLines().size(), 1);
    QVERIFY(reader.writtenLines().isEmpty());

    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("later")));
    // The card is already handled, so this tick reads no new line and just writes the one that was
    // waiting.
    QCOMPARE(reader.PermReaderTimer().size(), 1);
    QVERIFY(reader.pendingLines().isEmpty());
    QCOMPARE(fileContent(path), QByteArray("15.12.2026;10:00:00;12345\r\n"));
    // Written once only.
    reader.PermReaderTimer();
    QCOMPARE(fileContent(path).count('\n'), 1);
}

void TestPermanentReader::noFileKeepsLinesPending() {
    CardRig rig;
    formattedCard(rig);
    PermanentReader reader(rig.cards, rig.clock, DateFormat);
    for (int laying = 0; laying < 3; ++laying) {
        rig.station.layCard();
        reader.PermReaderTimer();
        rig.station.takeCardAway();
        // This tick ends the laying, so the next pass counts as a new one and three passes give
        // three lines.
        reader.PermReaderTimer();
    }
    QCOMPARE(reader.pendingLines().size(), 3);
    QVERIFY(reader.writtenLines().isEmpty());
    QVERIFY(reader.writePending().isEmpty());
}

void TestPermanentReader::stopDuringATick() {
    // The operator stops the reader while a tick reads a card (the pump runs the click).
    CardRig rig;
    formattedCard(rig, {"1F100507"});
    PermanentReader reader(rig.cards, rig.clock, DateFormat);
    reader.start();
    rig.pump.fireAt = 2;
    // A failing QVERIFY in here leaves just the lambda, but the test is still marked as failed.
    rig.pump.action = [&] {
        reader.stop();
        QVERIFY(reader.PermReaderTimer().isEmpty()); // a nested tick does nothing
    };
    reader.PermReaderTimer();
    QVERIFY(!reader.isRunning());
    // Stopping does not cut off the tick under way: the card is read to its end, its line is kept
    // and the station beeps once.
    QCOMPARE(reader.pendingLines().size(), 1);
    QCOMPARE(rig.station.beepCount(), 1);
}

QTEST_GUILESS_MAIN(TestPermanentReader)
#include "test_permanentreader.moc"
