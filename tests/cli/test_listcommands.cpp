// orvanta-cli's list and summary commands, run as the real program on a file in a temporary
// folder.
#include "cli/clirun.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = CliRun;

// The list line of a record: its key and the fourteen fields.
QByteArray line(const char *key, const QList<QByteArray> &fields) {
    // Works on a copy and fills it with blanks up to fourteen cells, so a record can be given by
    // its first few fields. The key comes first, and the line ends in a bare '\n'.
    QList<QByteArray> f = fields;
    while (f.size() < 14)
        f.append(" ");
    return QByteArray(key) + '\t' + f.join('\t') + '\n';
}

// The values are number, class, surname, first name and club, in the order the records store them.
const QList<QByteArray> kEzhov = {"10", "М21", "Ежов", "Иван", "Азимут"};
const QList<QByteArray> kYolkina = {"9", "Ж21", "Ёлкина", "Анна", "Азимут"};
// Number 2 comes before 9 and 10 as a number but after 10 as text. The list and summary rows rely
// on that difference.
const QList<QByteArray> kYashin = {"2", "М21", "Яшин", "Пётр", "Лидер"};
// Her class differs from Ёлкина's in case only; she has no club.
const QList<QByteArray> kIvanova = {"11", "ж21", "Иванова", "Мария"};

// One header record and four competitors, shared by the list and summary tests. Neither may change
// it.
const QByteArray kEvent = "h000000\tv5.01\t1\t1\t0\tD\tS\r\n" + cliRecord("c000000", kEzhov) +
                          cliRecord("c000001", kYolkina) + cliRecord("c000002", kYashin) +
                          cliRecord("c000003", kIvanova);

// The expected list lines, built from the same fields as the records. They must stand below those
// constants, because objects in one source file are initialised in the order they are written.
const QByteArray ezhov = line("c000000", kEzhov), yolkina = line("c000001", kYolkina),
                 yashin = line("c000002", kYashin), ivanova = line("c000003", kIvanova);

} // namespace

// list, summary and check are run on small databases. Each run is judged by its output and exit
// code, and the successful data-driven ones also by the database staying byte for byte the same.
class TestListCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once in initTestCase() and read by the tests after it. Tests that need other competitors
    // write a file of their own into m_dir.
    QString m_db;

    static Run cli(const QStringList &args) { return runCli(args); }
    QByteArray read(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    // Qt Test runs this once before the other slots. The file is closed when f goes out of scope,
    // before a command opens it.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_db = m_dir.filePath(QStringLiteral("event.riridur"));
        QFile f(m_db);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kEvent);
    }

    void list_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("expected");
        // The numbers sort by value: 2, 9, 10, 11. As text, 10 would come first.
        QTest::newRow("all, by number then class")
            << QStringList{} << QByteArray(yashin + yolkina + ezhov + ivanova);
        // ИВА is found in the first name Иван and in the surname Иванова, so both records are
        // listed.
        QTest::newRow("anywhere without case")
            << QStringList{"--find", "ИВА", "--locale", "ru_RU"} << QByteArray(ezhov + ivanova);
        // Limited to SURNAME, the same search drops Ежов, whose match was in the first name. This
        // row also gives the value with an equals sign.
        QTest::newRow("one field")
            << QStringList{"--find=ива", "--field", "SURNAME"} << QByteArray(ivanova);
        // The whole cell has to match, yet case still doesn't count, so Ж21 and ж21 are both
        // found.
        QTest::newRow("whole cell: both spellings of a class")
            << QStringList{"--find", "ж21", "--field", "CLASS", "--whole-cell", "--locale", "ru_RU"}
            << QByteArray(yolkina + ivanova);
        // An empty field is stored as a blank, so searching for a blank as the whole cell finds
        // competitors without a club.
        QTest::newRow("whole cell blank: no club")
            << QStringList{"--find", " ", "--field", "TEAM", "--whole-cell"} << ivanova;
        QTest::newRow("nothing found") << QStringList{"--find", "zzz"} << QByteArray();
        QTest::newRow("ё and е alike")
            << QStringList{"--find", "елкин", "--locale", "ru_RU"} << yolkina;
        QTest::newRow("е and ё alike")
            << QStringList{"--find", "ёжов", "--locale", "ru_RU"} << ezhov;
        // The words may match in different fields: иван in the name, азимут in the club. Ёлкина
        // has just the club and Иванова just the name. The double blank doesn't make an empty
        // word.
        QTest::newRow("each word in some field")
            << QStringList{"--find", "иван  азимут", "--locale", "ru_RU"} << ezhov;
        // Both words occur in the file, but not in one record: the one competitor of Лидер is
        // Пётр.
        QTest::newRow("a word found nowhere")
            << QStringList{"--find", "иван лидер"} << QByteArray();
        QTest::newRow("sort by surname, Russian: Ё beside Е")
            << QStringList{"--sort", "SURNAME", "--locale", "ru_RU"}
            << QByteArray(ezhov + yolkina + ivanova + yashin);
        // Compared by code point, lower-case ё (U+0451) lies after я (U+044F), so Ёлкина moves
        // behind Яшин.
        QTest::newRow("sort by surname, C: folded code points, ё after я")
            << QStringList{"--sort", "SURNAME", "--locale", "C"}
            << QByteArray(ezhov + ivanova + yashin + yolkina);
        // The blank club comes first. Within Азимут the second field decides, by value, so 9
        // stands before 10.
        QTest::newRow("two sort fields") << QStringList{"--sort=TEAM,NUMBER", "--locale", "ru_RU"}
                                         << QByteArray(ivanova + yolkina + ezhov + yashin);
    }
    void list() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, expected);
        const QByteArray before = read(m_db);
        const Run r = cli(QStringList{QStringLiteral("list"), m_db} + options);
        // Compared before the exit code, so a failing run shows the program's message and not just
        // a number.
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, expected);
        QCOMPARE(read(m_db), before);
    }

    void summary_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("expected");
        // ж21 is counted under Ж21, which makes that column 2. Rows and columns both add up to 4,
        // a cell without competitors stays blank instead of 0, and lines end in CRLF.
        QTest::newRow("clubs by class, counts, totals") << QStringList{"--locale", "ru_RU"}
                                                        << QByteArray(" \tTotal\tЖ21\tМ21\r\n"
                                                                      "Total\t4\t2\t2\r\n"
                                                                      " \t1\t1\t \r\n"
                                                                      "Азимут\t2\t1\t1\r\n"
                                                                      "Лидер\t1\t \t1\r\n");
        // Cells hold the numbers of the competitors instead of their count, such as 9 and 10 for
        // Азимут.
        QTest::newRow("numbers in cells, no totals")
            << QStringList{"--cells", "NUMBER", "--no-total", "--locale=ru_RU"}
            << QByteArray(" \tЖ21\tМ21\r\n"
                          " \t11\t \r\n"
                          "Азимут\t9\t10\r\n"
                          "Лидер\t \t2\r\n");
        // As row headings the numbers sort as text: 10, 11, 2, 9. The list command orders the same
        // numbers by value.
        QTest::newRow("rows by number as text, columns by club")
            << QStringList{"--rows", "NUMBER", "--columns=TEAM", "--no-total", "--locale", "ru_RU"}
            << QByteArray(" \t \tАзимут\tЛидер\r\n"
                          "10\t \t1\t \r\n"
                          "11\t1\t \t \r\n"
                          "2\t \t \t1\r\n"
                          "9\t \t1\t \r\n");
    }
    void summary() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, expected);
        const QByteArray before = read(m_db);
        const Run r = cli(QStringList{QStringLiteral("summary"), m_db} + options);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, expected);
        QCOMPARE(read(m_db), before);
    }

    // One line per finding, KIND, keys, English detail; findings are no failure, and the file
    // is left as it was.
    void check() {
        const QString db = m_dir.filePath(QStringLiteral("check.riridur"));
        QFile f(db);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Попов shares number 10 with Ежов, and his class M21 is written with a Latin M. Иванова's
        // ж21 differs from Ж21 in case. These give the three findings below.
        f.write("h000000\tv5.01\t1\t1\t0\tD\tS\r\n" + cliRecord("c000000", kEzhov) +
                cliRecord("c000001", kYolkina) + cliRecord("c000002", {"10", "M21", "Попов"}) +
                cliRecord("c000003", kIvanova));
        // Closing writes out what is still buffered. Without it, the read below and the program
        // could see an incomplete file.
        f.close();
        const QByteArray before = read(db);
        const Run r =
            cli({QStringLiteral("check"), db, QStringLiteral("--year"), QStringLiteral("2027"),
                 QStringLiteral("--locale"), QStringLiteral("ru_RU")});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        // The duplicate number names both keys, while each lookalike names the competitor with the
        // odd spelling. The (1) after a class is how many competitors have it.
        QCOMPARE(r.out, QByteArray("number\tc000000,c000002\tNumber 10 is held by 2 competitors\n"
                                   "lookalike\tc000002\tClass \"M21\" (1) has the Latin letters "
                                   "M where \"М21\" (1) has Cyrillic ones\n"
                                   "lookalike\tc000003\tClass \"ж21\" (1) differs from \"Ж21\" "
                                   "(1) only by case or blanks\n"));
        QCOMPARE(read(db), before);
        const QString cleanDb = m_dir.filePath(QStringLiteral("clean.riridur"));
        QFile c(cleanDb);
        QVERIFY(c.open(QIODevice::WriteOnly));
        // Иванова is left out because her ж21 alone would be a finding. With nothing to report,
        // check prints nothing and still exits with 0.
        c.write("h000000\tv5.01\t1\t1\t0\tD\tS\r\n" + cliRecord("c000000", kEzhov) +
                cliRecord("c000001", kYolkina) + cliRecord("c000002", kYashin));
        c.close();
        const Run clean = cli({QStringLiteral("check"), cleanDb, QStringLiteral("--locale"),
                               QStringLiteral("ru_RU")});
        QCOMPARE(clean.exitCode, 0);
        QCOMPARE(clean.out, QByteArray());
    }

    void badArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // Stands for the database path in the table. badArguments() puts m_db in its place before
        // the run.
        const QString db = QStringLiteral("@DB");
        QTest::newRow("list without DB") << QStringList{"list"} << 2;
        QTest::newRow("list unknown field") << QStringList{"list", db, "--field", "CLUB"} << 2;
        // Two sort fields are accepted, as the list test shows, and a third is refused.
        QTest::newRow("list three sort fields")
            << QStringList{"list", db, "--sort", "TEAM,CLASS,NUMBER"} << 2;
        // The trailing comma leaves an empty second field name, which is refused instead of being
        // ignored.
        QTest::newRow("list bad sort field") << QStringList{"list", db, "--sort", "TEAM,"} << 2;
        QTest::newRow("list unknown option") << QStringList{"list", db, "--found"} << 2;
        QTest::newRow("list option without value") << QStringList{"list", db, "--find"} << 2;
        QTest::newRow("list unknown locale") << QStringList{"list", db, "--locale", "xx_QQ"} << 2;
        // A database that doesn't exist gives the same exit code 2 as a wrong argument.
        QTest::newRow("list missing file") << QStringList{"list", "missing.riridur"} << 2;
        QTest::newRow("summary unknown field") << QStringList{"summary", db, "--cells", "X"} << 2;
        QTest::newRow("summary extra word") << QStringList{"summary", db, "more"} << 2;
        QTest::newRow("check bad year") << QStringList{"check", db, "--year", "soon"} << 2;
        QTest::newRow("check without DB") << QStringList{"check"} << 2;
        QTest::newRow("summary missing file") << QStringList{"summary", "missing.riridur"} << 2;
    }
    void badArguments() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        args.replaceInStrings(QStringLiteral("@DB"), m_db);
        const Run r = cli(args);
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.out, QByteArray());
        // A refusal is a single line that starts with the program's name. Standard output stays
        // empty, so a script reading it gets no partial result.
        QVERIFY(r.err.startsWith("orvanta-cli: "));
        QCOMPARE(r.err.count('\n'), 1);
    }
};

QTEST_GUILESS_MAIN(TestListCommands)
#include "test_listcommands.moc"
