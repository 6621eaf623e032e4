/*
 * Tests running numbered parts of a job, possibly on several threads, and handing the results on
 * in order. Run calls one function for each part number. RunInOrder has one function to make a
 * part and a second to take it up. The callbacks record what happened in local variables, which
 * are examined after the call has returned or thrown.
 */
#include "parallelparts.h"

#include <QTest>

#include <atomic>
#include <numeric>
#include <stdexcept>
#include <vector>

class TestParallelParts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyPartRunsOnce_data() {
        QTest::addColumn<int>("parts");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
        QTest::newRow("more than processors") << 200;
    }
    void everyPartRunsOnce() {
        QFETCH(int, parts);
        // Atomics cannot be moved, so the vector gets its final size at once, with the counters at
        // 0. The max keeps a negative count from turning into a huge size_t.
        std::vector<std::atomic<int>> runs(size_t(std::max(parts, 0)));
        // at() throws on a part number outside the range instead of writing past the counters.
        ParallelParts::Run(parts, [&](int part) { ++runs.at(size_t(part)); });
        for (int part = 0; part < parts; ++part)
            QCOMPARE(runs[size_t(part)].load(), 1);
    }

    // A failing part stops no other; the caller gets the lowest failure once all have ended.
    void failureOfALowPartComesBackAfterAllEnded() {
        constexpr int Parts = 40;
        std::atomic<int> ended = 0;
        try {
            ParallelParts::Run(Parts, [&](int part) {
                // Counted before the throw, so the two failing parts are included and the total
                // must be 40.
                ++ended;
                if (part == 7 || part == 30)
                    throw std::runtime_error("part " + std::to_string(part));
            });
            QFAIL("no exception");
        } catch (const std::runtime_error &e) {
            // Parts 7 and 30 both throw. Part 7 must be reported even if part 30 happened to fail
            // earlier.
            QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("part 7"));
        }
        QCOMPARE(ended.load(), Parts);
    }

    // Each part is taken up in order, right after it is made, while later parts go on.
    void inOrderTakesEachPartOnceItIsMade() {
        constexpr int Parts = 50;
        // A plain vector is enough because each part writes only its own element. Part + 1 is
        // stored, so that 0 means "not made yet" for part 0 as well.
        std::vector<int> made(Parts, 0);
        std::vector<int> taken;
        bool madeBeforeTaken = true;
        ParallelParts::RunInOrder(
            Parts, [&](int part) { made[size_t(part)] = part + 1; },
            [&](int part) {
                madeBeforeTaken = madeBeforeTaken && made[size_t(part)] == part + 1;
                // This push_back has no lock, so it relies on RunInOrder not overlapping the calls
                // that take parts up.
                taken.push_back(part);
            });
        std::vector<int> expected(Parts);
        std::iota(expected.begin(), expected.end(), 0);
        QCOMPARE(taken, expected);
        QVERIFY(madeBeforeTaken);
    }

    // A failed part is never taken up, nor any after it; the failure comes back to the caller.
    void inOrderStopsAtAFailure_data() {
        QTest::addColumn<bool>("inTakingUp");
        QTest::newRow("making part 5 fails") << false;
        QTest::newRow("taking up part 5 fails") << true;
    }
    void inOrderStopsAtAFailure() {
        QFETCH(bool, inTakingUp);
        std::vector<int> taken;
        const auto fail = [](bool here) {
            if (here)
                throw std::runtime_error("part 5");
        };
        try {
            ParallelParts::RunInOrder(
                30, [&](int part) { fail(!inTakingUp && part == 5); },
                [&](int part) {
                    // Throws before the push_back, so part 5 is missing from taken in both rows.
                    fail(inTakingUp && part == 5);
                    taken.push_back(part);
                });
            QFAIL("no exception");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("part 5"));
        }
        // Stopping at part 5 must not cost the parts before it: 0 to 4 are still taken up.
        QCOMPARE(taken, (std::vector<int>{0, 1, 2, 3, 4}));
    }
};

QTEST_GUILESS_MAIN(TestParallelParts)
#include "test_parallelparts.moc"
