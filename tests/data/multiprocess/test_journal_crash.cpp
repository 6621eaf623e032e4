// Crashes for real: terminals killed (SIGKILL) at many moments of their appends and compactions.
// After every kill the database loads and holds every change whose write had returned.
#include "terminals.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

using namespace terminals;

namespace {

// Reads a worker's output until `enough` says so, the worker ends or time runs out.
template <typename Enough> bool readUntil(QProcess &p, QByteArray &out, Enough enough) {
    QElapsedTimer timer;
    timer.start();
    while (!enough()) {
        if (p.state() != QProcess::Running || timer.hasExpired(30000))
            return false;
        p.waitForReadyRead(50);
        out += p.readAllStandardOutput();
    }
    return true;
}

// What a killed worker was doing: the last line it announced.
QByteArray lastLine(const QByteArray &output) {
    const QList<QByteArray> lines = output.split('\n');
    return lines.size() >= 2 ? lines.at(lines.size() - 2) : QByteArray();
}

} // namespace

class TestJournalCrash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedTerminalsLoseNoWrittenChange() {
        const int rounds = qEnvironmentVariableIntValue("ORVANTA_CRASH_ROUNDS") > 0
                               ? qEnvironmentVariableIntValue("ORVANTA_CRASH_ROUNDS")
                               : 60;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString db = dir.filePath(QStringLiteral("event.riridur"));
        // Big enough that a compaction takes a while, so that kills land inside them.
        const int seeds = 600;
        QVERIFY(createDatabase(db, seeds));
        const quint32 seed = runSeed();

        Written written;
        int kills = 0;
        int inCompaction = 0;
        int inAppend = 0;
        for (int round = 0; round < rounds; ++round) {
            // One terminal appends, the other writes every change by a compaction.
            QProcess appender;
            QProcess compactor;
            QByteArray outA;
            QByteArray outC;
            const auto start = [&](QProcess &p, int id, const char *mode) {
                p.start(workerPath(), {QStringLiteral("crash"), db, QString::number(id),
                                       QString::number(seed + quint32(7919 * round + id)),
                                       QString::fromLatin1(mode)});
            };
            start(appender, 2 * round, "append");
            start(compactor, 2 * round + 1, "compact");
            QVERIFY(appender.waitForStarted() && compactor.waitForStarted());

            QVERIFY2(readUntil(appender, outA, [&] { return outA.contains("ready\n"); }),
                     appender.readAllStandardError().constData());
            // Every fourth round the compactor is killed while it may still be in its opening
            // whole-file load; the others after one to three of its compactions, a write of the
            // appender and a varying jitter.
            if (round % 4 != 3) {
                const int compactions = 1 + round % 3;
                QVERIFY2(readUntil(compactor, outC,
                                   [&] {
                                       // Without an event loop a process reads its pipe
                                       // only in a wait.
                                       appender.waitForReadyRead(1);
                                       outA += appender.readAllStandardOutput();
                                       return outC.count("flushed") >= compactions &&
                                              outA.count("flushed") >= 1;
                                   }),
                         compactor.readAllStandardError().constData());
            }
            QThread::usleep(static_cast<unsigned long>((round * 1237) % 12000));
            appender.kill();
            compactor.kill();
            QVERIFY(appender.waitForFinished() && compactor.waitForFinished());
            kills += 2;
            outA += appender.readAllStandardOutput();
            outC += compactor.readAllStandardOutput();
            QVERIFY2(appender.readAllStandardError().isEmpty() &&
                         compactor.readAllStandardError().isEmpty(),
                     qPrintable(QStringLiteral("round %1: a worker failed").arg(round)));
            written.take(outA);
            written.take(outC);
            for (const QByteArray *out : {&outA, &outC}) {
                const QByteArray doing = lastLine(*out);
                inCompaction += doing == "compacting";
                inAppend += doing == "flushing";
            }

            const auto loaded = loadCopy(db, dir.filePath(QStringLiteral("check.riridur")));
            QVERIFY2(loaded->result.ok, qPrintable(loaded->result.error));
            QVERIFY(loaded->table.Count() >= seeds + int(written.values.size()));
            verifyWritten(written, *loaded, false);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("after the kills of round %1").arg(round)));
        }
        qInfo("%d kills: %d during a compaction, %d during a flush, the others in a load or "
              "between writes; %d reported writes",
              kills, inCompaction, inAppend, written.lines);
        // Otherwise the kills missed the moments this test is about.
        QVERIFY(inCompaction > 0 && inAppend > 0);
        QVERIFY(written.lines > rounds);
    }
};

QTEST_GUILESS_MAIN(TestJournalCrash)
#include "test_journal_crash.moc"
