// orvanta-cli's station commands, run as the real program with a simulated station whose card
// lives in a file of a temporary folder.
#include "cli/clirun.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

QByteArray fileContent(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A card file: every cell zero but those given; indexes "00" to "7F" (base 16) or, as earlier
// versions wrote them, "00" to "127" (base 10).
QByteArray cardFile(const QMap<int, QByteArray> &cells, int base = 16) {
    // Padding widens an index to two digits but never cuts it, so 127 in base 10 keeps three. The
    // two forms part at cell ten: it is 0A in base 16 but 10 in base 10, which read as base 16
    // would name cell sixteen.
    QByteArray content;
    for (int i = 0; i < 128; ++i)
        content += QByteArray::number(i, base).toUpper().rightJustified(2, '0') + '\t' +
                   cells.value(i, "00000000") + '\n';
    return content;
}

// The content is complete under another name before the card path gets it, so a reader that polls
// the path never sees half a card. The close before the rename flushes what is still buffered.
void writeAtomically(const QString &path, const QByteArray &content) {
    QFile tmp(path + QStringLiteral(".new"));
    QVERIFY(tmp.open(QIODevice::WriteOnly));
    tmp.write(content);
    tmp.close();
    // QFile::rename does not overwrite, so the old file goes first. For a moment there is no card
    // file, which the reader takes as no card.
    QFile::remove(path);
    QVERIFY(QFile::rename(tmp.fileName(), path));
}

} // namespace

class TestStationCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The tests that use this share one file, and its content carries over from one to the next.
    // That is why readFreshCard deletes it first.
    QString card() const {
        return QStringLiteral("--virtual-station=") + m_dir.filePath(QStringLiteral("card.txt"));
    }

private Q_SLOTS:
    void readFreshCard();
    void readLeavesTheCardFileAsItWas_data();
    void readLeavesTheCardFileAsItWas();
    void formatThenRead();
    void beep();
    void badArguments_data();
    void badArguments();
    void noStation();
    void readerFollowsTheCardFile();
};

void TestStationCommands::readFreshCard() {
    QFile::remove(m_dir.filePath(QStringLiteral("card.txt")));
    const CliRun r = runCli({QStringLiteral("card"), QStringLiteral("read"), card()});
    const QStringList lines = r.outLines();
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(lines.size(), 128);
    QCOMPARE(lines.first(), QStringLiteral("00\t00000000"));
    QCOMPARE(lines.last(), QStringLiteral("7F\t00000000"));
    // A read creates no card file.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("card.txt"))));
}

void TestStationCommands::readLeavesTheCardFileAsItWas_data() {
    QTest::addColumn<QByteArray>("content");
    // Cell 16 is the telling one: its line starts with 10 in the base 16 file and with 16 in the
    // base 10 file. Its lower-case value shows that the output is brought to one form while the
    // file is left alone.
    const QMap<int, QByteArray> cells{{3, "913D0000"}, {4, "05000000"}, {16, "1f100507"}};
    QTest::newRow("hexadecimal indexes, lower-case value") << cardFile(cells, 16);
    QByteArray crlf = cardFile(cells, 16);
    crlf.replace("\n", "\r\n");
    QTest::newRow("CR LF line ends") << crlf;
    QTest::newRow("decimal indexes of earlier files") << cardFile(cells, 10);
}

// Neither read nor beep may write the card file back. A rewrite in the program's own form would
// change the letter case, the line ends or the index base, so the file is compared byte for byte
// after both commands.
void TestStationCommands::readLeavesTheCardFileAsItWas() {
    QFETCH(QByteArray, content);
    const QString path = m_dir.filePath(QStringLiteral("kept.txt"));
    writeAtomically(path, content);
    const QString station = QStringLiteral("--virtual-station=") + path;
    const CliRun r = runCli({QStringLiteral("card"), QStringLiteral("read"), station});
    const QStringList lines = r.outLines();
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(lines.value(3), QStringLiteral("03\t913D0000"));
    QCOMPARE(lines.value(16), QStringLiteral("10\t1F100507"));
    QCOMPARE(fileContent(path), content);
    QCOMPARE(runCli({QStringLiteral("beep"), station}).exitCode, 0);
    QCOMPARE(fileContent(path), content);

    // What a read prints is itself a card file.
    const QString copy = m_dir.filePath(QStringLiteral("copy.txt"));
    // In the base 10 row the line of cell 16 goes in as 16 and 1f100507 and is copied as 10 and
    // 1F100507; the second read must give the same lines.
    writeAtomically(copy, lines.join(QLatin1Char('\n')).toLatin1() + '\n');
    const CliRun again = runCli({QStringLiteral("card"), QStringLiteral("read"),
                                 QStringLiteral("--virtual-station=") + copy});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.outLines(), lines);
}

// The runs are separate processes, so the number passes between them through the card file alone.
// The station option stands after the command in one and before it in the other, and both places
// must work.
void TestStationCommands::formatThenRead() {
    const CliRun format =
        runCli({QStringLiteral("card"), QStringLiteral("format"), QStringLiteral("12345"), card()});
    QCOMPARE(format.exitCode, 0);
    const CliRun read = runCli({card(), QStringLiteral("card"), QStringLiteral("read")});
    const QStringList lines = read.outLines();
    QCOMPARE(read.exitCode, 0);
    QCOMPARE(lines.size(), 128);
    // The number is stored in base 200, low digit first: 12345 is 61 * 200 + 145, where 145 is 91
    // and 61 is 3D in base 16.
    QCOMPARE(lines[3], QStringLiteral("03\t913D0000"));
    QCOMPARE(fileContent(m_dir.filePath(QStringLiteral("card.txt"))).split('\n').value(127),
             QByteArray("7F\t00000000"));
    QCOMPARE(lines[4], QStringLiteral("04\t05000000"));
    QVERIFY(lines[1].startsWith(QLatin1String("01\t00")));

    // 39999 is 199 * 200 + 199, two bytes of C7, and the largest number that two base 200 digits
    // can hold.
    const CliRun largest =
        runCli({QStringLiteral("card"), QStringLiteral("format"), QStringLiteral("39999"), card()});
    QCOMPARE(largest.exitCode, 0);
    QCOMPARE(runCli({card(), QStringLiteral("card"), QStringLiteral("read")}).outLines().value(3),
             QStringLiteral("03\tC7C70000"));

    // Without a file the card lives only for the one command.
    QCOMPARE(runCli({QStringLiteral("card"), QStringLiteral("format"), QStringLiteral("7"),
                     QStringLiteral("--virtual-station")})
                 .exitCode,
             0);
    const CliRun memory = runCli(
        {QStringLiteral("card"), QStringLiteral("read"), QStringLiteral("--virtual-station")});
    QCOMPARE(memory.outLines()[3], QStringLiteral("03\t00000000"));
}

void TestStationCommands::beep() {
    const CliRun r = runCli({QStringLiteral("beep"), card()});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.err.isEmpty());
}

void TestStationCommands::badArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("format without number")
        << QStringList{"card", "format", "--virtual-station"} << 2;
    QTest::newRow("format with letters")
        << QStringList{"card", "format", "12a", "--virtual-station"} << 2;
    QTest::newRow("unknown card command") << QStringList{"card", "wipe", "--virtual-station"} << 2;
    QTest::newRow("reader without out") << QStringList{"reader", "--virtual-station"} << 2;
    QTest::newRow("unknown option") << QStringList{"beep", "--loud"} << 2;
    // Numbers a card cannot hold: 40000 would be stored as 0, beyond an int as 0 too.
    QTest::newRow("format 40000") << QStringList{"card", "format", "40000"} << 2;
    // One above the largest 32-bit int; the number in the next row does not fit 64 bits either.
    QTest::newRow("format 2147483648") << QStringList{"card", "format", "2147483648"} << 2;
    QTest::newRow("format of 20 digits")
        << QStringList{"card", "format", "99999999999999999999"} << 2;
}

// Every row also gets the path of a card file that does not exist. A format that went ahead by
// mistake would create it, and the last check would show that.
void TestStationCommands::badArguments() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const QString path = m_dir.filePath(QStringLiteral("untouched.txt"));
    QFile::remove(path);
    const CliRun r = runCli(args + QStringList{QStringLiteral("--virtual-station=") + path});
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY(r.err.startsWith("orvanta-cli: "));
    QVERIFY(r.outLines().isEmpty());
    QVERIFY(!QFile::exists(path)); // nothing was written
}

void TestStationCommands::noStation() {
    // This machine has no master station on USB.
    for (const QStringList &args :
         {QStringList{"card", "read"}, QStringList{"beep"}, QStringList{"card", "format", "1"},
          QStringList{"reader", "--out", m_dir.filePath("x.csv")}}) {
        const CliRun r = runCli(args);
        // Code 1 is a failure while running, 2 a wrong call. These calls are right, so they must
        // get as far as the search for a station.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.outLines().isEmpty());
        QVERIFY2(r.err.contains("no master station found"), r.err.constData());
    }
    // A card file that is not one is an error, not an empty card.
    const QString bad = m_dir.filePath(QStringLiteral("bad.txt"));
    // The index is good but the value is not hexadecimal.
    writeAtomically(bad, "00\tnot hex\n");
    const CliRun r = runCli({QStringLiteral("card"), QStringLiteral("read"),
                             QStringLiteral("--virtual-station=") + bad});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.outLines().isEmpty());
    QCOMPARE(fileContent(bad), QByteArray("00\tnot hex\n"));
}

void TestStationCommands::readerFollowsTheCardFile() {
    const QString cardPath = m_dir.filePath(QStringLiteral("reader-card.txt"));
    const QString out = m_dir.filePath(QStringLiteral("reader.csv"));
    writeAtomically(cardPath, cardFile({{3, "05000000"}, {4, "05000000"}}));

    // reader runs until it is told to stop, so the test starts the process itself and follows the
    // output while it runs.
    QProcess p;
    p.start(QStringLiteral(ORVANTA_CLI), {QStringLiteral("reader"), QStringLiteral("--out"), out,
                                          QStringLiteral("--virtual-station=") + cardPath});
    QVERIFY(p.waitForStarted());
    QByteArray printed;
    // printed gathers the output since the start, so lines is a total and not a number of new
    // lines. A try waits at most 100 ms and ends early when output comes, so 100 tries give up
    // after about ten seconds at the latest.
    const auto waitForLines = [&](int lines, int tries = 100) {
        for (int i = 0; i < tries && printed.count('\n') < lines; ++i) {
            p.waitForReadyRead(100);
            printed += p.readAllStandardOutput();
        }
        return printed.count('\n') >= lines;
    };
    // The card lying there at the start is read once.
    QVERIFY(waitForLines(1));
    QVERIFY2(printed.endsWith(";5\n"), printed.constData());

    // Another card: number 12345 with a punch of control 31.
    writeAtomically(cardPath, cardFile({{3, "913D0000"}, {4, "06000000"}, {6, "1F100507"}}));
    QVERIFY(waitForLines(2));
    const QList<QByteArray> lines = printed.split('\n');
    QVERIFY2(lines[1].endsWith(";12345;31;10:05:07"), printed.constData());

    // A deleted card file is the card taken away, not a blank card laid: nothing is read until
    // the card comes back, and then it is read again.
    QVERIFY(QFile::remove(cardPath));
    QVERIFY(!waitForLines(3, 20)); // two seconds: four reader ticks
    // The same content as before the deletion. A card that stays is read once, so a third line
    // shows that its absence was noticed.
    writeAtomically(cardPath, cardFile({{3, "913D0000"}, {4, "06000000"}, {6, "1F100507"}}));
    QVERIFY(waitForLines(3));
    QVERIFY2(printed.split('\n')[2].endsWith(";12345;31;10:05:07"), printed.constData());
    QVERIFY(!QFile::exists(cardPath + QStringLiteral(".new")));

    ::kill(pid_t(p.processId()), SIGTERM);
    // An unhandled SIGTERM would be reported as CrashExit. A normal exit with code 0 therefore
    // shows that the reader handles the signal and ends by itself.
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    const QByteArray written = fileContent(out);
    // One line for each of the three reads and no header. The file has CR LF line ends where the
    // printed lines have a bare LF.
    QCOMPARE(written.count("\r\n"), 3);
    QVERIFY(written.contains(QByteArray(lines[1] + "\r\n")));
}

QTEST_GUILESS_MAIN(TestStationCommands)
#include "test_stationcommands.moc"
