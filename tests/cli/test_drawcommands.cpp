// orvanta-cli draw, run as the real program on a database in a temporary folder.
#include "cli/clirun.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A one-day competitor line: number, class, surname, club, group.
QByteArray row(int key, const QByteArray &number, const QByteArray &cls, const QByteArray &club,
               const QByteArray &group = " ") {
    // The five real fields take places 0 to 4 and the padding runs up to place 16, so the group
    // lands at place 17. With the key in front, a stored line then has its start time at place 17
    // and its group at place 18, which is where the tests look.
    QList<QByteArray> f = {number, cls, "S" + QByteArray::number(key), "N", club};
    while (f.size() < 17)
        f.append(" ");
    f += {group, " ", " ", ""};
    // The key is padded to six digits, so key 7 is written as c000007.
    return "c" + QByteArray::number(key).rightJustified(6, '0') + '\t' + f.join('\t') + "\r\n";
}

// Ten in M21 (two clubs), four in W21, one in W21 with group "-", one in M35 holding 105.
QByteArray eventBytes() {
    QByteArray bytes = "h000000\tv5.01\t1\t1\t0\tD\tS\r\n";
    // The key runs on through the loops and the number is one more than the key: M21 has keys 0 to
    // 9, W21 10 to 14, M35 15. Keys 0 to 4 are one club and 5 to 9 the other, which
    // separateClubMates() relies on.
    int key = 0;
    for (int i = 0; i < 10; ++i, ++key)
        bytes += row(key, QByteArray::number(key + 1), "M21", i < 5 ? "Ока" : "Lynx");
    for (int i = 0; i < 4; ++i, ++key)
        bytes += row(key, QByteArray::number(key + 1), "W21", "Ока");
    bytes += row(key++, "15", "W21", "Ока", "-");
    bytes += row(key++, "105", "M35", "Lynx");
    return bytes;
}

// The last line of a key in the file, split at TAB (the key first).
QList<QByteArray> lineOf(const QByteArray &file, const QByteArray &key) {
    QList<QByteArray> found;
    for (const QByteArray &line : file.split('\n')) {
        // The TAB belongs to the match, so a key that is just the beginning of a longer one is not
        // taken for it. Trimming drops the line end and trailing blank fields too, so callers read
        // places with value(), which gives an empty array past the end.
        if (line.startsWith(QByteArray(key + '\t')))
            found = line.trimmed().split('\t');
    }
    return found;
}

} // namespace

// Each test starts from the bytes of eventBytes(), runs the program through cli() and then
// compares what it printed with what file() finds on disk. The slots share m_db, so a test that
// draws twice has to put the event back in between.
class TestDrawCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;

    CliRun cli(QStringList args) {
        // The database goes in front first and the command in front of it, which gives "draw DB
        // options".
        args.prepend(m_db);
        args.prepend(QStringLiteral("draw"));
        return runCli(args);
    }
    QByteArray file() {
        QFile f(m_db);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, and some tests call it
    // themselves to undo a draw. The file is closed when the function ends, so the bytes are on
    // disk before the program is started.
    void init() {
        QVERIFY(m_dir.isValid());
        m_db = m_dir.filePath(QStringLiteral("event.riridur"));
        QFile f(m_db);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(eventBytes());
    }

    void drawWritesEveryStep() {
        const CliRun r = cli(
            {QStringLiteral("--classes"), QStringLiteral("w21,M21"), QStringLiteral("--groups=3"),
             QStringLiteral("--first-number"), QStringLiteral("201"), QStringLiteral("--increment"),
             QStringLiteral("2"), QStringLiteral("--first-start"), QStringLiteral("11:01:00"),
             QStringLiteral("--seed"), QStringLiteral("17")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.err.isEmpty());
        const QList<QByteArray> lines = r.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 14); // the "-" competitor is not drawn
        // The group digits are joined in start order, so one comparison covers both the sizes and
        // the order of the groups. In both classes the one left over goes to the last group: 4 = 1
        // + 1 + 2 and 10 = 3 + 3 + 4.
        QByteArray groups;
        const QByteArray written = file();
        for (int j = 0; j < lines.size(); ++j) {
            // A printed line holds number, class, group, start time and key, in this order.
            const QList<QByteArray> f = lines[j].split('\t');
            QCOMPARE(f.size(), 5);
            QCOMPARE(f[0], QByteArray::number(201 + 2 * j));
            QCOMPARE(f[1], QByteArray(j < 4 ? "W21" : "M21")); // W21 starts first
            groups += f[2];
            // No interval is given, so the default of 60 seconds is expected. It runs on across
            // the classes: W21 starts from 11:01 to 11:04 and the first of M21 at 11:05.
            const int t = 11 * 3600 + 60 + 60 * j;
            QCOMPARE(f[3], QTime(0, 0).addSecs(t).toString(QStringLiteral("HH:mm:ss")).toLatin1());
            // What the line says is what the file holds now.
            const QList<QByteArray> stored = lineOf(written, f[4]);
            QCOMPARE(stored.value(1), f[0]);
            QCOMPARE(stored.value(17), f[3]);
            QCOMPARE(stored.value(18), f[2]);
        }
        // Four in W21 split 1, 1, 2 (groups 1, 2, 3, 3); ten in M21 split 3, 3, 4.
        QCOMPARE(groups, QByteArray("12331112223333"));

        // The same seed draws the same order again.
        QVERIFY(QFile::remove(m_db));
        // Without a fresh event the second run would draw from the numbers, starts and groups of
        // the first.
        init();
        // The options come in another order and in the "--name=value" form, so equal output also
        // shows that neither matters.
        const CliRun again =
            cli({QStringLiteral("--classes=w21,M21"), QStringLiteral("--seed=17"),
                 QStringLiteral("--groups=3"), QStringLiteral("--first-number=201"),
                 QStringLiteral("--increment=2"), QStringLiteral("--first-start=11:01:00")});
        QCOMPARE(again.out, r.out);
    }

    void numberInUseWritesNothing() {
        // Ten numbers from 101 reach 110 and so pass 105, which the competitor in M35 holds and
        // M35 is not drawn here.
        const CliRun r = cli({QStringLiteral("--classes=M21"), QStringLiteral("--first-number=101"),
                              QStringLiteral("--first-start=10:00:00")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Number 105 in use"), r.err.constData());
        QVERIFY(r.out.isEmpty());
        QCOMPARE(file(), eventBytes());
        // Held by a drawn competitor, it is free.
        const CliRun own =
            cli({QStringLiteral("--classes=M21,M35"), QStringLiteral("--first-number=101")});
        QCOMPARE(own.exitCode, 0);
        // Eleven are drawn now, with 101 to 111, and the holder of 105 is among them.
        QVERIFY(own.out.contains("105\t"));
    }

    void separateClubMates() {
        // The pairs of adjacent club-mates in one output, by the key's club in the fixture.
        const auto pairs = [](const QByteArray &out) {
            // It starts empty and so equals neither club, which keeps the first line from counting
            // as a pair.
            QByteArray previous;
            int count = 0;
            for (const QByteArray &line : out.trimmed().split('\n')) {
                // The key is the fifth field; without its leading letter, c000007 reads as 7.
                const int key = line.split('\t').value(4).mid(1).toInt();
                const QByteArray club = key < 5 ? "x" : "y";
                count += club == previous;
                previous = club;
            }
            return count;
        };
        // Five and five can fall into 252 club patterns and 2 of them alternate, so a plain draw
        // may stand apart by chance. Over eight seeds at least one must not, or the check of
        // --separate would prove nothing.
        int drawnApart = 0;
        for (int seed = 1; seed <= 8; ++seed) {
            const QString s = QStringLiteral("--seed=%1").arg(seed);
            const CliRun plain = cli({QStringLiteral("--classes=M21"), s});
            // Both draws of a seed must begin with the same undrawn event, or they could not be
            // compared.
            QVERIFY(QFile::remove(m_db));
            init();
            const CliRun separated =
                cli({QStringLiteral("--classes=M21"), s, QStringLiteral("--separate")});
            QVERIFY(QFile::remove(m_db));
            init();
            QCOMPARE(plain.exitCode, 0);
            QCOMPARE(separated.exitCode, 0);
            // Five and five can always stand apart.
            QCOMPARE(pairs(separated.out), 0);
            drawnApart += pairs(plain.out) == 0;
        }
        QVERIFY(drawnApart < 8);
    }

    void startsPastMidnight() {
        const CliRun r = cli({QStringLiteral("--classes=M21"), QStringLiteral("--seed=3"),
                              QStringLiteral("--first-start=23:55:00")});
        QCOMPARE(r.exitCode, 0);
        const QList<QByteArray> lines = r.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 10);
        const QByteArray written = file();
        QByteArrayList starts;
        for (const QByteArray &line : lines) {
            const QList<QByteArray> f = line.split('\t');
            starts.append(f.value(3));
            QCOMPARE(lineOf(written, f.value(4)).value(17), f.value(3));
        }
        QCOMPARE(starts.first(), QByteArray("23:55:00"));
        QCOMPARE(starts.at(4), QByteArray("23:59:00"));
        // The sixth start is five minutes after 23:55, at 24:00, and is written as 00:00:00.
        QCOMPARE(starts.at(5), QByteArray("00:00:00"));
        QCOMPARE(starts.last(), QByteArray("00:04:00"));
    }

    void startsOverADayWriteNothing() {
        // Ten starts every 9600 seconds: the last one 24 hours after the first.
        const CliRun r =
            cli({QStringLiteral("--classes=M21"), QStringLiteral("--separate"),
                 QStringLiteral("--first-number=201"), QStringLiteral("--first-start=08:00:00"),
                 QStringLiteral("--interval=9600")});
        // Ten starts have nine gaps, and 9 * 9600 = 86400 seconds is a full day, so the last would
        // repeat the first start time. With 9599 it is 86391 seconds, nine short of a day:
        // 07:59:51.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("10 starts every 9600 seconds do not fit in one day"),
                 r.err.constData());
        QVERIFY(r.out.isEmpty());
        QCOMPARE(file(), eventBytes());
        const CliRun shorter =
            cli({QStringLiteral("--classes=M21"), QStringLiteral("--first-start=08:00:00"),
                 QStringLiteral("--interval=9599")});
        QCOMPARE(shorter.exitCode, 0);
        QVERIFY(shorter.out.contains("\t07:59:51\t"));
    }

    // Each row gives the options after "draw DB" and a piece of the error text that must name the
    // trouble.
    void badArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("no classes") << QStringList{} << QByteArray("usage");
        QTest::newRow("unknown class")
            << QStringList{QStringLiteral("--classes=M21,X")} << QByteArray("no class 'X'");
        QTest::newRow("club and region")
            << QStringList{QStringLiteral("--classes=M21"), QStringLiteral("--club"),
                           QStringLiteral("--region")}
            << QByteArray("exclude");
        QTest::newRow("bad time") << QStringList{QStringLiteral("--classes=M21"),
                                                 QStringLiteral("--first-start=11:1:00")}
                                  << QByteArray("HH:MM:SS");
        QTest::newRow("increment alone")
            << QStringList{QStringLiteral("--classes=M21"), QStringLiteral("--increment=2")}
            << QByteArray("--first-number");
        QTest::newRow("groups not a number")
            << QStringList{QStringLiteral("--classes=M21"), QStringLiteral("--groups=two")}
            << QByteArray("--groups");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--classes=M21"), QStringLiteral("--shuffle")}
            << QByteArray("unknown option");
    }
    void badArguments() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, message);
        const CliRun r = cli(args);
        // Exit code 2 stands for a wrong command line, while a draw that cannot be done, as in the
        // tests above, ends with 1.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), r.err.constData());
        QCOMPARE(file(), eventBytes());
    }

    void missingDatabase() {
        // The changed path lasts for this test, as init() sets it again. The last check makes sure
        // that a mistyped name does not leave a new database behind.
        m_db = m_dir.filePath(QStringLiteral("none.riridur"));
        const CliRun r = cli({QStringLiteral("--classes=M21")});
        QCOMPARE(r.exitCode, 2);
        QVERIFY(!QFile::exists(m_db));
    }
};

QTEST_GUILESS_MAIN(TestDrawCommands)
#include "test_drawcommands.moc"
