// The finish desk's decisions about reads: what applies to a read, what a decision changes, and
// the decision written as its own line, the results then computed again from the log file.
#include "competitortable.h"
#include "eventpump.h"
#include "filelock.h"
#include "readdecisions.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

class NoWaitPump final : public EventPump {
public:
    void processEvents() override {}
    void wait(int) override {}
};

int at(const char *clock) {
    return *clockSeconds(QLatin1String(clock));
}

// M21 runs course 31 32 33. Reads: r1 card 101 OK in 30:00; r2 and r3 card 102, r2 missing 32
// (32:00), r3 whole (31:00); r9 card 555, which nobody has, whole in 36:00.
struct Desk {
    NoWaitPump pump;
    QTemporaryDir dir;
    TCompetitorTable table;
    ReadoutLog log{pump};
    ReadDecisions decisions{log, table};
    ReadDecisions::Basis basis;

    Desk() {
        table.SetDayCount(1);
        add("101", "M21", "Ivanov");
        add("102", "M21", "Petrov");
        add("103", "M21", "Sidorov");
        Course a;
        a.name = QStringLiteral("A");
        a.classes = {QStringLiteral("M21")};
        for (int code : {31, 32, 33})
            a.controls.append({CourseControl::Kind::Control, code, 0});
        basis.courses = {a};
        basis.day = QStringLiteral("1");
        log.setPath(dir.filePath(QStringLiteral("event.readout")));
        read("r1", "101", "10:00:00", {31, 32, 33}, "10:30:00");
        read("r2", "102", "10:02:00", {31, 33}, "10:34:00");
        read("r3", "102", "10:02:00", {31, 32, 33}, "10:33:00");
        read("r9", "555", "10:04:00", {31, 32, 33}, "10:40:00");
        recompute();
    }
    void add(const char *number, const char *cls, const char *surname) {
        const int row = table.AddBlankRecord(table.NewCompetitorKey());
        table.SetFieldValue(row, QStringLiteral("NUMBER"), QLatin1String(number));
        table.SetFieldValue(row, QStringLiteral("CLASS"), QLatin1String(cls));
        table.SetFieldValue(row, QStringLiteral("SURNAME"), QLatin1String(surname));
    }
    void read(const char *id, const char *number, const char *start, const QList<int> &codes,
              const char *finish) {
        CardRead r;
        r.id = QLatin1String(id);
        r.day = QStringLiteral("1");
        r.number = QLatin1String(number);
        r.cardStart = at(start);
        int t = at(start);
        for (int code : codes)
            r.punches.append({code, t += 60});
        r.punches.append({CourseCheck::FinishCode, at(finish)});
        QVERIFY(log.appendRead(r));
    }
    // As a page does after every decision: the log read again, the results computed again.
    void recompute(const ReadoutContents &contents) {
        decisions.update(
            contents,
            FinishResults::compute(table, basis.courses, basis.starts, contents, basis.day), basis);
    }
    void recompute() { recompute(ReadoutLog::Read(log.path())); }

    // "number status read [hand] [pending]" of the entry a read belongs to.
    QString entryLine(const QString &readId) const {
        const ReadDecisions::Situation s = decisions.situation(readId);
        if (!s.found)
            return QStringLiteral("none");
        QStringList words{s.entry.number, s.entry.status, s.entry.readId};
        if (s.entry.statusByHand)
            words << QStringLiteral("hand");
        if (s.entry.choicePending)
            words << QStringLiteral("pending");
        return words.join(u' ');
    }

    ReadoutDecision decisionOf(const QString &step) const {
        const QStringList w = step.split(u' ');
        if (w.at(0) == QLatin1String("assign"))
            return decisions.assignment(w.at(1), w.at(2));
        if (w.at(0) == QLatin1String("choose"))
            return decisions.choice(w.at(1));
        return decisions.statusByHand(w.at(1),
                                      w.at(2) == QLatin1String("clear") ? QString() : w.at(2));
    }
};

QString writtenText(ReadDecisions::Written w) {
    switch (w) {
    case ReadDecisions::Written::Written:
        return QStringLiteral("written");
    case ReadDecisions::Written::Pending:
        return QStringLiteral("pending");
    case ReadDecisions::Written::Refused:
        return QStringLiteral("refused");
    }
    return {};
}

} // namespace

class TestReadDecisions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Decisions one after another, the results computed again from the log file after each.
    void decisionsAndTheirResults_data() {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("outcomes");
        QTest::addColumn<QString>("readId");
        QTest::addColumn<QString>("entry");
        QTest::newRow("a read nobody has assigned: the competitor has it")
            << true << QStringList{"assign r9 103"} << QStringList{"written"} << "r9"
            << "103 OK r9";
        QTest::newRow("assigned in its other form, 0103")
            << true << QStringList{"assign r9 0103"} << QStringList{"written"} << "r9"
            << "103 OK r9";
        QTest::newRow("a number nobody holds refused")
            << true << QStringList{"assign r9 999"} << QStringList{"refused"} << "r9"
            << "555 unknown r9";
        QTest::newRow("a read its competitor has is not assigned")
            << true << QStringList{"assign r1 103"} << QStringList{"refused"} << "r1"
            << "101 OK r1";
        QTest::newRow("assigned to a competitor with a read: both compared")
            << true << QStringList{"assign r9 101"} << QStringList{"written"} << "r9"
            << "101 OK r1 pending";
        QTest::newRow("assigned again to correct a number")
            << true << QStringList{"assign r9 101", "assign r9 103"}
            << QStringList{"written", "written"} << "r1"
            << "101 OK r1";
        QTest::newRow("first read counts until the second is chosen")
            << true << QStringList{} << QStringList{} << "r3"
            << "102 MP r2 pending";
        QTest::newRow("the second of two differing reads chosen")
            << true << QStringList{"choose r3"} << QStringList{"written"} << "r2"
            << "102 OK r3";
        QTest::newRow("then the first chosen back") << true << QStringList{"choose r3", "choose r2"}
                                                    << QStringList{"written", "written"} << "r3"
                                                    << "102 MP r2";
        QTest::newRow("no choice for a card read once")
            << true << QStringList{"choose r1"} << QStringList{"refused"} << "r1"
            << "101 OK r1";
        QTest::newRow("status by hand stands through the recomputation")
            << true << QStringList{"status 101 DSQ"} << QStringList{"written"} << "r1"
            << "101 DSQ r1 hand";
        QTest::newRow("and is taken back")
            << true << QStringList{"status 101 DSQ", "status 101 clear"}
            << QStringList{"written", "written"} << "r1"
            << "101 OK r1";
        QTest::newRow("a status that is none refused")
            << true << QStringList{"status 101 XX"} << QStringList{"refused"} << "r1"
            << "101 OK r1";
        QTest::newRow("no status for a read nobody has")
            << true << QStringList{"status 555 DSQ"} << QStringList{"refused"} << "r9"
            << "555 unknown r9";
        QTest::newRow("a log that cannot be written keeps the decision pending, counted here")
            << false << QStringList{"status 101 DNF", "assign r9 103"}
            << QStringList{"pending", "pending"} << "r9"
            << "103 OK r9";
    }
    void decisionsAndTheirResults() {
        QFETCH(bool, writable);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, outcomes);
        QFETCH(QString, readId);
        QFETCH(QString, entry);
        Desk desk;
        const QByteArray before = [&] {
            QFile file(desk.log.path());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        // Another terminal holds the log's lock past the wait.
        DatabaseLock other;
        if (!writable) {
            QCOMPARE(other.tryAcquire(desk.log.path()), DatabaseLock::Outcome::Acquired);
            desk.log.setLockWaitMs(0);
        }
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const ReadDecisions::Written w = desk.decisions.apply(desk.decisionOf(steps.at(i)));
            QCOMPARE(writtenText(w), outcomes.at(i));
            if (w == ReadDecisions::Written::Pending)
                QVERIFY(desk.decisions.error().contains(desk.log.path()));
            // The page's recomputation: from the file, with this terminal's pending lines.
            desk.recompute(desk.log.contents());
        }
        QCOMPARE(desk.entryLine(readId), entry);
        if (writable) {
            // Written lines are in the file for every terminal; the reads stand as they were.
            desk.recompute();
            QCOMPARE(desk.entryLine(readId), entry);
            QFile file(desk.log.path());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll().startsWith(before));
            const qsizetype written = outcomes.count(QStringLiteral("written"));
            QCOMPARE(ReadoutLog::Read(desk.log.path()).decisions.size(), written);
        } else {
            QCOMPARE(desk.log.pendingLines().size(), steps.size());
            QVERIFY(ReadoutLog::Read(desk.log.path()).decisions.isEmpty());
            other.release();
            QVERIFY(desk.log.writePending());
            desk.recompute();
            QCOMPARE(desk.entryLine(readId), entry);
        }
    }

    void whatAppliesToARead() {
        Desk desk;
        const ReadDecisions::Situation unknown = desk.decisions.situation(QStringLiteral("r9"));
        QVERIFY(unknown.found);
        QVERIFY(unknown.assignable);
        QVERIFY(!unknown.statusApplies());
        QVERIFY(!unknown.choiceApplies());
        QCOMPARE(*unknown.entry.result.runningTime, 36 * 60);

        const ReadDecisions::Situation one = desk.decisions.situation(QStringLiteral("r1"));
        QVERIFY(!one.assignable);
        QVERIFY(one.statusApplies());
        QVERIFY(!one.choiceApplies());

        // Each of a card's differing reads with the check's status, time and missing controls,
        // also while a status set by hand stands.
        QCOMPARE(desk.decisions.apply(desk.decisionOf(QStringLiteral("status 102 DSQ"))),
                 ReadDecisions::Written::Written);
        desk.recompute();
        const ReadDecisions::Situation two = desk.decisions.situation(QStringLiteral("r3"));
        QVERIFY(two.choiceApplies());
        QCOMPARE(two.reads.size(), 2);
        const ReadDecisions::ReadOption &r2 = two.reads.at(0), &r3 = two.reads.at(1);
        QCOMPARE(r2.readId, QStringLiteral("r2"));
        QCOMPARE(r2.status, QStringLiteral("MP"));
        QCOMPARE(r2.result.missing, QList<int>{32});
        QCOMPARE(*r2.result.runningTime, 32 * 60);
        QVERIFY(r2.counts);
        QCOMPARE(r3.status, QStringLiteral("OK"));
        QVERIFY(r3.result.missing.isEmpty());
        QCOMPARE(*r3.result.runningTime, 31 * 60);
        QVERIFY(!r3.counts);
        QCOMPARE(two.entry.status, QStringLiteral("DSQ"));

        // A read again of the same punches is no further choice.
        desk.read("r4", "101", "10:00:00", {31, 32, 33}, "10:30:00");
        desk.recompute();
        QVERIFY(!desk.decisions.situation(QStringLiteral("r4")).choiceApplies());
        QCOMPARE(desk.decisions.situation(QStringLiteral("r4")).entry.readId, QStringLiteral("r1"));

        QVERIFY(!desk.decisions.situation(QStringLiteral("nothing")).found);
    }

    void numberTypedForAnAssignment_data() {
        QTest::addColumn<QString>("readId");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("holder");
        using O = ReadDecisions::NumberCheck::Outcome;
        QTest::newRow("nothing typed") << "r9"
                                       << " " << int(O::NoNumber) << "";
        QTest::newRow("nobody holds it") << "r9"
                                         << "999" << int(O::NoCompetitor) << "";
        QTest::newRow("its competitor has no read") << "r9"
                                                    << "0103" << int(O::Free) << "Sidorov";
        QTest::newRow("its competitor has a read") << "r9"
                                                   << "101" << int(O::HasRead) << "Ivanov";
        QTest::newRow("the read counts for it already") << "r1"
                                                        << "101" << int(O::Already) << "Ivanov";
    }
    void numberTypedForAnAssignment() {
        QFETCH(QString, readId);
        QFETCH(QString, typed);
        QFETCH(int, outcome);
        QFETCH(QString, holder);
        Desk desk;
        const ReadDecisions::NumberCheck check = desk.decisions.checkNumber(readId, typed);
        QCOMPARE(int(check.outcome), outcome);
        QCOMPARE(check.surname, holder);
    }

    // What a confirmation shows: each result the decision changes, before and after.
    void changesOfADecision() {
        Desk desk;
        using C = QList<ReadDecisions::Change>;
        const C assigned =
            desk.decisions.changesOf(desk.decisionOf(QStringLiteral("assign r9 103")));
        QCOMPARE(assigned.size(), 1);
        QCOMPARE(assigned.first().number, QStringLiteral("103"));
        QVERIFY(!assigned.first().before);
        QCOMPARE(assigned.first().after->status, QStringLiteral("OK"));

        // A read moved from one competitor to another changes both.
        QCOMPARE(desk.decisions.apply(desk.decisionOf(QStringLiteral("assign r9 103"))),
                 ReadDecisions::Written::Written);
        desk.recompute();
        const C moved = desk.decisions.changesOf(desk.decisionOf(QStringLiteral("assign r9 101")));
        QCOMPARE(moved.size(), 2);
        QCOMPARE(moved.at(0).number, QStringLiteral("103"));
        QVERIFY(!moved.at(0).after);
        QCOMPARE(moved.at(1).number, QStringLiteral("101"));
        QCOMPARE(moved.at(1).after->readId, QStringLiteral("r1"));
        QVERIFY(moved.at(1).after->choicePending);
        // (The read that counts stays, and so does its result: the read waits for a choice.)

        const C chosen = desk.decisions.changesOf(desk.decisionOf(QStringLiteral("choose r3")));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().before->status, QStringLiteral("MP"));
        QCOMPARE(chosen.first().after->status, QStringLiteral("OK"));
        QCOMPARE(*chosen.first().after->result.runningTime, 31 * 60);

        // Choosing the read that counts, or the status the check gives, changes no result.
        QVERIFY(desk.decisions.changesOf(desk.decisionOf(QStringLiteral("choose r2"))).isEmpty());
        QVERIFY(
            desk.decisions.changesOf(desk.decisionOf(QStringLiteral("status 101 OK"))).isEmpty());
        QCOMPARE(desk.decisions.changesOf(desk.decisionOf(QStringLiteral("status 101 MP"))).size(),
                 1);
    }
};

QTEST_GUILESS_MAIN(TestReadDecisions)
#include "test_readdecisions.moc"
