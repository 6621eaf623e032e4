// orvanta-cli's station commands, run as the real program with a simulated station whose card
// lives in a file of a temporary folder.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// exitCode stays -1 when the program did not start or did not finish in time, and is -2 when it
// crashed, so neither can be mistaken for an exit code a test expects.
struct Run {
    int exitCode = -1;
    QStringList out;
    QByteArray err;
};

// Blocks until the program ends, so it suits only commands that stop by themselves; the reader
// command needs its own QProcess.
Run cli(const QStringList &args) {
    QProcess p;
    p.start(QStringLiteral(ORVANTA_CLI), args);
    Run r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    // Skipping empty parts drops the piece after the final newline, so 128 printed lines give a
    // list of exactly 128.
    r.out =
        QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = p.readAllStandardError();
    return r;
}

// A missing or unreadable file gives empty content, which fails a comparison with the expected
// text.
QByteArray fileContent(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A card file: every cell zero but those given.
QByteArray cardFile(const QMap<int, QByteArray> &cells) {
    QByteArray content;
    for (int i = 0; i < 128; ++i)
        content +=
            QByteArray::number(i).rightJustified(2, '0') + '\t' + cells.value(i, "00000000") + '\n';
    return content;
}

// The content is complete and closed under another name before it appears at path, so a running
// reader never finds it half written. QFile::rename refuses an existing target, hence the remove.
// A failed QVERIFY only leaves this helper; the calling test runs on.
void writeAtomically(const QString &path, const QByteArray &content) {
    QFile tmp(path + QStringLiteral(".new"));
    QVERIFY(tmp.open(QIODevice::WriteOnly));
    tmp.write(content);
    tmp.close();
    QFile::remove(path);
    QVERIFY(QFile::rename(tmp.fileName(), path));
}

} // namespace

// Each command is a process of its own, so a card passes from one to the next only through a file
// in m_dir. The tests that use card() share card.txt; readFreshCard deletes it first to start from
// nothing.
class TestStationCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString card() const {
        return QStringLiteral("--virtual-station=") + m_dir.filePath(QStringLiteral("card.txt"));
    }

private Q_SLOTS:
    void readFreshCard();
    void formatThenRead();
    void beep();
    void badArguments_data();
    void badArguments();
    void noStation();
    void readerFollowsTheCardFile();
};

void TestStationCommands::readFreshCard() {
    QFile::remove(m_dir.filePath(QStringLiteral("card.txt")));
    const Run r = cli({QStringLiteral("card"), QStringLiteral("read"), card()});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.size(), 128);
    QCOMPARE(r.out.first(), QStringLiteral("00\t00000000"));
    QCOMPARE(r.out.last(), QStringLiteral("7F\t00000000"));
    // The card is written back, so the next command sees the same card.
    QCOMPARE(fileContent(m_dir.filePath(QStringLiteral("card.txt"))), cardFile({}));
}

void TestStationCommands::formatThenRead() {
    const Run format =
        cli({QStringLiteral("card"), QStringLiteral("format"), QStringLiteral("12345"), card()});
    QCOMPARE(format.exitCode, 0);
    // The option stands before the command here and behind it above; both orders must work.
    const Run read = cli({card(), QStringLiteral("card"), QStringLiteral("read")});
    QCOMPARE(read.exitCode, 0);
    QCOMPARE(read.out.size(), 128);
    // The number lies low byte first in base 200: 0x91 is 145, 0x3D is 61, and 145 + 61 * 200 =
    // 12345.
    QCOMPARE(read.out[3], QStringLiteral("03\t913D0000"));
    // Byte 0 names the last punch cell. Punches start at cell 6, so 5 means none yet.
    QCOMPARE(read.out[4], QStringLiteral("04\t05000000"));
    QVERIFY(read.out[1].startsWith(QLatin1String("01\t00")));

    // Without a file the card lives only for the one command.
    QCOMPARE(cli({QStringLiteral("card"), QStringLiteral("format"), QStringLiteral("7"),
                  QStringLiteral("--virtual-station")})
                 .exitCode,
             0);
    const Run memory =
        cli({QStringLiteral("card"), QStringLiteral("read"), QStringLiteral("--virtual-station")});
    QCOMPARE(memory.out[3], QStringLiteral("03\t00000000"));
}

void TestStationCommands::beep() {
    const Run r = cli({QStringLiteral("beep"), card()});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.err.isEmpty());
}

void TestStationCommands::badArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");

    // A wrong command line exits with 2, a station or card failure with 1. The simulated station
    // is given so that only the arguments can be at fault.
    QTest::newRow("format without number")
        << QStringList{"card", "format", "--virtual-station"} << 2;
    QTest::newRow("format with letters")
        << QStringList{"card", "format", "12a", "--virtual-station"} << 2;
    QTest::newRow("unknown card command") << QStringList{"card", "wipe", "--virtual-station"} << 2;
    QTest::newRow("reader without out") << QStringList{"reader", "--virtual-station"} << 2;
    // No station is named here, yet the code must be 2: the option is refused before a station is
    // missed.
    QTest::newRow("unknown option") << QStringList{"beep", "--loud"} << 2;
}

void TestStationCommands::badArguments() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const Run r = cli(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY(r.err.startsWith("orvanta-cli: "));
}

void TestStationCommands::noStation() {
    // This machine has no master station on USB.
    for (const QStringList &args :
         {QStringList{"card", "read"}, QStringList{"beep"}, QStringList{"card", "format", "1"},
          QStringList{"reader", "--out", m_dir.filePath("x.csv")}}) {
        const Run r = cli(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("no master station found"), r.err.constData());
    }
    // A card file that is not one is an error, not an empty card.
    const QString bad = m_dir.filePath(QStringLiteral("bad.txt"));
    writeAtomically(bad, "00\tnot hex\n");
    const Run r = cli({QStringLiteral("card"), QStringLiteral("read"),
                       QStringLiteral("--virtual-station=") + bad});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    // A successful read writes the card back, so a failed one must leave the file as it was.
    QCOMPARE(fileContent(bad), QByteArray("00\tnot hex\n"));
}

void TestStationCommands::readerFollowsTheCardFile() {
    const QString cardPath = m_dir.filePath(QStringLiteral("reader-card.txt"));
    const QString out = m_dir.filePath(QStringLiteral("reader.csv"));
    writeAtomically(cardPath, cardFile({{3, "05000000"}, {4, "05000000"}}));

    QProcess p;
    p.start(QStringLiteral(ORVANTA_CLI), {QStringLiteral("reader"), QStringLiteral("--out"), out,
                                          QStringLiteral("--virtual-station=") + cardPath});
    QVERIFY(p.waitForStarted());
    QByteArray printed;
    // Waits up to about ten seconds (100 rounds of 100 ms). Output may arrive in pieces, so
    // newlines are counted over everything printed since the start: waitForLines(2) means two
    // lines in total.
    const auto waitForLines = [&](int lines) {
        for (int i = 0; i < 100 && printed.count('\n') < lines; ++i) {
            p.waitForReadyRead(100);
            printed += p.readAllStandardOutput();
        }
        return printed.count('\n') >= lines;
    };
    // The card lying there at the start is read once.
    QVERIFY(waitForLines(1));
    // Cell 4 is 05, so no punch fields follow the number.
    QVERIFY2(printed.endsWith(";5\n"), printed.constData());

    // Another card: number 12345 with a punch of control 31.
    writeAtomically(cardPath, cardFile({{3, "913D0000"}, {4, "06000000"}, {6, "1F100507"}}));
    QVERIFY(waitForLines(2));
    const QList<QByteArray> lines = printed.split('\n');
    // Cell 4 is now 06, making cell 6 the last punch: 1F is control 31 and the digits 100507 read
    // as 10:05:07.
    QVERIFY2(lines[1].endsWith(";12345;31;10:05:07"), printed.constData());

    ::kill(pid_t(p.processId()), SIGTERM);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    const QByteArray written = fileContent(out);
    // The file ends its rows with CRLF, standard output with a bare newline. Two line ends for two
    // cards also rule out a header row.
    QCOMPARE(written.count("\r\n"), 2);
    QVERIFY(written.contains(QByteArray(lines[1] + "\r\n")));
}

QTEST_GUILESS_MAIN(TestStationCommands)
#include "test_stationcommands.moc"
