// Several terminals for real: worker processes flush into one database file at the same time,
// adding competitors under clashing keys, editing their own, one of them compacting now and then.
#include "terminals.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

using namespace terminals;

// Both tests judge separate worker processes by three things: the lines they print, the way they
// end and the files they leave. The words searched for in the output are a protocol with the
// worker program, so they must change together on both sides.
class TestJournalTerminals : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs in two phases. Each worker flushes until it prints "done", and "go" is sent only after
    // every one of them has, because a digest taken earlier could miss the last line of a slower
    // worker. The printed output is then the record of what the file must hold.
    void concurrentFlushesLoseNothing() {
        // An unset or non-numeric variable reads as 0, so it falls back to the default, as does a
        // value below 1.
        const int workers = qEnvironmentVariableIntValue("ORVANTA_TERMINALS") > 0
                                ? qEnvironmentVariableIntValue("ORVANTA_TERMINALS")
                                : 8;
        const int ops = qEnvironmentVariableIntValue("ORVANTA_TERMINAL_OPS") > 0
                            ? qEnvironmentVariableIntValue("ORVANTA_TERMINAL_OPS")
                            : 250;
        const int seeds = 40;
        const quint32 seed = runSeed();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString db = dir.filePath(QStringLiteral("event.riridur"));
        QVERIFY(createDatabase(db, seeds));
        // Half the terminals reach the file through a link to it.
        const QString link = dir.filePath(QStringLiteral("link.riridur"));
        QVERIFY(QFile::link(db, link));
        const QString paths[] = {db, link};

        std::vector<std::unique_ptr<QProcess>> procs;
        // Even ids take the real path and odd ids the link, so 8 workers split four and four.
        // Adding the id to the seed gives each worker a different one.
        for (int id = 0; id < workers; ++id) {
            auto p = std::make_unique<QProcess>();
            // Worker 0 also compacts after every 20th operation.
            p->start(workerPath(), {QStringLiteral("stress"), paths[id % 2], QString::number(id),
                                    QString::number(ops), QString::number(seed + quint32(id)),
                                    QString::number(id == 0 ? 20 : 0)});
            QVERIFY2(p->waitForStarted(), qPrintable(p->errorString()));
            procs.push_back(std::move(p));
        }
        std::vector<QByteArray> out(procs.size());
        for (size_t i = 0; i < procs.size(); ++i) {
            QProcess &p = *procs[i];
            // The text is added to out[i] and kept, since what has been read here is not delivered
            // again by the later read. A worker that ends early leaves the loop through its state,
            // and the check below then shows its error text.
            while (!out[i].contains("done\n") && p.state() == QProcess::Running) {
                p.waitForReadyRead(1000);
                out[i] += p.readAllStandardOutput();
            }
            QVERIFY2(out[i].contains("done\n"), p.readAllStandardError().constData());
        }
        // Everybody has finished writing: now each reads the others' last lines.
        for (auto &p : procs)
            p->write("go\n");
        Written written;
        int moved = 0;
        std::vector<QByteArray> digests;
        for (size_t i = 0; i < procs.size(); ++i) {
            QProcess &p = *procs[i];
            QVERIFY(p.waitForFinished(30000));
            out[i] += p.readAllStandardOutput();
            QCOMPARE(p.exitCode(), 0);
            QVERIFY2(p.readAllStandardError().isEmpty(), qPrintable(QString::number(i)));
            written.take(out[i]);
            for (const QByteArray &line : out[i].split('\n')) {
                if (line.startsWith("digest "))
                    digests.push_back(line.mid(7));
                // mid(6) cuts off the word and its space, so "moved 3" adds 3 to the sum over the
                // workers.
                if (line.startsWith("moved "))
                    moved += line.mid(6).toInt();
            }
        }
        // One reported line per flush: with the defaults, 8 workers of 250 operations must give
        // 2000.
        QCOMPARE(written.lines, workers * ops);
        qInfo("%d workers, %d flushes each, %d competitors added, %d moved after a key clash",
              workers, ops, int(written.values.size()), moved);

        const auto loaded = loadCopy(db, dir.filePath(QStringLiteral("check.riridur")));
        QVERIFY2(loaded->result.ok, qPrintable(loaded->result.error));
        QCOMPARE(loaded->result.skippedLines, 0);
        // Every added competitor must be a row of its own beside the 40 seeds. A change lost or a
        // row doubled by two terminals would shift this sum.
        QCOMPARE(loaded->table.Count(), seeds + int(written.values.size()));
        QCOMPARE(loaded->rowsByTag().size(), loaded->table.Count());
        verifyWritten(written, *loaded, true);
        QCOMPARE(int(digests.size()), workers);
        // A right file is not enough: each worker's own view, after it has read the others, must
        // equal what a fresh load gives.
        for (const QByteArray &d : digests)
            QCOMPARE(d, loaded->digest());
    }

    // A file larger than the memory a terminal may take: the load fails with an error, and the
    // database, the backup and the process survive it.
    void loadBeyondMemoryFailsCleanly() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString db = dir.filePath(QStringLiteral("event.riridur"));
        const QString bak = TEventJournal::backupPathFor(db);
        QVERIFY(createDatabase(db, 3));
        // Keeps the exact bytes put into the file, including one line lengthened by 160 << 20, or
        // 167,772,160, characters, so that the file can be compared with them after the failed
        // load.
        QByteArray bytes;
        {
            QFile f(db);
            QVERIFY(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
        }
        // One line running on without its end, as after a torn append of a huge paste.
        bytes += "c000009\t" + QByteArray(160 << 20, 'x');
        // Known bytes stand in the backup's place, so a load that replaced the backup before
        // failing would show.
        const QByteArray oldBackup = "an older backup\r\n";
        for (const auto &[path, content] : {std::pair(db, bytes), std::pair(bak, oldBackup)}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(content), content.size());
        }

        QProcess p;
        p.start(workerPath(), {QStringLiteral("load"), db, QStringLiteral("64")});
        QVERIFY(p.waitForFinished(120000));
        const QByteArray out = p.readAllStandardOutput();
        if (out.startsWith("unlimited"))
            QSKIP("no memory limit can be set here");
        // A worker brought down by a failed allocation would end as CrashExit. It has to catch the
        // failure and report it as text that mentions memory.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(out.startsWith("failed ") && out.contains("memory"), out.constData());
        // A file that cannot be opened gives an empty array, which equals neither expected
        // content, so a missing file fails the checks too.
        const auto contentOf = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QVERIFY(contentOf(db) == bytes);
        QCOMPARE(contentOf(bak), oldBackup);
    }
};

QTEST_GUILESS_MAIN(TestJournalTerminals)
#include "test_journal_terminals.moc"
