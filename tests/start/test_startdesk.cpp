// The start desk's logic on the simulated station with a manual clock and a driven pump.
#include "competitortable.h"
#include "mainclock.h"
#include "startdesk.h"
#include "station/cardrig.h"
#include "tone.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "filelock.h"

#include <functional>
#include <memory>
#include <tuple>
#include <utility>

namespace {

// The desk's waits (for the start log's lock): runs `action` at the first one.
class WaitingPump final : public EventPump {
public:
    void processEvents() override {}
    void wait(int) override {
        ++waits;
        if (action)
            std::exchange(action, nullptr)();
    }
    int waits = 0;
    std::function<void()> action;
};

struct Desk {
    CardRig rig;
    WaitingPump logPump;
    TCompetitorTable table;
    QTemporaryDir dir;
    std::unique_ptr<StartDesk> desk;

    RecordingTone tone;
    explicit Desk(int days = 1) {
        table.SetDayCount(days);
        desk = std::make_unique<StartDesk>(table, rig.link, rig.cards, rig.clock, logPump);
        desk->setErrorTone(&tone);
        // Every exchange takes a real station's round trip (let pass by the rig's pump).
        rig.station.setLatency(RoundTripMs, rig.pump);
    }
    static constexpr int RoundTripMs = 20;
    QString db() const { return dir.filePath(QStringLiteral("event.riridur")); }
    QString logPath() const { return dir.filePath(QStringLiteral("StartLog.txt")); }

    void add(const QString &number, const QString &start,
             const QString &cls = QStringLiteral("M21"),
             const QString &surname = QStringLiteral("Ivanov")) {
        const int row = table.AddBlankRecord(table.NewCompetitorKey());
        table.SetFieldValue(row, QStringLiteral("NUMBER"), number);
        table.SetFieldValue(row, QStringLiteral("START"), start);
        table.SetFieldValue(row, QStringLiteral("CLASS"), cls);
        table.SetFieldValue(row, QStringLiteral("SURNAME"), surname);
        table.SetFieldValue(row, QStringLiteral("NAME"), QStringLiteral("N") + number);
    }
    // Three start times a minute apart: 101-102 at 10:00, 201-203 at 10:01, 301 at 10:02.
    void addThreeStarts() {
        add(QStringLiteral("101"), QStringLiteral("10:00:00"));
        add(QStringLiteral("102"), QStringLiteral("10:00:00"), QStringLiteral("W21"));
        add(QStringLiteral("203"), QStringLiteral("10:01:00"));
        add(QStringLiteral("201"), QStringLiteral("10:01:00"));
        add(QStringLiteral("202"), QStringLiteral("10:01:00"));
        add(QStringLiteral("301"), QStringLiteral("10:02:00"));
    }
    void enter(int day = 1) { desk->enter(db(), day); }
    void check(int h, int m, int s) {
        rig.setClock(h, m, s);
        desk->checkCard();
    }
    QStringList shownNumbers() const {
        QStringList out;
        for (const QString &c : desk->gridCells()) {
            if (!c.isEmpty())
                out.append(c);
        }
        return out;
    }
    QByteArray log() const {
        QFile f(logPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeLog(const QByteArray &bytes) {
        QFile f(logPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void type(const QString &digits) {
        for (const QChar c : digits) {
            for (int r = 0; r < StartDesk::KeyRows; ++r) {
                for (int col = 0; col < StartDesk::KeyColumns; ++col) {
                    if (StartDesk::KeyCaption(r, col) == QString(c))
                        desk->pressKey(r, col);
                }
            }
        }
    }
    StartDesk::StartResult cardKey() {
        return desk->pressKey(StartDesk::CardKeyRow, StartDesk::CardKeyColumn);
    }
};

} // namespace

class TestStartDesk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The grid shows a start time's group through its start second and moves on at the first
    // check after it; line 2 shows the group after while the signal counts to the next one.
    void groupsSwitchAfterTheStartSecond() {
        Desk d;
        d.addThreeStarts();
        d.enter();
        QCOMPARE(d.desk->startLineTime(), QStringLiteral("--:--:--"));
        QVERIFY(d.desk->cardCheckTimer().isActive());
        QCOMPARE(d.desk->cardCheckTimer().interval(), 300);

        d.check(9, 59, 30);
        QCOMPARE(d.desk->startLineTime(), QStringLiteral("10:00:00"));
        QCOMPARE(d.desk->shownStartTime(), QStringLiteral("10:00:00"));
        QCOMPARE(d.shownNumbers(), (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
        QCOMPARE(d.desk->callUp(), QStringLiteral("10:00"));
        d.check(10, 0, 0);
        QCOMPARE(d.desk->shownStartTime(), QStringLiteral("10:00:00"));
        d.check(10, 0, 1);
        QCOMPARE(d.desk->startLineTime(), QStringLiteral("10:01:00"));
        QCOMPARE(d.shownNumbers(), (QStringList{QStringLiteral("201"), QStringLiteral("202"),
                                                QStringLiteral("203")}));

        d.desk->setLineText(QStringLiteral("2"));
        d.check(10, 0, 1);
        QCOMPARE(d.desk->startLineTime(), QStringLiteral("10:01:00"));
        QCOMPARE(d.desk->shownStartTime(), QStringLiteral("10:02:00"));

        Desk e;
        e.addThreeStarts();
        e.enter();
        e.desk->setLineText(QStringLiteral("2"));
        e.check(9, 59, 30);
        QCOMPARE(e.desk->startLineTime(), QStringLiteral("10:00:00"));
        QCOMPARE(e.desk->shownStartTime(), QStringLiteral("10:01:00"));
        QCOMPARE(e.desk->callUp(), QStringLiteral("10:01"));
    }

    // The next start time the desk sets is what the main clock's start signal counts down to:
    // short tones in the four seconds before 10:00:00, the long one at it, and the next target
    // only after the start second.
    void startSignalCountsDownToTheNextStartTime() {
        Desk d;
        d.addThreeStarts();
        RecordingTone tone;
        MainClock mainClock(d.rig.clock, tone, d.logPump);
        QObject::connect(d.desk.get(), &StartDesk::startLineTimeChanged, &mainClock,
                         [&](const QString &t) { mainClock.setStartLineTime(t); });
        mainClock.setSignalEnabled(true);
        d.enter();
        for (int s = 55; s <= 61; ++s) {
            d.rig.setClock(9 + s / 60, 59 * (1 - s / 60), s % 60);
            mainClock.MainTimerTimer();
            d.desk->checkCard();
        }
        using Tones = QList<QPair<int, int>>;
        const QPair<int, int> shortTone{MainClock::ShortToneHz, MainClock::ShortToneMs};
        QCOMPARE(tone.played(), (Tones{shortTone,
                                       shortTone,
                                       shortTone,
                                       shortTone,
                                       {MainClock::LongToneHz, MainClock::LongToneMs}}));
        QCOMPARE(mainClock.startLineTime(), QStringLiteral("10:01:00"));
    }

    // No refresh between start times: the big clock keeps what a start removed from it.
    void refreshOnlyWhenTheNextStartTimeHasPassed() {
        Desk d;
        d.addThreeStarts();
        d.enter();
        d.check(9, 59, 30);
        QSignalSpy grids(d.desk.get(), &StartDesk::gridChanged);
        d.check(9, 59, 31);
        d.check(9, 59, 59);
        QCOMPARE(grids.size(), 0);
        d.desk->checkCard(true);
        QCOMPARE(grids.size(), 1);
    }

    // More lines than start times left: the big clock empties, the grid keeps its content.
    void lineBeyondTheLastStartTime() {
        Desk d;
        d.addThreeStarts();
        d.enter();
        d.check(10, 0, 30);
        QCOMPARE(d.desk->bigClockNumbers().size(), 3);
        d.desk->setLineText(QStringLiteral("3"));
        d.check(10, 0, 31);
        QCOMPARE(d.desk->shownStartTime(), QStringLiteral("10:01:00"));
        QCOMPARE(d.shownNumbers().size(), 3);
        QVERIFY(d.desk->bigClockNumbers().isEmpty());
        QVERIFY(d.desk->bigClockClasses().isEmpty());
        QVERIFY(d.desk->callUp().isEmpty());
        // Past the last start time nothing is later: the same.
        d.desk->setLineText(QStringLiteral("x")); // not a number: line 1
        d.check(10, 5, 0);
        QCOMPARE(d.desk->shownStartTime(), QStringLiteral("10:01:00"));
    }

    void gridSize_data() {
        QTest::addColumn<int>("numbers");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("0") << 0 << 2 << 2;
        QTest::newRow("1") << 1 << 2 << 2;
        QTest::newRow("4") << 4 << 2 << 2;
        QTest::newRow("5") << 5 << 3 << 2;
        QTest::newRow("7") << 7 << 3 << 3;
        QTest::newRow("10") << 10 << 4 << 3;
        QTest::newRow("13") << 13 << 4 << 4;
        QTest::newRow("40") << 40 << 7 << 6;
    }
    void gridSize() {
        QFETCH(int, numbers);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QCOMPARE(StartTimeGroups::GridSize(numbers), std::make_pair(columns, rows));
    }

    // Numbers in number order (not text order), row by row; a competitor without a number is an
    // empty cell and an empty line of the big clock; names, classes sorted and distinct.
    void gridAndBigClockContents() {
        Desk d;
        d.add(QStringLiteral("10"), QStringLiteral("10:00:00"), QStringLiteral("W21"),
              QStringLiteral("Petrova"));
        d.add(QStringLiteral("9"), QStringLiteral("10:00:00"), QStringLiteral("m21"));
        d.add(QStringLiteral("100"), QStringLiteral("10:00:00"), QStringLiteral("M21"));
        d.add(QStringLiteral(" "), QStringLiteral("10:00:00"), QStringLiteral("M35"));
        d.add(QStringLiteral("11"), QStringLiteral("10:00:00"), QStringLiteral("M21"));
        d.add(QStringLiteral("5"), QStringLiteral(" ")); // no start time: never due
        d.enter();
        d.check(9, 0, 0);
        QCOMPARE(d.desk->gridColumns(), 3);
        QCOMPARE(d.desk->gridRows(), 2);
        QCOMPARE(d.desk->gridCells(),
                 (QStringList{QString(), QStringLiteral("9"), QStringLiteral("10"),
                              QStringLiteral("11"), QStringLiteral("100"), QString()}));
        QCOMPARE(d.desk->cellText(1, 1), QStringLiteral("100"));
        QCOMPARE(
            d.desk->bigClockNumbers(),
            (QStringList{QString(), QStringLiteral("9    Ivanov N9"),
                         QStringLiteral("10    Petrova N10"), QStringLiteral("11    Ivanov N11"),
                         QStringLiteral("100    Ivanov N100")}));
        QCOMPARE(d.desk->bigClockClasses(),
                 (QStringList{QStringLiteral("m21"), QStringLiteral("W21")}));
    }

    // Start time texts of every kind (the usual "HH:MM:SS", shorter ones, texts differing only in
    // case, none) and numbers of every kind (lengths, suffixes, blanks, longer than the padding,
    // letters): each group's key and its numbers in the padded order, however the rows lie.
    void groupKeysAndNumberOrder() {
        TCompetitorTable table;
        const QList<std::pair<const char *, const char *>> rows = {{"100", "10:00:00"},
                                                                   {"9", "10:00:00"},
                                                                   {"57.2", "10:00:00"},
                                                                   {"57", "10:00:00"},
                                                                   {"5:1", "10:00:00"},
                                                                   {"12", "9:00:00"},
                                                                   {"3", "09:30:00"},
                                                                   {"1234567890", "09:30:00"},
                                                                   {"44", "09:30:00"},
                                                                   {"b2", "End"},
                                                                   {"A1", "end"},
                                                                   {"a3", "End"},
                                                                   {"7", ""},
                                                                   {"", "10:00:00"},
                                                                   {"8", "10:00:00"},
                                                                   {"100", "10:00:00"}};
        for (const auto &[number, start] : rows) {
            const int row = table.AddBlankRecord(table.NewCompetitorKey());
            table.SetFieldValue(row, QStringLiteral("NUMBER"), QString::fromUtf8(number));
            table.SetFieldValue(row, QStringLiteral("START"), QString::fromUtf8(start));
        }
        StartTimeGroups groups;
        groups.build(table);
        QStringList keys;
        QList<QStringList> numbers;
        for (int i = 0; i < groups.count(); ++i) {
            keys.append(groups.keyAt(i));
            numbers.append(groups.numbersAt(i));
        }
        QCOMPARE(keys, (QStringList{QStringLiteral(" "), QStringLiteral("09:30:00"),
                                    QStringLiteral("10:00:00"), QStringLiteral("9:00:00"),
                                    QStringLiteral("End")}));
        QCOMPARE(numbers,
                 (QList<QStringList>{
                     {QStringLiteral("7")},
                     {QStringLiteral("3"), QStringLiteral("44"), QStringLiteral("1234567890")},
                     {QStringLiteral(" "), QStringLiteral("8"), QStringLiteral("9"),
                      QStringLiteral("57"), QStringLiteral("100"), QStringLiteral("100"),
                      QStringLiteral("5:1"), QStringLiteral("57.2")},
                     {QStringLiteral("12")},
                     {QStringLiteral("A1"), QStringLiteral("a3"), QStringLiteral("b2")}}));
    }

    // The big clock's rows: the first row of each number (a number in two rows, one missing,
    // the empty text, duplicates asked for), also when many numbers are asked for at once.
    void firstRowsOfNumbers() {
        TCompetitorTable table;
        const auto add = [&](const QString &number) {
            const int row = table.AddBlankRecord(table.NewCompetitorKey());
            table.SetFieldValue(row, QStringLiteral("NUMBER"), number);
        };
        for (const char *n : {"5", "12", "5", "7.1", "", "12"})
            add(QString::fromUtf8(n));
        const QHash<QString, int> few = StartTimeGroups::FirstRows(
            {QStringLiteral("12"), QStringLiteral("5"), QStringLiteral("5"), QString(),
             QStringLiteral("7.1"), QStringLiteral("99")},
            table);
        QCOMPARE(few, (QHash<QString, int>{{QStringLiteral("5"), 0},
                                           {QStringLiteral("12"), 1},
                                           {QStringLiteral("7.1"), 3},
                                           {QStringLiteral("99"), -1}}));

        table.Clear();
        QStringList wanted;
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 1; i <= 300; ++i)
                add(QString::number(i));
        for (int i = 300; i >= 1; --i)
            wanted.append(QString::number(i));
        const QHash<QString, int> many = StartTimeGroups::FirstRows(wanted, table);
        QCOMPARE(many.size(), 300);
        for (int i = 1; i <= 300; ++i)
            QCOMPARE(many.value(QString::number(i), -2), i - 1);
    }

    // Typing on the keypad and the card key: the card holds the time and number, the station
    // beeps, the log has the line, the number shows started everywhere.
    void startWritesCardLogsAndMarks() {
        Desk d;
        d.addThreeStarts();
        d.enter();
        d.check(9, 59, 58);
        QCOMPARE(d.desk->cardKeyCaption(), QStringLiteral("OK"));
        for (int cell = 6; cell <= 10; ++cell)
            d.rig.setCell(cell, "21095930"); // old punches
        d.type(QStringLiteral("1012"));
        d.desk->pressKey(0, 2); // Bs
        QCOMPARE(d.desk->numberText(), QStringLiteral("101"));
        d.rig.setClock(9, 59, 59);
        QCOMPARE(d.cardKey(), StartDesk::StartResult::Started);

        QCOMPARE(d.rig.cell(1), QStringLiteral("00095959"));
        QCOMPARE(d.rig.cell(3), QStringLiteral("65000000"));
        QCOMPARE(d.rig.cell(4), QStringLiteral("05000000"));
        QCOMPARE(d.rig.cell(10), QStringLiteral("00000000"));
        QCOMPARE(d.rig.station.beepCount(), 1);
        QCOMPARE(d.log(), QByteArray("101\t09:59:59\t1\r\n"));
        QVERIFY(d.desk->numberText().isEmpty());
        QCOMPARE(d.desk->startedCount(), 1);
        QVERIFY(d.desk->isStarted(QStringLiteral("101")));
        QCOMPARE(d.desk->history().last(),
                 (StartLogEntry{QStringLiteral("101"), QStringLiteral("09:59:59")}));
        QCOMPARE(d.desk->bigClockNumbers(), QStringList{QStringLiteral("102    Ivanov N102")});
        QVERIFY(d.desk->cardCheckTimer().isActive());

        // Without "Clearing" the punches stay.
        d.desk->setClearing(false);
        d.rig.setCell(10, "21095930");
        d.desk->setNumberText(QStringLiteral("102"));
        QCOMPARE(d.desk->startNumber(), StartDesk::StartResult::Started);
        QCOMPARE(d.rig.cell(10), QStringLiteral("21095930"));
    }

    void plusOne_data() {
        QTest::addColumn<QString>("before"); // the last start; empty: none
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty history") << QString() << QStringLiteral("1");
        QTest::newRow("after 57") << QStringLiteral("57") << QStringLiteral("58");
        QTest::newRow("after 57.2") << QStringLiteral("57.2") << QStringLiteral("1");
    }
    void plusOne() {
        QFETCH(QString, before);
        QFETCH(QString, expected);
        Desk d;
        if (!before.isEmpty())
            d.writeLog((before + QStringLiteral("\t09:00:00\t1\r\n")).toUtf8());
        d.enter();
        d.check(9, 30, 0);
        QCOMPARE(d.desk->pressKey(0, 0), StartDesk::StartResult::Started);
        QCOMPARE(d.desk->history().last().number, expected);
    }

    // 57.2 is logged and counted as 57.2; the cell of 57 does not show started.
    void suffixNumber() {
        Desk d;
        d.add(QStringLiteral("57"), QStringLiteral("10:00:00"));
        d.enter();
        d.check(9, 59, 0);
        d.type(QStringLiteral("57.2"));
        QCOMPARE(d.cardKey(), StartDesk::StartResult::Started);
        QCOMPARE(d.rig.cell(3), QStringLiteral("39000002"));
        QCOMPARE(d.log(), QByteArray("57.2\t09:59:00\t1\r\n"));
        QVERIFY(d.desk->isStarted(QStringLiteral("57.2")));
        QVERIFY(!d.desk->isStarted(QStringLiteral("57")));
        QCOMPARE(d.desk->bigClockNumbers().size(), 1);
    }

    // A number the card cannot hold as it reads (letters, more than the card tells apart, a
    // suffix beyond a byte) is not started: the card would carry another number than the log.
    // Blanks typed around a number are not part of it.
    void numbersTheCardCannotHold_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("logged"); // empty: refused
        QTest::addColumn<QString>("cell3");
        QTest::newRow("blanks around")
            << QStringLiteral(" 57 ") << QStringLiteral("57") << QStringLiteral("39000000");
        QTest::newRow("largest") << QStringLiteral("39999") << QStringLiteral("39999")
                                 << QStringLiteral("C7C70000");
        QTest::newRow("suffix 255")
            << QStringLiteral("5.255") << QStringLiteral("5.255") << QStringLiteral("050000FF");
        QTest::newRow("too large") << QStringLiteral("40057") << QString() << QString();
        QTest::newRow("letters") << QStringLiteral("A12") << QString() << QString();
        QTest::newRow("suffix too large") << QStringLiteral("5.300") << QString() << QString();
        QTest::newRow("suffix not digits") << QStringLiteral("5.x") << QString() << QString();
    }
    void numbersTheCardCannotHold() {
        QFETCH(QString, typed);
        QFETCH(QString, logged);
        QFETCH(QString, cell3);
        Desk d;
        d.enter();
        d.check(9, 0, 0);
        d.rig.setCell(3, "11111111");
        d.desk->setNumberText(typed);
        const StartDesk::StartResult result = d.desk->startNumber();
        if (logged.isEmpty()) {
            QCOMPARE(result, StartDesk::StartResult::NotACardNumber);
            QCOMPARE(d.rig.cell(3), QStringLiteral("11111111"));
            QCOMPARE(d.rig.station.beepCount(), 0);
            QCOMPARE(d.log(), QByteArray());
            QCOMPARE(d.desk->numberText(), typed); // left for the operator to mend
        } else {
            QCOMPARE(result, StartDesk::StartResult::Started);
            QCOMPARE(d.rig.cell(3), cell3);
            QCOMPARE(d.log(), (logged + QStringLiteral("\t09:00:00\t1\r\n")).toUtf8());
        }
    }

    void sameNumberTwice() {
        Desk d;
        d.enter();
        d.check(9, 0, 0);
        for (int i = 0; i < 2; ++i) {
            d.desk->setNumberText(QStringLiteral("7"));
            QCOMPARE(d.desk->startNumber(), StartDesk::StartResult::Started);
        }
        QCOMPARE(d.log(), QByteArray("7\t09:00:00\t1\r\n7\t09:00:00\t1\r\n"));
        QCOMPARE(d.desk->history().size(), 2);
        QCOMPARE(d.desk->startedCount(), 1);
    }

    // At page entry: this day's starts, lines without a day for any day; pending lines too.
    void entryReadsTheDaysStarts() {
        Desk d(2);
        d.writeLog("1\t09:00:00\t1\r\n2\t09:01:00\t2\r\n3\t09:02:00\r\n4\t09:03:00\t2\r\n");
        d.enter(2);
        QCOMPARE(d.desk->history().size(), 3);
        QCOMPARE(d.desk->history().at(1).number, QStringLiteral("3"));
        QCOMPARE(d.desk->startedCount(), 3);
        d.enter(1);
        QCOMPARE(d.desk->startedCount(), 2);
        d.desk->leave();
        QVERIFY(d.desk->history().isEmpty());
        QVERIFY(!d.desk->cardCheckTimer().isActive());
        // The day picks the table's start times too.
        d.table.SetCurrentDay(2);
        d.add(QStringLiteral("8"), QStringLiteral("11:00:00"));
        d.table.SetCurrentDay(1);
        d.enter(1);
        d.check(10, 0, 0);
        QVERIFY(d.shownNumbers().isEmpty());
        d.table.SetCurrentDay(2);
        d.enter(2);
        d.check(10, 0, 0);
        QCOMPARE(d.shownNumbers(), QStringList{QStringLiteral("8")});
    }

    // No card, no number, or a number typed while the station has no card: nothing starts, by
    // any way.
    void nothingStartsWithoutCardOrNumber() {
        Desk d;
        d.addThreeStarts();
        d.enter();
        d.check(9, 59, 0);
        QCOMPARE(d.desk->startNumber(), StartDesk::StartResult::Nothing); // empty box
        d.rig.station.takeCardAway();
        d.check(9, 59, 1);
        QCOMPARE(d.desk->cardKeyCaption(), QString());
        d.rig.station.clearLog();
        d.type(QStringLiteral("101"));
        QCOMPARE(d.cardKey(), StartDesk::StartResult::NoCard);
        QCOMPARE(d.desk->numberText(), QStringLiteral("101")); // back for the card
        QCOMPARE(d.desk->touchCell(0, 0), StartDesk::StartResult::Nothing);
        QCOMPARE(d.desk->pressKey(0, 0), StartDesk::StartResult::NoCard); // +1
        QCOMPARE(d.desk->numberText(), QStringLiteral("1"));
        QVERIFY(d.rig.indexes(0x02).isEmpty());
        QCOMPARE(d.rig.station.beepCount(), 0);
        QVERIFY(!QFile::exists(d.logPath()));
        QCOMPARE(d.desk->startedCount(), 0);

        // The touch of a cell with the card back starts that cell's number.
        d.rig.station.layCard();
        d.check(9, 59, 2);
        QCOMPARE(d.desk->touchCell(1, 0), StartDesk::StartResult::Started);
        QCOMPARE(d.desk->history().last().number, QStringLiteral("102"));
    }

    // A card that does not take the number: no beep, no log line, the box keeps the number,
    // nothing else changes.
    void failedCardWriteChangesNothing() {
        Desk d;
        d.addThreeStarts();
        d.enter();
        d.check(9, 59, 0);
        d.rig.station.setReadOnlyCell(3, true);
        d.desk->setNumberText(QStringLiteral("101"));
        const QStringList bigClock = d.desk->bigClockNumbers();
        QSignalSpy history(d.desk.get(), &StartDesk::historyChanged);
        QCOMPARE(d.desk->startNumber(), StartDesk::StartResult::CardFailed);
        QCOMPARE(d.rig.station.beepCount(), 0);
        QVERIFY(!QFile::exists(d.logPath()));
        QCOMPARE(d.desk->numberText(), QStringLiteral("101"));
        QCOMPARE(d.desk->startedCount(), 0);
        QCOMPARE(history.size(), 0);
        QCOMPARE(d.desk->bigClockNumbers(), bigClock);
        QVERIFY(d.desk->cardCheckTimer().isActive());
    }

    // One cell read per check, through the station's guard: refused inside another operation.
    void cardCheckReadsOneCellThroughTheGuard() {
        Desk d;
        d.enter();
        d.rig.station.clearLog();
        d.desk->checkCard();
        QCOMPARE(d.rig.indexes(0x01), QList<int>{4});
        QCOMPARE(d.rig.indexes(0x02).size(), 0);
        d.rig.station.takeCardAway();
        d.rig.link.guard().run([&] { d.desk->checkCard(); });
        QCOMPARE(d.desk->cardKeyCaption(), QStringLiteral("OK")); // not read: as it was
        QCOMPARE(d.rig.indexes(0x01), QList<int>{4});
    }

    // A start asked for inside another card operation (the card check's read, a start being
    // written, a wait for the log's lock, an operation of the hardware page) is not run inside
    // it and not dropped: it runs once that operation has ended, once each, in the order asked.
    void startsAskedDuringAnotherOperationWaitTheirTurn() {
        Desk d;
        d.enter();
        d.check(9, 0, 0);
        QList<StartDesk::StartResult> inner;
        const auto askAt = [&](int call, const QString &number) {
            d.rig.pump.calls = 0;
            d.rig.pump.fireAt = call;
            d.rig.pump.action = [&, number] {
                d.desk->setNumberText(number);
                inner.append(d.desk->startNumber());
            };
        };
        // Inside the card check's read of cell 4.
        askAt(1, QStringLiteral("5"));
        d.desk->checkCard();
        QCOMPARE(inner, QList<StartDesk::StartResult>{StartDesk::StartResult::Queued});
        QCOMPARE(d.log(), QByteArray("5\t09:00:00\t1\r\n"));
        QCOMPARE(d.desk->queuedStarts(), 0);

        // Inside a start's card write: after it, in order; the card is written by each once.
        inner.clear();
        askAt(3, QStringLiteral("7"));
        d.desk->setNumberText(QStringLiteral("6"));
        QCOMPARE(d.desk->startNumber(), StartDesk::StartResult::Started);
        QCOMPARE(inner, QList<StartDesk::StartResult>{StartDesk::StartResult::Queued});
        QCOMPARE(d.log(), QByteArray("5\t09:00:00\t1\r\n6\t09:00:00\t1\r\n7\t09:00:00\t1\r\n"));
        QCOMPARE(d.rig.station.beepCount(), 3);
        QCOMPARE(d.rig.cell(3), QStringLiteral("07000000"));

        // Inside an operation of another page: run when the station is free again.
        d.rig.pump.action = nullptr;
        StartDesk::StartResult during = StartDesk::StartResult::Nothing;
        d.rig.link.guard().run([&] {
            d.desk->setNumberText(QStringLiteral("8"));
            during = d.desk->startNumber();
            QCOMPARE(d.rig.station.beepCount(), 3);
        });
        QCOMPARE(during, StartDesk::StartResult::Queued);
        QCOMPARE(d.rig.station.beepCount(), 4);
        QCOMPARE(d.desk->history().last().number, QStringLiteral("8"));

        // The card written, the log's lock held elsewhere: a second Enter (the box emptied by
        // the first) starts nothing, a number typed and entered meanwhile starts after it.
        DatabaseLock other;
        QCOMPARE(other.tryAcquire(StartLog::LockPathFor(d.logPath()).chopped(5)),
                 DatabaseLock::Outcome::Acquired);
        d.desk->setNumberText(QStringLiteral("9"));
        d.logPump.action = [&] {
            inner.clear();
            inner.append(d.desk->startNumber());
            d.desk->setNumberText(QStringLiteral("10"));
            inner.append(d.desk->startNumber());
            other.release();
        };
        QCOMPARE(d.desk->startNumber(), StartDesk::StartResult::Started);
        QCOMPARE(d.logPump.waits, 1);
        QCOMPARE(inner, (QList<StartDesk::StartResult>{StartDesk::StartResult::Nothing,
                                                       StartDesk::StartResult::Queued}));
        QVERIFY(d.log().endsWith("8\t09:00:00\t1\r\n9\t09:00:00\t1\r\n10\t09:00:00\t1\r\n"));
        QCOMPARE(d.rig.station.beepCount(), 6);

        // The page left and entered again while the desk waits: the start shows once.
        QVERIFY(other.tryAcquire(StartLog::LockPathFor(d.logPath()).chopped(5)) ==
                DatabaseLock::Outcome::Acquired);
        d.desk->setNumberText(QStringLiteral("11"));
        d.logPump.action = [&] {
            d.desk->leave();
            d.enter();
            other.release();
        };
        QCOMPARE(d.desk->startNumber(), StartDesk::StartResult::Started);
        QCOMPARE(d.desk->history().size(), 7);
        QCOMPARE(d.desk->history().last().number, QStringLiteral("11"));
    }

    // The log's folder gone: the desk keeps starting, the error shows, the starts stay in the
    // history; once the folder is back the next start writes them all, in order, once.
    void logFailureKeepsTheDeskStarting() {
        Desk d;
        const QString folder = d.dir.filePath(QStringLiteral("share"));
        QVERIFY(QDir().mkpath(folder));
        const QString db = folder + QStringLiteral("/event.riridur");
        d.desk->enter(db, 1);
        d.check(9, 0, 0);
        QVERIFY(QDir(folder).removeRecursively());
        QSignalSpy errors(d.desk.get(), &StartDesk::logErrorChanged);
        d.desk->setNumberText(QStringLiteral("1"));
        QCOMPARE(d.desk->startNumber(), StartDesk::StartResult::StartedNotLogged);
        QCOMPARE(errors.size(), 1);
        QVERIFY(!d.desk->logError().isEmpty());
        d.rig.setClock(9, 0, 5);
        d.desk->setNumberText(QStringLiteral("2"));
        QCOMPARE(d.desk->startNumber(), StartDesk::StartResult::StartedNotLogged);
        QCOMPARE(d.desk->startedCount(), 2);
        QCOMPARE(d.rig.station.beepCount(), 2);

        // Left and entered again meanwhile: the starts not yet logged still count.
        d.desk->enter(db, 1);
        QCOMPARE(d.desk->startedCount(), 2);

        QVERIFY(!d.desk->writePendingLog()); // still gone: the error stays
        QVERIFY(!d.desk->logError().isEmpty());
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!QDir(folder).exists(QStringLiteral("StartLog.txt")));
        d.check(9, 0, 9);
        d.desk->setNumberText(QStringLiteral("3"));
        QCOMPARE(d.desk->startNumber(), StartDesk::StartResult::Started);
        QVERIFY(d.desk->logError().isEmpty());
        QFile f(StartLog::PathFor(db));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("1\t09:00:00\t1\r\n2\t09:00:05\t1\r\n3\t09:00:09\t1\r\n"));
        d.desk->enter(db, 1);
        QCOMPARE(d.desk->history().size(), 3);
    }

    // Before a start that may be a mistake the desk asks, once, with every reason that holds;
    // yes writes the card, no writes nothing and gives the number back to the box.
    void questionsBeforeAStart_data() {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("reasons");
        QTest::addColumn<bool>("yes");
        const QList<std::tuple<const char *, const char *, int>> conditions = {
            {"none", "101", 0},
            {"already started", "101", StartQuestion::AlreadyStarted},
            {"no competitor", "999", StartQuestion::NoCompetitor},
            {"marked not started", "101", StartQuestion::MarkedNotStarted},
            {"same card", "101", StartQuestion::SameCard},
        };
        for (const auto &[condition, number, reasons] : conditions) {
            for (const bool yes : {true, false})
                QTest::addRow("%s, %s", condition, yes ? "yes" : "no")
                    << QString::fromLatin1(condition) << QString::fromLatin1(number) << reasons
                    << yes;
        }
    }
    void questionsBeforeAStart() {
        QFETCH(QString, condition);
        QFETCH(QString, number);
        QFETCH(int, reasons);
        QFETCH(bool, yes);
        Desk d;
        d.add(QStringLiteral("101"), QStringLiteral("10:00:00"));
        d.add(QStringLiteral("102"), QStringLiteral("10:00:00"));
        if (condition == QLatin1String("already started"))
            d.writeLog("101\t09:30:00\t1\r\n");
        if (condition == QLatin1String("marked not started"))
            d.table.SetFieldValue(0, QStringLiteral("ISSTART"), QStringLiteral("Not started"));
        d.enter();
        d.check(9, 59, 0);
        if (condition == QLatin1String("same card")) {
            d.desk->setNumberText(QStringLiteral("102"));
            QCOMPARE(d.desk->startNumber(), StartDesk::StartResult::Started);
        }
        QList<StartQuestion> asked;
        d.desk->setConfirm([&](const StartQuestion &q) {
            asked.append(q);
            return yes;
        });
        const QByteArray logBefore = d.log();
        const QString cellBefore = d.rig.cell(3);
        d.desk->setNumberText(number);
        const StartDesk::StartResult result = d.desk->startNumber();

        QCOMPARE(asked.size(), reasons ? 1 : 0);
        if (reasons) {
            QCOMPARE(asked.first().reasons, reasons);
            QCOMPARE(asked.first().number, number);
            if (reasons == StartQuestion::AlreadyStarted)
                QCOMPARE(asked.first().startedAt, QStringLiteral("09:30:00"));
            if (reasons == StartQuestion::SameCard)
                QCOMPARE(asked.first().lastNumber, QStringLiteral("102"));
            if (reasons == StartQuestion::MarkedNotStarted)
                QCOMPARE(asked.first().competitor, QStringLiteral("Ivanov N101"));
        }
        if (yes || !reasons) {
            QCOMPARE(result, StartDesk::StartResult::Started);
            QCOMPARE(d.log(), logBefore + number.toUtf8() + "\t09:59:00\t1\r\n");
            QVERIFY(d.desk->numberText().isEmpty());
        } else {
            QCOMPARE(result, StartDesk::StartResult::Declined);
            QCOMPARE(d.log(), logBefore);
            QCOMPARE(d.rig.cell(3), cellBefore);
            QCOMPARE(d.desk->numberText(), number);
            QVERIFY(d.tone.played().isEmpty()); // the operator chose it: no error sound
        }
    }

    // The same card is asked about until a card check finds the station empty; a double tap
    // of "+1" (the second asked for while the first is written) starts the next number only
    // when the question is answered yes.
    void secondStartOnTheSameCard() {
        Desk d;
        d.add(QStringLiteral("1"), QStringLiteral("10:00:00"));
        d.add(QStringLiteral("2"), QStringLiteral("10:00:00"));
        d.enter();
        d.check(9, 0, 0);
        QList<StartQuestion> asked;
        bool answer = false;
        d.desk->setConfirm([&](const StartQuestion &q) {
            asked.append(q);
            return answer;
        });
        d.rig.pump.fireAt = 2;
        d.rig.pump.action = [&] { d.desk->pressKey(0, 0); };
        QCOMPARE(d.desk->pressKey(0, 0), StartDesk::StartResult::Started);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().reasons, int(StartQuestion::SameCard));
        QCOMPARE(asked.first().number, QStringLiteral("2"));
        QCOMPARE(d.log(), QByteArray("1\t09:00:00\t1\r\n"));
        QCOMPARE(d.rig.station.beepCount(), 1);

        // The card taken off and the next one laid: no question of the card.
        d.rig.pump.action = nullptr;
        d.rig.station.takeCardAway();
        d.check(9, 0, 2);
        d.rig.station.layCard();
        d.check(9, 0, 3);
        asked.clear();
        QCOMPARE(d.desk->pressKey(0, 0), StartDesk::StartResult::Started);
        QVERIFY(asked.isEmpty());
        QCOMPARE(d.log(), QByteArray("1\t09:00:00\t1\r\n2\t09:00:03\t1\r\n"));
    }

    // Every start ends in an outcome that says what happened; a start that did not happen
    // gives the number back to the box and the error sound.
    void outcomesSayWhatHappened_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("result");
        using K = StartOutcome::Kind;
        using R = StartDesk::StartResult;
        QTest::newRow("none") << QString() << int(K::Started) << int(R::Started);
        QTest::newRow("no card") << "no card" << int(K::NoCard) << int(R::NoCard);
        QTest::newRow("no station") << "no station" << int(K::NoStation) << int(R::NoCard);
        QTest::newRow("no access") << "no access" << int(K::NoAccess) << int(R::NoCard);
        QTest::newRow("taken off") << "taken off" << int(K::CardTakenOff) << int(R::CardFailed);
        QTest::newRow("read back wrong") << "wrong" << int(K::WriteFailed) << int(R::CardFailed);
    }
    void outcomesSayWhatHappened() {
        QFETCH(QString, fault);
        QFETCH(int, kind);
        QFETCH(int, result);
        Desk d;
        d.add(QStringLiteral("101"), QStringLiteral("10:00:00"), QStringLiteral("W21"),
              QStringLiteral("Petrova"));
        d.enter();
        if (fault == QLatin1String("no card"))
            d.rig.station.takeCardAway();
        if (fault == QLatin1String("no station"))
            d.rig.station.setConnected(false);
        if (fault == QLatin1String("no access"))
            d.rig.station.setAccessDenied(true);
        d.check(9, 59, 0);
        if (fault == QLatin1String("taken off"))
            d.rig.station.takeCardAwayAfter(3); // after cell 1, before cell 2 reads back
        if (fault == QLatin1String("wrong"))
            d.rig.station.setReadOnlyCell(3, true);
        QList<StartOutcome> outcomes;
        connect(d.desk.get(), &StartDesk::outcome, this,
                [&](const StartOutcome &o) { outcomes.append(o); });
        d.desk->setNumberText(QStringLiteral("101"));
        QCOMPARE(int(d.desk->startNumber()), result);
        QCOMPARE(outcomes.size(), 1);
        const StartOutcome &o = outcomes.first();
        QCOMPARE(int(o.kind), kind);
        QCOMPARE(o.number, QStringLiteral("101"));
        QCOMPARE(o.surname, QStringLiteral("Petrova"));
        QCOMPARE(o.cls, QStringLiteral("W21"));
        if (fault.isEmpty()) {
            QCOMPARE(o.name, QStringLiteral("N101"));
            QCOMPARE(o.time, QStringLiteral("09:59:00"));
            QVERIFY(d.tone.played().isEmpty());
            QVERIFY(d.desk->numberText().isEmpty());
        } else {
            QVERIFY(o.time.isEmpty());
            QCOMPARE(d.tone.played(),
                     (QList<QPair<int, int>>{{StartDesk::ErrorToneHz, StartDesk::ErrorToneMs}}));
            QCOMPARE(d.desk->numberText(), QStringLiteral("101"));
            QVERIFY(d.log().isEmpty());
            QCOMPARE(d.rig.station.beepCount(), 0);
        }
    }

    // Digits typed while a start is written stay in the box, whether the start succeeds or
    // not; only the started number leaves it.
    void digitsTypedDuringAStartStay() {
        Desk d;
        d.enter();
        d.check(9, 0, 0);
        d.rig.pump.fireAt = 4;
        d.rig.pump.action = [&] { d.type(QStringLiteral("20")); };
        d.type(QStringLiteral("101"));
        QCOMPARE(d.cardKey(), StartDesk::StartResult::Started);
        QCOMPARE(d.desk->numberText(), QStringLiteral("20"));
        QCOMPARE(d.log(), QByteArray("101\t09:00:00\t1\r\n"));

        d.rig.station.setReadOnlyCell(3, true);
        d.rig.pump.calls = 0;
        d.rig.pump.action = [&] { d.type(QStringLiteral("3")); };
        QCOMPARE(d.cardKey(), StartDesk::StartResult::CardFailed);
        QCOMPARE(d.desk->numberText(), QStringLiteral("3")); // the failed 20 does not replace it
    }

    // The number in the form the card holds it, everywhere: card, log, started set, grid.
    void numberInTheCardsForm() {
        Desk d;
        d.add(QStringLiteral("101"), QStringLiteral("10:00:00"));
        d.add(QStringLiteral("0102"), QStringLiteral("10:00:00"));
        d.writeLog("0102\t09:00:00\t1\r\n"); // an older terminal's line
        d.enter();
        d.check(9, 59, 0);
        QVERIFY(d.desk->isStarted(QStringLiteral("102")));
        QVERIFY(d.desk->isStarted(QStringLiteral("0102")));
        d.type(QStringLiteral("0101"));
        QCOMPARE(d.cardKey(), StartDesk::StartResult::Started);
        QCOMPARE(d.rig.cell(3), QStringLiteral("65000000"));
        QVERIFY(d.log().endsWith("101\t09:59:00\t1\r\n"));
        QVERIFY(!d.log().contains("0101"));
        QCOMPARE(d.desk->history().last().number, QStringLiteral("101"));
        QVERIFY(d.desk->isStarted(QStringLiteral("101")));
        QCOMPARE(d.desk->startedCount(), 2);
        for (const QString &cell : d.shownNumbers())
            QVERIFY2(d.desk->isStarted(cell), qPrintable(cell));
    }

    // Latecomers: before the shown start time, not started (57.2 leaves 57 listed), sorted by
    // time; nothing before the desk has shown a start time.
    void lateEntries() {
        Desk d;
        d.add(QStringLiteral("57"), QStringLiteral("09:58:00"));
        d.add(QStringLiteral("12"), QStringLiteral("10:04:00"));
        d.add(QStringLiteral("13"), QStringLiteral("09:59:00"));
        d.add(QStringLiteral("99"), QStringLiteral(" ")); // no start time: never late
        d.add(QStringLiteral("20"), QStringLiteral("10:05:00"));
        d.add(QStringLiteral("21"), QStringLiteral("10:06:00"));
        d.writeLog("13\t09:59:10\t1\r\n57.2\t09:58:20\t1\r\n");
        d.enter();
        QVERIFY(d.desk->lateEntries().isEmpty()); // shown start time 00:00:00
        d.check(10, 4, 30);
        QCOMPARE(d.desk->shownStartTime(), QStringLiteral("10:05:00"));
        const QStringList late = d.desk->lateEntries();
        QCOMPARE(late, (QStringList{QStringLiteral("09:58:00;57;M21;Ivanov N57; "),
                                    QStringLiteral("10:04:00;12;M21;Ivanov N12; ")}));
        QCOMPARE(StartDesk::LateEntryNumber(late.last()), QStringLiteral("12"));
        d.desk->setLineText(QStringLiteral("2"));
        d.check(10, 4, 31);
        QCOMPARE(d.desk->lateEntries().size(), 3); // the next start time's 20 is listed too
        // The chosen one is started like a typed number.
        d.desk->setNumberText(StartDesk::LateEntryNumber(late.last()));
        QCOMPARE(d.desk->startNumber(), StartDesk::StartResult::Started);
        QCOMPARE(d.desk->lateEntries().size(), 2);
    }

    // While a journal command runs beside the window the table is not read.
    void noRefreshWhileTheTableIsBusy() {
        Desk d;
        d.addThreeStarts();
        bool busy = true;
        d.desk->setTableBusy([&] { return busy; });
        d.enter();
        d.check(9, 0, 0);
        QCOMPARE(d.desk->cardKeyCaption(), QStringLiteral("OK"));
        QCOMPARE(d.desk->startLineTime(), QStringLiteral("--:--:--"));
        busy = false;
        d.check(9, 0, 1);
        QCOMPARE(d.desk->startLineTime(), QStringLiteral("10:00:00"));
    }
};

QTEST_GUILESS_MAIN(TestStartDesk)
#include "test_startdesk.moc"
