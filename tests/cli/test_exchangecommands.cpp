// orvanta-cli export and import, run as the real program on files in a temporary folder.
#include "cli/clirun.h"
#include "iofschema.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two competitors; the first one's club holds the CSV separator.
const QByteArray kEvent = QByteArrayLiteral(
    "\xEF\xBB\xBFh000000\tv5.01\t1\t1\t0\tDirector\tSecretary\r\n"
    "t000000\tCup\r\n"
    "c000000\t101\tМ21\tИванов\tИван\tНорд; Юг\t \t1990\t \t \t500\t \t \t \t \t \t \t10:00:00\t1"
    "\t \t\r\n"
    "c000003\t102\tЖ21\tПетрова\tАнна\t \t \t1992\t \t \t500\t \t \t \t \t \t \t10:01:00\t2\t \t"
    "\r\n");

// A file that cannot be opened reads as empty, so a comparison with expected bytes fails instead
// of stopping here.
QByteArray contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A short write counts as a failure too, so a test does not go on with half a file.
bool put(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

// The tests write input with put(), run one command and then look at the exit code, the counts it
// prints and the database, either as raw bytes with contents() or through the program's own
// dump(). Raw bytes are compared where nothing may change, dump lines where an import has changed
// something. The folder lives as long as the object, so files from one test are still there in the
// next.
class TestExchangeCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;

    QString file(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // The exit code is dropped here; a failed dump shows up as missing lines in the caller's
    // checks.
    QByteArray dump() const { return runCli({QStringLiteral("dump"), m_db}).out; }

private Q_SLOTS:
    // Just the database is written anew. Names used for absent files, such as none.riridur and
    // missing.txt, must therefore not be created by another test.
    void init() {
        m_db = file("event.riridur");
        QVERIFY(put(m_db, kEvent));
    }

    void exportWritesTheShownListsCopy() {
        CliRun r = runCli({QStringLiteral("export"), m_db});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.left(r.out.indexOf('\n') + 1),
                 QByteArray("Index\tNumber\tClass\tSurname\tName\tClub\tRegion\tBornYear\tCountry\t"
                            "Comment\tEntry fee\tPayment\tPhone\r\n"));
        // One header line and two competitors.
        QCOMPARE(r.out.count("\r\n"), 3);

        // Fields in field-list order whatever order they are given; the list options choose.
        r = runCli({QStringLiteral("export"), m_db, QStringLiteral("--fields=SURNAME,Index,NUMBER"),
                    QStringLiteral("--find"), QStringLiteral("петр")});
        QCOMPARE(r.exitCode, 0);
        // The lower-case search text finds Петрова, and the columns come out as Index, Number,
        // Surname although SURNAME was asked for first.
        QCOMPARE(QString::fromUtf8(r.out),
                 QStringLiteral("Index\tNumber\tSurname\r\nc000003\t102\tПетрова\r\n"));
        r = runCli({QStringLiteral("export"), m_db, QStringLiteral("--fields=TEAM"),
                    QStringLiteral("--sort"), QStringLiteral("NUMBER"), QStringLiteral("--csv"),
                    file("out.csv")});
        QCOMPARE(r.exitCode, 0);
        // The club with the separator in it is put in quotes, and the blank club of the second
        // competitor stays a single space. The file begins with a UTF-8 byte order mark.
        QCOMPARE(contents(file("out.csv")),
                 "\xEF\xBB\xBF" + QStringLiteral("Club\r\n\"Норд; Юг\"\r\n \r\n").toUtf8());

        // SURNAME is accepted above, but Surname, the heading it is printed under, is not a field
        // name and is refused.
        QCOMPARE(
            runCli({QStringLiteral("export"), m_db, QStringLiteral("--fields=Surname")}).exitCode,
            2);
        QCOMPARE(runCli({QStringLiteral("export"), file("none.riridur")}).exitCode, 2);
        QCOMPARE(contents(m_db), kEvent);
    }

    void importAppliesCsvByIndex() {
        // The headings are matched without regard to case. The first row changes c000003 and has a
        // quoted field with the separator inside, xyz is not a key and is skipped, and c000100 is
        // not in the event yet and is added.
        QVERIFY(put(file("in.csv"), QStringLiteral("index;surname;TEAM\r\nc000003;Петрова-Иванова;"
                                                   "\"A;B\"\r\nxyz;Q;Q\r\nc000100;Новый;N\r\n")
                                        .toUtf8()));
        const CliRun r =
            runCli({QStringLiteral("import"), m_db, file("in.csv"), QStringLiteral("--csv")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("added 1, updated 1, skipped 1\n"));
        const QString lines = QString::fromUtf8(dump());
        // Number, class and name have no column in the file, so they keep their values.
        QVERIFY(lines.contains(QStringLiteral("c000003\t102\tЖ21\tПетрова-Иванова\tАнна\tA;B\t")));
        // The new competitor keeps the key from the file, and the fields the file does not give
        // are single spaces.
        QVERIFY(lines.contains(QStringLiteral("c000100\t \t \tНовый\t \tN\t")));
        QVERIFY(!lines.contains(QLatin1String("xyz")));
    }

    void importRefusesWhatTheWindowWouldNotAllow() {
        // The file has a number and a name column but no Index, and its name column holds both
        // names.
        QVERIFY(put(file("in.txt"), QByteArray("number\tName\r\n101\tIvan Ivanov\r\n")));
        for (const QStringList &extra :
             {QStringList{QStringLiteral("--mode"), QStringLiteral("index")},
              QStringList{QStringLiteral("--mode"), QStringLiteral("all")},
              QStringList{QStringLiteral("--header")}}) {
            const CliRun r =
                runCli(QStringList{QStringLiteral("import"), m_db, file("in.txt")} + extra);
            QCOMPARE(r.exitCode, 2);
            QVERIFY(!r.err.isEmpty());
        }
        QCOMPARE(runCli({QStringLiteral("import"), m_db, file("missing.txt")}).exitCode, 2);
        // The runs above share one database, so this single comparison covers them together.
        QCOMPARE(contents(m_db), kEvent);

        // By number (the proposed mode), with combined names.
        const CliRun r = runCli(
            {QStringLiteral("import"), m_db, file("in.txt"), QStringLiteral("--combined-names")});
        QCOMPARE(r.out, QByteArray("added 0, updated 1, skipped 0\n"));
        // "Ivan Ivanov" is split into the name Ivan and the surname Ivanov, and the class of
        // number 101 is left as it was.
        QVERIFY(dump().contains("c000000\t101\tМ21\tIvanov\tIvan\t"));
    }

    // Exported with the key, edited, imported back: the same competitors change, none is added.
    void exportEditImportRoundTrip() {
        CliRun r = runCli(
            {QStringLiteral("export"), m_db, QStringLiteral("--fields=Index,NUMBER,SURNAME")});
        QCOMPARE(r.exitCode, 0);
        QByteArray text = r.out;
        // The TABs limit the first change to the number field. Number 202 belongs to nobody in the
        // event, so the row can find its competitor by the Index column alone.
        text.replace("\t102\t", "\t202\t").replace("Иванов", "Иванов-Петров");
        QVERIFY(put(file("edited.txt"), text));
        r = runCli({QStringLiteral("import"), m_db, file("edited.txt")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("added 0, updated 2, skipped 0\n"));
        const QByteArray lines = dump();
        // The keys here begin with c0, so this counts competitor lines; a third would mean that a
        // row was added instead of matched.
        QCOMPARE(lines.count("\nc0"), 2);
        QVERIFY(lines.contains("c000000\t101\tМ21\tИванов-Петров\tИван\t"));
        QVERIFY(lines.contains("c000003\t202\tЖ21\tПетрова\t"));
    }

    // IOF XML of the competitors the list options show: valid, and read back by number onto the
    // same competitors with their start times.
    void iofExportValidatesAndImportsBack() {
        const QString startList = file("start.xml");
        const QString entryList = file("entries.xml");
        QCOMPARE(
            runCli({QStringLiteral("export"), m_db, QStringLiteral("--iof-startlist"), startList})
                .exitCode,
            0);
        QCOMPARE(runCli({QStringLiteral("export"), m_db, QStringLiteral("--iof-entrylist"),
                         entryList, QStringLiteral("--find"), QStringLiteral("Анна")})
                     .exitCode,
                 0);
        const QByteArray entries = contents(entryList);
        QVERIFY(entries.contains("<Family>Петрова</Family>"));
        // The search for Анна must limit the XML export as it limits the text one.
        QVERIFY(!entries.contains("Иванов"));
        // The schema check runs where the helper reports nothing missing; the other checks are
        // made either way.
        if (IofSchema::missing().isEmpty()) {
            QCOMPARE(IofSchema::validateFile(startList), QString());
            QCOMPARE(IofSchema::validateFile(entryList), QString());
        }

        QByteArray doc = contents(startList);
        // This makes sure that the replacement below has something to replace, so a later failure
        // points at the import.
        QVERIFY(doc.contains("T10:01:00"));
        doc.replace("T10:01:00", "T10:11:00");
        QVERIFY(put(startList, doc));
        const CliRun r =
            runCli({QStringLiteral("import"), m_db, startList, QStringLiteral("--iof")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("added 0, updated 2, skipped 0\n"));
        const QByteArray lines = dump();
        QCOMPARE(lines.count("\nc0"), 2);
        // The start time alone has changed, from 10:01:00 to 10:11:00; the fields the XML was not
        // edited in are as before.
        QVERIFY(lines.contains("c000003\t102\tЖ21\tПетрова\tАнна\t \t \t1992\t \t \t500\t \t \t "
                               "\t \t \t \t10:11:00\t2\t"));

        // The entry list holds no numbers: added as new competitors.
        const CliRun added =
            runCli({QStringLiteral("import"), m_db, entryList, QStringLiteral("--iof"),
                    QStringLiteral("--mode"), QStringLiteral("add")});
        // Петрова is in the event already, but the add mode does not look for her and makes a new
        // competitor.
        QCOMPARE(added.out, QByteArray("added 1, updated 0, skipped 0\n"));
    }

    void iofRefusedChangesNothing() {
        // The first file is well-formed XML of the right standard but holds a result list, and the
        // second is not XML at all, so they fail for different reasons and either message is
        // accepted.
        QVERIFY(put(file("other.xml"), QByteArray("<?xml version=\"1.0\"?><ResultList "
                                                  "xmlns=\"http://www.orienteering.org/"
                                                  "datastandard/3.0\" iofVersion=\"3.0\"/>")));
        QVERIFY(put(file("text.xml"), QByteArray("Number\tSurname\r\n1\tWood\r\n")));
        for (const char *name : {"other.xml", "text.xml"}) {
            const CliRun r =
                runCli({QStringLiteral("import"), m_db, file(name), QStringLiteral("--iof")});
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains("IOF XML 3.0") || r.err.contains("well-formed"),
                     r.err.constData());
        }
        // Two formats at once contradict each other. That is a wrong command line and ends with 2,
        // while a file with the wrong content ends with 1.
        QCOMPARE(runCli({QStringLiteral("import"), m_db, file("text.xml"), QStringLiteral("--iof"),
                         QStringLiteral("--csv")})
                     .exitCode,
                 2);
        QCOMPARE(runCli({QStringLiteral("export"), m_db, QStringLiteral("--csv"), file("a.csv"),
                         QStringLiteral("--iof-entrylist"), file("a.xml")})
                     .exitCode,
                 2);
        QCOMPARE(contents(m_db), kEvent);
    }
};

// The main function made here needs no GUI application. The .moc file is included below it because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestExchangeCommands)
#include "test_exchangecommands.moc"
