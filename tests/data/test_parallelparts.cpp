#include "parallelparts.h"

#include <QTest>

#include <atomic>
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
        std::vector<std::atomic<int>> runs(size_t(std::max(parts, 0)));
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
                ++ended;
                if (part == 7 || part == 30)
                    throw std::runtime_error("part " + std::to_string(part));
            });
            QFAIL("no exception");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("part 7"));
        }
        QCOMPARE(ended.load(), Parts);
    }
};

QTEST_GUILESS_MAIN(TestParallelParts)
#include "test_parallelparts.moc"
