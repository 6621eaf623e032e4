// The start desk following what changes around it, on the simulated station with a manual clock:
// the event's day (here or from another terminal), the start log other terminals append to, a
// start voided here or elsewhere, a clock set back, and a night event past midnight.
#include "competitortable.h"
#include "startdesk.h"
#include "station/cardrig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

class NoWaitPump final : public EventPump {
public:
    void processEvents() override {}
    void wait(int) override {}
};

// A desk of this terminal, and a second one on the same folder standing for another terminal.
struct Desks {
    QTemporaryDir dir;
    TCompetitorTable table;
    CardRig rig;
    CardRig otherRig;
    NoWaitPump pump;
    int day = 1;
    std::unique_ptr<StartDesk> desk;
    std::unique_ptr<StartDesk> other;

    Desks() {
        table.SetDayCount(2);
        desk = std::make_unique<StartDesk>(table, rig.link, rig.cards, rig.clock, pump);
        other =
            std::make_unique<StartDesk>(table, otherRig.link, otherRig.cards, otherRig.clock, pump);
        desk->setCurrentDaySource([this] { return day; });
    }
    QString db() const { return dir.filePath(QStringLiteral("event.riridur")); }
    QByteArray log() const {
        QFile f(dir.filePath(QStringLiteral("StartLog.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void appendToLog(const QByteArray &bytes) {
        QFile f(dir.filePath(QStringLiteral("StartLog.txt")));
        QVERIFY(f.open(QIODevice::Append));
        f.write(bytes);
    }
    // Start times of day 1 and day 2 for one competitor.
    void add(const QString &number, const QString &day1, const QString &day2 = QStringLiteral(" "),
             bool notStartedOnDay1 = false) {
        const int row = table.AddBlankRecord(table.NewCompetitorKey());
        const int current = table.CurrentDay();
        table.SetFieldValue(row, QStringLiteral("NUMBER"), number);
        table.SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("S") + number);
        table.SetCurrentDay(1);
        table.SetFieldValue(row, QStringLiteral("START"), day1);
        if (notStartedOnDay1)
            table.SetFieldValue(row, QStringLiteral("ISSTART"), QStringLiteral("Not started"));
        table.SetCurrentDay(2);
        table.SetFieldValue(row, QStringLiteral("START"), day2);
        table.SetCurrentDay(current);
    }
    void check(int h, int m, int s) {
        rig.setClock(h, m, s);
        desk->checkCard();
    }
    StartDesk::StartResult start(const QString &number) {
        desk->setNumberText(number);
        return desk->startNumber();
    }
    QStringList historyNumbers() const {
        QStringList out;
        for (const StartLogEntry &e : desk->history())
            out.append(e.number);
        return out;
    }
    QStringList shownNumbers() const {
        QStringList out;
        for (const QString &c : desk->gridCells()) {
            if (!c.isEmpty())
                out.append(c);
        }
        return out;
    }
};

} // namespace

class TestStartLogDesk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The day changed (here or read from another terminal's lines) while the desk is entered:
    // the next check shows the new day's start times, starts and latecomers, and a start is
    // logged for the day current at that moment.
    void dayChangeReloadsTheDesk() {
        Desks d;
        d.add(QStringLiteral("101"), QStringLiteral("10:00:00"), QStringLiteral("11:00:00"));
        d.add(QStringLiteral("102"), QStringLiteral("09:00:00"), QStringLiteral("10:30:00"));
        d.appendToLog("101\t09:59:00\t1\r\n102\t10:29:00\t2\r\n");
        d.desk->enter(d.db(), 1);
        d.check(9, 59, 30);
        QCOMPARE(d.shownNumbers(), QStringList{QStringLiteral("101")});
        QCOMPARE(d.historyNumbers(), QStringList{QStringLiteral("101")});

        d.day = 2;
        d.table.SetCurrentDay(2);
        d.check(9, 59, 31);
        QCOMPARE(d.desk->dayText(), QStringLiteral("2"));
        QCOMPARE(d.shownNumbers(), QStringList{QStringLiteral("102")});
        QCOMPARE(d.historyNumbers(), QStringList{QStringLiteral("102")});
        QVERIFY(d.desk->isStarted(QStringLiteral("102")));
        QVERIFY(!d.desk->isStarted(QStringLiteral("101")));
        d.check(10, 30, 1);
        QCOMPARE(d.desk->lateEntries(), QStringList()); // 102 started on day 2
        QCOMPARE(d.desk->shownStartTime(), QStringLiteral("11:00:00"));

        // Changed again, and a start before any check saw it: the line takes the day of now.
        d.day = 1;
        d.table.SetCurrentDay(1);
        QCOMPARE(d.start(QStringLiteral("7")), StartDesk::StartResult::Started);
        QVERIFY(d.log().endsWith("7\t10:30:01\t1\r\n"));
        QCOMPARE(d.historyNumbers(), (QStringList{QStringLiteral("101"), QStringLiteral("7")}));
    }

    // Another terminal's starts reach this desk at its next check: history, counter, the grid's
    // strokes and the big clock; a line still being written waits for its end.
    void otherTerminalsStartsShowAtTheNextCheck() {
        Desks d;
        d.add(QStringLiteral("101"), QStringLiteral("10:00:00"));
        d.add(QStringLiteral("102"), QStringLiteral("10:00:00"));
        d.desk->enter(d.db(), 1);
        d.check(9, 59, 0);
        QCOMPARE(d.desk->bigClockNumbers().size(), 2);
        d.other->enter(d.db(), 1);
        d.otherRig.setClock(9, 59, 1);
        d.other->checkCard();
        d.other->setNumberText(QStringLiteral("102"));
        QCOMPARE(d.other->startNumber(), StartDesk::StartResult::Started);
        d.appendToLog("101\t09:59:0");
        d.check(9, 59, 1);
        QCOMPARE(d.historyNumbers(), QStringList{QStringLiteral("102")});
        QCOMPARE(d.desk->startedCount(), 1);
        QVERIFY(d.desk->isStarted(QStringLiteral("102")));
        QCOMPARE(d.desk->bigClockNumbers(), QStringList{QStringLiteral("101    S101  ")});
        d.appendToLog("2\t1\r\n");
        d.check(9, 59, 2);
        QCOMPARE(d.desk->startedCount(), 2);
        QVERIFY(d.desk->bigClockNumbers().isEmpty());
        // This desk's own start after those: once in the history, in log order.
        QCOMPARE(d.start(QStringLiteral("103")), StartDesk::StartResult::Started);
        d.check(9, 59, 3);
        QCOMPARE(d.historyNumbers(), (QStringList{QStringLiteral("102"), QStringLiteral("101"),
                                                  QStringLiteral("103")}));
    }

    // A start voided here: the log's void line (skipped by readers that know none, whose day
    // field it spoils), the number due again on the grid, the big clock and the latecomers; the
    // other terminal reads it at its next check. A second void of the same start finds none.
    void voidingTakesTheStartBack() {
        Desks d;
        d.add(QStringLiteral("101"), QStringLiteral("10:00:00"));
        d.add(QStringLiteral("201"), QStringLiteral("10:01:00"));
        d.desk->enter(d.db(), 1);
        d.other->enter(d.db(), 1);
        d.check(9, 59, 30);
        QCOMPARE(d.start(QStringLiteral("101")), StartDesk::StartResult::Started);
        d.check(9, 59, 40);
        QCOMPARE(d.start(QStringLiteral("101")), StartDesk::StartResult::Started);
        d.otherRig.setClock(9, 59, 41);
        d.other->checkCard();
        QVERIFY(d.other->isStarted(QStringLiteral("101")));
        QVERIFY(d.desk->bigClockNumbers().isEmpty());

        // The second start of 101 was the wrong one.
        QCOMPARE(d.desk->voidStart(QStringLiteral("101"), QStringLiteral("09:59:40")),
                 StartDesk::VoidResult::Voided);
        const QByteArray voidLine = "101\t09:59:40\t1\tvoid\r\n";
        QVERIFY(d.log().endsWith(voidLine));
        QVERIFY(QString::fromLatin1(voidLine.chopped(2)).section(QLatin1Char('\t'), 2) !=
                QStringLiteral("1"));
        QCOMPARE(d.desk->history().size(), 1);
        QCOMPARE(d.desk->history().first().time, QStringLiteral("09:59:30"));
        QVERIFY(d.desk->isStarted(QStringLiteral("101")));

        QCOMPARE(d.desk->voidStart(QStringLiteral("101")), StartDesk::VoidResult::Voided);
        QVERIFY(!d.desk->isStarted(QStringLiteral("101")));
        QCOMPARE(d.desk->startedCount(), 0);
        QCOMPARE(d.desk->bigClockNumbers(), QStringList{QStringLiteral("101    S101  ")});
        QCOMPARE(d.desk->voidStart(QStringLiteral("101")), StartDesk::VoidResult::NoStart);
        d.check(10, 0, 30);
        QCOMPARE(d.desk->lateEntries().size(), 1);
        QCOMPARE(StartDesk::LateEntryNumber(d.desk->lateEntries().first()), QStringLiteral("101"));

        d.otherRig.setClock(9, 59, 50);
        d.other->checkCard();
        QVERIFY(!d.other->isStarted(QStringLiteral("101")));
        QCOMPARE(d.other->startedCount(), 0);
        QCOMPARE(d.other->bigClockNumbers(), QStringList{QStringLiteral("101    S101  ")});
        // Read again from the file as a new entry would.
        d.other->leave();
        d.other->enter(d.db(), 1);
        QVERIFY(d.other->history().isEmpty());
    }

    // The clock set back: the next check shows the start time that is next now, and the start
    // signal's target follows. Set forward past start times, likewise.
    void clockSetBackOrForward() {
        Desks d;
        for (const char *t : {"10:00:00", "10:01:00", "10:05:00", "10:06:00"})
            d.add(QString::fromLatin1(t).left(5).remove(QLatin1Char(':')), QString::fromLatin1(t));
        d.desk->enter(d.db(), 1);
        d.check(10, 5, 30);
        QCOMPARE(d.desk->startLineTime(), QStringLiteral("10:06:00"));
        d.check(9, 59, 30);
        QCOMPARE(d.desk->startLineTime(), QStringLiteral("10:00:00"));
        QCOMPARE(d.shownNumbers(), QStringList{QStringLiteral("1000")});
        d.check(10, 4, 0);
        QCOMPARE(d.desk->startLineTime(), QStringLiteral("10:05:00"));
    }

    // A night event: the grid and the signal's target go past midnight, 00:00:00 is a start time
    // shown through its second, and a marked competitor is drawn apart and not called up.
    void nightEventPastMidnight() {
        Desks d;
        d.add(QStringLiteral("1"), QStringLiteral("23:59:00"));
        d.add(QStringLiteral("2"), QStringLiteral("00:00:00"));
        d.add(QStringLiteral("3"), QStringLiteral("00:00:00"), QStringLiteral(" "), true);
        d.add(QStringLiteral("4"), QStringLiteral("00:01:00"));
        d.desk->enter(d.db(), 1);
        d.check(23, 59, 30);
        QCOMPARE(d.desk->startLineTime(), QStringLiteral("00:00:00"));
        QCOMPARE(d.desk->callUp(), QStringLiteral("00:00"));
        QCOMPARE(d.shownNumbers(), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
        QVERIFY(d.desk->isMarkedNotStarted(QStringLiteral("3")));
        QVERIFY(!d.desk->isMarkedNotStarted(QStringLiteral("2")));
        QCOMPARE(d.desk->bigClockNumbers(), QStringList{QStringLiteral("2    S2  ")});
        d.check(0, 0, 0);
        QCOMPARE(d.desk->startLineTime(), QStringLiteral("00:00:00"));
        d.check(0, 0, 1);
        QCOMPARE(d.desk->startLineTime(), QStringLiteral("00:01:00"));
        const QStringList late = d.desk->lateEntries();
        QCOMPARE(late.size(), 3);
        QVERIFY(late.at(0).startsWith(QLatin1String("23:59:00;1;")));
        QVERIFY(late.at(2).endsWith(QLatin1String(";Not started")));
    }
};

QTEST_GUILESS_MAIN(TestStartLogDesk)
#include "test_startlog_desk.moc"
