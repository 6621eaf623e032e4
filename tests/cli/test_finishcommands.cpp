// orvanta-cli's finish desk commands, run as the real program on files in a temporary folder: a
// card read out (stored, matched, checked), the results and the competitors still out.
#include "cli/clirun.h"
#include "iofschema.h"
#include "lists/pdftext.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A competitor of a one-day event with its start time of the day.
QByteArray row(int key, const char *number, const char *cls, const char *surname, const char *name,
               const char *start) {
    // Eleven blanks bring the four given fields to 15, and one more puts the start time at place
    // 16, which is place 17 of the line once the key stands in front.
    QList<QByteArray> f = {number, cls, surname, name};
    for (int i = 4; i < 15; ++i)
        f.append(" ");
    f += {" ", start, " ", " ", ""};
    return QByteArray("c") + QByteArray::number(key).rightJustified(6, '0') + '\t' + f.join('\t') +
           "\r\n";
}

// The start times alternate between the classes, so an order by start differs from the order of
// the keys.
const QByteArray kEvent = "h000000\tv5.01\t1\t1\t0\tD\tS\r\n" +
                          row(0, "101", "M21", "Ivanov", "Petr", "10:00:00") +
                          row(1, "102", "M21", "Petrov", "Ilya", "10:02:00") +
                          row(2, "103", "M21", "Sidorov", "Gleb", "10:04:00") +
                          row(3, "201", "W21", "Orlova", "Anna", "10:01:00") +
                          row(4, "202", "W21", "Volkova", "Olga", "10:03:00");

// M21 has to visit 31, 32 and 33, and W21 just 41. In the punches below these codes are
// hexadecimal: 1F, 20, 21 and 29, while F1 marks a start and F0 a finish.
const QByteArray kCourses = "course\tA\tM21\tline\t0\t0\t0\t0\t\t31 32 33\tend\r\n"
                            "course\tB\tW21\tline\t0\t0\t0\t0\t\t41\tend\r\n";

// A card as the simulated station keeps it: written by the start desk at `start` (none: not at
// all) with `number`, then the punches "CCHHMMSS" in hex code and clock digits from cell 6.
QByteArray card(int number, const char *start, const QList<QByteArray> &punches) {
    // A card has 128 cells of eight hex digits. With punches from cell 6 on, there is room for 122
    // of them.
    QList<QByteArray> cells(128, "00000000");
    // The time 10:02:00 becomes the cell 00100200. Without a start the cell stays zero, as on a
    // card the start desk did not write.
    if (start)
        cells[1] = QByteArray("00") + QByteArray(start).replace(":", "");
    // The number is stored in base 200, low part first: 555 = 155 + 2 * 200 gives 9B020000, and
    // 101 gives 65000000.
    cells[3] = QByteArray::number(number % 200, 16).rightJustified(2, '0').toUpper() +
               QByteArray::number(number / 200, 16).rightJustified(2, '0').toUpper() + "0000";
    for (qsizetype i = 0; i < punches.size(); ++i)
        cells[6 + i] = punches.at(i);
    // This cell holds the index of the last cell in use: four punches fill cells 6 to 9 and give
    // 09000000, and no punches give 05.
    cells[4] =
        QByteArray::number(5 + punches.size(), 16).rightJustified(2, '0').toUpper() + "000000";
    QByteArray text;
    for (int i = 0; i < 128; ++i)
        text +=
            QByteArray::number(i, 16).rightJustified(2, '0').toUpper() + '\t' + cells.at(i) + '\n';
    return text;
}

} // namespace

// A test builds card text with card(), and finishCard() puts it in a file that the program reads
// as its station. The reads collect in event.readout beside the database, and results, still-out,
// reads and decide work on what has been collected, so the order of the calls within a test
// matters. The courses and the start log are found in the same folder.
class TestFinishCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;
    QString m_card;

    // QVERIFY and QCOMPARE return from the function they stand in, so this has to be void. A
    // failure marks the test as failed but goes back to the caller, which carries on.
    void write(const QString &path, const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    QByteArray read(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The card file is replaced before the run, so each call stands for a new card on the station.
    // The station options go before the command.
    CliRun finishCard(const QByteArray &cardText) {
        write(m_card, cardText);
        return runCli({QStringLiteral("--virtual-station=") + m_card,
                       QStringLiteral("--virtual-station-latency=5"), QStringLiteral("finish"),
                       m_db});
    }
    CliRun run(const QStringList &args) { return runCli(args); }

private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.isValid());
        m_db = m_dir.filePath(QStringLiteral("event.riridur"));
        m_card = m_dir.filePath(QStringLiteral("card.txt"));
        write(m_db, kEvent);
        write(m_dir.filePath(QStringLiteral("event.courses")), kCourses);
        // These are the starts the start desk has logged. A test that needs a competitor without a
        // start empties this file.
        write(m_dir.filePath(QStringLiteral("StartLog.txt")),
              "101\t10:00:00\t1\r\n102\t10:02:00\t1\r\n201\t10:01:00\t1\r\n"
              "202\t10:03:00\t1\r\n103\t10:04:00\t1\r\n");
        // Reads left from the test or data row before would change results and counts. On the
        // first run there is no log, so the return value is not checked.
        QFile::remove(m_dir.filePath(QStringLiteral("event.readout")));
    }

    // The time is the finish punch minus the start: 10:30:00 - 10:02:00 = 0:28:00 for number 102.
    // A place is printed for OK alone, and a mispunch adds a line with the controls that are
    // missing. Without a finish punch there is no time either.
    void finishPrintsTheResultOfTheRead_data() {
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("OK") << card(101, "10:00:00",
                                    {"1F100500", "20101000", "21101500", "F0103000"})
                            << QByteArray("101\tOK\t0:30:00\t1\n");
        QTest::newRow("mispunch") << card(102, "10:02:00", {"1F100500", "F0103000"})
                                  << QByteArray("102\tMP\t0:28:00\t\nmissing\t32,33\n");
        QTest::newRow("no finish punch")
            << card(101, "10:00:00", {"1F100500", "20101000", "21101500"})
            << QByteArray("101\tDNF\t\t\n");
        QTest::newRow("start punch, the card not written")
            << card(201, nullptr, {"F1100100", "29101000", "F0103100"})
            << QByteArray("201\tOK\t0:30:00\t1\n");
        QTest::newRow("unknown number")
            << card(555, "10:00:00", {"F0103000"}) << QByteArray("555\tunknown\t0:30:00\t\n");
    }
    void finishPrintsTheResultOfTheRead() {
        QFETCH(QByteArray, card);
        QFETCH(QByteArray, expected);
        const CliRun r = finishCard(card);
        // A mispunch and even an unknown number end with 0, because the card itself was read.
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, expected);
        // The read is in the log, whole.
        const QByteArray log = read(m_dir.filePath(QStringLiteral("event.readout")));
        // One line end means one read was stored, and the "end" field closes it, so a line cut
        // short would be noticed.
        QCOMPARE(log.count("\r\n"), 1);
        QVERIFY(log.startsWith("read\t"));
        QVERIFY(log.endsWith("\tend\r\n"));
    }

    // The start log is empty, and the card has neither a start cell nor a start punch. The planned
    // start of 10:04:00 in the event does not count as having started, nor do the punches on the
    // card.
    void didNotStartWithoutAnyStart() {
        write(m_dir.filePath(QStringLiteral("StartLog.txt")), "");
        const CliRun r = finishCard(card(103, nullptr, {"1F100500", "F0103000"}));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.outLines().first(), QStringLiteral("103\tDNS\t\t"));
    }

    void secondReadOfOneCard() {
        // Control 32 (20 in hex) is left out, so this first read is a mispunch.
        const QByteArray first = card(101, "10:00:00", {"1F100500", "21101500", "F0103000"});
        QCOMPARE(finishCard(first).out, QByteArray("101\tMP\t0:30:00\t\nmissing\t32\n"));
        // The same punches again give the same answer without a warning.
        const CliRun same = finishCard(first);
        QCOMPARE(same.out, QByteArray("101\tMP\t0:30:00\t\nmissing\t32\n"));
        QVERIFY(same.err.isEmpty());
        // Other punches: nothing is overwritten, the first read counts until one is chosen.
        const CliRun other =
            finishCard(card(101, "10:00:00", {"1F100500", "20101000", "21101500", "F0103200"}));
        QCOMPARE(other.exitCode, 0);
        // The new read has the whole course and would be OK, but the result shown is still that of
        // the first.
        QCOMPARE(other.out, QByteArray("101\tMP\t0:30:00\t\nmissing\t32\n"));
        QVERIFY(other.err.contains("first read counts"));
        // The repeated read is logged as well, so nothing read from a card is lost.
        QCOMPARE(read(m_dir.filePath(QStringLiteral("event.readout"))).count("read\t"), 3);
    }

    void noCardOrNoStation() {
        // init() sets the path but does not delete the file, so a card from an earlier test could
        // still be lying there.
        QFile::remove(m_card);
        const CliRun noCard =
            run({QStringLiteral("--virtual-station=") + m_card, QStringLiteral("finish"), m_db});
        QCOMPARE(noCard.exitCode, 1);
        QVERIFY(noCard.out.isEmpty());
        QCOMPARE(noCard.err.count('\n'), 1);
        // Here no station is named at all, which gives its own message.
        const CliRun noStation = run({QStringLiteral("finish"), m_db});
        QCOMPARE(noStation.exitCode, 1);
        QVERIFY(noStation.err.contains("no master station"));
        // Neither failure may leave a log behind, not even an empty one.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("event.readout"))));
    }

    void resultsAndStillOut() {
        // Before the first read there are no results, and the five who started are listed by start
        // time, not by number or class.
        QCOMPARE(run({QStringLiteral("results"), m_db}).out, QByteArray());
        QCOMPARE(run({QStringLiteral("still-out"), m_db}).out,
                 QByteArray("101\t10:00:00\n201\t10:01:00\n102\t10:02:00\n202\t10:03:00\n"
                            "103\t10:04:00\n"));
        finishCard(card(202, "10:03:00", {"29101000", "F0103300"}));
        finishCard(card(101, "10:00:00", {"1F100500", "20101000", "21101500", "F0104000"}));
        // Control 32 is missing here. The time of 0:26:00 would be the best in M21, so the
        // expected list shows that a mispunch goes below the OK results and gets no place.
        finishCard(card(103, "10:04:00", {"1F100500", "21101500", "F0103000"}));
        finishCard(card(102, "10:02:00", {"1F100500", "20101000", "21101500", "F0103200"}));
        const CliRun all = run({QStringLiteral("results"), m_db});
        QCOMPARE(all.exitCode, 0);
        QCOMPARE(all.out, QByteArray("M21\t1\t102\tPetrov\tIlya\t0:30:00\tOK\n"
                                     "M21\t2\t101\tIvanov\tPetr\t0:40:00\tOK\n"
                                     "M21\t\t103\tSidorov\tGleb\t0:26:00\tMP\n"
                                     "W21\t1\t202\tVolkova\tOlga\t0:30:00\tOK\n"));
        QCOMPARE(
            run({QStringLiteral("results"), m_db, QStringLiteral("--class"), QStringLiteral("W21")})
                .out,
            QByteArray("W21\t1\t202\tVolkova\tOlga\t0:30:00\tOK\n"));
        // Four of the five have been read out. A mispunch counts as having come in, so 103 is gone
        // from the list too.
        QCOMPARE(run({QStringLiteral("still-out"), m_db}).out, QByteArray("201\t10:01:00\n"));
    }

    // The results written to a file: the IOF result list (valid, positions for OK only), the
    // printed list as HTML (with splits, in English) and as PDF (in the Local folder's Russian).
    void resultsToFiles() {
        // The finish order by time is 102 (0:30:00), then 101 (0:40:00), with 103 mispunched for
        // want of control 32.
        finishCard(card(101, "10:00:00", {"1F100500", "20101000", "21101500", "F0104000"}));
        finishCard(card(102, "10:02:00", {"1F100500", "20101000", "21101500", "F0103200"}));
        finishCard(card(103, "10:04:00", {"1F100500", "21101500", "F0103000"}));
        const QString xml = m_dir.filePath(QStringLiteral("results.xml"));
        // The format follows from the file's extension; with a file given, nothing goes to the
        // standard output.
        const CliRun x = run({QStringLiteral("results"), m_db, QStringLiteral("--out"), xml});
        QCOMPARE(x.exitCode, 0);
        QVERIFY(x.out.isEmpty());
        const QByteArray list = read(xml);
        QCOMPARE(list.count("<PersonResult>"), 3);
        // Three have a result, but the mispunched one has no position.
        QCOMPARE(list.count("<Position>"), 2);
        QVERIFY(list.contains("<Status>MissingPunch</Status>"));
        // The text is matched with its line break and indentation, so a change in how the XML is
        // laid out breaks this check.
        QVERIFY(list.contains(
            "<SplitTime status=\"Missing\">\n          <ControlCode>32</ControlCode>"));
        if (IofSchema::missing().isEmpty()) {
            const QString invalid = IofSchema::validateFile(xml);
            QVERIFY2(invalid.isEmpty(), qUtf8Printable(invalid));
        }

        const QString html = m_dir.filePath(QStringLiteral("results.html"));
        QCOMPARE(run({QStringLiteral("results"), m_db, QStringLiteral("--class=M21"),
                      QStringLiteral("--splits"), QStringLiteral("--language=en"),
                      QStringLiteral("--out"), html})
                     .exitCode,
                 0);
        const QString page = QString::fromUtf8(read(html));
        QVERIFY(page.contains(QStringLiteral("<h2>Results with splits</h2>")));
        // The gap is 0:40:00 - 0:30:00.
        QVERIFY(page.contains(QStringLiteral(">+10:00<"))); // 101 behind 102
        QVERIFY(page.contains(QStringLiteral("Mispunch")));
        // 103 started last and was quickest to 31.
        QVERIFY(page.contains(QStringLiteral("31: 3:00 (3:00, 2)")));
        // The three punched 31 at the same moment, 10:05:00, so the later start has the shorter
        // time: 1:00 for 103, 3:00 for 102 and 5:00 for 101. The dash stands for the control that
        // 103 missed.
        QVERIFY(page.contains(QStringLiteral("31: 1:00 (1:00, 1)    32: –")));

        // Without the tool that reads text out of a PDF, the test ends here and passes on the XML
        // and HTML checks.
        if (!havePdfToText())
            return;
        // The longest status in Russian is printed whole.
        QCOMPARE(run({QStringLiteral("decide"), m_db, QStringLiteral("status"),
                      QStringLiteral("103"), QStringLiteral("DSQ")})
                     .exitCode,
                 0);
        const QString pdf = m_dir.filePath(QStringLiteral("results.pdf"));
        QCOMPARE(run({QStringLiteral("results"), m_db, QStringLiteral("--splits"),
                      QStringLiteral("--out"), pdf})
                     .exitCode,
                 0);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Результаты со сплитами")), qUtf8Printable(text));
        // The splits run across the columns after the number, whole.
        QVERIFY2(text.contains(QRegularExpression(
                     QStringLiteral("31: 5:00 \\(5:00, 3\\)\\s+32: 10:00 \\(5:00, 1\\)"))),
                 qUtf8Printable(text));
        // These are the splits of 101: the time since the start, then the leg and its place. From
        // 33 at 10:15:00 to the finish at 10:40:00 is 25:00, behind the 15:00 of 103 and the 17:00
        // of 102. The disqualified 103 thus still counts in the places of the legs.
        QVERIFY(text.contains(QStringLiteral("Финиш: 40:00 (25:00, 3)")));
        QVERIFY2(text.contains(QStringLiteral("Дисквалифицирован")), qUtf8Printable(text));
        QVERIFY(text.contains(QStringLiteral("Petrov Ilya")));
    }

    void resultsFileCannotBeWritten() {
        // The folder does not exist, and the three formats must report that alike. The message is
        // put in lower case first, so its capital letter does not matter.
        for (const char *name : {"results.xml", "results.html", "results.pdf"}) {
            const CliRun r =
                run({QStringLiteral("results"), m_db, QStringLiteral("--out"),
                     m_dir.filePath(QStringLiteral("no/such/folder/")) + QLatin1String(name)});
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.toLower().contains("cannot write"), r.err.constData());
        }
        const CliRun help = run({QStringLiteral("--help")});
        QVERIFY(help.out.contains("results DB [--class C] [--out FILE.pdf|FILE.html|FILE.xml]"));
        QVERIFY(help.out.contains("--splits"));
    }

    void decisionsChangeTheResults() {
        // Number 555 is not in the event, but the punches fit the course of M21. The next two are
        // reads of one card: the first lacks 32 and 33, the second is complete and a minute
        // slower.
        finishCard(card(555, "10:04:00", {"1F100500", "20101000", "21101500", "F0103400"}));
        finishCard(card(101, "10:00:00", {"1F100500", "F0103000"}));
        finishCard(card(101, "10:00:00", {"1F100500", "20101000", "21101500", "F0103100"}));
        const QStringList reads = run({QStringLiteral("reads"), m_db}).outLines();
        QCOMPARE(reads.size(), 3);
        // The first field of a line is the id of the read, which decide takes to name it; the
        // fields after it are compared below.
        const auto idOf = [&](int i) { return reads.at(i).section(QLatin1Char('\t'), 0, 0); };
        QCOMPARE(reads.at(0).section(QLatin1Char('\t'), 1), QStringLiteral("555\t555\tunknown"));
        QCOMPARE(reads.at(1).section(QLatin1Char('\t'), 1), QStringLiteral("101\t101\tMP"));
        QCOMPARE(reads.at(2).section(QLatin1Char('\t'), 1), QStringLiteral("101\t101\tnot chosen"));
        // The unknown read has no competitor to stand under, so it is not in the results yet.
        QCOMPARE(run({QStringLiteral("results"), m_db}).out,
                 QByteArray("M21\t\t101\tIvanov\tPetr\t0:30:00\tMP\n"));

        // Gives back the exit code alone. The decisions add up within the test, so the results
        // below depend on the calls before them.
        const auto decide = [&](const QStringList &words) {
            return run(QStringList{QStringLiteral("decide"), m_db} + words).exitCode;
        };
        QCOMPARE(decide({QStringLiteral("assign"), idOf(0), QStringLiteral("103")}), 0);
        QCOMPARE(decide({QStringLiteral("choose"), idOf(2)}), 0);
        QCOMPARE(decide({QStringLiteral("status"), QStringLiteral("103"), QStringLiteral("DSQ")}),
                 0);
        // The chosen read gives 101 its complete course in 0:31:00. The read assigned to 103 took
        // 0:30:00 and would lead, but the status set by hand puts it last and without a place.
        QCOMPARE(run({QStringLiteral("results"), m_db}).out,
                 QByteArray("M21\t1\t101\tIvanov\tPetr\t0:31:00\tOK\n"
                            "M21\t\t103\tSidorov\tGleb\t0:30:00\tDSQ\n"));
        QCOMPARE(decide({QStringLiteral("status"), QStringLiteral("103"), QStringLiteral("clear")}),
                 0);
        // Clearing the status brings back the one worked out from the punches, so 103 is OK and
        // leads by a minute.
        QCOMPARE(run({QStringLiteral("results"), m_db}).out,
                 QByteArray("M21\t1\t103\tSidorov\tGleb\t0:30:00\tOK\n"
                            "M21\t2\t101\tIvanov\tPetr\t0:31:00\tOK\n"));

        // A read that is not in the log, or a status that is none, writes nothing.
        const QByteArray before = read(m_dir.filePath(QStringLiteral("event.readout")));
        // A well-formed command that names an unknown read ends with 1; a status that does not
        // exist or a missing number ends with 2.
        QCOMPARE(decide({QStringLiteral("choose"), QStringLiteral("nope")}), 1);
        QCOMPARE(decide({QStringLiteral("status"), QStringLiteral("101"), QStringLiteral("WIN")}),
                 2);
        QCOMPARE(decide({QStringLiteral("assign"), idOf(0)}), 2);
        QCOMPARE(read(m_dir.filePath(QStringLiteral("event.readout"))), before);
    }

    // "DB" stands for the path of the database, which is not known until init() has run.
    void badArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("results --out, other extension")
            << QStringList{"results", "DB", "--out", "r.txt"};
        QTest::newRow("results --splits as text") << QStringList{"results", "DB", "--splits"};
        QTest::newRow("results --splits to IOF XML")
            << QStringList{"results", "DB", "--splits", "--out", "r.xml"};
        QTest::newRow("results, unknown language")
            << QStringList{"results", "DB", "--out", "r.html", "--language=de"};
        QTest::newRow("still-out --splits") << QStringList{"still-out", "DB", "--splits"};
        QTest::newRow("results without DB") << QStringList{"results"};
        QTest::newRow("finish with --class") << QStringList{"finish", "DB", "--class", "M21"};
        QTest::newRow("still-out with two files") << QStringList{"still-out", "DB", "DB"};
        QTest::newRow("missing database") << QStringList{"still-out", "nowhere.riridur"};
        QTest::newRow("unknown option") << QStringList{"results", "DB", "--fast"};
    }
    void badArguments() {
        QFETCH(QStringList, args);
        // This replaces the letters DB wherever they occur in an argument, so no other argument in
        // the rows may contain them.
        args.replaceInStrings(QStringLiteral("DB"), m_db);
        const CliRun r = run(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        // The error is a single line, not a page of usage text.
        QCOMPARE(r.err.count('\n'), 1);
    }
};

// Runs the slots without a GUI application; the .moc file below belongs to the class defined in
// this source file.
QTEST_GUILESS_MAIN(TestFinishCommands)
#include "test_finishcommands.moc"
