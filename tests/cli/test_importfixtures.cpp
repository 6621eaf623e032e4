// orvanta-cli import over small files as secretaries get them (spreadsheets, registration sites,
// the terminal's own Russian export, IOF XML from other programs): what is stored for each, byte
// for byte, and what is refused with nothing written.
#include "cli/clirun.h"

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

// The export of the fields compared: its header and the two competitors above.
const QString Compared = QStringLiteral("NUMBER,CLASS,SURNAME,NAME,TEAM,BORNYEAR,COMMENT,START");
// Cells are parted by tabs, an empty one is written as a single blank, and lines end in CRLF.
// import() edits a copy of this text into what each row expects.
const QByteArray Before =
    QByteArrayLiteral("Number\tClass\tSurname\tName\tClub\tBornYear\tComment\t"
                      "Start\r\n"
                      "101\tМ21\tИванов\tИван\tНорд; Юг\t1990\t \t10:00:00\r\n"
                      "102\tЖ21\tПетрова\tАнна\t \t1992\t \t10:01:00\r\n");

// The UTF-8 byte order mark. Rows put it in front of their text to stand for files that carry one.
const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// Wraps body in a whole IOF document, after a fixed Event element. Nothing is escaped, so body
// must be well-formed XML. Rows pass root and ns when they need a start list or another namespace.
QByteArray iof(const QByteArray &body, const QByteArray &root = "EntryList",
               const QByteArray &ns = "http://www.orienteering.org/datastandard/3.0") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " xmlns=\"" + ns +
           "\" iofVersion=\"3.0\"><Event><Name>E</Name></Event>" + body + "</" + root + ">";
}

// One relay team with one runner. Rows repeat it, so the number of teams reported can be checked.
const QByteArray Team = "<TeamEntry><Name>Ока 1</Name><TeamEntryPerson><Person><Name><Family>Лис"
                        "</Family></Name></Person><Leg>1</Leg></TeamEntryPerson></TeamEntry>";
// One individual entry with class, surname and first name, and no number, club or start.
const QByteArray Person = "<PersonEntry><Person><Name><Family>Орлов</Family><Given>Олег</Given>"
                          "</Name></Person><Class><Name>М21</Name></Class></PersonEntry>";

// False when the file can't be opened or takes fewer bytes than given. The destructor closes the
// file on return, so the bytes are on disk before the program is started on it.
bool put(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// An unreadable file gives an empty array, which can't equal kEvent, so a lost database fails the
// comparison as a changed one does.
QByteArray contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The header line, then the others sorted (the list's own order puts the blank numbers first).
QList<QByteArray> sortedLines(const QByteArray &text) {
    // Splitting at '\n' keeps the '\r' on each line, so line ends are compared too. The final
    // newline leaves an empty last element, which sorts up behind the header on both sides alike.
    QList<QByteArray> lines = text.split('\n');
    // Adding 1 is valid even for empty text, since split() returns at least one element.
    // Duplicates stay, so a competitor stored twice shows up as a difference.
    std::sort(lines.begin() + 1, lines.end());
    return lines;
}

} // namespace

// One table of files drives one test. import() writes the database and the file, runs the import
// command on them, then checks exit code, both output streams and, through an export, what was
// stored.
class TestImportFixtures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A row with a non-zero exitCode expects an untouched database, and its added cell isn't used.
    // Otherwise added holds whole export lines in the column order of Compared, CRLF included.
    void import_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("zone"); // TZ of the program, empty for the machine's
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QString>("err");      // a line standard error holds; empty: nothing on it
        QTest::addColumn<QByteArray>("added"); // the export's lines after the two competitors
        const QStringList csv{"--csv"}, none, iofFile{"--iof"};
        const QByteArray counts10 = "added 1, updated 0, skipped 0\n";

        // The values are normalised on the way in: year 85 becomes 1985, 9:05 becomes 09:05:00,
        // and the empty comment comes back as a blank.
        QTest::newRow("UTF-8 with a mark, the terminal's own Russian header")
            << Bom + "Номер;Группа;Фамилия;Имя;Клуб;Год рождения;Примечание;Старт\r\n"
                     "103;М21;Сидоров;Пётр;Ока;85;;9:05\r\n"
            << csv << QByteArray() << 0 << counts10 << QString()
            << QByteArray("103\tМ21\tСидоров\tПётр\tОка\t1985\t \t09:05:00\r\n");
        // The index c000003 finds Петрова although the file gives her a new number, 202. Fields
        // without a column in the file, such as class and start, keep their values.
        QTest::newRow("the terminal's Russian copy with its index, back by index")
            << QByteArray("Индекс\tНомер\tФамилия\r\nc000003\t202\tПетрова-Орлова\r\n") << none
            << QByteArray() << 0 << QByteArray("added 0, updated 1, skipped 0\n") << QString()
            << QByteArray("-102\n202\tЖ21\tПетрова-Орлова\tАнна\t \t1992\t \t10:01:00\r\n");
        // These bytes aren't valid UTF-8: \xCA opens a two-byte sequence and \xF3 can't continue
        // it. Read as Windows-1251 they are Кузнецов and Илья, which the export gives back in
        // UTF-8.
        QTest::newRow("Windows-1251 without a mark, English header")
            << QByteArray("Number;Surname;Name\r\n104;\xCA\xF3\xE7\xED\xE5\xF6\xEE\xE2;"
                          "\xC8\xEB\xFC\xFF\r\n")
            << csv << QByteArray() << 0 << counts10 << QString()
            << QByteArray("104\t \tКузнецов\tИлья\t \t \t \t \r\n");
        // --csv splits at semicolons here, so "Number,Surname" is a single heading that matches no
        // field. The whole file is refused with exit code 1.
        QTest::newRow("comma-separated: one column that maps nothing")
            << QByteArray("Number,Surname\r\n105,Smith\r\n") << csv << QByteArray() << 1
            << QByteArray() << "No column of the file names a competitor field" << QByteArray();
        // Without --csv the cells are split at tabs, so "Oka, Tula" arrives as one club.
        QTest::newRow("clipboard text: commas stay in their field")
            << QByteArray("Surname\tClub\r\nSmith\tOka, Tula\r\n") << none << QByteArray() << 0
            << counts10 << QString() << QByteArray(" \t \tSmith\t \tOka, Tula\t \t \t \r\n");
        // The database keeps a record on one line: the break becomes a blank there.
        QTest::newRow("a quoted line break stays in its cell")
            << QByteArray("Surname;Comment\r\nSmith;\"after 11:00\r\nwith a dog\"\r\nJones;x\r\n")
            << csv << QByteArray() << 0 << QByteArray("added 2, updated 0, skipped 0\n")
            << QString()
            << QByteArray(" \t \tSmith\t \t \t \tafter 11:00 with a dog\t \r\n"
                          " \t \tJones\t \t \t \tx\t \r\n");
        // The heading "Г.р." isn't taken as the birth year, so 2001 is dropped and BORNYEAR stays
        // blank. That is neither an error nor worth a message.
        QTest::newRow("a registration site's header: the columns it shares map")
            << Bom + "Фамилия;Имя;Г.р.;Группа;Клуб;Разряд\r\nЗайцева;Ольга;2001;Ж21;Азимут;КМС\r\n"
            << csv << QByteArray() << 0 << counts10 << QString()
            << QByteArray(" \tЖ21\tЗайцева\tОльга\tАзимут\t \t \t \r\n");
        // The row holding just ";" has cells, but all are empty. Like the bare line breaks, it
        // counts neither as added nor as skipped.
        QTest::newRow("empty lines, a trailing one too, are no competitors")
            << QByteArray("Surname;Club\r\n\r\nA;Oka\r\n;\r\n\r\nB;Oka\r\n\r\n") << csv
            << QByteArray() << 0 << QByteArray("added 2, updated 0, skipped 0\n") << QString()
            << QByteArray(" \t \tA\t \tOka\t \t \t \r\n \t \tB\t \tOka\t \t \t \r\n");
        // "  Петров  Пётр " gives surname Петров and name Пётр, so the outer blanks go and the
        // double blank parts the words once. Чер has no second word and leaves the name blank.
        QTest::newRow("combined names: trimmed, a single word is the surname")
            << QByteArray("Surname;Club\r\n  Петров  Пётр ;Ока\r\nЧер;Ока\r\n")
            << QStringList{"--csv", "--combined-names"} << QByteArray() << 0
            << QByteArray("added 2, updated 0, skipped 0\n") << QString()
            << QByteArray(" \t \tПетров\tПётр\tОка\t \t \t \r\n \t \tЧер\t \tОка\t \t \t \r\n");
        // Rows are counted from the header, so competitor A is row 2. A fails on minute 60 and C
        // on year 19x5, while B is stored with 03 read as 2003. Skipped rows still leave exit code
        // 0.
        QTest::newRow("bad times and years refused by row, the rest stored")
            << QByteArray("Number;Surname;BornYear;Start\r\n106;A;;9:60\r\n107;B;03;7:30\r\n"
                          "108;C;19x5;10:00\r\n")
            << csv << QByteArray() << 0 << QByteArray("added 1, updated 0, skipped 2\n")
            << "Row 2 not imported: the start time \"9:60\" is no time of day (h:mm or h:mm:ss)."
            << QByteArray("107\t \tB\t \t \t2003\t \t07:30:00\r\n");
        // With no --mode given, the number finds the competitor: " 101 " matches 101. The club
        // changes from "Норд; Юг" to Ока and the rest stays.
        QTest::newRow("by number: the number cell trimmed")
            << QByteArray("Number;Club\r\n 101 ;Ока\r\n") << csv << QByteArray() << 0
            << QByteArray("added 0, updated 1, skipped 0\n") << QString()
            << QByteArray("-101\n101\tМ21\tИванов\tИван\tОка\t1990\t \t10:00:00\r\n");
        // Mode add doesn't look for a match, so Новый becomes a second holder of 102 beside
        // Петрова. The import succeeds and the clash is told on standard error.
        QTest::newRow("add: a number another competitor holds is told")
            << QByteArray("Number;Surname\r\n102;Новый\r\n")
            << QStringList{"--csv", "--mode", "add"} << QByteArray() << 0 << counts10
            << "Numbers held by more than one competitor after the import: 102."
            << QByteArray("102\t \tНовый\t \t \t \t \t \r\n");
        // ИВАНОВ, иван, 90 matches Иванов Иван born 1990, and the file's spelling replaces the
        // stored one. Анна is stored with 1992, so the row with 1993 is another person and is
        // added.
        QTest::newRow("by person: case, ё and a two-digit year")
            << QByteArray("Surname;Name;BornYear;Club\r\nИВАНОВ;иван;90;Ока\r\nпетрова;анна;1993;"
                          "X\r\n")
            << QStringList{"--csv", "--mode", "person"} << QByteArray() << 0
            << QByteArray("added 1, updated 1, skipped 0\n") << QString()
            << QByteArray("-101\n101\tМ21\tИВАНОВ\tиван\tОка\t1990\t \t10:00:00\r\n"
                          " \t \tпетрова\tанна\tX\t1993\t \t \r\n");
        // The length 18 has to be given: built from the literal alone, the array would end at the
        // NUL. It is 9 bytes of header line and 9 of the second line.
        QTest::newRow("a NUL byte")
            << QByteArray("Surname\r\nIva\0nov\r\n", 18) << csv << QByteArray() << 1 << QByteArray()
            << "Row 2 holds a NUL character" << QByteArray();
        // One character over the limit of 1000. Unlike a bad time, this refuses the whole file and
        // not just its row.
        QTest::newRow("a field over 1000 characters")
            << "Surname;Comment\r\nA;" + QByteArray(1001, 'x') + "\r\n"
            << csv << QByteArray() << 1 << QByteArray()
            << "Row 2 holds a field of more than 1000 characters" << QByteArray();
        // With nothing but teams there is nothing to import, so the command fails. The next row
        // shows that one individual entry is enough for success.
        QTest::newRow("IOF relay list")
            << iof(Team + Team) << iofFile << QByteArray() << 1 << QByteArray()
            << "relay lists are not supported" << QByteArray();
        // Орлов is stored and the two teams around him are counted in a message, with exit code 0.
        QTest::newRow("IOF individuals and teams")
            << iof(Team + Person + Team) << iofFile << QByteArray() << 0 << counts10
            << "Team entries not imported (relay lists are not supported): 2."
            << QByteArray(" \tМ21\tОрлов\tОлег\t \t \t \t \r\n");
        // 10:05 at +03:00 is 07:05 on a clock at UTC, which is what must be stored. Of the birth
        // date just the year 1988 is kept. The https form of the namespace is accepted like the
        // http one.
        QTest::newRow("IOF https namespace, a +03:00 start on a computer on UTC")
            << iof("<ClassStart><Class><Name>Ж21</Name></Class><PersonStart><Person><Name>"
                   "<Family>Белова</Family></Name><BirthDate>1988-05-02</BirthDate></Person>"
                   "<Start><BibNumber>109</BibNumber><StartTime>2026-07-30T10:05:00+03:00"
                   "</StartTime></Start></PersonStart></ClassStart>",
                   "StartList", "https://www.orienteering.org/datastandard/3.0")
            << iofFile << QByteArray("UTC0") << 0 << counts10
            << "The start times of the file are at UTC+03:00, this computer's clock at UTC+00:00: "
               "they were converted to this computer's time."
            << QByteArray("109\tЖ21\tБелова\t \t \t1988\t \t07:05:00\r\n");
    }
    void import() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, zone);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QString, err);
        QFETCH(QByteArray, added);
        // A new folder for each row, removed when the row ends, so no row sees the competitors
        // another one added.
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("event.riridur"));
        const QString in = dir.filePath(QStringLiteral("in"));
        QVERIFY(put(db, kEvent));
        QVERIFY(put(in, file));
        // Starts from the test's own environment, so the program keeps what it needs to run. TZ is
        // replaced just for rows that name a zone.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!zone.isEmpty())
            env.insert(QStringLiteral("TZ"), QString::fromLatin1(zone));

        const CliRun r = runCli(QStringList{QStringLiteral("import"), db, in} + options, env);
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.out, out);
        const QString errors = QString::fromUtf8(r.err);
        // An empty err demands complete silence, so an unexpected warning fails the row. Otherwise
        // the text has to occur somewhere in the output.
        if (err.isEmpty())
            QCOMPARE(errors, QString());
        else
            QVERIFY2(errors.contains(err), qPrintable(errors));
        if (exitCode != 0) {
            QCOMPARE(contents(db), kEvent); // refused: nothing written
            return;
        }
        // "-N\n" first: the competitor of number N was changed, its new line follows.
        QByteArray expected = Before;
        // For "-101\n" the number is 101, and the old line is swapped for the first line in added.
        // QFETCH made added a local copy, so cutting it up leaves the table alone.
        if (added.startsWith('-')) {
            const qsizetype end = added.indexOf('\n');
            const QByteArray number = added.mid(1, end - 1);
            // Searching for "\r\n101\t" ties the number to the start of a line, so the same digits
            // in another cell don't match. The header line guarantees a CRLF before the first
            // competitor, and 2 steps over it.
            const qsizetype at = expected.indexOf(QByteArray("\r\n" + number + "\t")) + 2;
            // Removes the old line with its CRLF, so the new line, which brings its own, fits in
            // the same place.
            expected.remove(at, expected.indexOf("\r\n", at) + 2 - at);
            added = added.mid(end + 1);
            const qsizetype lineEnd = added.indexOf("\r\n") + 2;
            expected.insert(at, added.left(lineEnd));
            // What is left are lines of new competitors, such as петрова in the row matched by
            // person. They go to the end.
            added = added.mid(lineEnd);
        }
        expected += added;
        // The stored data is read back through the program's own export, limited to the fields in
        // Compared.
        const CliRun list =
            runCli({QStringLiteral("export"), db, QStringLiteral("--fields=") + Compared});
        QCOMPARE(list.exitCode, 0);
        QCOMPARE(sortedLines(list.out), sortedLines(expected));
    }
};

QTEST_GUILESS_MAIN(TestImportFixtures)
#include "test_importfixtures.moc"
