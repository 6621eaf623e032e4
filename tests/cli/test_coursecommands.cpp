// orvanta-cli courses: the courses beside the database listed, an IOF CourseData file imported,
// and a refused file that leaves nothing written.
#include "cli/clirun.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// An event with only a header and a title, no competitors. The import test compares the database
// with these bytes afterwards, so even a rewrite that only dropped the byte-order mark would show.
const QByteArray kEvent =
    QByteArrayLiteral("\xEF\xBB\xBFh000000\tv5.01\t1\t1\t0\tDirector\tSecretary\r\n"
                      "t000000\tCup\r\n");

// Reports failure as false instead of asserting, so the caller's QVERIFY stops the test itself.
// The file is closed on return, before a command is started on it.
bool put(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
} // namespace

// Runs the courses command as a separate process on a database in one temporary folder that all
// the tests share, then checks exit code, output and the files left behind.
class TestCourseCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;
    QString m_courses;

    QString file(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // Puts `more` after the database path: {"--import", f} runs as `courses <m_db> --import f`.
    CliRun courses(const QStringList &more = {}) const {
        return runCli(QStringList{QStringLiteral("courses"), m_db} + more);
    }

private Q_SLOTS:
    // Qt Test calls this before each test and each data row. Without the removal, the courses file
    // left by importThenList would break the later checks that none exists.
    void init() {
        m_db = file("event.riridur");
        m_courses = file("event.courses");
        QFile::remove(m_courses);
        QVERIFY(put(m_db, kEvent));
    }

    void importThenList() {
        // With no courses file yet, listing succeeds and prints nothing.
        QCOMPARE(courses().exitCode, 0);
        QVERIFY(courses().out.isEmpty());
        const CliRun imported = courses(
            {QStringLiteral("--import"), QStringLiteral(COURSES_FIXTURES "/coursedata.xml")});
        QCOMPARE(imported.exitCode, 0);
        QCOMPARE(imported.outLines(),
                 QStringList{QStringLiteral("courses 2, class assignments 3")});
        QVERIFY(QFile::exists(m_courses));
        const CliRun listed = courses();
        QCOMPARE(listed.exitCode, 0);
        // Tabs separate the columns and commas the items within one. Two classes on the first
        // course and one on the second make the 3 assignments reported by the import.
        QCOMPARE(listed.outLines(), QStringList({QStringLiteral("Лёгкая\tЖ12,M12\t31,32,33,34"),
                                                 QStringLiteral("Score\tOpen\t33,35")}));
        // The database file is left as it was.
        QFile db(m_db);
        QVERIFY(db.open(QIODevice::ReadOnly));
        QCOMPARE(db.readAll(), kEvent);
    }

    void refusedFileWritesNothing_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("message");
        QTest::newRow("not course data")
            << QByteArray("<?xml version=\"1.0\"?><EntryList xmlns=\"http://www.orienteering.org/"
                          "datastandard/3.0\" iofVersion=\"3.0\"/>")
            << QStringLiteral("no IOF XML 3.0 course data");
        QTest::newRow("broken") << QByteArray("<CourseData") << QStringLiteral("not readable XML");
    }
    void refusedFileWritesNothing() {
        QFETCH(QByteArray, xml);
        QFETCH(QString, message);
        QVERIFY(put(file("in.xml"), xml));
        const CliRun r = courses({QStringLiteral("--import"), file("in.xml")});
        // Exit code 1 means the input was found but refused; badArguments expects 2.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
        QVERIFY(r.out.isEmpty());
        QVERIFY(!QFile::exists(m_courses));
    }

    void badArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no database") << QStringList{QStringLiteral("courses")};
        QTest::newRow("missing database")
            << QStringList{QStringLiteral("courses"), QStringLiteral("/nonexistent/x.riridur")};
        QTest::newRow("import without a file") << QStringList{QStringLiteral("--import")};
        QTest::newRow("missing file")
            << QStringList{QStringLiteral("--import"), QStringLiteral("/nonexistent/c.xml")};
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--export")};
    }
    void badArguments() {
        QFETCH(QStringList, args);
        // A row whose first element is "courses" is a whole command line; any other row is
        // appended after the valid database path, so only its option is at fault.
        const CliRun r = args.startsWith(QStringLiteral("courses")) ? runCli(args) : courses(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(!r.err.isEmpty());
        QVERIFY(!QFile::exists(m_courses));
    }
};

QTEST_GUILESS_MAIN(TestCourseCommands)
#include "test_coursecommands.moc"
