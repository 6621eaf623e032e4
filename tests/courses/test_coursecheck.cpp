// The check of a read against a course: order, extra punches, free-order blocks, score courses
// with their penalty, the statuses, the start that counts and the ranking.
#include "coursecheck.h"

#include <QTest>

using namespace CourseCheck;

// The data columns and QFETCH pass these enums through Qt's metatype system. The macro has to
// stand outside any namespace, with the full type name.
Q_DECLARE_METATYPE(CourseCheck::Status)
Q_DECLARE_METATYPE(CourseCheck::StartSource)

namespace {
// Times are seconds since midnight, so this is 36000.
constexpr int T0 = 10 * 3600; // the start, 10:00:00

CourseControl control(int code, int points = 0) {
    return {CourseControl::Kind::Control, code, points};
}
// The controls between these two marks may be taken in any order, but the block as a whole keeps
// its place in the course.
const CourseControl Open{CourseControl::Kind::BlockStart};
const CourseControl Close{CourseControl::Kind::BlockEnd};

// A limit of 0 means none: the default read takes 600 seconds, and courses built without a limit
// expect OK.
Course line(QList<CourseControl> controls, int limit = 0) {
    Course c;
    c.name = QStringLiteral("A");
    c.controls = std::move(controls);
    c.timeLimitSeconds = limit;
    return c;
}

Course score() {
    Course c = line({control(31, 10), control(32, 20), control(33, 30)}, 30 * 60);
    c.kind = Course::Kind::Score;
    c.penaltyPerMinute = 5;
    return c;
}

// Punches of the codes, a minute apart from the start on.
QList<Punch> punches(const QList<int> &codes) {
    QList<Punch> p;
    // The first punch is a minute after the start, not at it: {31, 50, 33} gives 10:01:00,
    // 10:02:00 and 10:03:00.
    for (int i = 0; i < codes.size(); ++i)
        p.append({codes.at(i), T0 + 60 * (i + 1)});
    return p;
}

// finishAfter counts from the start, so 600 is a finish at 10:10:00; nullopt leaves the finish
// unset.
Read read(const QList<int> &codes, std::optional<int> finishAfter = 600) {
    Read r;
    r.punches = punches(codes);
    r.cardStart = T0;
    if (finishAfter)
        r.finish = T0 + *finishAfter;
    return r;
}
} // namespace

class CourseCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // missing has the codes not taken in their place. wrongOrder has those among them that were
    // punched all the same, but at the wrong point.
    void lineCourses_data() {
        QTest::addColumn<Course>("course");
        QTest::addColumn<Read>("read");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QList<int>>("missing");
        QTest::addColumn<QList<int>>("wrongOrder");
        const Course abc = line({control(31), control(32), control(33)});
        const Course block =
            line({control(31), Open, control(32), control(33), control(34), Close, control(35)});
        QTest::newRow("in order") << abc << read({31, 32, 33}) << Status::OK << QList<int>{}
                                  << QList<int>{};
        QTest::newRow("extra punches") << abc << read({50, 31, 31, 51, 32, 33, 52}) << Status::OK
                                       << QList<int>{} << QList<int>{};
        QTest::newRow("missing control")
            << abc << read({31, 33}) << Status::Mispunch << QList<int>{32} << QList<int>{};
        // 31 is found at the second punch, and after it comes 33 but no 32. The earlier 32 makes
        // that control out of order, and 33 still counts.
        QTest::newRow("wrong order")
            << abc << read({32, 31, 33}) << Status::Mispunch << QList<int>{32} << QList<int>{32};
        QTest::newRow("free order")
            << block << read({31, 34, 32, 33, 35}) << Status::OK << QList<int>{} << QList<int>{};
        // The block opens after 31, so the 33 punched before that does not count. 32 and 34 do,
        // and 35 is still found after the block.
        QTest::newRow("block before its opener")
            << block << read({33, 31, 32, 34, 35}) << Status::Mispunch << QList<int>{33}
            << QList<int>{33};
        QTest::newRow("block control missing")
            << block << read({31, 34, 32, 35}) << Status::Mispunch << QList<int>{33}
            << QList<int>{};
        QTest::newRow("no finish") << abc << read({31, 32, 33}, std::nullopt)
                                   << Status::DidNotFinish << QList<int>{} << QList<int>{};
        QTest::newRow("over time") << line({control(31)}, 9 * 60) << read({31}) << Status::OverTime
                                   << QList<int>{} << QList<int>{};
        // A run of 600 seconds at a limit of 600 is in time: the limit has to be exceeded, as in
        // the row before with 540.
        QTest::newRow("at the limit") << line({control(31)}, 10 * 60) << read({31}) << Status::OK
                                      << QList<int>{} << QList<int>{};
        // Both faults hold here, 600 seconds against a limit of 60 and no punch at 32; the
        // mispunch decides the status.
        QTest::newRow("mispunch before over time")
            << line({control(31), control(32)}, 60) << read({31}) << Status::Mispunch
            << QList<int>{32} << QList<int>{};
        // With no card start, start punch or start time there is nothing to count from. The
        // controls were all taken, so missing stays empty.
        Read noStart = read({31, 32, 33});
        noStart.cardStart.reset();
        QTest::newRow("no start") << abc << noStart << Status::DidNotStart << QList<int>{}
                                  << QList<int>{};
    }
    void lineCourses() {
        QFETCH(Course, course);
        QFETCH(Read, read);
        QFETCH(Status, status);
        QFETCH(QList<int>, missing);
        QFETCH(QList<int>, wrongOrder);
        const Result r = check(course, read);
        QCOMPARE(r.status, status);
        QCOMPARE(r.missing, missing);
        QList<int> outOfOrder;
        for (const Leg &leg : r.legs)
            if (leg.state == Leg::State::WrongOrder)
                outOfOrder.append(leg.code);
        QCOMPARE(outOfOrder, wrongOrder);
        // One leg for each code of the course, taken or not.
        QCOMPARE(r.legs.size(), course.codes().size());
    }

    void legsGiveLegTimesAndSplits() {
        const Result r = check(line({control(31), control(32), control(33)}), read({31, 50, 33}));
        QCOMPARE(r.runningTime, 600);
        QCOMPARE(r.legs.size(), 3);
        // The values are the code, the state, the time of day, the time since the last control
        // taken and the time since the start.
        QCOMPARE(r.legs.at(0), (Leg{31, Leg::State::Punched, T0 + 60, 60, 60}));
        QCOMPARE(r.legs.at(1), (Leg{32, Leg::State::Missing, {}, {}, {}}));
        // The leg after a missing control runs from the last control taken.
        QCOMPARE(r.legs.at(2), (Leg{33, Leg::State::Punched, T0 + 180, 120, 180}));
    }

    void scoreCourses_data() {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<int>("finishAfter");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("penalty");
        // The limit is 30 minutes, 5 points off per started minute over it.
        QTest::newRow("in time") << QList<int>{31, 33} << 1800 << 40 << 0;
        QTest::newRow("a control counted once") << QList<int>{31, 31, 32, 31} << 1200 << 30 << 0;
        QTest::newRow("foreign punches count nothing") << QList<int>{77, 32} << 1200 << 20 << 0;
        // points is what is left after the penalty: 60 - 5 = 55, since one second over already
        // starts a minute.
        QTest::newRow("one second over") << QList<int>{31, 32, 33} << 1801 << 55 << 5;
        // 1980 - 1800 is exactly three minutes, so the penalty is 3 * 5 = 15; a fourth minute has
        // not started.
        QTest::newRow("three minutes over") << QList<int>{31, 32, 33} << 1980 << 45 << 15;
        // Ten minutes cost 50, more than the 10 points earned: points stops at 0 while penalty
        // keeps the full 50.
        QTest::newRow("never below zero") << QList<int>{31} << 1800 + 10 * 60 << 0 << 50;
    }
    void scoreCourses() {
        QFETCH(QList<int>, codes);
        QFETCH(int, finishAfter);
        QFETCH(int, points);
        QFETCH(int, penalty);
        const Result r = check(score(), read(codes, finishAfter));
        // In a score course, time over the limit costs points but leaves the status OK, and
        // controls not visited are not reported as missing.
        QCOMPARE(r.status, Status::OK);
        QCOMPARE(r.points, points);
        QCOMPARE(r.penalty, penalty);
        QVERIFY(r.missing.isEmpty());
    }

    void scoreRanksByPointsThenTime() {
        QList<Result> results = {
            check(score(), read({31}, 600)), check(score(), read({31, 32}, 900)),
            check(score(), read({32, 31}, 800)), check(score(), read({31, 32, 33}, std::nullopt))};
        // The expected order is 30 points in 800 seconds, 30 in 900, 10 in 600, and last the run
        // without a finish, although it visited all the controls. The status therefore goes before
        // points, and points before time.
        std::stable_sort(results.begin(), results.end(), ranksBefore);
        QCOMPARE(results.at(0).runningTime, 800);
        QCOMPARE(results.at(1).runningTime, 900);
        QCOMPARE(results.at(2).points, 10);
        QCOMPARE(results.at(3).status, Status::DidNotFinish);
    }

    // Each source has a different start, so the running time tells which one was used: 1800 from
    // the card, 1740 from the start punch at T0 + 60, 1680 from the start time at T0 + 120. -1
    // stands for no running time.
    void startChoice_data() {
        QTest::addColumn<std::optional<int>>("cardStart");
        QTest::addColumn<bool>("startPunch");
        QTest::addColumn<std::optional<int>>("startTime");
        QTest::addColumn<bool>("logged");
        QTest::addColumn<StartSource>("source");
        QTest::addColumn<int>("runningTime");
        const std::optional<int> none;
        const std::optional<int> card(T0);
        const std::optional<int> at(T0 + 120);
        // Finish at 10:30:00; the start punch is at 10:01:00.
        QTest::newRow("card first") << card << true << at << true << StartSource::Card << 1800;
        QTest::newRow("card without a logged start")
            << card << false << none << false << StartSource::Card << 1800;
        QTest::newRow("then the start punch")
            << none << true << at << true << StartSource::StartPunch << 1740;
        QTest::newRow("then the logged start time")
            << none << false << at << true << StartSource::StartTime << 1680;
        // startLogged decides whether the start time counts: the same time gives 1680 in the row
        // before and no start here.
        QTest::newRow("a start time never logged")
            << none << false << at << false << StartSource::None << -1;
        QTest::newRow("none") << none << false << none << true << StartSource::None << -1;
    }
    void startChoice() {
        QFETCH(std::optional<int>, cardStart);
        QFETCH(bool, startPunch);
        QFETCH(std::optional<int>, startTime);
        QFETCH(bool, logged);
        QFETCH(StartSource, source);
        QFETCH(int, runningTime);
        Read r;
        r.startLogged = logged;
        // The start punch is an entry among the other punches, told apart by its code, and not a
        // field of its own.
        if (startPunch)
            r.punches.append({StartCode, T0 + 60});
        r.punches.append({31, T0 + 600});
        r.cardStart = cardStart;
        r.startTime = startTime;
        r.finish = T0 + 1800;
        const Result result = check(line({control(31)}), r);
        QCOMPARE(result.startSource, source);
        QCOMPARE(result.runningTime.value_or(-1), runningTime);
        QCOMPARE(result.status, runningTime < 0 ? Status::DidNotStart : Status::OK);
    }

    // The start is at 86340 and the finish at 120 on the next day, so the running time is 120 -
    // 86340 + 86400 = 180. The punch at 30 has the split 30 - 86340 + 86400 = 90.
    void runningTimeOverMidnight() {
        Read r;
        r.cardStart = 23 * 3600 + 59 * 60;
        r.punches = {{31, 30}};
        r.finish = 120;
        const Result result = check(line({control(31)}), r);
        QCOMPARE(result.runningTime, 180);
        QCOMPARE(result.legs.at(0).split, 90);
    }
};

QTEST_GUILESS_MAIN(CourseCheckTest)
#include "test_coursecheck.moc"
