#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "filelock.h"
#include "journalformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QString Surname = QStringLiteral("SURNAME");

// Counts the waits of an operation and lets a test act during one (another terminal flushing,
// a lock being released), as a timer would fire while the real pump runs.
class TestPump final : public EventPump {
public:
    int waits = 0;
    std::function<void(int)> onWait;
    void processEvents() override {}
    void wait(int ms) override {
        QCOMPARE(ms, TEventJournal::RetryMs);
        ++waits;
        if (onWait)
            onWait(waits);
    }
};

// One terminal: its own table, settings, pump and journal.
struct Terminal {
    TCompetitorTable table;
    TEventSettings settings;
    TestPump pump;
    TEventJournal journal{table, settings, pump};
    QList<QPair<QString, QString>> moves;

    explicit Terminal(const QString &path = QString()) {
        journal.notify.keyMoved = [this](const QString &a, const QString &b) {
            moves << qMakePair(a, b);
        };
        if (!path.isEmpty()) {
            journal.setDatabasePath(path);
            const JournalResult r = journal.LoadAllClick();
            if (!r.ok)
                qWarning("load failed: %s", qPrintable(r.error));
        }
    }
    int add(const QString &surname) {
        const int row = table.AddBlankRecord(table.NewCompetitorKey());
        table.SetFieldValue(row, Surname, surname);
        return row;
    }
    QString addAndFlush(const QString &surname) {
        const int row = add(surname);
        const QString key = table.KeyAt(row);
        journal.QueueChange(row);
        const JournalResult r = journal.SaveChangesClick();
        if (!r.ok)
            qWarning("flush failed: %s", qPrintable(r.error));
        return key;
    }
    void edit(const QString &key, const QString &surname, bool flush = true) {
        const int row = table.IndexOfKey(key);
        table.SetFieldValue(row, Surname, surname);
        journal.QueueChange(row);
        if (flush)
            QVERIFY(journal.SaveChangesClick().ok);
    }
    // Reads what the others wrote since (the load of each terminal compacts the file).
    void sync() { QVERIFY(journal.ClockPanelClick().ok); }
    QString surnameOf(const QString &key) const {
        return table.FieldValue(table.IndexOfKey(key), Surname);
    }
    // The whole table as journal lines, for comparing two terminals.
    QStringList lines() const {
        QStringList all = journal.compactedLines();
        return all.filter(QRegularExpression(QStringLiteral("^c")));
    }
};

QByteArray readAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes,
              QIODevice::OpenMode mode = QIODevice::WriteOnly) {
    QFile f(path);
    QVERIFY(f.open(mode));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The file's lines as text, without byte-order mark.
QStringList fileLines(const QString &path) {
    QByteArray bytes = readAll(path);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = QString::fromUtf8(bytes);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

QStringList competitorLines(const QString &path) {
    return fileLines(path).filter(QRegularExpression(QStringLiteral("^c")));
}

} // namespace

class TestEventJournal : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;

    // A database made by a first terminal, with `count` competitors "S0", "S1", ...
    void makeDatabase(int count) {
        Terminal maker;
        for (int i = 0; i < count; ++i)
            maker.add(QStringLiteral("S%1").arg(i));
        QVERIFY(maker.journal.OptimizationClick([this] { return m_path; }).ok);
    }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(QStringLiteral("event.riridur"));
    }

    void newDatabaseIsWrittenByFirstCompaction() {
        Terminal t;
        t.settings.director = QStringLiteral("Director");
        t.journal.FileNew();
        QVERIFY(!t.journal.isOpen());
        QVERIFY(!t.settings.numberOfDaysLocked);
        t.journal.QueueChange(t.add(QStringLiteral("Early")));
        QVERIFY(t.journal.PendingChanges().isEmpty());

        const JournalResult cancelled = t.journal.OptimizationClick([] { return QString(); });
        QVERIFY(cancelled.cancelled);
        QVERIFY(!QFile::exists(m_path));

        QVERIFY(t.journal.OptimizationClick([this] { return m_path; }).ok);
        QCOMPARE(t.journal.databasePath(), m_path);
        QVERIFY(t.settings.numberOfDaysLocked);
        const QByteArray bytes = readAll(m_path);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(t.journal.ReadPosition(), bytes.size());
        const QStringList lines = fileLines(m_path);
        QCOMPARE(lines.first(), QStringLiteral("g000000\t") + t.journal.generation());
        QCOMPARE(lines.mid(1), t.journal.compactedLines());
        QCOMPARE(lines.at(1), QStringLiteral("h000000\tv5.01\t1\t1\t0\tDirector\t"));
        QCOMPARE(lines.at(2), QStringLiteral("u000001\t\t\t\t"));
        QCOMPARE(competitorLines(m_path).size(), 1);

        // Nothing new in the file: the next flush reads nothing.
        QVERIFY(t.journal.SaveChangesClick().ok);
        QCOMPARE(t.journal.offsetBeforeFlush(), bytes.size());
        QCOMPARE(t.journal.offsetAfterFlush(), bytes.size());
    }

    void laterLineWinsAndLoadCompacts() {
        makeDatabase(1);
        Terminal a(m_path);
        const QString key = a.table.KeyAt(0);
        a.edit(key, QStringLiteral("Ivanov"));
        a.edit(key, QStringLiteral("Petrov"));
        QCOMPARE(competitorLines(m_path).filter(key).size(), 3);
        QCOMPARE(a.journal.ReadPosition(), readAll(m_path).size());
        const QStringList before = fileLines(m_path);

        Terminal b(m_path);
        QCOMPARE(b.surnameOf(key), QStringLiteral("Petrov"));
        QCOMPARE(b.table.Count(), 1);
        QCOMPARE(competitorLines(m_path).size(), 1);
        // The backup holds the file as it was before the load, with byte-order mark.
        const QString bak = m_dir->filePath(QStringLiteral("event.bak"));
        QVERIFY(readAll(bak).startsWith("\xEF\xBB\xBF"));
        QCOMPARE(fileLines(bak), before);
    }

    void loadsHeaderSettingsAndBlankRecord() {
        const QByteArray file =
            "\xEF\xBB\xBFh000000\tv5.01\t2\t2\t1\tDirector\tSecretary\r\n"
            "t000000\tSpring \"Cup\"\tround 1\r\n"
            "t000001\tsecond line\r\n"
            "o000000\tClub A\r\n"
            "u000001\tDay one\t01.05\tForest\thttp://a\r\n"
            "u000002\tDay two\t02.05\tHill\thttp://b\textra\r\n"
            "c000000\t \t \t \t \t \t \t \t \t \t \t \t \t \t \t \t \t \t \t \t\r\n";
        writeAll(m_path, file);
        Terminal t;
        int dayNotified = 0;
        t.journal.notify.currentDayChanged = [&](int day) { dayNotified = day; };
        t.journal.setDatabasePath(m_path);
        const JournalResult r = t.journal.LoadAllClick();
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.skippedLines, 0);

        QCOMPARE(t.table.Count(), 1);
        const QStringList fields = t.table.Fields(0);
        QCOMPARE(fields.size(), 20);
        QCOMPARE(fields.count(QStringLiteral(" ")), 19);
        QCOMPARE(fields.last(), QString());

        QCOMPARE(t.settings.numberOfDaysText, QStringLiteral("2"));
        QVERIFY(t.settings.numberOfDaysLocked);
        QCOMPARE(t.settings.upDownLimit, 2);
        QCOMPARE(t.settings.currentDayText, QStringLiteral("2"));
        QCOMPARE(t.table.CurrentDay(), 2);
        QCOMPARE(t.table.DayCount(), 2);
        QCOMPARE(dayNotified, 2);
        QCOMPARE(t.settings.eventType, 1);
        QCOMPARE(t.settings.director, QStringLiteral("Director"));
        QCOMPARE(t.settings.secretary, QStringLiteral("Secretary"));
        QCOMPARE(t.settings.eventTitle, QStringList({QStringLiteral("Spring \"Cup\"\tround 1"),
                                                     QStringLiteral("second line")}));
        QCOMPARE(t.settings.organizers, QStringList{QStringLiteral("Club A")});
        QCOMPARE(t.settings.schedule.size(), size_t(2));
        QCOMPARE(t.settings.schedule[1].title, QStringLiteral("Day two"));
        QCOMPARE(t.settings.schedule[1].url, QStringLiteral("http://b"));
    }

    void settingsSurviveCompaction() {
        makeDatabase(1);
        Terminal a(m_path);
        a.settings.eventTitle =
            QStringList{QStringLiteral("\"Quoted\" title\twith tab"), QStringLiteral("two")};
        a.settings.organizers = QStringList{QStringLiteral("Org")};
        a.settings.SetNumberOfDaysText(QStringLiteral("2"));
        a.settings.schedule[0] = {QStringLiteral("\"Sprint\"\tfinal"), QStringLiteral("1.5"),
                                  QStringLiteral("Park"), QString()};
        a.settings.director = QStringLiteral("Dir\tector");
        a.settings.currentDayText = QStringLiteral("2");
        a.settings.eventType = 2;
        QVERIFY(a.journal.OptimizationClick().ok);
        QVERIFY(fileLines(m_path).at(1).startsWith(QStringLiteral("h000000\tv5.01\t2\t2\t2\t")));

        Terminal b(m_path);
        QVERIFY(b.settings.SameStoredData(a.settings));
        QCOMPARE(b.table.CurrentDay(), 2);
    }

    // Keys are texts: forms that read as the same number are still different competitors, and
    // of the lines of one key the last one counts.
    void lastLineOfEachKeyCounts() {
        writeAll(m_path, "c000001\tfirst\r\nc0000001\tlong form\r\nc1\tshort form\r\n"
                         "cX\tletters\r\nc000001\tsecond\r\ncX\tletters again\r\n");
        Terminal t(m_path);
        QCOMPARE(t.lines(), QStringList({"c0000001\tlong form", "c000001\tsecond", "c1\tshort form",
                                         "cX\tletters again"}));
    }

    // The load reads in blocks of 1 MiB; a CR LF split between two blocks is one line end.
    void lineEndAcrossReadBlocks() {
        const qsizetype block = qsizetype(1) << 20;
        QByteArray bytes = "\xEF\xBB\xBF";
        int count = 0;
        while (bytes.size() < block - 200)
            bytes += TCompetitorTable::keyForNumber(count++).toLatin1() + "\tfiller\r\n";
        // This line's CR is the last byte of the first block, its LF the first of the next.
        const QByteArray key = TCompetitorTable::keyForNumber(count++).toLatin1();
        bytes += key + '\t' + QByteArray(3 + block - 1 - bytes.size() - key.size() - 1, 'y');
        QCOMPARE(bytes.size(), 3 + block - 1);
        bytes += "\r\nc999999\tlast\r\n";
        writeAll(m_path, bytes);
        Terminal t;
        t.journal.setDatabasePath(m_path);
        const JournalResult r = t.journal.LoadAllClick();
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.skippedLines, 0); // no empty line between CR and LF
        QCOMPARE(t.table.Count(), count + 1);
        QCOMPARE(t.table.FieldAt(t.table.IndexOfKey(QStringLiteral("c999999")), 0),
                 QStringLiteral("last"));
    }

    void malformedLinesAreSkipped() {
        const QByteArray file = "\xEF\xBB\xBFh000000\tv5.01\t1\t1\t0\t\t\r\n"
                                "x000001\tanything\r\n"
                                "no tab at all\r\n"
                                "\tempty key\r\n"
                                "h000000\tv5.01\r\n"
                                "u000009\tno such day\r\n"
                                "c000001\tbad \xFF\xFE bytes\tb\r\n"
                                "c000002\tgood\r\n";
        writeAll(m_path, file);
        Terminal t;
        t.journal.setDatabasePath(m_path);
        const JournalResult r = t.journal.LoadAllClick();
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.skippedLines, 5);
        QCOMPARE(t.table.Count(), 2);
        QCOMPARE(t.table.FieldAt(0, 0), QStringLiteral("bad \u044F\u044E bytes"));
        QCOMPARE(t.settings.numberOfDaysText, QStringLiteral("1"));
    }

    // A header with fewer fields sets those it has; schedule lines wait for the header that
    // tells how many days there are, wherever it stands.
    void shortHeaderAndScheduleBeforeIt_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("settings"); // days, current day, type, director
        QTest::addColumn<QStringList>("dayTitles");
        QTest::addColumn<int>("skipped");
        QTest::newRow("schedule before the header")
            << QByteArray("u000002\tSecond\r\nu000001\tFirst\r\n"
                          "h000000\tv5.01\t2\t2\t1\tDirector\t\r\n")
            << QStringList{"2", "2", "1", "Director"} << QStringList{"First", "Second"} << 0;
        QTest::newRow("header of three fields")
            << QByteArray("h000000\tv5.01\t3\t2\r\nu000003\tThird\r\n")
            << QStringList{"3", "2", "0", ""} << QStringList{"", "", "Third"} << 0;
        QTest::newRow("header of the version alone")
            << QByteArray("h000000\tv5.01\r\n") << QStringList{"1", "1", "0", ""} << QStringList{""}
            << 1;
        QTest::newRow("day beyond the header's days")
            << QByteArray("u000003\tThird\r\nh000000\tv5.01\t2\t1\t0\t\t\r\nu000001\tFirst\r\n")
            << QStringList{"2", "1", "0", ""} << QStringList{"First", ""} << 1;
        QTest::newRow("day numbers that are no numbers")
            << QByteArray("h000000\tv5.01\t2\t1\t0\t\t\r\nu+2\tx\r\nu000000\ty\r\nu\tz\r\n")
            << QStringList{"2", "1", "0", ""} << QStringList{"", ""} << 3;
    }
    void shortHeaderAndScheduleBeforeIt() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, settings);
        QFETCH(QStringList, dayTitles);
        QFETCH(int, skipped);
        writeAll(m_path, bytes);
        Terminal t;
        t.journal.setDatabasePath(m_path);
        const JournalResult r = t.journal.LoadAllClick();
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.skippedLines, skipped);
        QCOMPARE((QStringList{t.settings.numberOfDaysText, t.settings.currentDayText,
                              QString::number(t.settings.eventType), t.settings.director}),
                 settings);
        QStringList titles;
        for (const TScheduleRow &day : t.settings.schedule)
            titles << day.title;
        QCOMPARE(titles, dayTitles);
        QCOMPARE(t.table.CurrentDay(), settings[1].toInt());
    }

    // Each line is UTF-8 when it is valid UTF-8 and the legacy code page otherwise, whatever
    // the other lines are, in a whole-file load and in a read of the others' lines alike. The
    // backup holds the file's own bytes.
    void eachLineDecodedByItself_data() {
        QTest::addColumn<QByteArray>("bom");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<QStringList>("surnames");
        QTest::addColumn<QByteArray>("codePage");
        const QByteArray cp1251("\xCF\xE5\xF2\xF0\xEE\xE2");
        const QByteArray utf8 = QStringLiteral("Иванов").toUtf8();
        const QStringList both{QStringLiteral("Петров"), QStringLiteral("Иванов")};
        QTest::newRow("windows-1251")
            << QByteArray() << QByteArrayList{cp1251} << QStringList{both[0]} << QByteArray();
        QTest::newRow("utf-8") << QByteArray() << QByteArrayList{utf8} << QStringList{both[1]}
                               << QByteArray();
        QTest::newRow("code page set to KOI8-R")
            << QByteArray() << QByteArrayList{"\xF0\xC5\xD4\xD2\xCF\xD7"} << QStringList{both[0]}
            << QByteArray("KOI8-R");
        QTest::newRow("mixed, no byte-order mark")
            << QByteArray() << QByteArrayList{cp1251, utf8} << both << QByteArray();
        QTest::newRow("mixed, byte-order mark")
            << QByteArray("\xEF\xBB\xBF") << QByteArrayList{cp1251, utf8} << both << QByteArray();
        QTest::newRow("bytes no code reads alike")
            << QByteArray() << QByteArrayList{"bad \xFF\xFE bytes", utf8}
            << QStringList{QStringLiteral("bad яю bytes"), both[1]} << QByteArray();
    }
    void eachLineDecodedByItself() {
        QFETCH(QByteArray, bom);
        QFETCH(QByteArrayList, lines);
        QFETCH(QStringList, surnames);
        QFETCH(QByteArray, codePage);
        QByteArray body;
        QStringList expected;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString key = TCompetitorTable::keyForNumber(i);
            body += key.toLatin1() + '\t' + lines[i] + "\r\n";
            expected << key + QLatin1Char('\t') + surnames[i];
        }

        // Another terminal's new lines.
        makeDatabase(0);
        Terminal reader(m_path);
        if (!codePage.isEmpty())
            reader.journal.setLegacyCodePage(codePage);
        writeAll(m_path, body, QIODevice::Append);
        reader.sync();
        QCOMPARE(reader.lines(), expected);

        // The whole file.
        writeAll(m_path, bom + body);
        Terminal t;
        if (!codePage.isEmpty())
            t.journal.setLegacyCodePage(codePage);
        t.journal.setDatabasePath(m_path);
        const JournalResult r = t.journal.LoadAllClick();
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(t.lines(), expected);
        QCOMPARE(readAll(TEventJournal::backupPathFor(m_path)), bom + body);
        QCOMPARE(competitorLines(m_path), expected); // the compacted file is UTF-8
    }

    // A last line without its line end may be an append cut short: the load applies none of
    // it, keeps it in the backup with everything else and says so.
    void unfinishedLastLineKeptInBackupOnly_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("tail");
        const QByteArray head = "\xEF\xBB\xBFh000000\tv5.01\t1\t1\t0\t\t\r\nc000001\tWhole\r\n";
        QTest::newRow("none") << head << QByteArray();
        QTest::newRow("short") << head << QByteArray("c000009\tTorn");
        QTest::newRow("longer than a read block")
            << head << "c000009\tTorn" + QByteArray(3 << 20, 'x');
        QTest::newRow("the only line") << QByteArray() << QByteArray("c000009\tTorn");
        QTest::newRow("its CR lost") << head << QByteArray("c000009\tTorn\n") + "c000010\tT";
    }
    void unfinishedLastLineKeptInBackupOnly() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, tail);
        writeAll(m_path, head + tail);
        Terminal t;
        t.journal.setDatabasePath(m_path);
        const JournalResult r = t.journal.LoadAllClick();
        QVERIFY2(r.ok, qPrintable(r.error));
        const bool unfinished = !tail.isEmpty() && !tail.endsWith('\n');
        QCOMPARE(r.unfinishedLastLine, unfinished);
        QCOMPARE(readAll(TEventJournal::backupPathFor(m_path)), head + tail);
        QCOMPARE(t.table.IndexOfKey(QStringLiteral("c000010")), -1);
        QCOMPARE(t.table.IndexOfKey(QStringLiteral("c000009")) >= 0, tail.contains('\n'));
        QVERIFY(!readAll(m_path).contains("\tT\r\n"));
        QCOMPARE(t.table.IndexOfKey(QStringLiteral("c000001")) >= 0, !head.isEmpty());
    }

    // Keys alike in their first eight characters, shorter ones, long numbers and letters
    // outside ASCII, in scrambled file order: the table comes out in key order, later lines win.
    void loadStoresKeysInOrder() {
        const QStringList keys = {
            QStringLiteral("c00000009"), QStringLiteral("c000000"),   QStringLiteral("c0000000"),
            QStringLiteral("c00000001"), QStringLiteral("c1000000"),  QStringLiteral("c000000Ж"),
            QStringLiteral("c200000"),   QStringLiteral("c00000009"), QStringLiteral("c"),
            QStringLiteral("c000001"),   QStringLiteral("c0000000"),
        };
        QByteArray bytes("\xEF\xBB\xBF");
        for (qsizetype i = 0; i < keys.size(); ++i)
            bytes += (keys[i] + QStringLiteral("\tline %1\r\n").arg(i)).toUtf8();
        writeAll(m_path, bytes);
        Terminal t(m_path);
        QStringList expected = keys;
        expected.removeDuplicates();
        std::sort(expected.begin(), expected.end());
        QStringList loaded;
        for (int row = 0; row < t.table.Count(); ++row)
            loaded << t.table.KeyAt(row);
        QCOMPARE(loaded, expected);
        QCOMPARE(t.table.FieldAt(t.table.IndexOfKey(QStringLiteral("c00000009")), 0),
                 QStringLiteral("line 7"));
        QCOMPARE(t.table.FieldAt(t.table.IndexOfKey(QStringLiteral("c0000000")), 0),
                 QStringLiteral("line 10"));
    }

    // Right after a load the compaction copies unchanged records' lines from the file; the
    // result must be exactly what writing every record from memory gives.
    void compactionAfterLoadIsWrittenFromMemory_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8 with byte-order mark")
            << QByteArray("\xEF\xBB\xBF"
                          "c000001\told\r\n"
                          "c000002\t\"O\"\"Brien\"\t\"a\tb\"\tplain\r\n"
                          "c000003\t\"needless\"\t\"x\"y\tz\r\n"
                          "c000004\tbad \xFF bytes\t\xED\xA0\x80\r\n"
                          "c000005\t\r\n"
                          "c000006\t\"\"\r\n"
                          "c0000007\tunusual key\n"
                          "c000001\t\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\t \t\t\r\n");
        QTest::newRow("utf-8 without byte-order mark")
            << QByteArray("c000001\t\xD0\x9F\xD1\x91\xD1\x82\xD1\x80\t\t\r\n"
                          "c000002\t\"q\"\"\"\r\n");
        QTest::newRow("windows-1251") << QByteArray("c000001\t\xCF\xE5\xF2\xF0\xEE\xE2\t \t\r\n"
                                                    "c000002\tplain\r\n"
                                                    "c000003\t\"\xC0\"\"\"\tx\r\n");
    }
    void compactionAfterLoadIsWrittenFromMemory() {
        QFETCH(QByteArray, bytes);
        writeAll(m_path, bytes);
        Terminal t(m_path);
        QVERIFY(t.table.Count() > 1);
        QByteArray expected = QByteArray("\xEF\xBB\xBFg000000\t") + t.journal.generation().toUtf8();
        for (const QString &line : t.journal.compactedLines())
            expected += "\r\n" + line.toUtf8();
        expected += "\r\n";
        QCOMPARE(readAll(m_path), expected);
    }

    void textsReadBackAsWritten() {
        makeDatabase(0);
        Terminal a(m_path);
        const int row = a.add(QStringLiteral("O\"Brien"));
        a.table.SetFieldValue(row, QStringLiteral("COMMENT"), QStringLiteral("a\tb"));
        a.table.SetFieldValue(row, QStringLiteral("NAME"), QStringLiteral("pasted\r\ncell"));
        a.journal.QueueChange(row);
        QVERIFY(a.journal.SaveChangesClick().ok);
        const QStringList lines = competitorLines(m_path);
        QCOMPARE(lines.size(), 1); // the line break did not make a second line
        QVERIFY(lines[0].contains(QStringLiteral("\"O\"\"Brien\"")));

        Terminal b(m_path);
        QCOMPARE(b.table.FieldValue(0, Surname), QStringLiteral("O\"Brien"));
        QCOMPARE(b.table.FieldValue(0, QStringLiteral("COMMENT")), QStringLiteral("a\tb"));
        QCOMPARE(b.table.FieldValue(0, QStringLiteral("NAME")), QStringLiteral("pasted cell"));
        QCOMPARE(b.table.Fields(0).size(), 20);
    }

    // A flush of many rows writes each as the line formatting gives it and then counts as
    // written what the file holds: a text whose line breaks became spaces is still unwritten.
    void flushRemembersWhatTheFileHolds() {
        makeDatabase(0);
        Terminal a(m_path);
        const QStringList surnames = {QStringLiteral("Ivanov"), QStringLiteral("O\"Brien"),
                                      QStringLiteral("a\tb"), QStringLiteral("pasted\r\ncell")};
        QStringList expected;
        for (int i = 0; i < 400; ++i) {
            const int row = a.add(surnames[i % surnames.size()]);
            a.journal.QueueChange(row);
            expected << a.table.KeyAt(row) + u'\t' + JournalFormat::joinFields(a.table.Fields(row));
        }
        QVERIFY(a.journal.SaveChangesClick().ok);
        QCOMPARE(competitorLines(m_path), expected);
        const TEventJournal::Unwritten u = a.journal.unwrittenChanges();
        QCOMPARE(u.pendingLines, 0);
        QCOMPARE(u.competitors, 100); // the rows with the line break

        Terminal b(m_path);
        QCOMPARE(b.table.Count(), 400);
        QCOMPARE(b.journal.unwrittenChanges().competitors, 0);
        QCOMPARE(b.table.FieldValue(3, Surname), QStringLiteral("pasted cell"));
    }

    // A queued change holds the record as it was then: changed and queued again, both states
    // are written in order, and the pending lines read as those texts before the flush.
    void queuedLinesKeepTheStateQueued() {
        makeDatabase(0);
        Terminal a(m_path);
        const int row = a.add(QStringLiteral("First"));
        a.table.SetFieldValue(row, QStringLiteral("CLUB"), QStringLiteral("СК \"Юность\""));
        const QString key = a.table.KeyAt(row);
        a.journal.QueueChange(row);
        const QString first = key + u'\t' + JournalFormat::joinFields(a.table.Fields(row));
        QCOMPARE(a.journal.PendingChanges(), QStringList{first});
        a.table.SetFieldValue(row, Surname, QStringLiteral("Second\r\nline"));
        a.journal.QueueChange(row);
        const QString second = key + u'\t' + JournalFormat::joinFields(a.table.Fields(row));
        QVERIFY(second.contains(QStringLiteral("Second line")));
        QCOMPARE(a.journal.PendingChanges(), QStringList({first, second}));

        const qint64 before = QFileInfo(m_path).size();
        QVERIFY(a.journal.SaveChangesClick().ok);
        QCOMPARE(competitorLines(m_path), QStringList({first, second}));
        QCOMPARE(a.journal.ReadPosition(), QFileInfo(m_path).size());
        QCOMPARE(a.journal.offsetBeforeFlush(), before);
        QVERIFY(a.journal.PendingChanges().isEmpty());
        // The file holds the mended text, so the record in memory is still unwritten.
        QCOMPARE(a.journal.unwrittenChanges().competitors, 1);
        a.table.SetFieldValue(row, Surname, QStringLiteral("Second line"));
        QCOMPARE(a.journal.unwrittenChanges().competitors, 0);
    }

    // A queued line follows its competitor to the key it moves to when another terminal wrote
    // the same key first, in the texts asked for before and in the file.
    void queuedLineMovesWithItsKey() {
        makeDatabase(1);
        Terminal a(m_path);
        Terminal b(m_path);
        const int row = a.add(QStringLiteral("FromA"));
        const QString key = a.table.KeyAt(row);
        a.journal.QueueChange(row);
        QVERIFY(a.journal.PendingChanges().first().startsWith(key + u'\t'));
        QCOMPARE(b.addAndFlush(QStringLiteral("FromB")), key);
        a.sync();
        QCOMPARE(a.moves.size(), 1);
        const QString moved = a.moves[0].second;
        QCOMPARE(a.journal.PendingChanges().size(), 1);
        QVERIFY(a.journal.PendingChanges().first().startsWith(moved + u'\t'));
        QVERIFY(a.journal.SaveChangesClick().ok);
        QCOMPARE(a.journal.unwrittenChanges().competitors, 0);
        Terminal c(m_path);
        QCOMPARE(c.surnameOf(key), QStringLiteral("FromB"));
        QCOMPARE(c.surnameOf(moved), QStringLiteral("FromA"));
    }

    // A batch big enough to be encoded in several parts at the same time is written whole and in
    // order, and counted as written; so is the compaction of as many rows.
    void bigBatchIsWrittenWhole() {
        makeDatabase(0);
        Terminal a(m_path);
        const qint64 before = QFileInfo(m_path).size();
        QByteArray expected;
        for (int i = 0; i < 30000; ++i) {
            const int row = a.add(QStringLiteral("Фамилия %1").arg(i));
            a.journal.QueueChange(row);
            expected +=
                (a.table.KeyAt(row) + u'\t' + JournalFormat::joinFields(a.table.Fields(row)))
                    .toUtf8() +
                "\r\n";
        }
        QVERIFY(a.journal.SaveChangesClick().ok);
        QCOMPARE(readAll(m_path).sliced(before), expected);
        QCOMPARE(a.journal.ReadPosition(), before + expected.size());
        QCOMPARE(a.journal.offsetAfterFlush(), before + expected.size());
        QCOMPARE(a.journal.unwrittenChanges().competitors, 0);

        // A compaction writes the rows in parts as well: from memory, and after a load from the
        // lines it read.
        const QStringList lines =
            QString::fromUtf8(expected).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QVERIFY(a.journal.OptimizationClick().ok);
        QCOMPARE(competitorLines(m_path), lines);
        Terminal b(m_path);
        QCOMPARE(b.table.Count(), lines.size());
        QCOMPARE(competitorLines(m_path), lines);
    }

    // A run of rows is queued as its rows one by one would be, a long run in parts; rows
    // outside the table are left out.
    void queuedRunIsQueuedRowByRow() {
        makeDatabase(0);
        Terminal a(m_path);
        constexpr int Rows = 40000;
        QStringList lines;
        for (int i = 0; i < Rows; ++i) {
            const int row = a.add(QStringLiteral("S%1").arg(i));
            lines << a.table.KeyAt(row) + u'\t' + JournalFormat::joinFields(a.table.Fields(row));
        }
        a.journal.QueueChange(Rows - 1);
        a.journal.queueChanges(-5, 7);
        a.journal.queueChanges(2, Rows);
        a.journal.queueChanges(Rows, 3);
        const QStringList expected = QStringList{lines.back()} + lines;
        QCOMPARE(a.journal.PendingChanges(), expected);
        QVERIFY(a.journal.SaveChangesClick().ok);
        QCOMPARE(competitorLines(m_path), expected);
        QCOMPARE(a.journal.unwrittenChanges().competitors, 0);
    }

    // A record whose last text ends in half of a surrogate pair: its line ends with the
    // replacement character, and the next line keeps its key.
    void loneSurrogateStaysInItsLine() {
        makeDatabase(0);
        Terminal a(m_path);
        QStringList texts(20, TCompetitorTable::Blank);
        texts[2] = QStringLiteral("Broken");
        texts[19] = QStringLiteral("x") + QChar(0xD83D);
        a.table.StoreRecord(QStringLiteral("c000000"), texts);
        texts[2] = QStringLiteral("Next");
        texts[19] = QStringLiteral(" ");
        a.table.StoreRecord(QStringLiteral("c000001"), texts);
        a.journal.QueueChange(0);
        a.journal.QueueChange(1);
        QVERIFY(a.journal.SaveChangesClick().ok);
        const QByteArray bytes = readAll(m_path);
        QVERIFY(bytes.contains("\tx\xEF\xBF\xBD\r\nc000001\t"));
        QVERIFY(bytes.endsWith(" \r\n"));
        Terminal b(m_path);
        QCOMPARE(b.table.Count(), 2);
        QCOMPARE(b.surnameOf(QStringLiteral("c000001")), QStringLiteral("Next"));
    }

    // Keys of every form are told apart, by number or by text: the same number written with more
    // digits, a number past the plain array, other letters and digits.
    void knownRecordsTellKeysApart() {
        const QStringList keys = {"c000123",        "c0000123",
                                  "c123",           "c1000123",
                                  "c1048575",       "c1048576",
                                  "c9999999999999", "h000123",
                                  "c00012x",        QStringLiteral("c００0123"),
                                  "c000000",        ""};
        KnownRecords known;
        for (int round = 0; round < 2; ++round) {
            for (const QString &key : keys)
                known.insert(key, {key, QString::number(round)});
            QCOMPARE(known.size(), keys.size());
            for (const QString &key : keys) {
                QVERIFY2(known.find(key), qPrintable(key));
                QCOMPARE(*known.find(key), QStringList({key, QString::number(round)}));
            }
        }
        for (const char *missing : {"c000124", "c00123", "c1048577", "c0000000"})
            QVERIFY2(!known.contains(QString::fromLatin1(missing)), missing);
        QStringList seen;
        for (const KnownRecords::Entry &entry : known)
            seen << entry.key;
        QCOMPARE(seen, keys);
        known.clear();
        QCOMPARE(known.size(), 0);
        QVERIFY(!known.contains(QStringLiteral("c000123")));
    }

    void compactionReplacesNeverTruncates() {
        makeDatabase(3);
        Terminal a(m_path);
        QFile old(m_path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        const QByteArray before = readAll(m_path);
        a.table.DeleteRow(0);
        QVERIFY(a.journal.OptimizationClick().ok);
        // The old file was put aside whole, not cut and rewritten in place.
        QCOMPARE(old.readAll(), before);
        QCOMPARE(competitorLines(m_path).size(), 2);
        const QStringList entries = QDir(m_dir->path()).entryList(QDir::Files);
        QCOMPARE(entries, QStringList({QStringLiteral("event.bak"), QStringLiteral("event.riridur"),
                                       QStringLiteral("event.riridur.lock")}));
    }

    void compactionKeepsOthersNewLines() {
        makeDatabase(2);
        Terminal a(m_path);
        Terminal b(m_path);
        a.sync();
        const QString fromB = b.addAndFlush(QStringLiteral("FromB"));
        const QString gone = a.table.KeyAt(0);
        a.table.DeleteRow(0);
        QVERIFY(a.journal.OptimizationClick().ok);
        QCOMPARE(a.surnameOf(fromB), QStringLiteral("FromB"));
        Terminal c(m_path);
        QCOMPARE(c.surnameOf(fromB), QStringLiteral("FromB"));
        QCOMPARE(c.table.IndexOfKey(gone), -1);
        QCOMPARE(c.table.Count(), 2);
    }

    void compactionDropsQueuedLines() {
        makeDatabase(1);
        Terminal a(m_path);
        const QString key = a.table.KeyAt(0);
        a.edit(key, QStringLiteral("Queued"), false);
        a.table.SetFieldValue(0, Surname, QStringLiteral("Newest"));
        QVERIFY(a.journal.OptimizationClick().ok);
        QVERIFY(a.journal.PendingChanges().isEmpty());
        QVERIFY(a.journal.SaveChangesClick().ok);
        Terminal b(m_path);
        QCOMPARE(b.surnameOf(key), QStringLiteral("Newest"));
    }

    // Another terminal compacts; this one notices on its next flush, whether the new file came
    // out shorter or longer than its read position, and keeps its own unwritten change.
    void rewriteByOtherTerminalIsRecognised_data() {
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("added");
        QTest::newRow("shorter") << 4 << 0;
        QTest::newRow("longer") << 1 << 30;
    }
    void rewriteByOtherTerminalIsRecognised() {
        QFETCH(int, removed);
        QFETCH(int, added);
        makeDatabase(6);
        Terminal a(m_path);
        a.addAndFlush(QStringLiteral("A1")); // a's read position is past the compacted file
        Terminal b(m_path);
        const qint32 positionOfA = a.journal.ReadPosition();
        for (int i = 0; i < removed; ++i)
            b.table.DeleteRow(0);
        for (int i = 0; i < added; ++i)
            b.add(QStringLiteral("B%1").arg(i));
        QVERIFY(b.journal.OptimizationClick().ok);
        QCOMPARE(readAll(m_path).size() > positionOfA, added > 0);

        const QString mine = a.table.KeyAt(a.table.Count() - 1);
        a.edit(mine, QStringLiteral("A1 edited"), false);
        const JournalResult r = a.journal.SaveChangesClick();
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.reloaded);
        QCOMPARE(a.table.Count(), b.table.Count());
        QCOMPARE(a.surnameOf(mine), QStringLiteral("A1 edited"));
        QVERIFY(competitorLines(m_path).last().contains(QStringLiteral("A1 edited")));
        Terminal c(m_path);
        QCOMPARE(c.lines(), a.lines());
    }

    // Settings edited here reach the file only with a compaction; another terminal's compaction
    // meanwhile must not throw them away.
    void ownSettingsSurviveOthersCompaction() {
        makeDatabase(1);
        Terminal a(m_path);
        Terminal b(m_path);
        a.sync();
        a.settings.eventTitle = QStringList{QStringLiteral("Typed here")};
        b.add(QStringLiteral("FromB"));
        QVERIFY(b.journal.OptimizationClick().ok);
        a.edit(a.table.KeyAt(0), QStringLiteral("Edited"));
        QCOMPARE(a.table.Count(), 2);
        QCOMPARE(a.settings.eventTitle, QStringList{QStringLiteral("Typed here")});
        QVERIFY(a.journal.OptimizationClick().ok);
        Terminal c(m_path);
        QCOMPARE(c.settings.eventTitle, QStringList{QStringLiteral("Typed here")});
        QCOMPARE(c.lines(), a.lines());
    }

    // What the file does not hold yet, as the window asks about it before the event is replaced.
    void unwrittenChanges_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("pendingLines");
        QTest::addColumn<int>("competitors");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<bool>("settings");
        QTest::newRow("nothing after the load") << "" << 0 << 0 << 0 << false;
        QTest::newRow("two lines of one competitor") << "queue twice" << 2 << 1 << 0 << false;
        QTest::newRow("deletion awaiting compaction") << "delete" << 0 << 1 << 1 << false;
        QTest::newRow("settings edit") << "title" << 0 << 0 << 0 << true;
        QTest::newRow("written by a flush") << "flush" << 0 << 0 << 0 << false;
    }
    void unwrittenChanges() {
        QFETCH(QString, change);
        QFETCH(int, pendingLines);
        QFETCH(int, competitors);
        QFETCH(int, deleted);
        QFETCH(bool, settings);
        makeDatabase(2);
        Terminal a(m_path);
        if (change == QLatin1String("queue twice")) {
            a.edit(a.table.KeyAt(0), QStringLiteral("Once"), false);
            a.edit(a.table.KeyAt(0), QStringLiteral("Twice"), false);
        } else if (change == QLatin1String("delete")) {
            a.table.DeleteRow(1);
        } else if (change == QLatin1String("title")) {
            a.settings.eventTitle = QStringList{QStringLiteral("Typed here")};
        } else if (change == QLatin1String("flush")) {
            a.edit(a.table.KeyAt(0), QStringLiteral("Flushed"));
        }
        const TEventJournal::Unwritten u = a.journal.unwrittenChanges();
        QCOMPARE(u.pendingLines, pendingLines);
        QCOMPARE(u.competitors, competitors);
        QCOMPARE(u.deleted, deleted);
        QCOMPARE(u.settings, settings);
        QCOMPARE(u.any(), pendingLines + competitors > 0 || settings);
    }

    // A terminal that has read a file without header learns of the header another terminal's
    // compaction wrote, also while it keeps its own settings edits.
    void othersHeaderLocksNumberOfDays() {
        writeAll(m_path, QByteArray());
        Terminal a;
        a.journal.setDatabasePath(m_path);
        a.sync();
        a.settings.eventTitle = QStringList{QStringLiteral("Typed here")};
        QVERIFY(!a.settings.numberOfDaysLocked);
        Terminal b(m_path);
        a.sync();
        QVERIFY(a.settings.numberOfDaysLocked);
        QCOMPARE(a.settings.eventTitle, QStringList{QStringLiteral("Typed here")});
    }

    // Of the settings, only the fields edited here stay over another terminal's compaction;
    // every other field, the current day included, comes from its file.
    void onlyOwnSettingsFieldsSurviveOthersCompaction() {
        makeDatabase(1);
        Terminal a(m_path);
        Terminal b(m_path);
        a.sync();
        a.settings.eventTitle = QStringList{QStringLiteral("Typed here")};
        a.settings.secretary = QStringLiteral("Secretary A");
        a.settings.schedule[0].place = QStringLiteral("Place A");
        b.settings.SetNumberOfDaysText(QStringLiteral("3"));
        b.settings.currentDayText = QStringLiteral("2");
        b.settings.director = QStringLiteral("Director B");
        b.settings.secretary = QStringLiteral("Secretary B");
        b.settings.schedule[0].title = QStringLiteral("Title B"); // a row edited on both sides
        b.settings.schedule[1].title = QStringLiteral("Day 2 B");
        QVERIFY(b.journal.OptimizationClick().ok);

        a.edit(a.table.KeyAt(0), QStringLiteral("Edited"));
        const auto check = [](const Terminal &t) {
            QCOMPARE(t.settings.eventTitle, QStringList{QStringLiteral("Typed here")});
            QCOMPARE(t.settings.secretary, QStringLiteral("Secretary A"));
            QCOMPARE(t.settings.numberOfDaysText, QStringLiteral("3"));
            QCOMPARE(t.settings.currentDayText, QStringLiteral("2"));
            QCOMPARE(t.settings.director, QStringLiteral("Director B"));
            QCOMPARE(t.settings.schedule.size(), size_t(3));
            QCOMPARE(t.settings.schedule[0].place, QStringLiteral("Place A"));
            QCOMPARE(t.settings.schedule[0].title, QString());
            QCOMPARE(t.settings.schedule[1].title, QStringLiteral("Day 2 B"));
            QCOMPARE(t.table.CurrentDay(), 2);
            QCOMPARE(t.table.DayCount(), 3);
        };
        check(a);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(a.journal.OptimizationClick().ok);
        Terminal c(m_path);
        check(c);
    }

    // A change whose flush failed is still queued when the database is loaded again: the load
    // keeps it and its compaction writes it.
    // A compaction after one deletion and one addition: the table has as many records as
    // before, but the deleted key is no longer one the file holds, so a line another terminal
    // writes for it later is read as new.
    void compactionForgetsDeletedKeyOfSameSizedTable() {
        makeDatabase(2);
        Terminal a(m_path);
        const QString gone = a.table.KeyAt(0);
        a.table.DeleteRow(0);
        a.add(QStringLiteral("New"));
        QVERIFY(a.journal.OptimizationClick().ok);
        writeAll(m_path, (gone + QStringLiteral("\tRevived\r\n")).toUtf8(), QIODevice::Append);
        a.sync();
        QCOMPARE(a.table.Count(), 3);
        QCOMPARE(a.table.FieldAt(a.table.IndexOfKey(gone), 0), QStringLiteral("Revived"));
    }

    void reloadKeepsQueuedChange() {
        makeDatabase(1);
        Terminal a(m_path);
        const QByteArray content = readAll(m_path);
        QVERIFY(QFile::remove(m_path));
        const QString key = a.table.KeyAt(0);
        a.edit(key, QStringLiteral("Queued"), false);
        const QString fresh = a.addAndFlush(QStringLiteral("New here"));
        QCOMPARE(a.journal.PendingChanges().size(), 2);
        writeAll(m_path, content);
        QVERIFY(a.journal.LoadAllClick().ok);
        QCOMPARE(a.surnameOf(key), QStringLiteral("Queued"));
        QCOMPARE(a.surnameOf(fresh), QStringLiteral("New here"));
        Terminal b(m_path);
        QCOMPARE(b.lines(), a.lines());
    }

    // Both terminals give the same key to a new competitor; the one that writes second moves its
    // competitor to a fresh key, whichever way each side writes.
    void sameNewKeyLosesNoCompetitor_data() {
        QTest::addColumn<bool>("otherCompacts");
        QTest::addColumn<bool>("thisCompacts");
        QTest::newRow("flush, flush") << false << false;
        QTest::newRow("flush, compaction") << false << true;
        QTest::newRow("compaction, flush") << true << false;
        QTest::newRow("compaction, compaction") << true << true;
    }
    void sameNewKeyLosesNoCompetitor() {
        QFETCH(bool, otherCompacts);
        QFETCH(bool, thisCompacts);
        makeDatabase(2);
        Terminal a(m_path);
        Terminal b(m_path);
        a.sync();
        const QString key = b.table.NewCompetitorKey();
        if (otherCompacts) {
            b.add(QStringLiteral("FromB"));
            QVERIFY(b.journal.OptimizationClick().ok);
        } else {
            b.addAndFlush(QStringLiteral("FromB"));
        }
        const int row = a.add(QStringLiteral("FromA"));
        QCOMPARE(a.table.KeyAt(row), key);
        if (thisCompacts) {
            QVERIFY(a.journal.OptimizationClick().ok);
        } else {
            a.journal.QueueChange(row);
            QVERIFY(a.journal.SaveChangesClick().ok);
        }
        QCOMPARE(a.moves.size(), 1);
        QCOMPARE(a.moves[0].first, key);
        const QString moved = a.moves[0].second;
        QVERIFY(moved != key);
        QCOMPARE(a.surnameOf(key), QStringLiteral("FromB"));
        QCOMPARE(a.surnameOf(moved), QStringLiteral("FromA"));
        Terminal c(m_path);
        QCOMPARE(c.table.Count(), 4);
        QCOMPARE(c.surnameOf(key), QStringLiteral("FromB"));
        QCOMPARE(c.surnameOf(moved), QStringLiteral("FromA"));
    }

    // A change made here to a competitor that another terminal changed meanwhile: this
    // terminal writes last, so its memory must hold its own texts, as the file does.
    void ownChangeStaysOverOlderLine() {
        makeDatabase(1);
        Terminal a(m_path);
        Terminal b(m_path);
        a.sync();
        const QString key = a.table.KeyAt(0);
        b.edit(key, QStringLiteral("ByB"));
        a.edit(key, QStringLiteral("ByA"));
        QCOMPARE(a.surnameOf(key), QStringLiteral("ByA"));
        Terminal c(m_path);
        QCOMPARE(c.lines(), a.lines());
    }

    // A read of the others' lines tells which keys it added and changed, also when a key clash
    // moved this terminal's own competitor; a rebuild, a load and a compaction tell a reset.
    void changedKeysAreReported() {
        makeDatabase(3);
        Terminal a(m_path);
        Terminal b(m_path);
        a.sync();
        QList<CompetitorChanges> heard;
        a.journal.notify.competitorRowsChanged = [&](const CompetitorChanges &c) { heard << c; };
        const QString own = a.table.KeyAt(a.add(QStringLiteral("Own, not written")));
        const QString fromB = b.addAndFlush(QStringLiteral("FromB"));
        b.edit(b.table.KeyAt(1), QStringLiteral("Edited by B"));
        QCOMPARE(fromB, own);
        a.sync();
        QCOMPARE(heard.size(), 1);
        QVERIFY(!heard[0].reset);
        QCOMPARE(a.moves.size(), 1);
        QCOMPARE(heard[0].added, QStringList{a.moves[0].second});
        QCOMPARE(heard[0].changed, (QStringList{a.table.KeyAt(1), fromB}));
        QVERIFY(heard[0].removed.isEmpty());

        heard.clear();
        b.table.DeleteRow(0);
        QVERIFY(b.journal.OptimizationClick().ok);
        const auto onlyResets = [&](const char *what) {
            QVERIFY2(!heard.isEmpty(), what);
            for (const CompetitorChanges &c : heard)
                QVERIFY2(c.reset && c.added.isEmpty() && c.removed.isEmpty(), what);
            heard.clear();
        };
        a.sync();
        onlyResets("rebuild");
        QVERIFY(a.journal.LoadAllClick().ok);
        onlyResets("load");
        QVERIFY(a.journal.OptimizationClick().ok);
        onlyResets("compaction");
    }

    void heldDatabaseIsWaitedFor() {
        makeDatabase(1);
        Terminal a(m_path);
        Terminal b(m_path);
        a.sync();
        auto held = std::make_unique<DatabaseLock>();
        QCOMPARE(held->tryAcquire(m_path), DatabaseLock::Outcome::Acquired);
        QString fromB;
        a.pump.onWait = [&](int n) {
            if (n == 2) { // the other terminal finishes and another one flushes meanwhile
                held.reset();
                fromB = b.addAndFlush(QStringLiteral("FromB"));
            }
        };
        a.add(QStringLiteral("FromA"));
        a.journal.QueueChange(a.table.Count() - 1);
        const JournalResult r = a.journal.SaveChangesClick();
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(a.pump.waits, 2);
        QVERIFY(!fromB.isEmpty());
        QCOMPARE(a.surnameOf(fromB), QStringLiteral("FromB"));
        const QStringList lines = competitorLines(m_path);
        QVERIFY(lines.at(lines.size() - 2).contains(QStringLiteral("FromB")));
        QVERIFY(lines.last().contains(QStringLiteral("FromA")));
        QCOMPARE(a.moves.size(), 1); // both made the same key
    }

    // A compaction makes one attempt: while another terminal holds the file it fails at once
    // with its message, and neither the file nor memory changes; the next one writes.
    void compactionMakesOneAttempt() {
        makeDatabase(2);
        Terminal a(m_path);
        const QString kept = a.table.KeyAt(1);
        a.table.DeleteRow(0); // a deletion that only a compaction writes
        const QByteArray before = readAll(m_path);
        auto held = std::make_unique<DatabaseLock>();
        QCOMPARE(held->tryAcquire(m_path), DatabaseLock::Outcome::Acquired);
        a.pump.onWait = [&](int) { held.reset(); }; // a wait would find the file free
        const JournalResult r = a.journal.OptimizationClick();
        QVERIFY(!r.ok);
        QVERIFY(r.busy);
        QVERIFY2(r.error.contains(QStringLiteral("in use by another terminal")),
                 qPrintable(r.error));
        QCOMPARE(a.pump.waits, 0);
        QCOMPARE(readAll(m_path), before);
        QCOMPARE(a.table.Count(), 1);
        held.reset();
        QVERIFY(a.journal.OptimizationClick().ok);
        const QStringList lines = competitorLines(m_path);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(kept + u'\t'));
    }

    void clockPanelMakesOneAttempt() {
        makeDatabase(1);
        Terminal a(m_path);
        Terminal b(m_path);
        a.sync();
        const QString fromA = a.addAndFlush(QStringLiteral("FromA"));
        const qint32 position = b.journal.ReadPosition();
        {
            DatabaseLock held;
            QCOMPARE(held.tryAcquire(m_path), DatabaseLock::Outcome::Acquired);
            const JournalResult r = b.journal.ClockPanelClick();
            QVERIFY(!r.ok);
            QCOMPARE(b.pump.waits, 1);
            QCOMPARE(b.journal.ReadPosition(), position);
        }
        QVERIFY(b.journal.ClockPanelClick().ok);
        QCOMPARE(b.surnameOf(fromA), QStringLiteral("FromA"));
        QCOMPARE(b.journal.ReadPosition(), readAll(m_path).size());
    }

    // A terminal died while appending: its half line is never applied, and the next writer
    // removes it instead of gluing its own line to it.
    void lineWithoutLineEndIsDropped() {
        makeDatabase(1);
        Terminal a(m_path);
        Terminal b(m_path);
        a.sync();
        // Longer than the line appended next, so that writing over it would not hide it.
        writeAll(m_path, "c000050\tHalf" + QByteArray(300, 'x'), QIODevice::Append);
        const qint32 position = b.journal.ReadPosition();
        QVERIFY(b.journal.ClockPanelClick().ok);
        QCOMPARE(b.table.IndexOfKey(QStringLiteral("c000050")), -1);
        QCOMPARE(b.journal.ReadPosition(), position);

        a.addAndFlush(QStringLiteral("Whole"));
        const QByteArray after = readAll(m_path);
        QVERIFY(!after.contains("Half") && !after.contains("xxx"));
        QVERIFY(after.endsWith("\r\n"));
        QVERIFY(competitorLines(m_path).last().contains(QStringLiteral("Whole")));
        QVERIFY(b.journal.ClockPanelClick().ok);
        QCOMPARE(b.lines(), a.lines());
    }

    // Failures that do not go away end the flush with an error; the change stays queued and
    // the next flush, once the cause is gone, writes it.
    void persistentFlushFailureKeepsChanges_data() {
        QTest::addColumn<QString>("cause");
        QTest::newRow("database removed") << "removed";
        QTest::newRow("lock file unusable") << "lock";
    }
    void persistentFlushFailureKeepsChanges() {
        QFETCH(QString, cause);
        makeDatabase(1);
        Terminal a(m_path);
        const QByteArray content = readAll(m_path);
        const QString lockPath = DatabaseLock::LockPathFor(m_path);
        if (cause == QLatin1String("removed")) {
            QVERIFY(QFile::remove(m_path));
        } else {
            QVERIFY(QFile::remove(lockPath));
            QVERIFY(QDir().mkdir(lockPath));
        }
        a.edit(a.table.KeyAt(0), QStringLiteral("Kept"), false);
        const JournalResult r = a.journal.SaveChangesClick();
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QStringLiteral("event.riridur")), qPrintable(r.error));
        QCOMPARE(a.pump.waits, TEventJournal::PersistentFailurePasses - 1);
        QCOMPARE(a.journal.PendingChanges().size(), 1);
        QVERIFY(!QFile::exists(m_path) || readAll(m_path) == content);

        if (cause == QLatin1String("removed"))
            writeAll(m_path, content);
        else
            QVERIFY(QDir().rmdir(lockPath));
        QVERIFY(a.journal.SaveChangesClick().ok);
        QVERIFY(a.journal.PendingChanges().isEmpty());
        Terminal b(m_path);
        QCOMPARE(b.surnameOf(a.table.KeyAt(0)), QStringLiteral("Kept"));
    }

    // A flush is all or nothing: when encoding a batch fails part way (out of memory), no line
    // of it reaches the file, the queue stays whole, and the next flush writes every line once,
    // under the keys it was queued with.
    void flushFailingPartWayWritesNothing() {
        makeDatabase(1);
        Terminal a(m_path);
        Terminal b(m_path);
        const QByteArray before = readAll(m_path);
        const int firstRow = a.table.Count();
        for (int i = 0; i < 50; ++i)
            a.add(QStringLiteral("Batch %1").arg(i));
        a.journal.queueChanges(firstRow, 50);
        int encoded = 0;
        const PendingLines::Encoder real = PendingLines::utf8Encoder();
        a.journal.setLineEncoder(
            [&](Utf8Lines &out, const QString &key, const QStringList &fields) {
                if (++encoded > 30)
                    throw std::bad_alloc();
                return real(out, key, fields);
            });
        JournalResult r;
        try {
            r = a.journal.SaveChangesClick();
        } catch (...) {
            QFAIL("the flush let an exception through");
        }
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QStringLiteral("memory")), qPrintable(r.error));
        QCOMPARE(readAll(m_path), before);
        QCOMPARE(a.journal.PendingChanges().size(), 50);
        QVERIFY(b.journal.ClockPanelClick().ok);
        QCOMPARE(b.table.Count(), 1);

        a.journal.setLineEncoder(real);
        QVERIFY(a.journal.SaveChangesClick().ok);
        QVERIFY(a.journal.PendingChanges().isEmpty());
        QVERIFY(a.journal.ClockPanelClick().ok);
        QVERIFY(a.moves.isEmpty());
        QCOMPARE(a.table.Count(), 51);
        QVERIFY(b.journal.ClockPanelClick().ok);
        QCOMPARE(b.lines(), a.lines());
        QCOMPARE(competitorLines(m_path).size(), 51);
    }

    void failedLoadKeepsMemory() {
        makeDatabase(2);
        Terminal a(m_path);
        a.table.SetFieldValue(0, Surname, QStringLiteral("Unsaved"));
        const QString bak = m_dir->filePath(QStringLiteral("event.bak"));
        QVERIFY(QFile::remove(bak));
        QVERIFY(QDir().mkdir(bak)); // the backup cannot be written
        const JournalResult r = a.journal.LoadAllClick();
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QStringLiteral("event.bak")), qPrintable(r.error));
        QCOMPARE(a.table.Count(), 2);
        QCOMPARE(a.table.FieldValue(0, Surname), QStringLiteral("Unsaved"));
    }

    // Opening another database whose load fails leaves the open one open, path included, with
    // what this terminal had not written yet: nothing of it can reach the other file.
    void failedLoadOfAnotherFileKeepsTheOpenOne_data() {
        QTest::addColumn<QString>("cause");
        QTest::newRow("backup cannot be written") << "backup";
        QTest::newRow("file missing") << "missing";
    }
    void failedLoadOfAnotherFileKeepsTheOpenOne() {
        QFETCH(QString, cause);
        makeDatabase(2);
        const QString other = m_dir->filePath(QStringLiteral("other.riridur"));
        {
            Terminal maker;
            maker.add(QStringLiteral("Other"));
            QVERIFY(maker.journal.OptimizationClick([&] { return other; }).ok);
        }
        if (cause == QLatin1String("missing"))
            QVERIFY(QFile::remove(other));
        else
            QVERIFY(QDir().mkdir(TEventJournal::backupPathFor(other)));
        const QByteArray otherBytes = readAll(other);

        Terminal a(m_path);
        const QString key = a.table.KeyAt(0);
        a.edit(key, QStringLiteral("Queued"), false);
        a.settings.eventTitle = QStringList{QStringLiteral("Title of the open event")};
        a.journal.setDatabasePath(other);
        QVERIFY(!a.journal.LoadAllClick().ok);
        QCOMPARE(a.journal.databasePath(), m_path);
        QCOMPARE(a.table.Count(), 2);
        QCOMPARE(a.journal.PendingChanges().size(), 1);

        QVERIFY(a.journal.SaveChangesClick().ok);
        QVERIFY(a.journal.OptimizationClick().ok);
        QCOMPARE(readAll(other), otherBytes);
        Terminal b(m_path);
        QCOMPARE(b.surnameOf(key), QStringLiteral("Queued"));
        QCOMPARE(b.settings.eventTitle, a.settings.eventTitle);
    }

    void backupPath_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("backup");
        QTest::newRow("extension") << "/srv/event.riridur"
                                   << "/srv/event.bak";
        QTest::newRow("two dots") << "/srv/spring.2026.riridur"
                                  << "/srv/spring.2026.bak";
        QTest::newRow("dot in folder only") << "/srv/v1.2/event"
                                            << "/srv/v1.2/event.bak";
        QTest::newRow("windows folder") << "C:\\ev.1\\event"
                                        << "C:\\ev.1\\event.bak";
    }
    void backupPath() {
        QFETCH(QString, database);
        QFETCH(QString, backup);
        QCOMPARE(TEventJournal::backupPathFor(database), backup);
    }

    // The open database's file has gone: a reload clears the table and keeps the path (another
    // path that does not exist is not taken, see above).
    void missingFileClearsTableAndSaysSo() {
        makeDatabase(1);
        Terminal a(m_path);
        QVERIFY(QFile::remove(m_path));
        const JournalResult r = a.journal.LoadAllClick();
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains(QStringLiteral("does not exist")));
        QCOMPARE(a.table.Count(), 0);
        QCOMPARE(a.journal.databasePath(), m_path);
        QVERIFY(!QFile::exists(m_path));
    }
};

QTEST_GUILESS_MAIN(TestEventJournal)
#include "test_eventjournal.moc"
