// The finish desk's decisions about reads: what applies to a read, what a decision changes, and
// the decision written as its own line, the results then computed again from the log file.
#include "filelock.h"
#include "readdesk.h"

namespace {

// Gives the outcomes the words used in the test table, so a failed comparison is readable. The
// switch has no default, which lets the compiler warn when an enumerator is added.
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
        // Steps are short commands that desk.decisionOf turns into decisions: "assign" with read
        // and number, "choose" with a read, "status" with number and code, or "clear" to take the
        // status back. Outcomes holds one word per step, in the same order.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("outcomes");
        // The read through which the result is looked up, not necessarily the one decided on. The
        // entry gives number, status and counting read, then "pending" for an open choice or
        // "hand" for a status set by hand.
        QTest::addColumn<QString>("readId");
        QTest::addColumn<QString>("entry");
        QTest::newRow("a read nobody has assigned: the competitor has it")
            << true << QStringList{"assign r9 103"} << QStringList{"written"} << "r9"
            << "103 OK r9";
        // The leading zero makes no difference: 0103 finds competitor 103, and the entry shows the
        // number as 103.
        QTest::newRow("assigned in its other form, 0103")
            << true << QStringList{"assign r9 0103"} << QStringList{"written"} << "r9"
            << "103 OK r9";
        QTest::newRow("a number nobody holds refused")
            << true << QStringList{"assign r9 999"} << QStringList{"refused"} << "r9"
            << "555 unknown r9";
        QTest::newRow("a read its competitor has is not assigned")
            << true << QStringList{"assign r1 103"} << QStringList{"refused"} << "r1"
            << "101 OK r1";
        // r1 goes on counting when r9 joins it; the second read waits for a choice and does not
        // replace the result by itself.
        QTest::newRow("assigned to a competitor with a read: both compared")
            << true << QStringList{"assign r9 101"} << QStringList{"written"} << "r9"
            << "101 OK r1 pending";
        // The later assignment wins: looked up through r1, 101 is left with one read and nothing
        // pending, although both decisions stay in the log.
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
        // The last choice counts. The result is the same as before either choice, except that
        // nothing is pending any more.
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
        // Two steps, so that more than one line waits. Looking up r9 shows the assignment taking
        // effect here before it reaches the file.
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
        // The log's bytes are taken before the first decision, to check at the end that decisions
        // are added behind them and nothing earlier is rewritten. The lambda's file is closed on
        // return, ahead of the first write.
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
        // Steps and outcomes are read in parallel, so a row needs as many of one as of the other.
        // Recomputing after each step lets the next decision start from the result of the last, as
        // correcting a number or choosing back requires.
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
            // Refused steps leave no line, so the file holds as many decisions as there are
            // "written" outcomes: two for the corrected assignment, none for a number nobody
            // holds.
            const qsizetype written = outcomes.count(QStringLiteral("written"));
            QCOMPARE(ReadoutLog::Read(desk.log.path()).decisions.size(), written);
        } else {
            QCOMPARE(desk.log.pendingLines().size(), steps.size());
            QVERIFY(ReadoutLog::Read(desk.log.path()).decisions.isEmpty());
            // The order matters: the lock is released, the pending lines go into the file, and the
            // results are computed from it. The entry must come out as it did while the lines were
            // pending.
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
        // The time is worked out although nobody has the read: 36 × 60 = 2160 seconds, the 0:36:00
        // that 103 would get by the assignment.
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
        // r2 still counts: the status by hand changes the status of the entry, but neither which
        // read counts nor the MP and OK shown with the two options.
        QVERIFY(r2.counts);
        QCOMPARE(r3.status, QStringLiteral("OK"));
        QVERIFY(r3.result.missing.isEmpty());
        QCOMPARE(*r3.result.runningTime, 31 * 60);
        QVERIFY(!r3.counts);
        QCOMPARE(two.entry.status, QStringLiteral("DSQ"));

        // A read again of the same punches is no further choice.
        desk.read("r4", "101", "10:00:00", {31, 32, 33}, "10:30:00");
        desk.recompute();
        // r4 repeats the punches of r1, so there is nothing to choose and r1 goes on counting.
        QVERIFY(!desk.decisions.situation(QStringLiteral("r4")).choiceApplies());
        QCOMPARE(desk.decisions.situation(QStringLiteral("r4")).entry.readId, QStringLiteral("r1"));

        // An id that is no read gives a Situation with found false, so found has to be looked at
        // before the rest.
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
        // HasRead is a remark and not a refusal: assigning r9 to 101 is written, and the two reads
        // are then left to a choice.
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
        // changesOf works out the results before and after a decision without recording it, so it
        // can be asked ahead of apply. before is empty for a competitor who had no result, and
        // after for one who loses it.
        const C assigned =
            desk.decisions.changesOf(desk.decisionOf(QStringLiteral("assign r9 103")));
        QCOMPARE(assigned.size(), 1);
        QCOMPARE(assigned.first().number, QStringLiteral("103"));
        QVERIFY(!assigned.first().before);
        QCOMPARE(assigned.first().after->status, QStringLiteral("OK"));

        // A read moved from one competitor to another changes both.
        QCOMPARE(desk.decisions.apply(desk.decisionOf(QStringLiteral("assign r9 103"))),
                 ReadDecisions::Written::Written);
        // The next preview starts from the current results, so the assignment just written must be
        // in them; otherwise r9 would not be seen leaving 103.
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

// The decisions are tested without their window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestReadDecisions)
#include "test_readdecisions.moc"
