// The finish desk without windows: a card written by the start desk, punched, read out from the
// simulated station (with a real station's round trip), stored in the read-out log and checked;
// the results and the competitors still out recomputed from the reads and the decisions.
#include "cardreadout.h"
#include "competitortable.h"
#include "dayresults.h"
#include "finishresults.h"
#include "readoutlog.h"
#include "station/cardrig.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

constexpr int RoundTripMs = 20;

// Given to the read-out log in place of a real pump: its waits return at once and no events are
// delivered, so storing lines does not slow the tests.
class NoWaitPump final : public EventPump {
public:
    void processEvents() override {}
    void wait(int) override {}
};

// Gives the clock as seconds, the unit of the punches and running times compared below. The text
// must parse, as the value is taken straight from the optional.
int at(const char *clock) {
    return *clockSeconds(QString::fromLatin1(clock));
}

// An event of one day: course A (31, 32, 33) for M21, W21 has no course; a start log and the
// read-out log in a temporary folder.
struct Finish {
    CardRig rig;
    // Declared before log, which is constructed from it; members are initialized in declaration
    // order and destroyed in reverse.
    NoWaitPump logPump;
    TCompetitorTable table;
    QList<Course> courses;
    // The start log, separate from the START field of the table. It is empty until startOnCard()
    // or a test adds a line.
    DayStarts starts;
    // Also declared before log, so the folder is removed after the log object is gone.
    QTemporaryDir dir;
    ReadoutLog log{logPump};
    // The cell the next punch() writes. It has to go back to the first punch cell whenever a new
    // card is prepared.
    int punchCell = CardLayout::FirstPunchCell;

    Finish() {
        table.SetDayCount(1);
        rig.station.setLatency(RoundTripMs, rig.pump);
        log.setPath(ReadoutLog::PathFor(dir.filePath(QStringLiteral("event.riridur"))));
        Course a;
        a.name = QStringLiteral("A");
        a.classes = {QStringLiteral("M21")};
        for (int code : {31, 32, 33})
            a.controls.append({CourseControl::Kind::Control, code, 0});
        courses = {a};
        // The rows are 0 to 3 in this order; the last test addresses 101 and 201 by row.
        add("101", "10:00:00", "M21", "Ivanov");
        add("102", "10:02:00", "M21", "Petrov");
        add("103", "10:04:00", "M21", "Sidorov");
        add("201", "10:01:00", "W21", "Orlova");
    }

    // Fills the table only. With a plain card and no line in the start log, 101 counts as not
    // started although its row says 10:00:00; once the log has a line for it, the time in this row
    // is the one used.
    void add(const char *number, const char *start, const char *cls, const char *surname) {
        const int row = table.AddBlankRecord(table.NewCompetitorKey());
        table.SetFieldValue(row, QStringLiteral("NUMBER"), QLatin1String(number));
        table.SetFieldValue(row, QStringLiteral("START"), QLatin1String(start));
        table.SetFieldValue(row, QStringLiteral("CLASS"), QLatin1String(cls));
        table.SetFieldValue(row, QStringLiteral("SURNAME"), QLatin1String(surname));
    }

    // The start desk's write of a start into the card, and its line in the start log.
    void startOnCard(const char *number, const char *clock) {
        // Wipes the previous card first, so that none of its punches can be read as belonging to
        // this one.
        rig.station.clearCard();
        // A failing QVERIFY leaves just this helper, so the start log gets no line for a start
        // that never reached the card, while the calling test goes on.
        QVERIFY(rig.cards.WriteStartCard(QLatin1String(number), QLatin1String(clock), true));
        starts.addStart(QLatin1String(number), QLatin1String(clock));
        punchCell = CardLayout::FirstPunchCell;
    }
    // A card the start desk never wrote: only its number.
    void plainCard(int number) {
        rig.station.clearCard();
        // A cell is written as eight hex digits, that is four bytes; the number takes the first
        // half and zeros fill the rest.
        const QByteArray cell = CardText::numberBytes(number).toLatin1() + QByteArray("0000");
        rig.setCell(CardLayout::NumberCell, cell.constData());
        // Byte 0 names cell 5, the one before the first punch cell, 6, so the card reads as having
        // no punches yet.
        rig.setCell(CardLayout::CounterCell, "05000000");
        punchCell = CardLayout::FirstPunchCell;
    }
    // A station's punch: the next cell, and the last punch cell in byte 0 of cell 4.
    void punch(int code, const char *clock) {
        const QString time = QLatin1String(clock);
        // The code is written in hex but the clock digits stay as they are: code 240 at 10:30:00
        // becomes F0103000.
        const QString value =
            CardText::hex2(code) + time.mid(0, 2) + time.mid(3, 2) + time.mid(6, 2);
        rig.setCell(punchCell, value.toLatin1().constData());
        rig.setCell(CardLayout::CounterCell,
                    (CardText::hex2(punchCell) + QLatin1String("000000")).toLatin1().constData());
        // Comes last because both writes above need the cell of this punch: one stores into it,
        // the other names it as the last one used.
        ++punchCell;
    }
    // Punches the controls at 10:05, 10:10, 10:15 and so on, whatever the start was. More than
    // eleven codes would run past minute 55 into an invalid clock. A null finish leaves the card
    // without a finish punch.
    void punchCourse(const QList<int> &codes, const char *finish) {
        int minute = 5;
        for (int code : codes) {
            const QString clock = QStringLiteral("10:%1:00").arg(minute, 2, 10, QLatin1Char('0'));
            punch(code, clock.toLatin1().constData());
            minute += 5;
        }
        if (finish)
            punch(CourseCheck::FinishCode, finish);
    }

    // The read as the finish desk makes it: read, then stored before anything else.
    QString readOut() {
        // Static, so ids stay distinct across Finish objects as well; two of them share one log
        // file in a test below.
        static int serial = 0;
        CardRead read;
        read.id = QStringLiteral("read%1").arg(++serial);
        read.day = QStringLiteral("1");
        // An empty id means that the card could not be read or, further down, that the read could
        // not be stored. Callers test for it.
        if (CardReadout::readCard(rig.cards, read) != CardReadout::Outcome::Read)
            return QString();
        return log.appendRead(read) ? read.id : QString();
    }
    // Computes afresh from the table, the starts and the log at each call, so a change to them
    // shows without any refresh step.
    FinishResults results() const {
        return FinishResults::compute(table, courses, starts, log.contents(), QStringLiteral("1"));
    }
    const FinishEntry *entry(const QString &readId) const {
        // Static so that the returned pointer outlives the call. The next call, even on another
        // Finish, replaces the results, so an earlier pointer must not be used after it. The tests
        // fetch the entry again after each change.
        static FinishResults kept;
        kept = results();
        return kept.entryOfRead(readId, log.contents());
    }
};

} // namespace

// Each test builds its own Finish, with its own simulated station, table and temporary folder, so
// the tests can run alone or in any order. They share just the read serial and the results kept by
// entry(). Most follow one path: prepare a card, punch it, read it out into the log, then compare
// the results computed from the log.
class TestFinishDesk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readCarriesWhatTheCardHolds() {
        Finish f;
        f.startOnCard("57.2", "10:00:00");
        f.punch(31, "10:05:00");
        f.punch(CourseCheck::FinishCode, "10:30:00");
        // Taken just before the read, because the check at the end expects exactly one beep more,
        // whatever sounded while the card was prepared.
        const int beeps = f.rig.station.beepCount();
        CardRead read;
        QCOMPARE(CardReadout::readCard(f.rig.cards, read), CardReadout::Outcome::Read);
        QCOMPARE(read.number, QStringLiteral("57.2"));
        QCOMPARE(read.cardStart, std::optional<int>(at("10:00:00")));
        QCOMPARE(read.punches,
                 (QList<CourseCheck::Punch>{{31, at("10:05:00")}, {240, at("10:30:00")}}));
        QCOMPARE(read.finish(), std::optional<int>(at("10:30:00")));
        // Cells 4, 1, 3 and 5 to the last punch cell, each as it stands.
        QCOMPARE(read.cells.size(), 3 + 3);
        // The finish in cell 07: F0 is 240, followed by 10 30 00. The punch at 31 took cell 06.
        QVERIFY(read.cells.contains(QStringLiteral("07=F0103000")));
        QCOMPARE(f.rig.station.beepCount(), beeps + 1);
    }

    void readFailures() {
        Finish f;
        CardRead read;
        f.rig.station.takeCardAway();
        QCOMPARE(CardReadout::readCard(f.rig.cards, read), CardReadout::Outcome::NoCard);
        f.rig.station.layCard();
        f.startOnCard("101", "10:00:00");
        f.punchCourse({31, 32, 33}, "10:30:00");
        // The card holds three controls and a finish, and it disappears while it is being read.
        // The cells read up to then must not remain in the result, or part of a card could pass
        // for a whole one.
        f.rig.station.takeCardAwayAfter(4);
        QCOMPARE(CardReadout::readCard(f.rig.cards, read), CardReadout::Outcome::TakenOff);
        QVERIFY(read.cells.isEmpty());
        // The card is gone as well by now, so this also shows that a missing station is reported
        // ahead of a missing card.
        f.rig.station.setConnected(false);
        QCOMPARE(CardReadout::readCard(f.rig.cards, read), CardReadout::Outcome::NoStation);
    }

    void statusOfARead_data() {
        QTest::addColumn<bool>("startDesk"); // the start desk wrote the card and the log
        QTest::addColumn<bool>("logOnly");   // only the log holds the start
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<bool>("finish");
        QTest::addColumn<QString>("status");
        // Seconds from the card's start: 10:00:20 to 10:30:00 is 29:40, or 1780. The value -1
        // means that no running time is expected.
        QTest::addColumn<int>("time");
        QTest::addColumn<QList<int>>("missing");
        QTest::addColumn<CourseCheck::StartSource>("source");
        using S = CourseCheck::StartSource;
        QTest::newRow("OK from the card's start") << true << false << QList<int>{31, 32, 33} << true
                                                  << "OK" << 1780 << QList<int>{} << S::Card;
        QTest::newRow("extra punch allowed") << true << false << QList<int>{31, 45, 32, 33} << true
                                             << "OK" << 1780 << QList<int>{} << S::Card;
        // A missing control changes the status and is listed, but the running time is still worked
        // out.
        QTest::newRow("mispunch") << true << false << QList<int>{31, 33} << true << "MP" << 1780
                                  << QList<int>{32} << S::Card;
        QTest::newRow("no finish punch") << true << false << QList<int>{31, 32, 33} << false
                                         << "DNF" << -1 << QList<int>{} << S::Card;
        // The table keeps the card's 1780 here; the test adds 20 because this start is 10:00:00,
        // which makes 1800.
        QTest::newRow("start time of the day, the log holds a start")
            << false << true << QList<int>{31, 32, 33} << true << "OK" << 1780 << QList<int>{}
            << S::StartTime;
        QTest::newRow("no start anywhere") << false << false << QList<int>{31, 32, 33} << true
                                           << "DNS" << -1 << QList<int>{} << S::None;
    }
    void statusOfARead() {
        QFETCH(bool, startDesk);
        QFETCH(bool, logOnly);
        QFETCH(QList<int>, codes);
        QFETCH(bool, finish);
        QFETCH(QString, status);
        QFETCH(int, time);
        QFETCH(QList<int>, missing);
        QFETCH(CourseCheck::StartSource, source);
        Finish f;
        if (startDesk) {
            f.startOnCard("101", "10:00:20");
        } else {
            f.plainCard(101);
            // The log line says 10:00:20 while the table row says 10:00:00. The different times
            // reveal which of them the check used.
            if (logOnly)
                f.starts.addStart(QStringLiteral("101"), QStringLiteral("10:00:20"));
        }
        f.punchCourse(codes, finish ? "10:30:00" : nullptr);
        const QString id = f.readOut();
        QVERIFY(!id.isEmpty());
        const FinishEntry *e = f.entry(id);
        // The entry may be null, and QVERIFY ends the test before the lines below dereference it.
        QVERIFY(e);
        QCOMPARE(e->number, QStringLiteral("101"));
        QCOMPARE(e->status, status);
        QCOMPARE(e->result.startSource, source);
        // The card's start is 10:00:20, the start time of the day 10:00:00.
        const int expected = source == CourseCheck::StartSource::StartTime ? time + 20 : time;
        QCOMPARE(e->result.runningTime ? *e->result.runningTime : -1, expected);
        QCOMPARE(e->result.missing, missing);
        // This is the only read of the class, so an OK must be first; any other status gets place
        // 0.
        QCOMPARE(e->place, status == QLatin1String("OK") ? 1 : 0);
    }

    void sameCardReadTwice() {
        Finish f;
        f.startOnCard("101", "10:00:00");
        f.punchCourse({31, 33}, "10:30:00");
        const QString first = f.readOut();
        // Nothing was punched in between. An identical read is stored but raises no question, so
        // the first one keeps counting.
        const QString again = f.readOut();
        QCOMPARE(f.log.contents().reads.size(), 2); // every read is kept
        const FinishEntry *e = f.entry(again);
        QVERIFY(e);
        QCOMPARE(e->readId, first);
        QVERIFY(!e->choicePending);
        QCOMPARE(f.results().competitors.size(), 1);

        // Read again after a further punch: the first read counts until one is chosen.
        f.punch(32, "10:31:00");
        f.punch(33, "10:31:30");
        // The card now holds two finishes. The expected time below, 32 minutes from 10:00:00, runs
        // to this later one and not to 10:30:00.
        f.punch(CourseCheck::FinishCode, "10:32:00");
        const QString other = f.readOut();
        e = f.entry(other);
        // Asking for the newer read leads to the competitor's single entry, which still rests on
        // the first read.
        QCOMPARE(e->readId, first);
        QVERIFY(e->choicePending);
        QCOMPARE(e->status, QStringLiteral("MP"));

        // The fields are kind, read id, number, day and status. A choice needs the read id alone,
        // since the read already leads to its competitor.
        QVERIFY(f.log.appendDecision({ReadoutDecision::Kind::Choose, other, {}, {}, {}}));
        e = f.entry(other);
        QCOMPARE(e->readId, other);
        QVERIFY(!e->choicePending);
        QCOMPARE(e->status, QStringLiteral("OK")); // 31 (33) 32 33 takes the course in order
        QCOMPARE(*e->result.runningTime, 32 * 60);
    }

    void unknownCardAssignedLater() {
        Finish f;
        // Gives 103 a line in the start log and so makes it someone to wait for, while its card
        // will come in under another number.
        f.starts.addStart(QStringLiteral("103"), QStringLiteral("10:04:00"));
        f.plainCard(555);
        f.punchCourse({31, 32, 33}, "10:40:00");
        const QString id = f.readOut();
        FinishResults r = f.results();
        QVERIFY(r.competitors.isEmpty());
        QCOMPARE(r.unknown.size(), 1);
        QCOMPARE(r.unknown.first().status, QStringLiteral("unknown"));
        QCOMPARE(r.unknown.first().number, QStringLiteral("555"));
        // The unknown card does not bring 103 back: until the read is assigned, that start counts
        // as still out.
        QCOMPARE(stillOut(f.starts, r).size(), 1);

        QVERIFY(f.log.appendDecision(
            {ReadoutDecision::Kind::Assign, id, QStringLiteral("103"), {}, {}}));
        r = f.results();
        QVERIFY(r.unknown.isEmpty());
        QCOMPARE(r.competitors.size(), 1);
        const FinishEntry &e = r.competitors.first();
        QCOMPARE(e.surname, QStringLiteral("Sidorov"));
        QCOMPARE(e.status, QStringLiteral("OK"));
        // The card carries no start, so after the assignment the start time of 103 applies:
        // 10:04:00 to 10:40:00 gives the 36 minutes below.
        QCOMPARE(e.result.startSource, CourseCheck::StartSource::StartTime);
        QCOMPARE(*e.result.runningTime, 36 * 60);
        QVERIFY(stillOut(f.starts, r).isEmpty());
    }

    void placesByClassAndStillOut() {
        Finish f;
        // 102 and 103 tie, 101 slower; 201 runs a class without a course.
        const auto run = [&](const char *number, const char *start, const char *finish,
                             const QList<int> &codes) {
            // The start is written first because startOnCard() clears the card; punches made
            // before it would be lost.
            f.startOnCard(number, start);
            f.punchCourse(codes, finish);
            QVERIFY(!f.readOut().isEmpty());
        };
        run("101", "10:00:00", "10:40:00", {31, 32, 33});
        run("103", "10:04:00", "10:34:00", {31, 32, 33});
        run("102", "10:02:00", "10:32:00", {31, 32, 33});
        // No control codes are needed: W21 has no course to check against, so start and finish are
        // enough for an OK.
        run("201", "10:01:00", "10:31:00", {});
        // Neither number has a table row or a read. They are added with the later start first, and
        // the expected list below has them the other way round.
        f.starts.addStart(QStringLiteral("9"), QStringLiteral("10:06:00"));
        f.starts.addStart(QStringLiteral("7"), QStringLiteral("10:03:00"));
        const FinishResults r = f.results();
        QStringList lines;
        for (const FinishEntry &e : r.competitors)
            lines.append(QStringLiteral("%1 %2 %3 %4").arg(e.cls, e.number, e.status).arg(e.place));
        // 103 and 102 both ran 30:00 and share place 1, so 101 with 40:00 gets place 3 and not 2.
        // Places start again at 1 in W21.
        QCOMPARE(lines,
                 (QStringList{"M21 103 OK 1", "M21 102 OK 1", "M21 101 OK 3", "W21 201 OK 1"}));
        QCOMPARE(stillOut(f.starts, r),
                 (QList<StartLogEntry>{{"7", "10:03:00"}, {"9", "10:06:00"}}));

        // A status set by hand stands through every recomputation; taken back, the check counts.
        const auto setStatus = [&](const char *status) {
            QVERIFY(f.log.appendDecision({ReadoutDecision::Kind::Status,
                                          {},
                                          QStringLiteral("103"),
                                          QStringLiteral("1"),
                                          QLatin1String(status)}));
        };
        setStatus("DSQ");
        FinishResults dsq = f.results();
        // 103 drops behind the placed runners of its class but stays ahead of W21. The places
        // close up: 102 keeps 1 and 101 moves from 3 to 2.
        QCOMPARE(dsq.competitors.at(2).number, QStringLiteral("103"));
        QCOMPARE(dsq.competitors.at(2).status, QStringLiteral("DSQ"));
        QVERIFY(dsq.competitors.at(2).statusByHand);
        QCOMPARE(dsq.competitors.at(0).place, 1);
        QCOMPARE(dsq.competitors.at(1).place, 2);
        // An empty status takes the earlier one back. Both lines stay in the log, and the later
        // one decides.
        setStatus("");
        QCOMPARE(f.results().competitors.at(0).number, QStringLiteral("103"));
        QCOMPARE(f.results().competitors.at(0).status, QStringLiteral("OK"));
    }

    void twoTerminalsComputeTheSameResults() {
        Finish one, two;
        // Both desks now write to and read from one file; the station, table and starts remain
        // separate.
        two.log.setPath(one.log.path());
        one.startOnCard("101", "10:00:00");
        one.punchCourse({31, 32, 33}, "10:40:00");
        QVERIFY(!one.readOut().isEmpty());
        two.startOnCard("102", "10:02:00");
        two.punchCourse({31, 33}, "10:32:00");
        const QString id = two.readOut();
        // Starts do not travel through the shared file, so they are made equal by hand. This drops
        // the line for 102 from the second desk, but its card still carries the start.
        two.starts = one.starts;
        // Written by the first desk about a read the second one stored, so the line has to reach
        // both sets of results.
        QVERIFY(one.log.appendDecision({ReadoutDecision::Kind::Status,
                                        {},
                                        QStringLiteral("102"),
                                        QStringLiteral("1"),
                                        QStringLiteral("DSQ")}));
        const FinishResults a = one.results(), b = two.results();
        QCOMPARE(a.competitors.size(), 2);
        for (qsizetype i = 0; i < 2; ++i) {
            QCOMPARE(a.competitors.at(i).number, b.competitors.at(i).number);
            QCOMPARE(a.competitors.at(i).status, b.competitors.at(i).status);
            QCOMPARE(a.competitors.at(i).readId, b.competitors.at(i).readId);
        }
        QCOMPARE(b.competitors.at(1).status, QStringLiteral("DSQ"));
        QCOMPARE(b.competitors.at(1).readId, id);
    }

    // The results kept up to date line by line are those computed from the whole log, after
    // every kind of line: reads, a card of nobody assigned, a second read with other punches and
    // the choice, a status by hand, starts appearing.
    void dayResultsFollowedLineByLineEqualTheWhole() {
        Finish f;
        DayResults day;
        ReadoutLogFollower follower;
        // Follower and day both begin with the still empty log, so nothing is counted twice or
        // missed when the first lines arrive.
        follower.follow(f.log.path());
        day.reset(f.table, f.courses, f.starts, {}, QStringLiteral("1"));
        // Brings day up to date with what changed since the last step and compares it with a full
        // computation. The step name becomes the failure message. A failed check leaves just this
        // lambda, so later steps still run. changedKeys names the table rows a step altered; steps
        // that touch only the log or the starts pass none.
        const auto same = [&](const char *step, const QStringList &changedKeys = {}) {
            ReadoutContents added;
            follower.update(added);
            day.addLines(added);
            day.setStarts(f.starts);
            day.competitorsChanged(changedKeys);
            const FinishResults whole = f.results();
            // Compared first because the loop below goes through the whole computation alone and
            // would not notice an extra entry in day.
            QVERIFY2(day.competitorCount() == whole.competitors.size(), step);
            for (const FinishEntry &e : whole.competitors) {
                const FinishEntry *kept = day.entryOfNumber(e.number);
                QVERIFY2(kept, step);
                QVERIFY2(kept->status == e.status && kept->place == e.place &&
                             kept->readId == e.readId && kept->choicePending == e.choicePending &&
                             kept->result.runningTime == e.result.runningTime,
                         step);
            }
            for (const FinishEntry &e : whole.unknown)
                QVERIFY2(!day.entryOfRead(e.readId)->matched(), step);
            // The whole of what is kept, in the order the whole computation gives.
            const FinishResults kept = day.allResults();
            QVERIFY2(kept.competitors.size() == whole.competitors.size(), step);
            for (qsizetype i = 0; i < kept.competitors.size(); ++i) {
                const FinishEntry &k = kept.competitors.at(i), &w = whole.competitors.at(i);
                QVERIFY2(k.number == w.number && k.place == w.place && k.status == w.status &&
                             k.readId == w.readId,
                         step);
            }
            QStringList keptUnknown, wholeUnknown;
            for (const FinishEntry &e : kept.unknown)
                keptUnknown.append(e.readId);
            for (const FinishEntry &e : whole.unknown)
                wholeUnknown.append(e.readId);
            // The order of unknown reads is not part of the comparison, so both lists are sorted
            // by id first.
            std::sort(keptUnknown.begin(), keptUnknown.end());
            std::sort(wholeUnknown.begin(), wholeUnknown.end());
            QVERIFY2(keptUnknown == wholeUnknown, step);
            QVERIFY2(day.stillOut() == stillOut(f.starts, whole), step);
        };
        f.startOnCard("101", "10:00:00");
        f.punchCourse({31, 32, 33}, "10:40:00");
        const QString first = f.readOut();
        same("a read");
        f.startOnCard("102", "10:02:00");
        // 28 minutes against the 40 of 101: the new read takes place 1 and must push an entry
        // already kept down to 2.
        f.punchCourse({31, 32, 33}, "10:30:00");
        f.readOut();
        same("a faster one");
        // A start without any read changes no entry, but it must make 103 appear among those still
        // out.
        f.starts.addStart(QStringLiteral("103"), QStringLiteral("10:04:00"));
        same("a start");
        f.plainCard(555);
        f.punchCourse({31, 32, 33}, "10:35:00");
        const QString unknown = f.readOut();
        same("a card of nobody");
        QVERIFY(f.log.appendDecision(
            {ReadoutDecision::Kind::Assign, unknown, QStringLiteral("103"), {}, {}}));
        // 103 now has 31:00, from 10:04:00 to 10:35:00, and slips in between 102 and 101, which
        // moves to place 3.
        same("assigned");
        f.startOnCard("101", "10:00:00");
        // Control 33 is absent, so this read would make a mispunch. Until it is chosen the first
        // read must go on counting.
        f.punchCourse({31, 32}, "10:20:00");
        const QString second = f.readOut();
        same("read again with other punches");
        QVERIFY(f.log.appendDecision({ReadoutDecision::Kind::Choose, second, {}, {}, {}}));
        same("the other read chosen");
        // Takes out the leader while 101 stands on its mispunched read, which leaves 103 as the
        // only placed runner in M21.
        QVERIFY(f.log.appendDecision({ReadoutDecision::Kind::Status,
                                      {},
                                      QStringLiteral("102"),
                                      QStringLiteral("1"),
                                      QStringLiteral("DSQ")}));
        same("disqualified by hand");
        // A later choice overrides an earlier one. 101 returns to its 40:00 and gets place 2
        // behind 103.
        QVERIFY(f.log.appendDecision({ReadoutDecision::Kind::Choose, first, {}, {}, {}}));
        same("the first read chosen again");

        // The table changes under the results: a class changed, a competitor renumbered onto a
        // card nobody had, and away from the number it had.
        const QString first101 = f.table.KeyAt(0);
        // The move affects two classes: M21 loses a placed runner, and in W21 the same punches are
        // no longer checked against a course.
        f.table.SetFieldValue(0, QStringLiteral("CLASS"), QStringLiteral("W21"));
        same("another class", {first101});
        f.plainCard(777);
        f.punchCourse({31, 32, 33}, "10:50:00");
        f.readOut();
        same("a card of nobody again");
        const int row201 = 3;
        // The read of 777 is already in the log. It has to find its competitor through the table
        // change alone, without a new line.
        f.table.SetFieldValue(row201, QStringLiteral("NUMBER"), QStringLiteral("777"));
        same("renumbered onto it", {f.table.KeyAt(row201)});
        // The reads made under 101 stay in the log while no row has that number any more, so day
        // must detach them from this competitor.
        f.table.SetFieldValue(0, QStringLiteral("NUMBER"), QStringLiteral("888"));
        same("renumbered away from its reads", {first101});
    }
};

// Runs the tests with a core application, since nothing here opens a window. The include below
// brings in the meta-object code that a Q_OBJECT class defined in a .cpp file needs.
QTEST_GUILESS_MAIN(TestFinishDesk)
#include "test_finishdesk.moc"
