// The finish desk on the simulated station (with a real station's round trip): a start written by
// the start desk, punches added, the card laid at the finish and read once, stored, checked and
// shown with its sound; two finish terminals on one folder; a read-out log that cannot be written.
#include "competitortable.h"
#include "coursestore.h"
#include "finishdesk.h"
#include "startdesk.h"
#include "station/cardrig.h"
#include "tone.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int RoundTripMs = 20;

class NoWaitPump final : public EventPump {
public:
    void processEvents() override {}
    void wait(int) override {}
};

// The folder of one event: M21 runs course A (31, 32, 33), W21 has no course.
struct Event {
    QTemporaryDir dir;
    TCompetitorTable table;
    QList<Course> courses;

    Event() {
        table.SetDayCount(1);
        Course a;
        a.name = QStringLiteral("A");
        a.classes = {QStringLiteral("M21")};
        for (int code : {31, 32, 33})
            a.controls.append({CourseControl::Kind::Control, code, 0});
        courses = {a};
        add("101", "10:00:00", "M21", "Ivanov");
        add("102", "10:00:00", "M21", "Petrov");
        add("201", "10:01:00", "W21", "Orlova");
    }
    void add(const char *number, const char *start, const char *cls, const char *surname) {
        const int row = table.AddBlankRecord(table.NewCompetitorKey());
        table.SetFieldValue(row, QStringLiteral("NUMBER"), QLatin1String(number));
        table.SetFieldValue(row, QStringLiteral("START"), QLatin1String(start));
        table.SetFieldValue(row, QStringLiteral("CLASS"), QLatin1String(cls));
        table.SetFieldValue(row, QStringLiteral("SURNAME"), QLatin1String(surname));
    }
    QString db() const { return dir.filePath(QStringLiteral("event.riridur")); }
};

// One terminal: its station, its start desk and its finish desk.
struct Terminal {
    Event &event;
    CardRig rig;
    NoWaitPump logPump;
    RecordingTone tone;
    StartDesk start;
    FinishDesk finish;
    QList<FinishOutcome> outcomes;
    int punchCell = CardLayout::FirstPunchCell;

    explicit Terminal(Event &e)
        : event(e)
        , start(e.table, rig.link, rig.cards, rig.clock, logPump)
        , finish(e.table, rig.link, rig.cards, rig.clock, logPump) {
        rig.station.setLatency(RoundTripMs, rig.pump);
        finish.setCoursesSource([&e] { return e.courses; });
        finish.setTone(&tone);
        QObject::connect(&finish, &FinishDesk::outcome,
                         [this](const FinishOutcome &o) { outcomes.append(o); });
    }

    // The start desk starts `number` on the card lying on the station at `clock`.
    void startCard(const char *number, int h, int m, int s) {
        rig.station.clearCard();
        rig.setClock(h, m, s);
        start.enter(event.db(), 1);
        start.checkCard();
        start.setNumberText(QLatin1String(number));
        QCOMPARE(start.startNumber(), StartDesk::StartResult::Started);
        start.leave();
        punchCell = CardLayout::FirstPunchCell;
    }
    // A control's punch: the next cell, and the last punch cell in byte 0 of cell 4.
    void punch(int code, const char *clock) {
        const QString time = QLatin1String(clock);
        const QString value =
            CardText::hex2(code) + time.mid(0, 2) + time.mid(3, 2) + time.mid(6, 2);
        rig.setCell(punchCell, value.toLatin1().constData());
        rig.setCell(CardLayout::CounterCell,
                    (CardText::hex2(punchCell) + QLatin1String("000000")).toLatin1().constData());
        ++punchCell;
    }
    void punchCourse(const QList<int> &codes, const char *finishClock) {
        int minute = 5;
        for (int code : codes) {
            const QString clock = QStringLiteral("10:%1:00").arg(minute, 2, 10, QLatin1Char('0'));
            punch(code, clock.toLatin1().constData());
            minute += 5;
        }
        punch(CourseCheck::FinishCode, finishClock);
    }
    void enterFinish() { finish.enter(event.db(), 1); }
    // The card leaves the station and is laid again.
    void layAgain() {
        rig.station.takeCardAway();
        finish.checkCard();
        rig.station.layCard();
    }
};

} // namespace

class TestFinishDeskCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cardReadShowsItsResult_data() {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QList<int>>("missing");
        QTest::addColumn<int>("toneHz");
        QTest::newRow("OK") << QList<int>{31, 32, 33} << "OK" << QList<int>{}
                            << FinishDesk::OkToneHz;
        QTest::newRow("mispunch") << QList<int>{31, 33} << "MP" << QList<int>{32}
                                  << FinishDesk::MispunchToneHz;
    }
    void cardReadShowsItsResult() {
        QFETCH(QList<int>, codes);
        QFETCH(QString, status);
        QFETCH(QList<int>, missing);
        QFETCH(int, toneHz);
        Event e;
        Terminal t(e);
        t.startCard("101", 10, 0, 10);
        t.punchCourse(codes, "10:30:00");
        t.enterFinish();
        const int beeps = t.rig.station.beepCount();
        t.finish.checkCard();

        QCOMPARE(t.outcomes.size(), 1);
        const FinishOutcome &o = t.outcomes.first();
        QCOMPARE(o.kind, FinishOutcome::Kind::Result);
        QCOMPARE(o.number, QStringLiteral("101"));
        QCOMPARE(o.surname, QStringLiteral("Ivanov"));
        QCOMPARE(o.cls, QStringLiteral("M21"));
        QCOMPARE(o.status, status);
        QCOMPARE(o.runningTime, std::optional<int>(30 * 60 - 10));
        QCOMPARE(o.startSource, CourseCheck::StartSource::Card);
        QCOMPARE(o.missing, missing);
        QCOMPARE(o.place, status == QLatin1String("OK") ? 1 : 0);
        QVERIFY(o.stored);
        QCOMPARE(o.repeat, FinishOutcome::Repeat::First);
        QCOMPARE(t.tone.played().size(), 1);
        QCOMPARE(t.tone.played().first().first, toneHz);
        QCOMPARE(t.rig.station.beepCount(), beeps + 1);
        // Stored whole, before anything else, in the log beside the database.
        const ReadoutContents log = ReadoutLog::Read(ReadoutLog::PathFor(e.db()));
        QCOMPARE(log.reads.size(), 1);
        QCOMPARE(log.reads.first().id, o.readId);
        // Cells 4, 1 and 3, and every cell from the first read cell to the finish punch.
        const qsizetype beforePunches = CardLayout::FirstPunchCell - CardLayout::FirstReadCell;
        QCOMPARE(log.reads.first().cells.size(), 3 + beforePunches + codes.size() + 1);
        // Read out: no longer in the forest.
        QVERIFY(t.finish.results().stillOut().isEmpty());
    }

    void unknownAndBlankCards_data() {
        QTest::addColumn<int>("number"); // 0: a blank card
        QTest::newRow("number nobody has") << 777;
        QTest::newRow("blank card") << 0;
    }
    void unknownAndBlankCards() {
        QFETCH(int, number);
        Event e;
        Terminal t(e);
        t.rig.station.clearCard();
        const QByteArray cell = CardText::numberBytes(number).toLatin1() + QByteArray("0000");
        t.rig.setCell(CardLayout::NumberCell, cell.constData());
        t.punchCourse({31}, "10:30:00");
        t.enterFinish();
        t.finish.checkCard();
        QCOMPARE(t.outcomes.size(), 1);
        const FinishOutcome &o = t.outcomes.first();
        QCOMPARE(o.kind, FinishOutcome::Kind::Unknown);
        // A blank card is not competitor 0: it holds no number.
        QCOMPARE(o.number, number == 0 ? QString() : QString::number(number));
        QCOMPARE(t.tone.played(),
                 (QList<QPair<int, int>>{{FinishDesk::UnknownToneHz, FinishDesk::UnknownToneMs},
                                         {FinishDesk::UnknownToneHz, FinishDesk::UnknownToneMs}}));
        // Kept in the log, unmatched, for an official to assign.
        const ReadoutContents log = ReadoutLog::Read(ReadoutLog::PathFor(e.db()));
        QCOMPARE(log.reads.size(), 1);
        QCOMPARE(log.reads.first().number, o.number);
        QVERIFY(!t.finish.results().entryOfRead(o.readId)->matched());
    }

    void aCardLyingStillIsReadOnce() {
        Event e;
        Terminal t(e);
        t.startCard("101", 10, 0, 0);
        t.punchCourse({31, 32, 33}, "10:30:00");
        t.enterFinish();
        t.finish.checkCard();
        const int exchanges = t.rig.station.exchangeCount();
        t.finish.checkCard();
        t.finish.checkCard();
        QCOMPARE(t.outcomes.size(), 1);
        // Only cell 4 is looked at while it lies there.
        QCOMPARE(t.rig.station.exchangeCount(), exchanges + 2);

        // Laid again with the same punches: stored again, the result unchanged.
        t.layAgain();
        t.finish.checkCard();
        QCOMPARE(t.outcomes.size(), 2);
        QCOMPARE(t.outcomes.last().repeat, FinishOutcome::Repeat::Same);
        QCOMPARE(t.outcomes.last().status, QStringLiteral("OK"));
        QVERIFY(!t.finish.results().entryOfNumber(QStringLiteral("101"))->choicePending);

        // With another punch since: the first read still counts until an official chooses.
        t.punch(45, "10:40:00");
        t.layAgain();
        t.finish.checkCard();
        QCOMPARE(t.outcomes.size(), 3);
        QCOMPARE(t.outcomes.last().repeat, FinishOutcome::Repeat::Other);
        const FinishEntry *entry = t.finish.results().entryOfNumber(QStringLiteral("101"));
        QVERIFY(entry->choicePending);
        QCOMPARE(entry->readId, t.outcomes.first().readId);
        QCOMPARE(ReadoutLog::Read(ReadoutLog::PathFor(e.db())).reads.size(), 3);
    }

    void failuresAreShown() {
        Event e;
        Terminal t(e);
        t.startCard("101", 10, 0, 0);
        t.punchCourse({31, 32, 33}, "10:30:00");
        t.enterFinish();
        // The card leaves half way: nothing stored, said, and read whole once laid again.
        t.rig.station.takeCardAwayAfter(3);
        t.finish.checkCard();
        QCOMPARE(t.outcomes.size(), 1);
        QCOMPARE(t.outcomes.last().kind, FinishOutcome::Kind::TakenOff);
        QCOMPARE(t.tone.played().last().first, FinishDesk::FailedToneHz);
        QVERIFY(ReadoutLog::Read(ReadoutLog::PathFor(e.db())).reads.isEmpty());
        t.rig.station.layCard();
        t.finish.checkCard();
        QCOMPARE(t.outcomes.last().status, QStringLiteral("OK"));

        // The station unplugged: said once, not at every check.
        t.rig.station.setConnected(false);
        t.finish.checkCard();
        t.finish.checkCard();
        QCOMPARE(t.outcomes.size(), 3);
        QCOMPARE(t.outcomes.last().kind, FinishOutcome::Kind::NoStation);
        QVERIFY(!t.finish.stationFound());
    }

    void aCheckNeverRunsInsideAnotherCardOperation() {
        Event e;
        Terminal t(e);
        t.startCard("101", 10, 0, 0);
        t.punchCourse({31, 32, 33}, "10:30:00");
        t.enterFinish();
        const int exchanges = t.rig.station.exchangeCount();
        t.rig.link.guard().run([&] { t.finish.checkCard(); });
        QCOMPARE(t.rig.station.exchangeCount(), exchanges);
        QVERIFY(t.outcomes.isEmpty());
        t.finish.checkCard(); // the next tick reads it
        QCOMPARE(t.outcomes.size(), 1);
    }

    void logNotWritableKeepsTheReadPending() {
        Event e;
        Terminal t(e);
        t.startCard("101", 10, 0, 0);
        t.punchCourse({31, 32, 33}, "10:30:00");
        // A folder where the log should be: it cannot be appended to.
        const QString logPath = ReadoutLog::PathFor(e.db());
        QVERIFY(QDir().mkpath(logPath));
        t.enterFinish();
        t.finish.checkCard();
        QCOMPARE(t.outcomes.size(), 1);
        QVERIFY(!t.outcomes.first().stored);
        QCOMPARE(t.outcomes.first().status, QStringLiteral("OK")); // shown all the same
        QVERIFY(!t.finish.logError().isEmpty());
        QCOMPARE(t.finish.readoutLog().pendingLines().size(), 1);
        QCOMPARE(t.finish.results().log().reads.size(), 1);

        QVERIFY(QDir(logPath).removeRecursively());
        QVERIFY(t.finish.writePendingLog());
        QVERIFY(t.finish.logError().isEmpty());
        QCOMPARE(ReadoutLog::Read(logPath).reads.size(), 1);
        // The follower meets the read it showed already: not counted twice.
        QCOMPARE(t.finish.results().log().reads.size(), 1);
    }

    void coursesFileFollowed() {
        Event e;
        Terminal t(e);
        t.finish.setCoursesSource({}); // the courses file beside the database
        CourseStore store(t.logPump);
        store.setPath(CourseStore::PathFor(e.db()));
        QVERIFY(store.saveAll(e.courses));
        t.startCard("101", 10, 0, 0);
        t.punchCourse({31, 33}, "10:30:00");
        t.enterFinish();
        t.finish.checkCard();
        QCOMPARE(t.outcomes.last().status, QStringLiteral("MP"));
        // The course setter takes 32 out (here or on another terminal): checked again.
        Course a = e.courses.first();
        a.controls.removeAt(1);
        QVERIFY(store.save(a, a.name));
        t.finish.checkCard();
        QCOMPARE(t.finish.results().entryOfNumber(QStringLiteral("101"))->status,
                 QStringLiteral("OK"));
    }

    void twoTerminalsSeeEachOthersReadsAndStarts() {
        Event e;
        Terminal a(e), b(e);
        a.enterFinish();
        b.enterFinish();
        // Starts made on either station show on the other one as competitors still out.
        a.startCard("101", 10, 0, 0);
        b.startCard("102", 10, 0, 30);
        a.rig.station.takeCardAway();
        b.rig.station.takeCardAway();
        a.finish.checkCard();
        b.finish.checkCard();
        QCOMPARE(a.finish.results().stillOut().size(), 2);
        QCOMPARE(b.finish.results().stillOut().size(), 2);

        a.rig.station.layCard();
        a.punchCourse({31, 32, 33}, "10:30:00");
        a.finish.checkCard();
        QCOMPARE(a.outcomes.size(), 1);
        b.finish.checkCard(); // no card on b's station: it only follows
        QVERIFY(b.outcomes.isEmpty());
        QCOMPARE(b.finish.results().stillOut(),
                 (QList<StartLogEntry>{{QStringLiteral("102"), QStringLiteral("10:00:30")}}));
        const FinishEntry *seen = b.finish.results().entryOfRead(a.outcomes.first().readId);
        QVERIFY(seen);
        QCOMPARE(seen->status, QStringLiteral("OK"));
        QCOMPARE(seen->place, 1);

        // 102 is faster, read on b: a ranks it first at its next tick.
        b.rig.station.layCard();
        b.punchCourse({31, 32, 33}, "10:20:00");
        b.finish.checkCard();
        QCOMPARE(b.outcomes.size(), 1);
        QCOMPARE(b.outcomes.last().place, 1);
        a.finish.checkCard();
        QCOMPARE(a.finish.results().entryOfNumber(QStringLiteral("101"))->place, 2);
        QCOMPARE(a.finish.results().entryOfNumber(QStringLiteral("102"))->place, 1);
        QVERIFY(a.finish.results().stillOut().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFinishDeskCard)
#include "test_finishdeskcard.moc"
