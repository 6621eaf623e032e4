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
    // Fills up to sixteen cells, so the start time lands in the seventeenth. More than sixteen
    // given fields would push it out of its column.
    QList<QByteArray> f = fields;
    while (f.size() < 16)
        f.append(" ");
    f.append(start);
    return f;
}

// Two competitors share class M21, two the club Azimut and two the start 10:01, so each grouping
// has one group of two and one of one. Names are in Latin letters, which languageOfTheList()
// relies on.
const QByteArray kEvent =
    "h000000\tv5.01\t1\t1\t0\tD\tS\r\nt000000\tSpring cup\r\nu000001\tSprint\t01.05\tPark\t\r\n" +
    cliRecord("c000000", competitor({"10", "M21", "Ezhov", "Ivan", "Azimut"}, "10:02:00")) +
    cliRecord("c000001", competitor({"9", "W21", "Yolkina", "Anna", "Azimut"}, "10:01:00")) +
    cliRecord("c000002", competitor({"2", "M21", "Yashin", "Petr", "Lider"}, "10:01:00"));

} // namespace

// Prints one small start list as HTML, IOF XML and PDF and looks for texts in the result. Qt Test
// runs the slots in the order written, which matters because the settings folder under m_dir is
// shared.
class TestPrintCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;

    // With a settings folder of its own, so saved list settings stay inside the test.
    CliRun cli(const QStringList &args) {
        // On Unix, QSettings looks for user settings below XDG_CONFIG_HOME. The folder is the same
        // for every call of cli(), so settings saved by pdfWithSavedSettings() also reach calls
        // made after it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        return runCli(QStringList{QStringLiteral("print")} + args, env);
    }
    QString out(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // An unreadable file gives an empty string, so a missing output fails at the first text looked
    // for.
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
        // badArguments() checks after each row that this file doesn't exist, so a refused command
        // must not leave an output behind.
        const QString html = out("bad.html");
        QTest::newRow("no --list") << QStringList{m_db, "--out", html} << 2 << "usage:";
        QTest::newRow("no --out") << QStringList{m_db, "--list", "class"} << 2 << "usage:";
        // The message has to quote the rejected value, not just name the option.
        QTest::newRow("unknown list")
            << QStringList{m_db, "--list", "team", "--out", html} << 2 << "--list: 'team'";
        QTest::newRow("unknown extension")
            << QStringList{m_db, "--list", "class", "--out", out("x.txt")} << 2 << "--out:";
        // The list options are checked for print too: an unknown sort field is refused and named
        // in the message.
        QTest::newRow("bad list option")
            << QStringList{m_db, "--list", "shown", "--out", html, "--sort", "NOPE"} << 2 << "NOPE";
        // An empty message is contained in any output, so this row checks the exit code and the
        // absence of the file.
        QTest::newRow("missing database")
            << QStringList{out("none.riridur"), "--list", "class", "--out", html} << 2 << "";
        // The extension .xml is accepted for a start list, as iofXmlStartList() shows, but not for
        // the shown list.
        QTest::newRow("shown list as IOF XML")
            << QStringList{m_db, "--list", "shown", "--out", out("x.xml")} << 2 << "--out:";
        // The arguments are in order and the writing fails, because the folder no/dir doesn't
        // exist. That is exit code 1, where wrong arguments give 2.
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
        QVERIFY(!QFile::exists(out("bad.html")));
    }

    void htmlOfEachList_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("inOrder");
        // Within M21, Yashin (number 2, start 10:01) has to stand before Ezhov (number 10, start
        // 10:02). Looking for "<h3>" with the class ties the text to a group heading.
        QTest::newRow("class") << QStringList{"--list", "class"}
                               << QStringList{"<h3>M21", "Yashin", "Ezhov", "<h3>W21", "Yolkina"};
        // Yashin and Yolkina both start at 10:01, so they have to come between that heading and
        // the one for 10:02.
        QTest::newRow("time") << QStringList{"--list", "time"}
                              << QStringList{"<h3>10:01", "Yashin", "Yolkina", "<h3>10:02"};
        QTest::newRow("club") << QStringList{"--list", "club"}
                              << QStringList{"<h3>Azimut", "Ezhov", "Yolkina", "<h3>Lider"};
        // "Y" is found in Yashin and Yolkina but nowhere in Ezhov's record. The heading is Russian
        // because no language was asked for.
        QTest::newRow("shown, found and sorted by the list options")
            << QStringList{"--list", "shown", "--find", "Y", "--sort", "SURNAME"}
            << QStringList{"<h3>Показанный список", "Yashin", "Yolkina"};
    }
    void htmlOfEachList() {
        QFETCH(QStringList, options);
        QFETCH(QStringList, inOrder);
        const QString path = out("list.html");
        const CliRun r = cli(QStringList{m_db, "--out", path} + options);
        QCOMPARE(r.exitCode, 0);
        const QString html = read(path);
        QVERIFY(html.contains(QStringLiteral("Spring cup")));
        // Each search starts where the last text was found, so a text that occurs just earlier in
        // the page counts as missing. Equal neighbours in the table would be met by one
        // occurrence.
        qsizetype at = 0;
        for (const QString &text : inOrder) {
            at = html.indexOf(text, at);
            QVERIFY2(at >= 0, qPrintable(text));
        }
        // Ezhov's absence proves that --find was applied. An order check alone would pass on the
        // full list.
        if (options.contains(QStringLiteral("shown")))
            QVERIFY(!html.contains(QStringLiteral("Ezhov")));
    }

    // A start list saved as .xml is an IOF XML start list of every group, in the list's order.
    void iofXmlStartList() {
        const QString path = out("list.xml");
        const CliRun r = cli(QStringList{m_db, "--out", path, "--list", "class"});
        QCOMPARE(r.exitCode, 0);
        const QString xml = read(path);
        // The tag is left open because attributes may follow the name.
        QVERIFY(xml.contains(QStringLiteral("<StartList")));
        qsizetype at = 0;
        for (const char *text :
             {"<Name>M21</Name>", "Yashin", "Ezhov", "<Name>W21</Name>", "Yolkina"}) {
            // The same forward search as for HTML: class M21 with its two competitors, then W21
            // with Yolkina.
            at = xml.indexOf(QString::fromUtf8(text), at);
            QVERIFY2(at >= 0, text);
        }
    }

    void pdfWithSavedSettings() {
        SKIP_WITHOUT_PDFTOTEXT();
        const QString path = out("list.pdf");
        // Nothing has been saved yet, so the list carries its default name. This is the baseline
        // for the second print.
        QCOMPARE(cli({m_db, "--list", "class", "--out", path}).exitCode, 0);
        QVERIFY(pdfText(path).contains(QStringLiteral("Стартовый протокол")));

        {
            // The inner block matters: the QSettings destructor writes pending changes to the
            // file, so it has to run before the program is started again. The path lies in the
            // folder cli() passes as XDG_CONFIG_HOME.
            QSettings saved(m_dir.filePath(QStringLiteral("config/Orvanta.conf")),
                            QSettings::IniFormat);
            saved.setValue(QStringLiteral("ListOutput/0/listName"), QStringLiteral("Board copy"));
            saved.setValue(QStringLiteral("ListOutput/0/fields"),
                           QStringList{QStringLiteral("SURNAME:60:0:0:1")});
        }
        // Prints to the same path again, so the text read next comes from the second run, made
        // with the saved settings.
        QCOMPARE(cli({m_db, "--list", "class", "--out", path}).exitCode, 0);
        const QString text = pdfText(path);
        QVERIFY2(text.contains(QStringLiteral("Board copy")), qPrintable(text));
        // The record holds "Yashin", so the capitals are made when printing.
        QVERIFY(text.contains(QStringLiteral("YASHIN")));
        // The saved fields name SURNAME alone, so the first name Petr must be gone.
        QVERIFY(!text.contains(QStringLiteral("Petr")));
        QVERIFY(text.contains(QStringLiteral("Страница 1 из 1")));
    }

    void languageOfTheList_data() {
        QTest::addColumn<QStringList>("language");
        QTest::addColumn<QStringList>("texts");
        // The Local folder beside the program translates, as it does the terminal.
        QTest::newRow("Local folder")
            << QStringList{} << QStringList{"Spring cup", "Стартовый протокол", "Номер",
                                            "Фамилия",    "Напечатано",         "Страница 1 из 1"};
        QTest::newRow("ru") << QStringList{"--language=ru"}
                            << QStringList{"Стартовый протокол", "Страница 1 из 1"};
        // The language is given as two arguments on purpose: languageOfTheList() recognises the
        // English row by an argument that is exactly "en".
        QTest::newRow("en") << QStringList{"--language", "en"}
                            << QStringList{"Spring cup", "Start list", "Number",
                                           "Surname",    "Printed",    "Page 1 of 1"};
    }
    // A PDF start list in one language: the event's title heads it (never the word "Title"),
    // the list name, the column headings and the footer in the language asked for.
    void languageOfTheList() {
        SKIP_WITHOUT_PDFTOTEXT();
        QFETCH(QStringList, language);
        QFETCH(QStringList, texts);
        // The folder under m_dir may already hold the "Board copy" settings, which would replace
        // the list name and columns checked here.
        QTemporaryDir own; // no saved settings: the list type's own
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), own.filePath(QStringLiteral("config")));
        const QString path = own.filePath(QStringLiteral("list.pdf"));
        const CliRun r = runCli(
            QStringList{QStringLiteral("print"), m_db, "--list", "class", "--out", path} + language,
            env);
        QCOMPARE(r.exitCode, 0);
        const QString text = pdfText(path);
        for (const QString &t : texts)
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" in:\n") + text));
        QVERIFY(!text.contains(QStringLiteral("Title")));
        // Compares whole arguments, so "--language=en" written as one would be taken for a Russian
        // row.
        const bool english = language.contains(QStringLiteral("en"));
        // The event and its competitors are in Latin letters, so a single Cyrillic letter has to
        // come from the list's own texts.
        const bool cyrillic = std::any_of(
            text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
        // Works both ways: an English list may hold no Cyrillic letter at all, and a Russian one
        // must hold some.
        QCOMPARE(cyrillic, !english);
        // A Russian list must not keep English footer words. The Cyrillic check alone would miss a
        // list that is translated in part.
        if (!english)
            QVERIFY2(!text.contains(QStringLiteral("Page")) &&
                         !text.contains(QStringLiteral("Printed")),
                     qPrintable(text));
    }

    // A language the program doesn't offer is refused like any other wrong argument, with the
    // option named, instead of falling back to another language.
    void unknownLanguage() {
        const CliRun r = cli({m_db, "--list", "class", "--out", out("x.html"), "--language=de"});
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains("--language"));
    }
};

QTEST_GUILESS_MAIN(TestPrintCommand)
#include "test_printcommand.moc"
