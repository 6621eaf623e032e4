// IOF XML 3.0 entry lists and start lists: every exported document valid against the standard's
// schema, export then import giving the same competitors, the standard's examples read as their
// persons, and bad documents refused with nothing taken from them.
#include "iofschema.h"

#include "competitortable.h"
#include "eventsettings.h"
#include "fieldlists.h"
#include "importgrid.h"
#include "iofxml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// These keys give the column order of the rows in fillEvent, and they are also the fields that the
// start list round trip compares. A key added here needs a cell in each of those rows, since they
// are indexed by the key's position.
const QStringList Keys = {"NUMBER",   "CLASS",   "SURNAME", "NAME", "TEAM",
                          "BORNYEAR", "COUNTRY", "START",   "ZABEG"};

// A fixed time keeps the expected creation time the same from run to run. It has no zone, so it is
// local time and its written offset depends on the machine.
const QDateTime Now(QDate(2026, 7, 1), QTime(12, 30, 15));

// Competitors that try the writer: markup characters, Cyrillic, blanks, a two-digit birth year,
// a class nobody else has, no start time, a start after midnight's wrap.
void fillEvent(TCompetitorTable &table) {
    // Tests address these competitors by row index: 0 is Wood, 1 is Martin with the two-digit
    // year, 3 is Lawson with the year that is no number. Moving a row breaks them. A field without
    // a value holds a single space, not an empty string.
    const QList<QStringList> rows = {
        {"101", "M21", "Wood", "George", "OC Back & Forth", "1985", "GBR", "10:00:00", "1"},
        {"102", "M21", "Martin", "Edgar", "<Bushmen> \"OC\"", "85", " ", "10:03:00", " "},
        {"7", "Ж21", "Ёлкина", "Анна", "Ока", " ", "RUS", "09:58:00", "2"},
        {" ", "M21", "Lawson", "Toni", " ", "19x5", " ", " ", " "},
        {"8", " ", " ", "Solo", " ", "2001", " ", "23:59:59", " "},
    };
    for (int i = 0; i < rows.size(); ++i) {
        // The numbers run from 1, so each row gets a key of its own. The returned index, not the
        // key, is what SetFieldValue takes.
        const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(i + 1));
        for (int f = 0; f < Keys.size(); ++f)
            table.SetFieldValue(row, Keys[f], rows[i][f]);
    }
}

// Keys come in row order. startListOrderAndTimes depends on this, because the class order of a
// start list follows the keys handed to the writer.
QStringList allKeys(const TCompetitorTable &table) {
    QStringList keys;
    for (int row = 0; row < table.Count(); ++row)
        keys.append(table.KeyAt(row));
    return keys;
}

// The date is passed on as text just as a user might type it, so tests can try several spellings
// or leave it empty. Only the first schedule entry gets it.
IofXml::EventInfo eventOf(const QString &date = QStringLiteral("30.07.2026")) {
    TEventSettings settings;
    settings.eventTitle = {"Summer Cup", "Day races"};
    settings.schedule[0].date = date;
    return IofXml::EventInfo::of(settings, Now.date());
}

// Applies read rows to `table` in the mode the import window starts with.
ImportGrid::Result import(TCompetitorTable &table, const TextTable::Rows &rows,
                          const FieldLists &fields) {
    // No mode is set between show and apply, so the rows are applied in whatever mode the grid has
    // picked by itself.
    ImportGrid grid(fields, QStringLiteral("Index"));
    grid.prepare(rows);
    grid.show();
    return grid.apply(table, [](int, int) {});
}

// One line per competitor of the fields that `keys` names, sorted (keys differ after import).
QStringList competitors(const TCompetitorTable &table, const QStringList &keys) {
    // Equal lines are kept, so two lists match only when the number of competitors matches as well
    // as their fields.
    QStringList lines;
    for (int row = 0; row < table.Count(); ++row) {
        QStringList fields;
        for (const QString &key : keys)
            fields.append(table.FieldValue(row, key));
        lines.append(fields.join(u'|'));
    }
    lines.sort();
    return lines;
}

// The standard's example files are looked for in the folder that holds the schema. The folder may
// lack them, so the caller checks that the file exists.
QString exampleDir() {
    return QFileInfo(IofSchema::schemaPath()).absolutePath();
}

// The shape of each person element for the bad-document fixtures.
QByteArray
entryList(const QByteArray &body, const QByteArray &root = "EntryList",
          const QByteArray &attributes = "xmlns=\"http://www.orienteering.org/datastandard/3.0\" "
                                         "iofVersion=\"3.0\"") {
    // The body goes in after a minimal Event, and nothing follows the closing root tag. The "cut
    // off" fixture counts on that when it chops a fixed number of bytes from the end.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " " + attributes +
           "><Event><Name>E</Name></Event>" + body + "</" + root + ">";
}

// This person has a surname and a given name but no class, club or number, so a read of it yields
// just the two columns Surname and Name.
const QByteArray OnePerson =
    "<PersonEntry><Person><Name><Family>A</Family><Given>B</Given></Name></Person></PersonEntry>";

} // namespace

// Qt Test runs each private slot as a test, and a slot with the same name plus _data supplies its
// rows. The writer tests fill a TCompetitorTable and search the bytes written, the reader tests
// feed small hand-made documents to IofXml::Read, and the round trip joins the two through
// ImportGrid. Each test builds its own table, so they share no state except the TZ variable that
// startOffsetConverted changes for a moment.
class TestIofXml : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exportValidates_data() {
        QTest::addColumn<bool>("startList");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("empty");
        QTest::newRow("start list") << true << "30.07.2026" << false;
        QTest::newRow("start list, no event date") << true << "" << false;
        QTest::newRow("start list of nobody") << true << "2026-07-30" << true;
        QTest::newRow("entry list") << false << "30/07/2026" << false;
        QTest::newRow("entry list of nobody") << false << "" << true;
    }
    void exportValidates() {
        IOF_SKIP_WITHOUT_SCHEMA();
        QFETCH(bool, startList);
        QFETCH(QString, date);
        QFETCH(bool, empty);
        TCompetitorTable table;
        fillEvent(table);
        // For a document of nobody the table stays full and only the key list is empty, since the
        // keys say who is to be written.
        const QStringList keys = empty ? QStringList() : allKeys(table);
        const QByteArray doc = startList ? IofXml::WriteStartList(table, keys, eventOf(date), Now)
                                         : IofXml::WriteEntryList(table, keys, eventOf(date), Now);
        // The validator returns its complaint as text, so an empty string means valid, and a
        // failure prints the reason.
        QCOMPARE(IofSchema::validate(doc), QString());
        QVERIFY(doc.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(doc.contains("iofVersion=\"3.0\""));
        QVERIFY(doc.contains("creator=\"Orvanta terminal\""));
        // The expected text is built with DateTimeText because the offset of a local time differs
        // between machines. The format itself is checked against literal texts in dateTimeText.
        QVERIFY(
            doc.contains(QByteArray("createTime=\"" + IofXml::DateTimeText(Now).toUtf8() + "\"")));
        // Dots, slashes and the ISO form must all come out as the same ISO date. With an empty
        // event date the element must be missing.
        QCOMPARE(doc.contains("<Date>2026-07-30</Date>"), !date.isEmpty());
        if (!empty) {
            QVERIFY(doc.contains("<Family>Ёлкина</Family>"));
            QVERIFY(doc.contains("<Name>OC Back &amp; Forth</Name>"));
            // The table knows only a year while the document needs a full date, so the first of
            // January of that year stands in for it.
            QVERIFY(doc.contains("<BirthDate>1985-01-01</BirthDate>"));
            QVERIFY(!doc.contains("19x5"));
        }
    }

    // The validator itself turns down a document the schema does not allow, so the test above
    // can fail.
    void validatorRefusesInvalid() {
        IOF_SKIP_WITHOUT_SCHEMA();
        QVERIFY(!IofSchema::validate(entryList("<PersonEntry/>")).isEmpty());
        // The same wrapper with a complete person passes, so the refusal above is due to the empty
        // PersonEntry and not to the Event or the root around it.
        QCOMPARE(IofSchema::validate(entryList(OnePerson)), QString());
    }

    void startListOrderAndTimes() {
        TCompetitorTable table;
        fillEvent(table);
        const QByteArray doc = IofXml::WriteStartList(table, allKeys(table), eventOf(), Now);
        // M21 comes first (first in the keys), Ж21 after; Lawson, without a time, last in M21.
        const qsizetype m21 = doc.indexOf("<Name>M21</Name>");
        // indexOf gives -1 for a text that is missing, and -1 would pass the comparison below, so
        // the class is first shown to be there.
        QVERIFY(m21 > 0);
        QVERIFY(m21 < doc.indexOf("<Name>Ж21</Name>"));
        QVERIFY(doc.indexOf("Wood") < doc.indexOf("Martin"));
        QVERIFY(doc.indexOf("Martin") < doc.indexOf("Lawson"));
        // Lawson stands after Ёлкина in the table but is written before her class, so competitors
        // are gathered by class. Her 09:58 is earlier than any start in M21, so classes are not
        // ordered by time.
        QVERIFY(doc.indexOf("Lawson") < doc.indexOf("<Name>Ж21</Name>"));
        // Martin's 10:03:00 is joined with the event date, 30 July 2026, and taken as local time.
        const QDateTime start(QDate(2026, 7, 30), QTime(10, 3));
        QVERIFY(doc.contains(
            QByteArray("<StartTime>" + IofXml::DateTimeText(start).toUtf8() + "</StartTime>")));
        QVERIFY(doc.contains("<BibNumber>102</BibNumber>"));
        // The text searched for has no opening bracket, so it matches the element with or without
        // a namespace prefix. The 2 is the ZABEG value of Ёлкина, the one row that holds it.
        QVERIFY(doc.contains("StartGroup>2</"));
    }

    void dateTimeText_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");
        QTest::newRow("east") << 3 * 3600 << "2026-07-30T10:00:00+03:00";
        // UTC is written as a numeric offset, not as the letter Z.
        QTest::newRow("utc") << 0 << "2026-07-30T10:00:00+00:00";
        // The offset is -12600 seconds, which is three and a half hours west. The sign must appear
        // once, in front of the hours, and not again at the minutes.
        QTest::newRow("west, half hour") << -(3 * 3600 + 1800) << "2026-07-30T10:00:00-03:30";
    }
    void dateTimeText() {
        QFETCH(int, offset);
        QFETCH(QString, text);
        // The time carries its own offset, so the result does not depend on the zone of the
        // machine.
        const QDateTime t(QDate(2026, 7, 30), QTime(10, 0), QTimeZone(offset));
        QCOMPARE(IofXml::DateTimeText(t), text);
    }

    void parseDate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("iso") << "2026-07-30" << QDate(2026, 7, 30);
        QTest::newRow("dots") << " 30.07.2026 " << QDate(2026, 7, 30);
        // Single digits are accepted for day and month, and the two-digit year 26 is read as 2026.
        QTest::newRow("short dots") << "3.7.26" << QDate(2026, 7, 3);
        QTest::newRow("slashes") << "30/7/2026" << QDate(2026, 7, 30);
        // The day comes first, so 2.5 is the second of May. The year is the one passed to
        // ParseDate.
        QTest::newRow("no year: this year's") << "2.5" << QDate(2026, 5, 2);
        QTest::newRow("no year, slash") << "02/05" << QDate(2026, 5, 2);
        // A day that does not exist gives a null date and is not carried over into March.
        QTest::newRow("no such day") << "31.02" << QDate();
        QTest::newRow("words") << "next Sunday" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void parseDate() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(IofXml::ParseDate(text, 2026), date);
    }

    // Export then import into an empty event gives the same competitors: every field a start
    // list carries, and the person fields of an entry list.
    void exportImportRoundTrip_data() {
        QTest::addColumn<bool>("startList");
        QTest::addColumn<QStringList>("compared");
        QTest::newRow("start list") << true << Keys;
        // NUMBER, START and ZABEG are left out here because they do not come back from an entry
        // list.
        QTest::newRow("entry list")
            << false << QStringList{"CLASS", "SURNAME", "NAME", "TEAM", "BORNYEAR", "COUNTRY"};
    }
    void exportImportRoundTrip() {
        QFETCH(bool, startList);
        QFETCH(QStringList, compared);
        TCompetitorTable table;
        fillEvent(table);
        // Two-digit years come back with their century; a text that is no year is not written.
        table.SetFieldValue(1, QStringLiteral("BORNYEAR"), QStringLiteral("1985"));
        table.SetFieldValue(3, QStringLiteral("BORNYEAR"), QStringLiteral(" "));
        const QByteArray doc = startList
                                   ? IofXml::WriteStartList(table, allKeys(table), eventOf(), Now)
                                   : IofXml::WriteEntryList(table, allKeys(table), eventOf(), Now);
        const FieldLists fields;
        const IofXml::ReadResult read = IofXml::Read(doc, fields, 1);
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(read.persons, table.Count());
        TCompetitorTable copy;
        const ImportGrid::Result applied = import(copy, read.rows, fields);
        // The target table starts empty, so nobody can be matched, and all five are added,
        // including Lawson who has no number.
        QCOMPARE(applied.added, table.Count());
        // Fields missing from the document must read as a single space again after the import, as
        // they did in the source table, or the joined lines would differ.
        QCOMPARE(competitors(copy, compared), competitors(table, compared));
        // An entry list carries no bib numbers or start times.
        if (!startList)
            QCOMPARE(competitors(copy, {"NUMBER", "START"}), QStringList(table.Count(), " | "));
    }

    // A second import of the start list, matched by number, changes the competitors it names
    // and adds the one without a number again.
    void reimportByNumber() {
        TCompetitorTable table;
        fillEvent(table);
        // The document is written before the start time is changed, so it still holds Wood's
        // 10:00:00. The import has to bring that value back over the 11:11:11 set below.
        const QByteArray doc = IofXml::WriteStartList(table, allKeys(table), eventOf(), Now);
        const FieldLists fields;
        table.SetFieldValue(0, QStringLiteral("START"), QStringLiteral("11:11:11"));
        const IofXml::ReadResult read = IofXml::Read(doc, fields, 1);
        ImportGrid grid(fields, QStringLiteral("Index"));
        grid.prepare(read.rows);
        grid.show();
        // The test never sets a mode; this pins the one the grid starts with for rows that carry
        // numbers.
        QCOMPARE(grid.mode(), ImportGrid::Mode::ByNumber);
        const ImportGrid::Result applied = grid.apply(table, [](int, int) {});
        // Numbers 101, 102, 7 and 8 are found in the table and count as updated even where no
        // field differs. Lawson has no number to match, so a second Lawson is added.
        QCOMPARE(applied.updated, 4);
        QCOMPARE(applied.added, 1);
        QCOMPARE(table.FieldValue(0, QStringLiteral("START")), QStringLiteral("10:00:00"));
    }

    void examplesImportAsTheirPersons_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("persons");
        QTest::newRow("entry list")
            << "EntryList1.xml" << QStringList{"Class", "Surname", "Name", "Club"}
            << QStringList{"Men Elite|Wood|George|OC Back and Forth",
                           "Men Elite|Martin|Edgar|Bushmen OC", "Open|Lawson|Toni|"};
        // Start times are shown on this machine's clock.
        const auto local = [](const char *iso) {
            // The examples are written at +01:00, so the expected time moves with the machine's
            // zone. On a computer at UTC, 10:00:00+01:00 becomes 09:00:00.
            return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate)
                .toLocalTime()
                .toString(QStringLiteral("HH:mm:ss"));
        };
        // The header holds Number and Start here because this file carries them. Lawson has no
        // number, so that line begins with an empty cell.
        QTest::newRow("start list")
            << "StartList1.xml"
            << QStringList{"Number", "Class", "Surname", "Name", "Club", "Start"}
            << QStringList{
                   "101|Men Elite|Wood|George|OC Back and Forth|" +
                       local("2011-07-30T10:00:00+01:00"),
                   "102|Men Elite|Martin|Edgar|Bushmen OC|" + local("2011-07-30T10:03:00+01:00"),
                   "|Open|Lawson|Toni|Doubtful Direction|" + local("2011-07-30T10:20:00+01:00")};
    }
    void examplesImportAsTheirPersons() {
        QFETCH(QString, file);
        QFETCH(QStringList, header);
        QFETCH(QStringList, persons);
        const QString path = QDir(exampleDir()).filePath(file);
        if (!QFileInfo::exists(path))
            QSKIP(qPrintable(QStringLiteral("the example %1 is not there").arg(path)));
        const IofXml::ReadResult read = IofXml::ReadFile(path, FieldLists(), 1);
        QVERIFY2(read.ok, qPrintable(read.error));
        // value(0) gives an empty row when nothing was read, so the comparison fails cleanly
        // instead of indexing past the end.
        QCOMPARE(read.rows.value(0), header);
        QStringList got;
        for (const QStringList &row : read.rows.mid(1))
            got.append(row.join(u'|'));
        // The lines are not sorted, so the persons must also come in the order of the document.
        QCOMPARE(got, persons);
    }

    // A start list of several races gives the current day's start, else the first one.
    void startOfTheCurrentDay_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("number");
        QTest::newRow("day 2") << 2 << "202";
        QTest::newRow("day 1") << 1 << "101";
        // No Start has race number 3, so the first Start of the person is used, which gives 101.
        QTest::newRow("no race of day 3") << 3 << "101";
    }
    void startOfTheCurrentDay() {
        QFETCH(int, day);
        QFETCH(QString, number);
        // The second Start also holds a BibNumber of another namespace inside Extensions. If the
        // reader went by local names alone, day 2 could give 9 instead of 202.
        const QByteArray doc = entryList(
            "<ClassStart><Class><Name>M</Name></Class><PersonStart><Person><Name><Family>A"
            "</Family><Given>B</Given></Name></Person>"
            "<Start raceNumber=\"1\"><BibNumber>101</BibNumber></Start>"
            "<Start raceNumber=\"2\"><BibNumber>202</BibNumber>"
            "<Extensions><Other xmlns=\"urn:x\"><BibNumber>9</BibNumber></Other></Extensions>"
            "</Start></PersonStart></ClassStart>",
            "StartList");
        const IofXml::ReadResult read = IofXml::Read(doc, FieldLists(), day);
        QVERIFY2(read.ok, qPrintable(read.error));
        // Neither Start has a StartTime, so there is no Start column at all.
        QCOMPARE(read.rows.value(0), QStringList({"Number", "Class", "Surname", "Name"}));
        QCOMPARE(read.rows.value(1), QStringList({number, "M", "A", "B"}));
    }

    void badDocumentsRefused_data() {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<QString>("error");
        QTest::newRow("not XML") << QByteArray("Number;Surname\r\n1;Wood\r\n") << "well-formed";
        QTest::newRow("empty") << QByteArray() << "well-formed";
        // The closing root tag takes 12 bytes, so chopping 14 also cuts the last two of the
        // PersonEntry end tag.
        QTest::newRow("cut off") << entryList(OnePerson).chopped(14) << "well-formed";
        // One whole person comes before the break, so this row tells whether persons already read
        // are dropped when the error is met later.
        QTest::newRow("broken after a person")
            << entryList(OnePerson + "<PersonEntry><Person>") << "well-formed";
        QTest::newRow("another root") << entryList(OnePerson, "ResultList") << "root element";
        QTest::newRow("wrong namespace")
            << entryList(OnePerson, "EntryList",
                         "xmlns=\"http://www.orienteering.org/datastandard/2.0\" "
                         "iofVersion=\"3.0\"")
            << "namespace";
        QTest::newRow("no namespace")
            << entryList(OnePerson, "EntryList", "iofVersion=\"3.0\"") << "namespace";
        QTest::newRow("wrong version")
            << entryList(OnePerson, "EntryList",
                         "xmlns=\"http://www.orienteering.org/datastandard/3.0\" "
                         "iofVersion=\"2.0.3\"")
            << "iofVersion";
        // One person over the limit is the smallest number that must be refused.
        QTest::newRow("too many persons")
            << entryList(OnePerson.repeated(IofXml::MaxPersons + 1)) << "persons";
        // The inner elements alone reach MaxDepth, and the root and Extensions around them take
        // the nesting past it. Each is closed again, so depth is the only fault.
        QTest::newRow("nested too deep")
            << entryList(OnePerson + QByteArray("<Extensions>") +
                         QByteArray("<a xmlns=\"urn:x\">").repeated(IofXml::MaxDepth) +
                         QByteArray("</a>").repeated(IofXml::MaxDepth) + "</Extensions>")
            << "nested";
        // Entities b, c and d each repeat the one before 16 times, so one reference to d stands
        // for 4096 copies of a, and the eight in Name for 32768. The document itself is small, so
        // the size limit would not stop it.
        QTest::newRow("entity bomb")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE EntryList [<!ENTITY a "
                          "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                          "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                          "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                          "]><EntryList xmlns=\"http://www.orienteering.org/datastandard/3.0\" "
                          "iofVersion=\"3.0\"><Event><Name>&d;&d;&d;&d;&d;&d;&d;&d;</Name>"
                          "</Event></EntryList>")
            << "well-formed";
        // The blanks alone fill the limit and the markup goes over it. Blanks between elements are
        // allowed, so size is the only reason to refuse.
        QTest::newRow("too large")
            << entryList(QByteArray(IofXml::MaxBytes, ' ') + OnePerson) << "larger than 64 MB";
    }
    void badDocumentsRefused() {
        QFETCH(QByteArray, doc);
        QFETCH(QString, error);
        const IofXml::ReadResult read = IofXml::Read(doc, FieldLists(), 1);
        QVERIFY(!read.ok);
        // Only a fragment of the message is compared. It shows that the document was refused for
        // the intended reason and leaves the rest of the wording free.
        QVERIFY2(read.error.contains(error), qPrintable(read.error));
        QVERIFY(read.rows.isEmpty());
        QCOMPARE(read.persons, 0);
    }

    // Relay lists: teams only are refused with their count, teams beside individuals counted
    // and left out.
    void relayTeams_data() {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("persons");
        QTest::addColumn<int>("teams");
        // The team has a full person inside it. That person must not be counted or turned into a
        // row, which the mixed lists below show.
        const QByteArray team = "<TeamEntry><Name>Ока 1</Name><TeamEntryPerson><Person><Name>"
                                "<Family>A</Family><Given>B</Given></Name></Person>"
                                "<Leg>1</Leg></TeamEntryPerson></TeamEntry>";
        const QByteArray teamStart = "<TeamStart><Name>Ока 1</Name><TeamMemberStart><Person><Name>"
                                     "<Family>A</Family></Name></Person></TeamMemberStart>"
                                     "</TeamStart>";
        const QByteArray personStart = "<PersonStart><Person><Name><Family>C</Family></Name>"
                                       "</Person></PersonStart>";
        QTest::newRow("entry list of teams") << entryList(team + team) << false << 0 << 2;
        QTest::newRow("start list of teams")
            << entryList("<ClassStart><Class><Name>R</Name></Class>" + teamStart + "</ClassStart>",
                         "StartList")
            << false << 0 << 1;
        // Three teams with a member each and one individual entry give one person and three teams,
        // so the members are left out of the count.
        QTest::newRow("mixed entry list")
            << entryList(team + OnePerson + team + team) << true << 1 << 3;
        QTest::newRow("mixed start list")
            << entryList("<ClassStart><Class><Name>R</Name></Class>" + teamStart + personStart +
                             "</ClassStart>",
                         "StartList")
            << true << 1 << 1;
    }
    void relayTeams() {
        QFETCH(QByteArray, doc);
        QFETCH(bool, ok);
        QFETCH(int, persons);
        QFETCH(int, teams);
        const IofXml::ReadResult read = IofXml::Read(doc, FieldLists(), 1);
        QCOMPARE(read.ok, ok);
        QCOMPARE(read.persons, persons);
        if (ok) {
            QCOMPARE(read.teams, teams);
            // The first row is the header, so there is one row more than there are persons.
            QCOMPARE(read.rows.size(), persons + 1);
            return;
        }
        // A refused list reports its team count in the arguments of the notice, which also carries
        // a label apart from the error text.
        QCOMPARE(read.notice.label, QStringLiteral("ImportRelayOnly"));
        QCOMPARE(read.notice.args, QStringList{QString::number(teams)});
        QVERIFY2(read.error.contains(QLatin1String("relay lists are not supported")),
                 qPrintable(read.error));
    }

    // The namespace some programs write with "https" is the standard's.
    void secureNamespaceRead() {
        // Only the scheme differs from the standard's namespace. Another version in the address is
        // still refused, as badDocumentsRefused shows.
        const IofXml::ReadResult read = IofXml::Read(
            entryList(OnePerson, "EntryList",
                      "xmlns=\"https://www.orienteering.org/datastandard/3.0\" iofVersion=\"3.0\""),
            FieldLists(), 1);
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(read.rows, (TextTable::Rows{{"Surname", "Name"}, {"A", "B"}}));
    }

    // Start times at another offset than this computer's are converted, and the import says so.
    void startOffsetConverted_data() {
        QTest::addColumn<QByteArray>("zone"); // the TZ of this computer
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("noted"); // the file's offset and this computer's
        // TZ follows the POSIX rule, where the sign is the reverse of the usual one: UTC0 is UTC,
        // MSK-3 is three hours east and NST3:30 is three and a half hours west.
        QTest::newRow("a computer on UTC")
            << QByteArray("UTC0") << "07:05:00" << QStringList{"+03:00", "+00:00"};
        QTest::newRow("a computer at +03:00") << QByteArray("MSK-3") << "10:05:00" << QStringList();
        // 10:05 at +03:00 is 07:05 UTC, and three and a half hours less is 03:35.
        QTest::newRow("a computer at -03:30")
            << QByteArray("NST3:30") << "03:35:00" << QStringList{"+03:00", "-03:30"};
    }
    void startOffsetConverted() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, start);
        QFETCH(QStringList, noted);
        const QByteArray before = qgetenv("TZ");
        // The zone has to be set before Read, since that is where start times are converted to
        // local time.
        qputenv("TZ", zone);
        const QByteArray doc =
            entryList("<ClassStart><Class><Name>M</Name></Class><PersonStart><Person><Name>"
                      "<Family>A</Family></Name></Person><Start><StartTime>"
                      "2026-07-30T10:05:00+03:00</StartTime></Start></PersonStart></ClassStart>",
                      "StartList");
        const IofXml::ReadResult read = IofXml::Read(doc, FieldLists(), 1);
        // TZ is set back before the checks, because a failing check returns from the function at
        // once and would leave the changed zone to the tests that follow.
        qputenv("TZ", before);
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(read.rows.value(1), (QStringList{"M", "A", start}));
        QCOMPARE(read.zone.args, noted);
        // When the file and the computer have the same offset nothing was shifted, so the note
        // must be empty.
        QCOMPARE(read.zone.isEmpty(), noted.isEmpty());
    }

    // Nationality is written for a three-letter country code only: the field may hold a
    // qualification.
    void nationalityOnlyForCountryCodes() {
        TCompetitorTable table;
        // Only the first value qualifies. КМС has three letters but they are Cyrillic, rus is
        // lower case, MS is too short and RUSS too long, and the last is blank.
        const QStringList countries = {"RUS", "КМС", "rus", "MS", "RUSS", " "};
        for (int i = 0; i < countries.size(); ++i) {
            const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(i));
            table.SetFieldValue(row, QStringLiteral("SURNAME"), QStringLiteral("S%1").arg(i));
            table.SetFieldValue(row, QStringLiteral("COUNTRY"), countries[i]);
        }
        const QByteArray doc = IofXml::WriteEntryList(table, allKeys(table), eventOf(), Now);
        // The tag is searched without its closing bracket because the code attribute follows the
        // name. An end tag begins with a slash and is not counted.
        QCOMPARE(doc.count("<Nationality"), 1);
        QVERIFY(doc.contains("<Nationality code=\"RUS\">RUS</Nationality>"));
        QVERIFY(!doc.contains("КМС"));
    }

    // The limit is tried on the file's size before anything is read into memory.
    void hugeFileRefusedUnread() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize gives the file its length, one byte over the limit, with no need to build that
        // much data in memory.
        QVERIFY(file.resize(IofXml::MaxBytes + 1));
        file.close();
        const IofXml::ReadResult read = IofXml::ReadFile(path, FieldLists(), 1);
        QVERIFY(!read.ok);
        // The file holds no XML at all, so a parser would have complained about its form. The size
        // message shows that the limit was tried first.
        QVERIFY2(read.error.contains(QStringLiteral("larger than")), qPrintable(read.error));
    }
};

// The tests need no window system, so the program runs with a core application only. The moc file
// is included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestIofXml)
#include "test_iofxml.moc"
