// The start log shared by several real processes: concurrent appends and a writer killed at
// random moments.
#include "eventpump.h"
#include "startlog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// The macro has to expand to a plain string literal, because QStringLiteral builds its data at
// compile time.
QString workerPath() {
    return QStringLiteral(ORVANTA_STARTLOG_WORKER);
}

// A log that can't be opened gives the same empty bytes as an empty one; the line count in the
// concurrent test then fails.
QByteArray contentOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ended lines of a log; `tail` gets what follows the last line end.
QList<QByteArray> endedLines(const QByteArray &content, QByteArray *tail = nullptr) {
    // split returns at least one element, even for empty input, so last() and removeLast() are
    // valid here. "a\r\nb" gives "a\r" and "b"; "a\r\n" gives "a\r" and an empty tail. The CR
    // stays on each line.
    QList<QByteArray> lines = content.split('\n');
    if (tail)
        *tail = lines.last();
    lines.removeLast();
    return lines;
}

} // namespace

// Both tests drive a separate worker program and judge it by the log it leaves behind. The second
// also reads the worker's output, where "appending " marks progress and "logged N" marks a start
// that must be in the log.
class TestStartLogProcesses : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // 8 terminals append hundreds of starts each at the same time: every line is whole and
    // every start is there exactly once, each terminal's in its own order.
    void concurrentAppendsLoseAndDoubleNothing() {
        constexpr int Workers = 8;
        constexpr int Each = 300;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = StartLog::PathFor(dir.filePath(QStringLiteral("event.riridur")));
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int w = 0; w < Workers; ++w) {
            workers.push_back(std::make_unique<QProcess>());
            // Every worker is started before the first wait below, so that their appends overlap.
            workers.back()->start(workerPath(),
                                  {QStringLiteral("append"), log, QStringLiteral("w%1").arg(w),
                                   QString::number(Each)});
        }
        for (auto &p : workers) {
            QVERIFY(p->waitForFinished(150000));
            QCOMPARE(p->exitCode(), 0);
        }

        QByteArray tail;
        const QList<QByteArray> lines = endedLines(contentOf(log), &tail);
        QVERIFY(tail.isEmpty());
        QCOMPARE(lines.size(), Workers * Each);
        QSet<QString> seen;
        // The counter expected next from each worker, from 0.
        QList<int> next(Workers, 0);
        for (const QByteArray &raw : lines) {
            QVERIFY2(raw.endsWith('\r'), raw.constData());
            StartLog::Line line;
            QVERIFY2(
                StartLog::ParseLine(QString::fromUtf8(raw.chopped(1)), QStringLiteral("1"), &line),
                raw.constData());
            QCOMPARE(line.time, QStringLiteral("10:00:00"));
            QCOMPARE(line.day, QStringLiteral("1"));
            QVERIFY2(!seen.contains(line.number), qPrintable(line.number));
            seen.insert(line.number);
            // "w3-17" splits into worker 3 and counter 17, which must equal next[3]; that then
            // becomes 18. A lost, doubled or reordered start breaks the sequence.
            const QStringList parts = line.number.mid(1).split(QLatin1Char('-'));
            const int w = parts.at(0).toInt();
            QCOMPARE(parts.at(1).toInt(), next[w]++);
        }
        QCOMPARE(StartLog::Read(log, QStringLiteral("1")).size(), Workers * Each);
    }

    // A terminal killed at a random moment of its appends: the log still reads, every start the
    // terminal saw logged is there once, and the next append is a line of its own.
    void killedWriterLeavesALogThatReads() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = StartLog::PathFor(dir.filePath(QStringLiteral("event.riridur")));
        SleepingPump pump;
        StartLog mine(pump);
        mine.setPath(log);
        int ownStarts = 0;
        for (int round = 0; round < 12; ++round) {
            QProcess p;
            p.start(workerPath(), {QStringLiteral("loop"), log, QStringLiteral("k%1").arg(round)});
            QVERIFY(p.waitForStarted());
            // Between 5 and 64 appends, so the kill falls at a different point each round.
            const int want = 5 + int(QRandomGenerator::global()->bounded(60));
            QByteArray out;
            QElapsedTimer timer;
            timer.start();
            // Counting over all output so far also finds a marker split between two reads. A
            // worker that exits or stalls ends the loop too.
            while (out.count("appending ") < want && p.state() == QProcess::Running &&
                   !timer.hasExpired(30000)) {
                p.waitForReadyRead(20);
                out += p.readAllStandardOutput();
            }
            p.kill();
            p.waitForFinished();
            // Picks up what the worker wrote before it died; without this its last "logged" lines
            // would go unchecked.
            out += p.readAllStandardOutput();

            const QList<StartLogEntry> read = StartLog::Read(log, QStringLiteral("1"));
            QSet<QString> numbers;
            for (const StartLogEntry &e : read) {
                QVERIFY2(!numbers.contains(e.number), qPrintable(e.number));
                numbers.insert(e.number);
            }
            // Only ended output lines count: a "logged 12" cut to "logged 1" would name the wrong
            // start. In round 3, "logged 12" stands for k3-12. An "appending" without its "logged"
            // proves nothing either way, so it isn't checked.
            for (const QByteArray &l : endedLines(out)) {
                if (l.startsWith("logged "))
                    QVERIFY(numbers.contains(
                        QStringLiteral("k%1-%2").arg(round).arg(QString::fromLatin1(l.mid(7)))));
            }

            const QString own = QStringLiteral("own%1").arg(ownStarts++);
            QVERIFY(mine.append(own, QStringLiteral("12:00:00"), QStringLiteral("1")));
            QByteArray tail;
            const QList<QByteArray> lines = endedLines(contentOf(log), &tail);
            // If the kill left a torn line, the append must have ended it first; otherwise the
            // fragment and this start would share one line and the comparison below would fail.
            QVERIFY(tail.isEmpty());
            QCOMPARE(lines.last(), (own + QStringLiteral("\t12:00:00\t1\r")).toUtf8());
            QCOMPARE(StartLog::Read(log, QStringLiteral("1")).last().number, own);
        }
    }
};

QTEST_GUILESS_MAIN(TestStartLogProcesses)
#include "test_startlog_processes.moc"
