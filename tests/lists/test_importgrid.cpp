// The import grid (header, options, matching rules, combined names), the copy of the list, and a
// round trip of a copy edited and pasted back onto the database file.
#include "competitortable.h"
#include "eventfile.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "importgrid.h"
#include "listcopy.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Mode = ImportGrid::Mode;
using Option = ImportGrid::Option;
using TextTable::Rows;

// Mode and Option travel through QTest::addColumn, newRow and QFETCH in the data-driven tests
// below, which carry their values as meta types.
Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(Option)

namespace {

// Given to the grids as the caption that marks a key column, and to ListCopy::Text as the header
// of the keys it writes. The two have to agree, or a pasted copy would not be recognised as one
// made with keys.
const QString IndexCaption = QStringLiteral("Index");

// Takes UTF-8 because the literals hold Cyrillic text. Tests whose text is already a QString call
// TextTable::Read themselves.
Rows clip(const char *text) {
    return TextTable::Read(QString::fromUtf8(text), TextTable::ClipboardSeparator,
                           TextTable::Source::Clipboard);
}

// Four competitors: numbers 10, 7, 7 and none.
void fillTable(TCompetitorTable &table) {
    // Stored under c000000 to c000003. The two 7s let a test show which of several matches is
    // taken, and the last row holds single blanks, the form in which an empty field is stored.
    const QList<QStringList> rows = {{"10", "Ivanov", "Ivan"},
                                     {"7", "Petrov", "Petr"},
                                     {"7", "Sidorov", "Sidor"},
                                     {" ", " ", " "}};
    for (int i = 0; i < rows.size(); ++i) {
        // The record is created first because SetFieldValue works on a row, and AddBlankRecord
        // returns the row where the key was placed.
        const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(i));
        table.SetFieldValue(row, QStringLiteral("NUMBER"), rows[i][0]);
        table.SetFieldValue(row, QStringLiteral("SURNAME"), rows[i][1]);
        table.SetFieldValue(row, QStringLiteral("NAME"), rows[i][2]);
    }
}

// Collects the keys of the rows the import queues, in the order told.
ImportGrid::QueueRows queueKeys(const TCompetitorTable &table, QStringList &keys) {
    // Both captures are references, so the table and the list must outlive the returned function.
    // The keys are read during the call because a row number holds only until the next insertion,
    // which may move rows; first = 4 and count = 2 give rows 4 and 5.
    return [&table, &keys](int first, int count) {
        for (int row = first; row < first + count; ++row)
            keys.append(table.KeyAt(row));
    };
}

QString fieldOf(const TCompetitorTable &table, const QString &key, const QString &field) {
    const int row = table.IndexOfKey(key);
    // A missing key gives a text different from the single blank of an empty field, so a
    // comparison that expects a blank still fails when the competitor does not exist.
    return row < 0 ? QStringLiteral("<none>") : table.FieldValue(row, field);
}

} // namespace

// The slots share only m_fields and build their own tables and grids, so none depends on another
// having run. A slot whose name ends in _data supplies the rows with which Qt Test calls the slot
// of the same name without that ending.
class TestImportGrid : public QObject {
    Q_OBJECT

    FieldLists m_fields;

private Q_SLOTS:
    // A copy made with "Index": the key column fixed, the header from the first line, the
    // header box locked, and only "Replace by index".
    void indexCopyForcesReplaceByIndex() {
        ImportGrid grid(m_fields, IndexCaption);
        grid.prepare(clip("Index\tNumber\tSurname\r\nc000001\t7\tPetrova\r\n"));
        QVERIFY(grid.hasFixedColumn());
        QVERIFY(grid.headerIncluded());
        QVERIFY(!grid.headerIncludedEnabled());
        // Row 0 is the grid's own header, so two pasted lines make three rows at first. show()
        // then lifts the first line into the header and leaves two, with the data starting at row
        // 1.
        QCOMPARE(grid.rowCount(), 3);
        grid.show();
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.headerCell(2), QStringLiteral("Surname"));
        QCOMPARE(grid.cell(1, 0), QStringLiteral("c000001"));
        // The first member of an Option tells whether the choice is available, the second whether
        // it is the one taken.
        QCOMPARE(grid.indexOption(), (Option{true, true}));
        QCOMPARE(grid.addOption(), (Option{false, false}));
        QCOMPARE(grid.numberOption(), (Option{false, false}));
        QCOMPARE(grid.mode(), Mode::ByIndex);
        // The fixed column keeps its header; the chooser's pick does not reach it.
        grid.setHeaderCell(0, QStringLiteral("Club"));
        QCOMPARE(grid.headerCell(0), QStringLiteral("Index"));
        // Add is not available here, so the request is dropped and the mode stays as it was.
        grid.setMode(Mode::Add);
        QCOMPARE(grid.mode(), Mode::ByIndex);
    }

    void headerLineMovesRows() {
        ImportGrid grid(m_fields, IndexCaption);
        // The lines have two, three and one cells; the widest decides the column count, so the
        // grid gets three columns and the shorter lines are filled up with empty cells.
        grid.prepare(clip("Number\tSurname\r\n5\tA\tx\r\n6\r\n"));
        QVERIFY(!grid.hasFixedColumn());
        QVERIFY(grid.headerIncludedEnabled());
        grid.show();
        QCOMPARE(grid.columnCount(), 3);
        QCOMPARE(grid.rowCount(), 3);
        QCOMPARE(grid.mode(), Mode::ByNumber);
        QCOMPARE(grid.cell(2, 1), QString()); // a short row's missing cells are empty

        // Without the header line the first line becomes data again: the header plus three lines
        // make four rows, "Number" moves down to row 1, and the header cells fall back to "-".
        grid.setHeaderIncluded(false);
        QCOMPARE(grid.rowCount(), 4);
        for (int c = 0; c < 3; ++c)
            QCOMPARE(grid.headerCell(c), QStringLiteral("-"));
        QCOMPARE(grid.cell(1, 0), QStringLiteral("Number"));
        // With "-" in all three columns nothing is mapped any more, so the number column no longer
        // speaks for ByNumber and Add is proposed.
        grid.evaluateOptions();
        QCOMPARE(grid.mode(), Mode::Add);

        grid.setHeaderIncluded(true);
        QCOMPARE(grid.rowCount(), 3);
        QCOMPARE(grid.headerCell(0), QStringLiteral("Number"));
        QCOMPARE(grid.cell(1, 1), QStringLiteral("A"));
        QCOMPARE(grid.cell(2, 0), QStringLiteral("6"));

        // At least two columns, even for one field a row.
        grid.prepare(clip("a\r\nb\r\n"));
        QCOMPARE(grid.columnCount(), 2);
    }

    void options_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<Option>("add");
        QTest::addColumn<Option>("byNumber");
        QTest::addColumn<Option>("byIndex");
        QTest::addColumn<Option>("byPerson");
        // "available" can be chosen but is not proposed. In the rows below an index column shuts
        // out the other three choices wherever it stands, a number column is proposed before Add,
        // and "by person" needs a surname column, since a name alone does not offer it. Captions
        // match without regard to case.
        const Option on{true, true}, off{false, false}, available{true, false};
        QTest::newRow("no number") << "Surname\tClub" << on << off << off << available;
        QTest::newRow("number") << "Surname\tNumber" << available << on << off << available;
        QTest::newRow("number in lower case") << "number\tClub" << available << on << off << off;
        QTest::newRow("index not first") << "Number\tindex" << off << off << on << off;
        QTest::newRow("index with a surname") << "index\tSurname" << off << off << on << off;
        QTest::newRow("name alone") << "Name\tClub" << on << off << off << off;
        QTest::newRow("nothing mapped") << "foo\tbar" << on << off << off << off;
    }
    void options() {
        QFETCH(QString, header);
        QFETCH(Option, add);
        QFETCH(Option, byNumber);
        QFETCH(Option, byIndex);
        QFETCH(Option, byPerson);
        ImportGrid grid(m_fields, IndexCaption);
        // The single data line "1", "2" keeps the grid from being empty; its values play no part
        // in the options, which follow from the header.
        grid.prepare(TextTable::Read(QString(header + QStringLiteral("\r\n1\t2\r\n")), u'\t',
                                     TextTable::Source::Clipboard));
        grid.show();
        QCOMPARE(grid.addOption(), add);
        QCOMPARE(grid.numberOption(), byNumber);
        QCOMPARE(grid.indexOption(), byIndex);
        QCOMPARE(grid.personOption(), byPerson);
        // "foo" and "bar" are no field captions, so that row alone leaves both columns unmapped.
        QCOMPARE(grid.anyColumnMapped(), header != QLatin1String("foo\tbar"));
    }

    // A name column holding both names allows "by person"; the choice stays while it does.
    void personOptionFollowsCombinedNames() {
        ImportGrid grid(m_fields, IndexCaption);
        grid.prepare(clip("Name\tClub\r\nAnna Petrova\tOka\r\n"));
        grid.show();
        // A Name column by itself does not tell the surname, so "by person" is off until the cells
        // are declared to hold both names.
        QCOMPARE(grid.personOption(), (Option{false, false}));
        grid.setCombinedNames(true);
        grid.setMode(Mode::ByPerson);
        QCOMPARE(grid.mode(), Mode::ByPerson);
        // Mapping another column evaluates the options again. ByPerson is still allowed, so the
        // user's choice must survive and not be replaced by the proposed mode.
        grid.setHeaderCell(1, QStringLiteral("Region"));
        QCOMPARE(grid.mode(), Mode::ByPerson);
        // Now the condition for ByPerson is gone, so the mode cannot stay and falls back to Add.
        grid.setCombinedNames(false);
        QCOMPARE(grid.mode(), Mode::Add);
    }

    // A column mapped by the chooser enables the option it brings; "-" takes it away again.
    void chooserPickEvaluatesOptions() {
        ImportGrid grid(m_fields, IndexCaption);
        grid.prepare(clip("7\tSeven\r\n"));
        grid.setHeaderIncluded(false);
        grid.evaluateOptions();
        QCOMPARE(grid.chooserItems().size(), 15);
        QCOMPARE(grid.chooserItems().first(), QStringLiteral("-"));
        // An unmapped column answers -1 and Number answers 0, so 0 is a real field and must not be
        // read as "none".
        QCOMPARE(grid.fieldOfColumn(0), -1);
        grid.setHeaderCell(0, QStringLiteral("Number"));
        QCOMPARE(grid.fieldOfColumn(0), 0);
        QCOMPARE(grid.mode(), Mode::ByNumber);
        grid.setMode(Mode::Add);
        QCOMPARE(grid.mode(), Mode::Add);
        grid.setMode(Mode::ByIndex); // disabled: nothing changes
        QCOMPARE(grid.mode(), Mode::Add);
        grid.setHeaderCell(0, QStringLiteral("-"));
        QCOMPARE(grid.numberOption(), (Option{false, false}));
    }

    void matching_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Mode>("chosen");       // None: as the window proposes
        QTest::addColumn<QList<int>>("counts"); // added, updated, skipped
        QTest::addColumn<int>("total");
        QTest::addColumn<QStringList>("expected"); // "key FIELD value"
        // The rows come in another order than the table's and are still matched by key. The text
        // has no Name column, so the stored "Petr" has to stay.
        QTest::newRow("by index: same competitors updated")
            << "Index\tNumber\tSurname\r\nc000001\t8\tPetrova\r\nc000000\t10\tIvanova\r\n"
            << Mode::None << QList<int>{0, 2, 0} << 4
            << QStringList{"c000001 NUMBER 8", "c000001 SURNAME Petrova", "c000000 SURNAME Ivanova",
                           "c000001 NAME Petr"};
        // c000777 has the form of a key, so a competitor is made under exactly that key although
        // the table ends at c000003. The other five first cells are no keys: no "c", a capital
        // "C", five digits, a blank, and a letter among the digits. "C000001" must not reach
        // c000001, whose surname stays.
        QTest::newRow("by index: unknown key made, non-keys skipped")
            << "Index\tSurname\r\nc000777\tNew\r\n123\tX\r\nC000001\tY\r\nc12345\tZ\r\n \tW\r\n"
               "c00000a\tV\r\n"
            << Mode::None << QList<int>{1, 0, 5} << 5
            << QStringList{"c000777 SURNAME New", "c000001 SURNAME Petrov"};
        // 7 belongs to c000001 and c000002, and only the first is updated. The blank and the empty
        // number add competitors and do not match c000003, whose number is blank too; 4 + 3 added
        // = 7.
        QTest::newRow("by number: first in table order; unknown and empty numbers add")
            << "Number\tSurname\r\n7\tSeven\r\n99\tNew\r\n \tBlank\r\n\tEmpty\r\n"
            << Mode::None << QList<int>{3, 1, 0} << 7
            << QStringList{"c000001 SURNAME Seven", "c000002 SURNAME Sidorov",
                           "c000003 SURNAME  ",     "c000004 NUMBER 99",
                           "c000005 SURNAME Blank", "c000006 SURNAME Empty"};
        QTest::newRow("by number in a lower-case column")
            << "surname\tnumber\r\nIvanov-2\t10\r\n"
            << Mode::None << QList<int>{0, 1, 0} << 4 << QStringList{"c000000 SURNAME Ivanov-2"};
        // The first 99 adds c000004 and the second finds it, so there is one addition and one
        // update, and the later surname wins.
        QTest::newRow("by number: a competitor added by an earlier row is matched")
            << "Number\tSurname\r\n99\tA\r\n99\tB\r\n"
            << Mode::None << QList<int>{1, 1, 0} << 5 << QStringList{"c000004 SURNAME B"};
        QTest::newRow("by number: cells trimmed before matching")
            << "Number\tSurname\r\n 7 \tSeven\r\n10 \tTen\r\n"
            << Mode::None << QList<int>{0, 2, 0} << 4
            << QStringList{"c000001 SURNAME Seven", "c000000 SURNAME Ten", "c000001 NUMBER 7"};
        // Lines without any text are passed over and do not count as skipped. A line with a blank
        // number but a surname is different: the case above shows it being added.
        QTest::newRow("by number: empty lines skipped")
            << "Number\tSurname\r\n\r\n99\tNew\r\n \t \r\n\r\n"
            << Mode::None << QList<int>{1, 0, 0} << 5 << QStringList{"c000004 SURNAME New"};
        QTest::newRow("add: empty lines and blank rows skipped")
            << "Surname\tClub\r\nA\tOka\r\n\r\n\t\r\n  \t \r\nB\r\n\r\n"
            << Mode::None << QList<int>{2, 0, 0} << 6
            << QStringList{"c000004 SURNAME A", "c000005 SURNAME B"};
        // A match also stores the row's own spelling, so the surname becomes "IVANOV", while the
        // number 10, which the text does not hold, stays.
        QTest::newRow("by person: same names without regard to case, the rest added")
            << "Surname\tName\tClub\r\nIVANOV\tivan\tOka\r\nPetrova\tAnna\tLynx\r\n"
            << Mode::ByPerson << QList<int>{1, 1, 0} << 5
            << QStringList{"c000000 TEAM Oka", "c000000 SURNAME IVANOV", "c000000 NUMBER 10",
                           "c000004 SURNAME Petrova"};
        QTest::newRow("add chosen over a number column")
            << "Number\tSurname\r\n7\tSeven\r\n"
            << Mode::Add << QList<int>{1, 0, 0} << 5
            << QStringList{"c000001 SURNAME Petrov", "c000004 SURNAME Seven"};
        // The lines hold text, so they are not blank and each makes a competitor, though no cell
        // has a field to go to.
        QTest::newRow("add with nothing mapped: empty competitors")
            << "foo\tbar\r\n1\t2\r\n3\t4\r\n"
            << Mode::None << QList<int>{2, 0, 0} << 6
            << QStringList{"c000004 NUMBER  ", "c000005 SURNAME  "};
        QTest::newRow("add: a short row stores empty values")
            << "Club\tSurname\tName\r\nOka\tA\r\nLynx\tB\tC\r\n"
            << Mode::None << QList<int>{2, 0, 0} << 6
            << QStringList{"c000004 TEAM Oka", "c000004 SURNAME A", "c000004 NAME  ",
                           "c000005 NAME C"};
    }
    void matching() {
        QFETCH(QString, text);
        QFETCH(Mode, chosen);
        QFETCH(QList<int>, counts);
        QFETCH(int, total);
        QFETCH(QStringList, expected);
        TCompetitorTable table;
        fillTable(table);
        ImportGrid grid(m_fields, IndexCaption);
        grid.prepare(TextTable::Read(text, u'\t', TextTable::Source::Clipboard));
        grid.show();
        // None keeps the mode proposed by show(). A choice is set only after show(), because the
        // options rest on the header it fills, and a mode they do not allow is ignored.
        if (chosen != Mode::None)
            grid.setMode(chosen);
        QStringList queued;
        const ImportGrid::Result r = grid.apply(table, queueKeys(table, queued));
        QCOMPARE((QList<int>{r.added, r.updated, r.skipped}), counts);
        QCOMPARE(table.Count(), total);
        // The import queues once for each stored row, while the key lists name a competitor once.
        // With 99 given twice, c000004 is queued two times, yet addedKeys holds it once and
        // changedKeys not at all: 2 queued, 1 distinct key.
        QCOMPARE(queued.size(), r.added + r.updated);
        QCOMPARE(r.addedKeys.size() + r.changedKeys.size(),
                 QSet<QString>(queued.begin(), queued.end()).size());
        for (const QString &e : expected) {
            const QString key = e.section(u' ', 0, 0), field = e.section(u' ', 1, 1);
            // Everything after the second blank is the value, so "c000004 NUMBER" followed by two
            // blanks expects a value of one blank, the stored form of an empty field.
            QCOMPARE(fieldOf(table, key, field), e.section(u' ', 2));
        }
    }

    // By person: surname, name and birth year meet without regard to case and with "ё" as "е";
    // the first competitor in table order is updated; a person added is found by later rows.
    void byPerson() {
        TCompetitorTable table;
        const QList<QStringList> people = {{"Фёдоров", "Пётр", "1985"},
                                           {"Фёдоров", "Пётр", "1990"},
                                           {"Фёдоров", "Пётр", "1990"},
                                           {"Иванов", "Иван", " "}};
        for (int i = 0; i < people.size(); ++i) {
            const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(i));
            table.SetFieldValue(row, QStringLiteral("SURNAME"), people[i][0]);
            table.SetFieldValue(row, QStringLiteral("NAME"), people[i][1]);
            table.SetFieldValue(row, QStringLiteral("BORNYEAR"), people[i][2]);
        }
        ImportGrid grid(m_fields, IndexCaption);
        // With the year set to 2027, the two-digit years in the text below are taken as 85 = 1985
        // and 03 = 2003.
        grid.setThisYear(2027);
        grid.prepare(clip("Surname\tName\tBornYear\tClub\r\n"
                          "фЕДОРОВ\tПетр\t85\tA\r\n"
                          "ФЕДОРОВ \tпётр\t1990\tB\r\n"
                          "Иванов\tИван\t\tC\r\n"
                          "Иванов\tИван\t1990\tD\r\n"
                          "Новиков\tН\t03\tE\r\n"
                          "новиков\tн\t2003\tF\r\n"));
        grid.show();
        grid.setMode(Mode::ByPerson);
        const ImportGrid::Result r = grid.apply(table, [](int, int) {});
        // Rows one to three update c000000, c000001 and c000003, the last because an empty year
        // meets a blank one. "Иванов" with 1990 finds no such year and is added as c000004, and
        // "Новиков" as c000005. The last row finds c000005 again, which makes the fourth update.
        QCOMPARE((QList<int>{r.added, r.updated, r.skipped}), (QList<int>{2, 4, 0}));
        // c000005 was added and then updated by this same import, so it is listed among the added
        // keys only.
        QCOMPARE(r.changedKeys, (QStringList{"c000000", "c000001", "c000003"}));
        QCOMPARE(r.addedKeys, (QStringList{"c000004", "c000005"}));
        // c000002 equals c000001 in all three fields but comes later, so its club stays blank. The
        // last club is "F" because the sixth row overwrote the "E" of the fifth.
        const QStringList clubs = {"A", "B", " ", "C", "D", "F"};
        for (int row = 0; row < table.Count(); ++row)
            QCOMPARE(table.FieldValue(row, QStringLiteral("TEAM")), clubs[row]);
        QCOMPARE(table.FieldValue(0, QStringLiteral("BORNYEAR")), QStringLiteral("1985"));
        QCOMPARE(table.FieldValue(5, QStringLiteral("BORNYEAR")), QStringLiteral("2003"));
    }

    // Start times and birth years stored in their one form; a row whose cell is none is refused
    // with its text row (the header is row 1) and counted as skipped; empty rows are not counted.
    void startTimesAndBirthYears() {
        TCompetitorTable table;
        ImportGrid grid(m_fields, IndexCaption);
        grid.setThisYear(2027);
        grid.prepare(clip("Number\tSurname\tStart\tBornYear\r\n"
                          "1\tA\t9:05\t85\r\n"
                          "2\tB\t9.05\t1990\r\n"
                          "\r\n"
                          "3\tC\t10:00:00\t1x\r\n"
                          "4\tD\t 9:45:30 \t12.03.2003\r\n"
                          "5\tE\t\t\r\n"));
        grid.show();
        grid.setMode(Mode::Add);
        const ImportGrid::Result r = grid.apply(table, [](int, int) {});
        QCOMPARE((QList<int>{r.added, r.updated, r.skipped}), (QList<int>{3, 0, 2}));
        using Refused = ImportGrid::RefusedRow;
        // Row numbers are those of the pasted text: the header is 1, "9.05" stands in row 3, the
        // empty line takes up row 4 without being reported, and "1x" stands in row 5.
        QCOMPARE(r.refused, (QList<Refused>{{3, "START", "9.05"}, {5, "BORNYEAR", "1x"}}));
        // Times are filled up to two-digit hours and seconds, a full date gives only its year, and
        // blanks around a cell are dropped. The two refused rows store nothing, not even their
        // valid cells, so only numbers 1, 4 and 5 are in the table.
        const QStringList stored[] = {
            {"1", "09:05:00", "1985"}, {"4", "09:45:30", "2003"}, {"5", " ", " "}};
        QCOMPARE(table.Count(), 3);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(table.FieldValue(row, QStringLiteral("NUMBER")), stored[row][0]);
            QCOMPARE(table.FieldValue(row, QStringLiteral("START")), stored[row][1]);
            QCOMPARE(table.FieldValue(row, QStringLiteral("BORNYEAR")), stored[row][2]);
        }
        // Without the header line the rows count from the first: the header's "Start" is no time.
        grid.setHeaderIncluded(false);
        grid.setHeaderCell(2, QStringLiteral("Start"));
        // The old header line is now data and its "Start" is refused as row 1. value(0) gives a
        // default entry when the list is empty, so a missing refusal fails the comparison and does
        // not read past the end.
        QCOMPARE(grid.apply(table, [](int, int) {}).refused.value(0).textRow, 1);
    }

    // Every import says which numbers an added or changed competitor now shares.
    void sharedNumbersAreTold() {
        TCompetitorTable table;
        fillTable(table);
        ImportGrid grid(m_fields, IndexCaption);
        grid.prepare(clip("Number\tSurname\r\n10\tNew\r\n11\tEleven\r\n"));
        grid.show();
        grid.setMode(Mode::Add);
        // The new competitor shares 10 with c000000. c000001 and c000002 share 7 as well, but this
        // import touched neither, so 7 is not told.
        QCOMPARE(grid.apply(table, [](int, int) {}).sharedNumbers, QStringList{"10"});
        grid.setMode(Mode::ByNumber);
        // The table keeps the two competitors just added. By number, 10 updates c000000, which
        // still shares its number with the added one, while 11 belongs to one competitor only.
        QCOMPARE(grid.apply(table, [](int, int) {}).sharedNumbers, QStringList{"10"});
        grid.prepare(clip("Number\tSurname\r\n12\tTwelve\r\n"));
        grid.show();
        QCOMPARE(grid.apply(table, [](int, int) {}).sharedNumbers, QStringList());
    }

    // A long list: every row lands in its own record, in row order, under keys that follow the
    // table's last one.
    void longAddListKeepsRowOrder() {
        // This constant hides the type alias Rows inside the function, which is why the next line
        // spells out TextTable::Rows.
        constexpr int Rows = 30000;
        TextTable::Rows rows{
            {QStringLiteral("Surname"), QStringLiteral("Club"), QStringLiteral("Phone")}};
        for (int i = 0; i < Rows; ++i) {
            rows.append({QStringLiteral("S%1").arg(i), i % 2 ? QStringLiteral(" Oka ") : QString(),
                         QString::number(i * 7)});
        }
        TCompetitorTable table;
        fillTable(table);
        ImportGrid grid(m_fields, IndexCaption);
        grid.prepare(rows);
        grid.show();
        QStringList queued;
        const ImportGrid::Result r = grid.apply(table, queueKeys(table, queued));
        QCOMPARE(r.added, Rows);
        QCOMPARE(table.Count(), Rows + 4);
        // However the import groups its rows into calls, the queued ranges taken together must
        // give the added keys in the same order, without gaps or repeats.
        QCOMPARE(queued, r.addedKeys);
        for (int i = 0; i < Rows; ++i) {
            const int row = 4 + i;
            QCOMPARE(table.KeyAt(row), TCompetitorTable::keyForNumber(4 + i));
            // Starting from a blank record also proves that the unmapped fields were left alone.
            // Positions 2, 4 and 11 are surname, club and phone; for i = 1 they hold "S1", "Oka"
            // without its blanks, and "7".
            QStringList expected = table.blankRecord();
            expected[2] = QStringLiteral("S%1").arg(i);
            expected[4] = i % 2 ? QStringLiteral("Oka") : QStringLiteral(" ");
            expected[11] = QString::number(i * 7);
            QCOMPARE(table.Fields(row), expected);
        }
    }

    // Past "c999999" a new key sorts before the older ones: the rows are then stored one by
    // one, each where its key belongs, and every one is queued.
    void addListPastSixDigitKeys() {
        TCompetitorTable table;
        table.AddBlankRecord(QStringLiteral("c999998"));
        ImportGrid grid(m_fields, IndexCaption);
        grid.prepare(clip("Surname\r\nA\r\nB\r\nC\r\n"));
        grid.show();
        QStringList queued;
        const ImportGrid::Result r = grid.apply(table, queueKeys(table, queued));
        const QStringList added = {"c999999", "c1000000", "c1000001"};
        QCOMPARE(r.addedKeys, added);
        QCOMPARE(queued, added);
        QCOMPARE(table.Count(), 4);
        // Keys are ordered as text, so "c1000000" comes before "c999998" and takes row 0, moving
        // the older rows down. A row range told for several such rows at once would name the wrong
        // competitors.
        QCOMPARE(table.KeyAt(0), QStringLiteral("c1000000"));
        QCOMPARE(fieldOf(table, "c999999", "SURNAME"), QStringLiteral("A"));
        QCOMPARE(fieldOf(table, "c1000001", "SURNAME"), QStringLiteral("C"));
        // The next key follows the highest number, not the last row: that row is c999999, and
        // counting on from it would give c1000000 a second time.
        QCOMPARE(table.NewCompetitorKey(), QStringLiteral("c1000002"));
    }

    // A record shorter than the layout (a line of an older file) cannot take a start time: the
    // row stops the import before any of its texts are stored, so the table never holds a
    // change that was not queued.
    void rowThatDoesNotFitChangesNothing() {
        TCompetitorTable table;
        // Twelve fields reach up to position 11. The surname at position 2 would fit and the start
        // time would not, so storing cell by cell would leave a half-changed record.
        table.StoreRecord(QStringLiteral("c000009"), QStringList(12, QStringLiteral("x")));
        ImportGrid grid(m_fields, IndexCaption);
        grid.prepare(clip("Index\tSurname\tStart\r\nc000009\tNew\t10:00:00\r\n"));
        grid.show();
        QStringList queued;
        QVERIFY_THROWS_EXCEPTION(CompetitorIndexError, grid.apply(table, queueKeys(table, queued)));
        // The whole record is compared, so a surname stored before the exception would show up
        // here.
        QCOMPARE(table.Fields(0), QStringList(12, QStringLiteral("x")));
        QVERIFY(queued.isEmpty());
    }

    void combinedNames_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("name");
        // In a Surname column the first word is the surname and the rest is the name. In a Name
        // column the order is reversed, so "Anna Petrova" gives the surname "Petrova".
        QTest::newRow("surname column, three words") << "Surname"
                                                     << "Ivanov Petr Sergeevich"
                                                     << "Ivanov"
                                                     << "Petr Sergeevich";
        // A single word is the surname whichever column holds it: never a vacancy.
        QTest::newRow("surname column, one word") << "Surname"
                                                  << "Cher"
                                                  << "Cher"
                                                  << " ";
        QTest::newRow("surname column, blanks first") << "Surname"
                                                      << "  Петров  Пётр "
                                                      << "Петров"
                                                      << "Пётр";
        QTest::newRow("surname column, one word in blanks") << "Surname"
                                                            << "  Петров "
                                                            << "Петров"
                                                            << " ";
        QTest::newRow("name column, two words") << "Name"
                                                << "Anna Petrova"
                                                << "Petrova"
                                                << "Anna";
        QTest::newRow("name column, one word") << "Name"
                                               << "Anna"
                                               << "Anna"
                                               << " ";
    }
    void combinedNames() {
        QFETCH(QString, column);
        QFETCH(QString, cell);
        QFETCH(QString, surname);
        QFETCH(QString, name);
        TCompetitorTable table;
        ImportGrid grid(m_fields, IndexCaption);
        // The rows are built directly, header first, without going through the text reader. The
        // Club column shows that splitting the names leaves other cells where they belong.
        grid.prepare({{column, QStringLiteral("Club")}, {cell, QStringLiteral("Oka")}});
        grid.show();
        grid.setCombinedNames(true);
        grid.apply(table, [](int, int) {});
        QCOMPARE(table.Count(), 1);
        QCOMPARE(table.FieldValue(0, QStringLiteral("SURNAME")), surname);
        QCOMPARE(table.FieldValue(0, QStringLiteral("NAME")), name);
        QCOMPARE(table.FieldValue(0, QStringLiteral("TEAM")), QStringLiteral("Oka"));
    }

    void exportChoice() {
        const ExportFieldChoice start;
        // Item 0 is "Index" and item n + 1 is field n, so items 0 to 12 are the index and the
        // fields 0 to 11; the items after them start without a tick.
        for (int item = 0; item < ExportFieldChoice::ItemCount; ++item)
            QCOMPARE(start.ticked(item), item <= 12);
        QString error;
        const auto chosen =
            ExportFieldChoice::fromNames({"SURNAME", "index", "NUMBER"}, m_fields, &error);
        QVERIFY(chosen);
        QVERIFY(chosen->indexTicked());
        // The fields come back in field order and not in the order the names were given: NUMBER is
        // 0 and SURNAME is 2.
        QCOMPARE(chosen->tickedFields(), (QList<int>{0, 2}));
        // Names must be the fields' keys in their exact spelling. The caption "Surname" is
        // refused, the result is empty, and the error text quotes the offending name.
        QVERIFY(!ExportFieldChoice::fromNames({"NUMBER", "Surname"}, m_fields, &error));
        QVERIFY(error.contains(QLatin1String("Surname")));
    }

    void copyText() {
        TCompetitorTable table;
        fillTable(table);
        // Not in table order, so the expected texts show that the copy follows the order of the
        // keys it is given.
        const QStringList keys = {QStringLiteral("c000002"), QStringLiteral("c000000")};
        ExportFieldChoice onlyIndex;
        for (int item = 1; item < ExportFieldChoice::ItemCount; ++item)
            onlyIndex.setTicked(item, false);
        QCOMPARE(ListCopy::Text(table, keys, m_fields, onlyIndex, IndexCaption, u'\t'),
                 QStringLiteral("Index\r\nc000002\r\nc000000\r\n"));
        ExportFieldChoice none = onlyIndex;
        none.setTicked(0, false);
        // With nothing ticked the header and both competitors still produce a line each, which
        // makes three empty lines.
        QCOMPARE(ListCopy::Text(table, keys, m_fields, none, IndexCaption, u'\t'),
                 QStringLiteral("\r\n\r\n\r\n"));
        ExportFieldChoice some = none;
        some.setTicked(5, true); // Club
        some.setTicked(3, true); // Surname
        table.SetFieldValue(0, QStringLiteral("TEAM"), QStringLiteral("Nord; Süd"));
        // Columns follow the field order although Club was ticked first. "Nord; Süd" contains the
        // separator and is therefore quoted, while an empty club is written as its stored single
        // blank.
        QCOMPARE(ListCopy::Text(table, keys, m_fields, some, IndexCaption, u';'),
                 QStringLiteral("Surname;Club\r\nSidorov; \r\nIvanov;\"Nord; Süd\"\r\n"));
    }

    // A list copied with "Index", edited as text and pasted back: the same competitors change,
    // none is added, and the database file holds the change.
    void copyEditPasteRoundTrip() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("event.riridur"));
        {
            // The inner block ends the first journal before a second one works on the same file.
            // The pump, table and settings are declared ahead of the journal that uses them, so
            // they are destroyed after it.
            SleepingPump pump;
            TCompetitorTable table;
            TEventSettings settings;
            TEventJournal journal(table, settings, pump);
            fillTable(table);
            QVERIFY(journal.OptimizationClick([&] { return path; }).ok);
        }
        SleepingPump pump;
        TCompetitorTable table;
        TEventSettings settings;
        TEventJournal journal(table, settings, pump);
        journal.setDatabasePath(path);
        QVERIFY(journal.LoadAllClick().ok);
        QStringList keys;
        for (int row = 0; row < table.Count(); ++row)
            keys.append(table.KeyAt(row));

        QString text =
            ListCopy::Text(table, keys, m_fields, ExportFieldChoice(), IndexCaption, u'\t');
        QVERIFY(text.startsWith(QLatin1String("Index\tNumber\tClass\tSurname\tName\tClub")));
        QVERIFY(text.contains(QLatin1String("\tSidorov\t")));
        // The tabs on both sides limit the replacement to a whole cell, and the next one is tied
        // to the key so that no other 10 is changed.
        text.replace(QLatin1String("\tSidorov\t"), QStringLiteral("\tСидорова\t"));
        text.replace(QLatin1String("c000000\t10\t"), QLatin1String("c000000\t12\t"));

        ImportGrid grid(m_fields, IndexCaption);
        grid.prepare(TextTable::Read(text, u'\t', TextTable::Source::Clipboard));
        grid.show();
        QCOMPARE(grid.mode(), Mode::ByIndex);
        // The journal is told the changed rows while the import runs; without this callback
        // SaveChangesClick would have no queued rows to write.
        const ImportGrid::Result r =
            grid.apply(table, [&](int first, int count) { journal.queueChanges(first, count); });
        QCOMPARE(r.added, 0);
        // All four pasted rows count as updated, including the two whose text was not edited,
        // since a row with a known key is an update whatever it changes.
        QCOMPARE(r.updated, 4);
        QVERIFY(journal.SaveChangesClick().ok);

        // Reads the file into a table of its own, so the checks below see what was saved and not
        // what is still in memory.
        const EventFile reread(path);
        QVERIFY(reread.loaded);
        const TCompetitorTable &fresh = reread.table;
        QCOMPARE(fresh.Count(), 4);
        QCOMPARE(fieldOf(fresh, "c000002", "SURNAME"), QStringLiteral("Сидорова"));
        QCOMPARE(fieldOf(fresh, "c000000", "NUMBER"), QStringLiteral("12"));
        QCOMPARE(fieldOf(fresh, "c000001", "SURNAME"), QStringLiteral("Petrov"));
        // The empty number must come through the copy, the paste and the file as the same single
        // blank.
        QCOMPARE(fieldOf(fresh, "c000003", "NUMBER"), QStringLiteral(" "));
    }
};

// Needs no GUI application: the pasted texts are literals or come from ListCopy, and neither
// widgets nor the system clipboard are used.
QTEST_GUILESS_MAIN(TestImportGrid)
#include "test_importgrid.moc"
