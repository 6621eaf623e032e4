// The start time groups on their own: the running order of start times round the clock (a night
// event past midnight, a day event as before), competitors marked not started, the latecomers.
#include "competitortable.h"
#include "starttimegroups.h"
#include "timeofday.h"

#include <QTest>

namespace {

// Each test builds its own table here, then hands it to the groups twice: once to build() and
// again to each query, which takes the numbers, names and marks along with it.
struct Event {
    TCompetitorTable table;
    void add(const QString &number, const QString &start,
             const QString &cls = QStringLiteral("M21"), bool notStarted = false) {
        // The row returned for the fresh key is what all the writes below address, so the record
        // has to be added first.
        const int row = table.AddBlankRecord(table.NewCompetitorKey());
        table.SetFieldValue(row, QStringLiteral("NUMBER"), number);
        table.SetFieldValue(row, QStringLiteral("START"), start);
        table.SetFieldValue(row, QStringLiteral("CLASS"), cls);
        // The names derive from the number, so number 101 is expected as "S101 N" in the big clock
        // line and a mix-up of rows would show.
        table.SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("S") + number);
        table.SetFieldValue(row, QStringLiteral("NAME"), QStringLiteral("N"));
        // Left unwritten otherwise, so an unmarked competitor keeps whatever the blank record
        // holds.
        if (notStarted)
            table.SetFieldValue(row, QStringLiteral("ISSTART"), QStringLiteral("Not started"));
    }
    // One competitor per start time, numbered by its place.
    void addTimes(const QStringList &times) {
        // Blank times get a row too, which lets a case have competitors but no start time.
        for (qsizetype i = 0; i < times.size(); ++i)
            add(QString::number(i + 1), times.at(i));
    }
};

int at(const QString &clock) {
    return TextToTime(clock);
}

} // namespace

class TestStartTimeGroups : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fixes the default locale, so that code which formats or parses with it gives the same result
    // on every machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void startTimeOf_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("time");
        // Zero is a valid time and -1 means none, so a check for non-zero would lose the midnight
        // start.
        QTest::newRow("midnight is a start time") << QStringLiteral("00:00:00") << 0;
        QTest::newRow("blank") << QStringLiteral(" ") << -1;
        QTest::newRow("empty") << QString() << -1;
        // The hour needs both digits: 9:05:00 is refused rather than read as five past nine.
        QTest::newRow("seven characters") << QStringLiteral("9:05:00") << -1;
        QTest::newRow("no digits") << QStringLiteral("--:--:--") << -1;
        QTest::newRow("End") << QStringLiteral("End") << EndOfDayTime;
        // The fraction is dropped: 12 h 34 min 56 s is 45296 seconds, so 45296000 milliseconds,
        // without the 789.
        QTest::newRow("with more after it") << QStringLiteral("12:34:56.789") << 45296000;
    }
    void startTimeOf() {
        QFETCH(QString, text);
        QFETCH(int, time);
        QCOMPARE(StartTimeGroups::startTimeOf(text), time);
    }

    // The next start time and the shown one, round the clock.
    void nextStart_data() {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("next"); // "" for none
        QTest::addColumn<QString>("shown");
        // Listed in running order. Sorting by time of day alone would put 00:00:00 before 23:58:00
        // and break the cases below.
        const QStringList night = {QStringLiteral("23:58:00"), QStringLiteral("23:59:00"),
                                   QStringLiteral("00:00:00"), QStringLiteral("00:01:00"),
                                   QStringLiteral("00:03:00")};
        const QStringList day = {QStringLiteral("10:00:00"), QStringLiteral("10:01:00"),
                                 QStringLiteral("10:02:00")};
        const QString none;
        QTest::newRow("night: after 23:59:30 comes 00:00:00")
            << night << QStringLiteral("23:59:30") << 1 << QStringLiteral("00:00:00")
            << QStringLiteral("00:00:00");
        QTest::newRow("night: line 2 across midnight")
            << night << QStringLiteral("23:58:30") << 2 << QStringLiteral("23:59:00")
            << QStringLiteral("00:00:00");
        // A start time equal to the clock is no longer the next one; the search goes on to
        // 00:01:00.
        QTest::newRow("night: in the midnight start second")
            << night << QStringLiteral("00:00:00") << 1 << QStringLiteral("00:01:00")
            << QStringLiteral("00:01:00");
        QTest::newRow("night: the evening before")
            << night << QStringLiteral("20:00:00") << 1 << QStringLiteral("23:58:00")
            << QStringLiteral("23:58:00");
        // 23:58:00 is later on the same clock face, yet it belongs to the start that is over and
        // must not come up again.
        QTest::newRow("night: after the last start")
            << night << QStringLiteral("00:03:30") << 1 << none << none;
        QTest::newRow("night: line beyond the start times left")
            << night << QStringLiteral("00:00:30") << 3 << none << none;
        QTest::newRow("day: before the first")
            << day << QStringLiteral("09:59:30") << 1 << QStringLiteral("10:00:00")
            << QStringLiteral("10:00:00");
        QTest::newRow("day: after the last, the evening")
            << day << QStringLiteral("21:00:00") << 1 << none << none;
        // The same list as in the evening case, but 00:30:00 lies nine and a half hours before the
        // first start, so it counts as ahead, while 21:00:00 lies almost eleven hours after the
        // last.
        QTest::newRow("day: after midnight, the next morning")
            << day << QStringLiteral("00:30:00") << 1 << QStringLiteral("10:00:00")
            << QStringLiteral("10:00:00");
        QTest::newRow("blanks are no start time")
            << QStringList{QStringLiteral(" "), QStringLiteral(" ")} << QStringLiteral("09:00:00")
            << 1 << none << none;
    }
    void nextStart() {
        QFETCH(QStringList, times);
        QFETCH(QString, clock);
        QFETCH(int, line);
        QFETCH(QString, next);
        QFETCH(QString, shown);
        Event e;
        e.addTimes(times);
        StartTimeGroups groups;
        groups.build(e.table);
        const CurrentStart current = groups.currentStart(at(clock), line, {}, e.table);
        // An empty expected time stands for nothing found, and both texts must then be empty too.
        QCOMPARE(current.found, !next.isEmpty());
        QCOMPARE(current.next, next);
        QCOMPARE(current.shown, shown);
        if (current.found) {
            // hasPassed() must agree with currentStart(): with the clock at 23:59:30, 00:00:00 has
            // not passed, and one second after midnight it has.
            QVERIFY(!groups.hasPassed(next, at(clock)));
            QVERIFY(groups.hasPassed(next, at(next) + 1000));
        }
    }

    // Marked not started: in the grid with a mark of their own, not on the big clock, their
    // class neither; started numbers leave the big clock as before.
    void notStartedLeftOutOfTheBigClock() {
        Event e;
        e.add(QStringLiteral("101"), QStringLiteral("00:00:00"));
        e.add(QStringLiteral("102"), QStringLiteral("00:00:00"), QStringLiteral("W21"), true);
        e.add(QStringLiteral("103"), QStringLiteral("00:00:00"), QStringLiteral("M21"));
        StartTimeGroups groups;
        groups.build(e.table);
        // Ten seconds before midnight the group at 00:00:00 is next. Number 103 is passed as
        // already started.
        const CurrentStart current = groups.currentStart(at(QStringLiteral("23:59:50")), 1,
                                                         {QStringLiteral("103")}, e.table);
        QVERIFY(current.found);
        // The grid keeps all three, the started and the marked one included; only the first three
        // cells are compared.
        QCOMPARE(current.cells.mid(0, 3), (QStringList{QStringLiteral("101"), QStringLiteral("102"),
                                                       QStringLiteral("103")}));
        QCOMPARE(current.notStarted, QStringList{QStringLiteral("102")});
        QCOMPARE(current.bigClockNumbers, QStringList{QStringLiteral("101    S101 N")});
        // M21 stays because 101 is still to start; W21 goes because its only competitor is marked.
        QCOMPARE(current.bigClockClasses, QStringList{QStringLiteral("M21")});
    }

    // Late: before the shown start time in the running order; 00:00:00 is a time like any other;
    // the marked ones carry their mark as a sixth part.
    void latecomersAcrossMidnight() {
        Event e;
        e.add(QStringLiteral("1"), QStringLiteral("23:58:00"));
        e.add(QStringLiteral("2"), QStringLiteral("00:00:00"), QStringLiteral("W21"), true);
        e.add(QStringLiteral("3"), QStringLiteral("23:59:00"));
        e.add(QStringLiteral("4"), QStringLiteral("00:01:00"));
        e.add(QStringLiteral("5"), QStringLiteral(" "));
        StartTimeGroups groups;
        groups.build(e.table);
        // Numbers 1 and 2 come before 00:01:00 across midnight. Number 3 is given as started, 4
        // starts at the shown time itself and 5 has no start time, so none of them is late.
        QCOMPARE(groups.lateEntries(QStringLiteral("00:01:00"), {QStringLiteral("3")}, e.table),
                 (QStringList{QStringLiteral("23:58:00;1;M21;S1 N; "),
                              QStringLiteral("00:00:00;2;W21;S2 N; ;Not started")}));
        // 23:58:00 is first in the running order, so 00:00:00 and 00:01:00 are not late although
        // they are smaller as times of day.
        QCOMPARE(groups.lateEntries(QStringLiteral("23:58:00"), {}, e.table), QStringList());
        // Before any start time was shown there is nobody late.
        QCOMPARE(groups.lateEntries(QStringLiteral("--:--:--"), {}, e.table), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestStartTimeGroups)
#include "test_starttimegroups.moc"
