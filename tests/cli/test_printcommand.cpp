// orvanta-cli print, run as the real program with its own settings folder.
#include "cli/clirun.h"
#include "lists/pdftext.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// NUMBER CLASS SURNAME NAME TEAM, then START in the first day's start column.
QList<QByteArray> competitor(const QList<QByteArray> &fields, const QByteArray &start) {
    QList<QByteArray> f = fields;
    // Fills cells 0 to 15, so the start time lands at index 16: five given fields get eleven
    // spaces before it.
    while (f.size() < 16)
        f.append(" ");
    f.append(start);
    return f;
}

// Yashin and Yolkina share the start time 10:01 but not class or club, while Ezhov and Yolkina
// share a club, so each way of grouping gives a different list.
const QByteArray kEvent =
    "h000000\tv5.01\t1\t1\t0\tD\tS\r\nt000000\tSpring cup\r\nu000001\tSprint\t01.05\tPark\t\r\n" +
    cliRecord("c000000", competitor({"10", "M21", "Ezhov", "Ivan", "Azimut"}, "10:02:00")) +
    cliRecord("c000001", competitor({"9", "W21", "Yolkina", "Anna", "Azimut"}, "10:01:00")) +
    cliRecord("c000002", competitor({"2", "M21", "Yashin", "Petr", "Lider"}, "10:01:00"));

} // namespace

// All tests print from one database written at the start. The settings folder is shared too:
// pdfWithSavedSettings leaves its settings there, so a test placed after it would print the class
// list with them.
class TestPrintCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;

    // With a settings folder of its own, so saved list settings stay inside the test.
    CliRun cli(const QStringList &args) {
        // Starts from the current environment, so the program keeps the other variables it needs
        // to run, and replaces only the folder where QSettings looks on Unix.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        return runCli(QStringList{QStringLiteral("print")} + args, env);
    }
    QString out(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    static QString read(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_db = m_dir.filePath(QStringLiteral("event.riridur"));
        QFile f(m_db);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kEvent);
    }

    void badArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Shared by the rows, so that badArguments() can check one path for output left behind.
        // The folder is ready, as Qt Test runs initTestCase() before the data functions.
        const QString html = out("bad.html");
        QTest::newRow("no --list") << QStringList{m_db, "--out", html} << 2 << "usage:";
        QTest::newRow("no --out") << QStringList{m_db, "--list", "class"} << 2 << "usage:";
        // The message has to name both the option and the refused value.
        QTest::newRow("unknown list")
            << QStringList{m_db, "--list", "team", "--out", html} << 2 << "--list: 'team'";
        QTest::newRow("unknown extension")
            << QStringList{m_db, "--list", "class", "--out", out("x.txt")} << 2 << "--out:";
        QTest::newRow("bad list option")
            << QStringList{m_db, "--list", "shown", "--out", html, "--sort", "NOPE"} << 2 << "NOPE";
        QTest::newRow("missing database")
            << QStringList{out("none.riridur"), "--list", "class", "--out", html} << 2 << "";
        // The same extension is accepted for the class list, as iofXmlStartList() shows; only the
        // combination is refused.
        QTest::newRow("shown list as IOF XML")
            << QStringList{m_db, "--list", "shown", "--out", out("x.xml")} << 2 << "--out:";
        // The arguments are valid here and the writing fails, hence 1 instead of 2.
        QTest::newRow("unwritable output")
            << QStringList{m_db, "--list", "class", "--out", out("no/dir/x.html")} << 1
            << "cannot write";
    }
    void badArguments() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const CliRun r = cli(args);
        QCOMPARE(r.exitCode, code);
        QVERIFY2(r.err.contains(message.toUtf8()), r.err.constData());
        // A refused command must not leave an output file.
        QVERIFY(!QFile::exists(out("bad.html")));
    }

    void htmlOfEachList_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("inOrder");
        // The texts must appear in this order: in M21, Yashin with number 2 and start 10:01 stands
        // before Ezhov with number 10 and start 10:02.
        QTest::newRow("class") << QStringList{"--list", "class"}
                               << QStringList{"<h3>M21", "Yashin", "Ezhov", "<h3>W21", "Yolkina"};
        // The heading text is only a beginning, so it matches whether or not seconds follow.
        QTest::newRow("time") << QStringList{"--list", "time"}
                              << QStringList{"<h3>10:01", "Yashin", "Yolkina", "<h3>10:02"};
        // Within the club Ezhov comes first although his number is higher and his start later than
        // Yolkina's.
        QTest::newRow("club") << QStringList{"--list", "club"}
                              << QStringList{"<h3>Azimut", "Ezhov", "Yolkina", "<h3>Lider"};
        // "Y" occurs in Yashin and Yolkina but nowhere in Ezhov's record.
        QTest::newRow("shown, found and sorted by the list options")
            << QStringList{"--list", "shown", "--find", "Y", "--sort", "SURNAME"}
            << QStringList{"<h3>Shown list", "Yashin", "Yolkina"};
    }
    void htmlOfEachList() {
        QFETCH(QStringList, options);
        QFETCH(QStringList, inOrder);
        const QString path = out("list.html");
        const CliRun r = cli(QStringList{m_db, "--out", path} + options);
        QCOMPARE(r.exitCode, 0);
        const QString html = read(path);
        QVERIFY(html.contains(QStringLiteral("Spring cup")));
        qsizetype at = 0;
        for (const QString &text : inOrder) {
            // Each search starts where the previous text was found, so a text that stands only
            // earlier in the page gives -1 and fails. The texts of a row must differ, or one place
            // would satisfy two of them.
            at = html.indexOf(text, at);
            QVERIFY2(at >= 0, qPrintable(text));
        }
        // The search in order cannot notice extra competitors, so the one filtered out is checked
        // by himself.
        if (options.contains(QStringLiteral("shown")))
            QVERIFY(!html.contains(QStringLiteral("Ezhov")));
    }

    // A start list saved as .xml is an IOF XML start list of every group, in the list's order.
    void iofXmlStartList() {
        const QString path = out("list.xml");
        // No option names the format; the .xml extension selects it.
        const CliRun r = cli(QStringList{m_db, "--out", path, "--list", "class"});
        QCOMPARE(r.exitCode, 0);
        const QString xml = read(path);
        // The tag is left open because attributes may follow the element name.
        QVERIFY(xml.contains(QStringLiteral("<StartList")));
        qsizetype at = 0;
        for (const char *text :
             {"<Name>M21</Name>", "Yashin", "Ezhov", "<Name>W21</Name>", "Yolkina"}) {
            at = xml.indexOf(QString::fromUtf8(text), at);
            QVERIFY2(at >= 0, text);
        }
    }

    void pdfWithSavedSettings() {
        SKIP_WITHOUT_PDFTOTEXT();
        const QString path = out("list.pdf");
        QCOMPARE(cli({m_db, "--list", "class", "--out", path}).exitCode, 0);
        // The first run has no saved settings and shows the default title, which the second run
        // must replace.
        QVERIFY(pdfText(path).contains(QStringLiteral("Start list")));

        {
            // The path is the folder that cli() hands to the program. The inner block matters:
            // QSettings writes the file at the latest when it is destroyed, which must happen
            // before the next run.
            QSettings saved(m_dir.filePath(QStringLiteral("config/Orvanta.conf")),
                            QSettings::IniFormat);
            saved.setValue(QStringLiteral("ListOutput/0/listName"), QStringLiteral("Board copy"));
            // SURNAME is the only field saved, so the other columns must vanish from the list.
            saved.setValue(QStringLiteral("ListOutput/0/fields"),
                           QStringList{QStringLiteral("SURNAME:60:0:0:1")});
        }
        QCOMPARE(cli({m_db, "--list", "class", "--out", path}).exitCode, 0);
        const QString text = pdfText(path);
        QVERIFY2(text.contains(QStringLiteral("Board copy")), qPrintable(text));
        // The record holds "Yashin"; the capitals come from the saved field settings.
        QVERIFY(text.contains(QStringLiteral("YASHIN")));
        // Petr is Yashin's name, a field no longer listed.
        QVERIFY(!text.contains(QStringLiteral("Petr")));
        QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
    }
};

QTEST_GUILESS_MAIN(TestPrintCommand)
#include "test_printcommand.moc"
