// orvanta-cli's start desk commands, run as the real program on files in a temporary folder.
#include "cli/clirun.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A competitor of a two-day event: the start times of day 1 and day 2.
// `notStarted1` is the not-started mark of day 1.
QByteArray row(int key, const char *number, const char *cls, const char *surname, const char *day1,
               const char *day2, const char *notStarted1 = " ") {
    // With the ten fields appended at the end, a row has 25 fields after its key. A field added or
    // dropped before the times would move them to another column. The mark of day 1 stands just
    // before its time, and the day 2 time comes five fields after that of day 1.
    QList<QByteArray> f = {number, cls, surname, "N"};
    for (int i = 4; i < 15; ++i)
        f.append(" ");
    f += {notStarted1, day1, " ", " ", " ", " ", day2, " ", " ", ""};
    return QByteArray("c") + QByteArray::number(key).rightJustified(6, '0') + '\t' + f.join('\t') +
           "\r\n";
}

// The times are chosen for the grid tests. On day 1 three competitors share 10:00:00 and 201
// starts alone at 10:01:00; on day 2 only 102 leaves the common time, for 10:31:00. Number 9 comes
// after 101 in the file but before it in the expected grids, so numbers must be sorted by value:
// neither file order nor text order would pass.
const QByteArray kEvent = "h000000\tv5.01\t2\t1\t0\tD\tS\r\n" +
                          row(0, "101", "M21", "Ivanov", "10:00:00", "10:30:00") +
                          row(1, "102", "W21", "Petrova", "10:00:00", "10:31:00") +
                          row(2, "9", "M21", "Sidorov", "10:00:00", "10:30:00") +
                          row(3, "201", "M21", "Orlov", "10:01:00", "10:30:00");

} // namespace

// The folder lasts as long as the test object, but init writes the event and the log afresh before
// every test function and data row, so a test may change both without affecting the next.
class TestStartCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;
    QString m_log;

    CliRun cli(const QStringList &args) { return runCli(args); }
    // A failed QVERIFY returns from this helper alone: the test counts as failed, but its
    // remaining lines still run.
    void write(const QString &path, const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray read(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.isValid());
        m_db = m_dir.filePath(QStringLiteral("event.riridur"));
        // No command is given this path. The program finds the log by name in the folder of the
        // event file, so the name has to stay as it is.
        m_log = m_dir.filePath(QStringLiteral("StartLog.txt"));
        write(m_db, kEvent);
        // The last field is the day: 102 has started on day 1 and 101 on day 2, so the grids of
        // the two days mark different numbers as started.
        write(m_log, "102\t09:59:00\t1\r\n101\t09:58:00\t2\r\n");
    }

    void startGrid_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("before the first start time")
            << QStringList{QStringLiteral("--at"), QStringLiteral("09:59:30")}
            << QByteArray("next\t10:00:00\tshown\t10:00:00\n9\tdue\n101\tdue\n102\tstarted\n");
        // The next time must be strictly later than --at: at 10:00:00 sharp that group is past and
        // 10:01:00 is up.
        QTest::newRow("in the start second")
            << QStringList{QStringLiteral("--at=10:00:00")}
            << QByteArray("next\t10:01:00\tshown\t10:01:00\n201\tdue\n");
        // next stays at 10:00:00 while shown moves on by one distinct start time.
        QTest::newRow("line 2") << QStringList{QStringLiteral("--at"), QStringLiteral("09:59:30"),
                                               QStringLiteral("--line"), QStringLiteral("2")}
                                << QByteArray("next\t10:00:00\tshown\t10:01:00\n201\tdue\n");
        // 102 is not listed because its day 2 time is 10:31:00. 101 counts as started through its
        // day 2 log line, which the first row ignores for day 1.
        QTest::newRow("day 2: its times and its log lines")
            << QStringList{QStringLiteral("--at"), QStringLiteral("10:00:00"),
                           QStringLiteral("--day"), QStringLiteral("2")}
            << QByteArray("next\t10:30:00\tshown\t10:30:00\n9\tdue\n101\tstarted\n201\tdue\n");
        QTest::newRow("no later start time")
            << QStringList{QStringLiteral("--at"), QStringLiteral("10:01:00")}
            << QByteArray("none\n");
        QTest::newRow("line beyond the start times left")
            << QStringList{QStringLiteral("--at"), QStringLiteral("09:00:00"),
                           QStringLiteral("--line"), QStringLiteral("3")}
            << QByteArray("none\n");
    }
    void startGrid() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, expected);
        const QByteArray before = read(m_db);
        const CliRun r = cli(QStringList{QStringLiteral("start-grid"), m_db} + options);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, expected);
        QCOMPARE(read(m_db), before); // read only
    }

    void badArguments_data() {
        QTest::addColumn<QStringList>("args");
        // Qt Test calls a _data function before init, so m_db may still be empty here. The rows
        // carry this placeholder and badArguments puts the real path in its place.
        const QString db = QStringLiteral("DB");
        const QString at = QStringLiteral("--at=10:00:00");
        QTest::newRow("grid without --at") << QStringList{QStringLiteral("start-grid"), db};
        QTest::newRow("grid time not HH:MM:SS")
            << QStringList{QStringLiteral("start-grid"), db, QStringLiteral("--at=9:00:00")};
        // The form is right here, so the range of the hour has to be checked as well.
        QTest::newRow("grid hour 24")
            << QStringList{QStringLiteral("start-grid"), db, QStringLiteral("--at=24:00:00")};
        QTest::newRow("grid line 0")
            << QStringList{QStringLiteral("start-grid"), db, at, QStringLiteral("--line=0")};
        QTest::newRow("grid day beyond the event")
            << QStringList{QStringLiteral("start-grid"), db, at, QStringLiteral("--day=3")};
        QTest::newRow("grid missing database")
            << QStringList{QStringLiteral("start-grid"), QStringLiteral("missing"), at};
        QTest::newRow("start without a number")
            << QStringList{QStringLiteral("--virtual-station"), QStringLiteral("start"), db};
        QTest::newRow("start number not digits") << QStringList{
            QStringLiteral("--virtual-station"), QStringLiteral("start"), db, QStringLiteral("5a")};
        QTest::newRow("start number beyond a card")
            << QStringList{QStringLiteral("--virtual-station"), QStringLiteral("start"), db,
                           QStringLiteral("40000")};
        QTest::newRow("start missing database")
            << QStringList{QStringLiteral("--virtual-station"), QStringLiteral("start"),
                           QStringLiteral("missing"), QStringLiteral("5")};
        QTest::newRow("start latency not a number")
            << QStringList{QStringLiteral("--virtual-station-latency=fast"),
                           QStringLiteral("start"), db, QStringLiteral("5")};
        QTest::newRow("start latency without a value")
            << QStringList{QStringLiteral("start"), db, QStringLiteral("5"),
                           QStringLiteral("--virtual-station-latency")};
        // The option that exists is --no-clearing. This row names no station, yet expects 2 and
        // not the 1 of startWithoutStation, so the arguments must be checked before a station is
        // looked for.
        QTest::newRow("start unknown option") << QStringList{
            QStringLiteral("start"), db, QStringLiteral("5"), QStringLiteral("--clearing")};
    }
    void badArguments() {
        QFETCH(QStringList, args);
        // The anchors limit the exchange to an argument that is DB and nothing else.
        args.replaceInStrings(QRegularExpression(QStringLiteral("^DB$")), m_db);
        const QByteArray logBefore = read(m_log);
        const CliRun r = cli(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1);
        QCOMPARE(read(m_log), logBefore);
    }

    // A start on the virtual station: the card holds the number and time, the punches are
    // cleared unless told not to, the log has the line the program printed.
    void startWritesCardAndLog() {
        const QString card = m_dir.filePath(QStringLiteral("card.txt"));
        QByteArray cells;
        // A card file has 128 lines of index and value in base 16. Cells 06 to 08 are filled so
        // that clearing has something to remove.
        for (int i = 0; i < 128; ++i)
            cells += QByteArray::number(i, 16).toUpper().rightJustified(2, '0') +
                     (i >= 6 && i <= 8 ? "\t21100000\n" : "\t00000000\n");
        write(card, cells);
        const CliRun r = cli({QStringLiteral("--virtual-station=") + card, QStringLiteral("start"),
                              m_db, QStringLiteral("57.2")});
        QCOMPARE(r.exitCode, 0);
        // The start time is not known beforehand, so it is taken from the output and then looked
        // for on the card and in the log.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^57\\.2\\t(\\d\\d):(\\d\\d):(\\d\\d)\\n$"))
                .match(QString::fromUtf8(r.out));
        QVERIFY2(m.hasMatch(), r.out.constData());
        // Cell 01 holds the time as plain decimal digits after 00: a start at 10:05:07 gives
        // 00100507.
        const QByteArray card1 = QStringLiteral("01\t00%1%2%3")
                                     .arg(m.captured(1), m.captured(2), m.captured(3))
                                     .toUtf8();
        const QByteArray after = read(card);
        QVERIFY2(after.contains(card1), after.left(60).constData());
        // The number is split at the point: 57 is 39 in base 16 and goes to the first byte, the 2
        // goes to the last.
        QVERIFY(after.contains("03\t39000002"));
        QVERIFY(after.contains("06\t00000000"));
        // The new line follows the two old ones. chopped(1) drops the newline of the output,
        // because the log line goes on with the day, 1 when none is given, and ends with CR LF.
        QCOMPARE(read(m_log), QByteArray("102\t09:59:00\t1\r\n101\t09:58:00\t2\r\n") +
                                  r.out.chopped(1) + "\t1\r\n");

        // The first start has cleared the punches, so the card is laid out again for the run that
        // must keep them.
        write(card, cells);
        const CliRun kept =
            cli({QStringLiteral("--virtual-station=") + card, QStringLiteral("start"), m_db,
                 QStringLiteral("58"), QStringLiteral("--no-clearing")});
        QCOMPARE(kept.exitCode, 0);
        QVERIFY(read(card).contains("06\t21100000"));
        QVERIFY(read(card).contains("03\t3A000000"));
        QVERIFY(read(m_log).endsWith(QByteArray(kept.out.chopped(1) + "\t1\r\n")));
    }

    // The card is written and beeped but the log refuses the line (a full disk: the log is
    // /dev/full): exit 1, and the message gives the time the card holds.
    void startWhoseLogFails() {
        // /dev/full is a Linux device that can be opened but refuses writes as if the disk were
        // full.
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        // QFile::link does not replace an existing file, and init has just written one at this
        // path.
        QVERIFY(QFile::remove(m_log));
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), m_log));
        const CliRun r = cli({QStringLiteral("--virtual-station"), QStringLiteral("start"), m_db,
                              QStringLiteral("7")});
        // Removed before the checks, because a failed check leaves the function at once. With the
        // link still there, init would write the next test's log into the device.
        QFile::remove(m_log);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1);
        // Plainly: the card holds the start, the log does not, and nothing keeps it for later.
        QVERIFY2(
            QRegularExpression(QStringLiteral("the card was written \\(7 at "
                                              "\\d\\d:\\d\\d:\\d\\d\\).*the start is NOT logged"))
                .match(QString::fromUtf8(r.err))
                .hasMatch(),
            r.err.constData());
        QVERIFY2(!r.err.contains("kept here"), r.err.constData());
    }

    // A number with leading zeros is started as the card holds it: printed and logged as 101,
    // through a simulated station that takes a real station's time for each exchange.
    void startTakesTheCardsFormOfTheNumber() {
        const QByteArray before = read(m_log);
        // The latency option selects the simulated station by itself; --virtual-station is not
        // given.
        const CliRun r = cli({QStringLiteral("--virtual-station-latency=20"),
                              QStringLiteral("start"), m_db, QStringLiteral("0101")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(QRegularExpression(QStringLiteral("^101\\t\\d\\d:\\d\\d:\\d\\d\\n$"))
                     .match(QString::fromUtf8(r.out))
                     .hasMatch(),
                 r.out.constData());
        QCOMPARE(read(m_log), before + r.out.chopped(1) + "\t1\r\n");
    }

    // No master station (none on USB here): exit 1 with one line, nothing logged.
    // A night event: the grid after 23:59:30 is that of 00:00:00; a competitor marked not started
    // shows as such.
    void startGridPastMidnight() {
        // The event runs across midnight: 23:59:00, 00:00:00, 00:01:00. Sorted as plain clock
        // times, the last two would come before the first.
        write(m_db, "h000000\tv5.01\t2\t1\t0\tD\tS\r\n" +
                        row(0, "1", "M21", "Ivanov", "23:59:00", " ") +
                        row(1, "2", "M21", "Petrov", "00:00:00", " ") +
                        row(2, "3", "W21", "Orlova", "00:00:00", " ", "Not started") +
                        row(3, "4", "M21", "Sidorov", "00:01:00", " "));
        write(m_log, "1\t23:59:00\t1\r\n");
        // The next time must be found although 00:00:00 is smaller than 23:59:30. Not every
        // earlier time may count as after midnight, though: in startGrid, 10:01:00 gives none
        // while 10:00:00 exists.
        const CliRun r = cli({QStringLiteral("start-grid"), m_db, QStringLiteral("--at=23:59:30")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("next\t00:00:00\tshown\t00:00:00\n2\tdue\n3\tnot-started\n"));
        const CliRun line2 = cli({QStringLiteral("start-grid"), m_db,
                                  QStringLiteral("--at=23:58:30"), QStringLiteral("--line=2")});
        QCOMPARE(line2.out,
                 QByteArray("next\t23:59:00\tshown\t00:00:00\n2\tdue\n3\tnot-started\n"));
    }

    // void takes back the latest start of the number today: the void line, the number due again
    // for start-grid; a number without a start today (101 started on day 2 only) is exit 1 and
    // nothing written.
    void voidCommand() {
        // 102 has two starts on day 1, 30 seconds apart, so the order in which they are taken back
        // shows.
        write(m_log, "102\t09:59:00\t1\r\n101\t09:58:00\t2\r\n102\t09:59:30\t1\r\n");
        const CliRun r = cli({QStringLiteral("void"), m_db, QStringLiteral("102")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("102\t09:59:30\tvoided\n"));
        QVERIFY(read(m_log).endsWith("102\t09:59:30\t1\tvoid\r\n"));
        // The void line cancels the 09:59:30 start alone, so a second void reaches back to
        // 09:59:00.
        const CliRun again = cli({QStringLiteral("void"), m_db, QStringLiteral("102")});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.out, QByteArray("102\t09:59:00\tvoided\n"));
        // Both starts are void by now, and at 09:59:40 the next time is 10:00:00, the group that
        // 102 belongs to.
        const CliRun grid =
            cli({QStringLiteral("start-grid"), m_db, QStringLiteral("--at=09:59:40")});
        QVERIFY2(grid.out.contains("102\tdue\n"), grid.out.constData());

        const QByteArray before = read(m_log);
        // 102 has no start left, 101 has one on day 2 alone, and 555 is not in the event.
        for (const char *number : {"102", "101", "555"}) {
            const CliRun none = cli({QStringLiteral("void"), m_db, QString::fromLatin1(number)});
            QCOMPARE(none.exitCode, 1);
            QVERIFY(none.out.isEmpty());
            QCOMPARE(none.err.count('\n'), 1);
        }
        QCOMPARE(read(m_log), before);
        // A missing number is a wrong call, code 2, unlike code 1 for a number with nothing to
        // void.
        QCOMPARE(cli({QStringLiteral("void"), m_db}).exitCode, 2);
    }

    // Without a station option the program looks for a real one, so this passes where none is
    // attached. The call itself is right, hence code 1 and not 2, and with no card written there
    // must be no log line.
    void startWithoutStation() {
        const QByteArray logBefore = read(m_log);
        const CliRun r = cli({QStringLiteral("start"), m_db, QStringLiteral("5")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1);
        QCOMPARE(read(m_log), logBefore);
    }
};

QTEST_GUILESS_MAIN(TestStartCommands)
#include "test_startcommands.moc"
