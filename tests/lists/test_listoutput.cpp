// Printed competitor lists without painting: groups, order, cells, the title block, the HTML
// text and the settings kept per list type.
#include "listoutput.h"
#include "printfixture.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

using S = ListOutputSettings;

QStringList headings(const QList<ListGroup> &groups) {
    QStringList out;
    for (const ListGroup &g : groups)
        out.append(g.heading);
    return out;
}

// Ids are what `make` takes as its tick list, so the result can be handed straight back to it. The
// blank group's id is the empty string, while its heading is "(blank)".
QStringList ids(const QList<ListGroup> &groups) {
    QStringList out;
    for (const ListGroup &g : groups)
        out.append(g.id);
    return out;
}

// The first cell of every line of every group, "|" between groups.
QString firstCells(const ListDocument &doc) {
    QStringList groups;
    for (const ListGroup &g : doc.groups) {
        QStringList cells;
        for (const auto &line : g.lines)
            cells.append(line.value(0).text);
        // A line without cells gives an empty text here, since `value(0)` falls back to a default
        // cell. Competitors are joined by commas, so two groups of two and one of one read as
        // "5,7|9,3|4".
        groups.append(cells.join(u','));
    }
    return groups.join(u'|');
}

QStringList texts(const QList<ListCell> &cells) {
    QStringList out;
    for (const ListCell &c : cells)
        out.append(c.text);
    return out;
}

// Builds one field of a list layout. Alignment and width keep the defaults of `S::Field`; tests
// that need others set them on the result. The separator belongs to the gap after the field, so
// the one given to SURNAME decides how the next field is attached to it.
S::Field field(const char *key, S::Separator separator = S::NewCell, bool caps = false) {
    S::Field f;
    f.key = QLatin1String(key);
    f.separator = separator;
    f.caps = caps;
    return f;
}

} // namespace

// `m_table` and `m_event` are filled once and then shared by the tests, so a test must not change
// them. One that has to alter a competitor, such as `htmlHoldsHeadingsAndRows`, fills a table of
// its own.
class TestListOutput : public QObject {
    Q_OBJECT

    TCompetitorTable m_table;
    TEventSettings m_event;
    QStringList m_shown;

private Q_SLOTS:
    // Qt Test runs this once, before the first test function. The shown list holds key 4 before
    // key 1, and the "shown list as it stands" row expects the numbers in that order, 4 then 3.
    void initTestCase() {
        fillPrintEvent(m_table, m_event);
        m_shown = {TCompetitorTable::keyForNumber(4), TCompetitorTable::keyForNumber(1)};
    }

    // Each row gives a list type, the group headings in order, and the competitor numbers in the
    // form `firstCells` writes them. The numbers pin two orders at once: that of the groups and
    // that of the lines within a group.
    void groupsOfEachType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QString>("numbers");
        // Class groups ignore case and keep the first spelling; blank groups come last.
        QTest::newRow("class, start time order")
            << int(S::ByClass) << QStringList{"M21", "W21", "(blank)"}
            << QStringLiteral("5,7|9,3|4");
        // Groups are whole minutes: 5, 9 and 3 share 10:01, while 7 stands alone at 10:02.
        // Competitor 4 has no start time and so falls into the blank group, which comes last here
        // as well.
        QTest::newRow("start minute")
            << int(S::ByStartTime) << QStringList{"10:01", "10:02", "(blank)"}
            << QStringLiteral("5,9,3|7|4");
        // Lynx gives 4 before 3 because its lines follow the surname; ordering by number would
        // turn them round. The blank group holds 5 alone, the competitor without a club that
        // `lineCells` relies on.
        QTest::newRow("club, by surname") << int(S::ByClub) << QStringList{"Lynx", "Oka", "(blank)"}
                                          << QStringLiteral("4,3|9,7|5");
        QTest::newRow("shown list as it stands")
            << int(S::Shown) << QStringList{"Shown list"} << QStringLiteral("4,3");
    }
    // Goes through both halves of `ListMaker`: `groupsOf` offers the groups, and `make` builds the
    // document from the ids ticked among them. Here all the offered groups are ticked, so the
    // document must hold them in the same order.
    void groupsOfEachType() {
        QFETCH(int, type);
        QFETCH(QStringList, headings);
        QFETCH(QString, numbers);
        const ListMaker maker(m_table, m_event, QLocale(QLocale::English));
        const QList<ListGroup> groups = maker.groupsOf(S::Type(type), m_shown);
        // The fetched column is a local variable called `headings` too, which hides the helper
        // function; the leading `::` reaches the function.
        QCOMPARE(::headings(groups), headings);

        S settings = S::defaults(S::Type(type));
        // Numbers first, so that each line's first cell tells who it is.
        settings.fields.prepend(field("NUMBER"));
        const ListDocument doc = maker.make(settings, ids(groups), m_shown);
        QCOMPARE(firstCells(doc), numbers);
    }

    // Ticks one class out of the three groups the event has. The count of 2 is made up of
    // competitors 9 and 3, so lines of groups left unticked are neither printed nor counted.
    void onlyTickedGroups() {
        const ListMaker maker(m_table, m_event);
        const ListDocument doc = maker.make(S::defaults(S::ByClass), {QStringLiteral("W21")}, {});
        QCOMPARE(::headings(doc.groups), QStringList{QStringLiteral("W21")});
        QCOMPARE(doc.lineCount(), 2);
    }

    // The title block does not depend on the groups: `make` is called with no ids and still
    // returns its lines. Text and font are checked as a pair, because the font of the event's
    // title changes with its place in the block.
    void titleBlock() {
        const ListMaker maker(m_table, m_event);
        S settings = S::defaults(S::ByClass);
        settings.outputBy = S::Director;
        // Returns two parallel lists, the texts and the fonts of the same lines, so that entry i
        // of one belongs to entry i of the other.
        const auto block = [&maker](const S &s) {
            QStringList lines;
            QList<int> fonts;
            for (const ListTitleLine &t : maker.make(s, {}, {}).title) {
                lines.append(t.text);
                fonts.append(t.font);
            }
            return std::pair(lines, fonts);
        };
        // By default the event's title heads the list; the blank title line is left out; the
        // day line is the current day's.
        auto [lines, fonts] = block(settings);
        QCOMPARE(lines, (QStringList{"Spring cup", "Lynx club", "Middle, 02.05, Forest",
                                     "Output by: Ann Director"}));
        // With no title of the list's own, the event's title takes `TitleFont`, the font of the
        // top line.
        QCOMPARE(fonts, (QList<int>{S::TitleFont, S::OrganizersFont, S::DayFont, S::OutputFont}));
        // A title of the list's own comes first, the event's title under it.
        settings.title = QStringLiteral("Final");
        std::tie(lines, fonts) = block(settings);
        QCOMPARE(lines, (QStringList{"Final", "Spring cup", "Lynx club", "Middle, 02.05, Forest",
                                     "Output by: Ann Director"}));
        // "Final" now takes `TitleFont`, so "Spring cup" moves down to `EventTitleFont`; the lines
        // below keep their fonts. Five lines need five fonts, one more than before.
        QCOMPARE(fonts, (QList<int>{S::TitleFont, S::EventTitleFont, S::OrganizersFont, S::DayFont,
                                    S::OutputFont}));

        settings.title.clear();
        // With the title cleared above, the three switches off and nobody named as the one who
        // output the list, each source of a line is shut. The block must then be empty, not a row
        // of blank lines.
        settings.eventTitle = settings.organizers = settings.dayLine = false;
        settings.outputBy = S::Nobody;
        QVERIFY(maker.make(settings, {}, {}).title.isEmpty());
    }

    // "Title", the title box's old text, stands for no title; any other text is kept.
    void storedOldDefaultTitleIsNoTitle() {
        QCOMPARE(S::fromMap(S::ByClass, {{QStringLiteral("title"), QStringLiteral("Title")}}).title,
                 QString());
        QCOMPARE(S::fromMap(S::ByClass, {{QStringLiteral("title"), QStringLiteral("Cup")}}).title,
                 QStringLiteral("Cup"));
    }

    // Translated texts reach every part of the list that is not the event's own data: the
    // column headings (the field names), the blank group, the list name, the output line, the
    // shown list's heading and the footer's texts; a list name of the user's stays.
    void translatedTexts() {
        // Holds the texts looked up by their design wording. The field names are not among them:
        // they come from the `FieldLists` given to `translated`, which is why the column headings
        // have to be checked separately.
        const QHash<QString, QString> russian = {
            {QStringLiteral("(blank)"), QStringLiteral("(пусто)")},
            {QStringLiteral("Start list"), QStringLiteral("Стартовый протокол")},
            {QStringLiteral("Shown list"), QStringLiteral("Показанный список")},
            {QStringLiteral("Output by:"), QStringLiteral("Вывел:")},
            {QStringLiteral("Page %1 of %2"), QStringLiteral("Страница %1 из %2")}};
        // The lookup passes the design text as its own fallback, so a text missing from the table
        // stays in its original wording instead of turning blank.
        const ListTexts translated = ListTexts::translated(
            [&russian](const QString &design) { return russian.value(design, design); },
            FieldLists(FieldLists::DesignKeys,
                       QStringLiteral("Номер;Группа;Фамилия;Имя;Клуб;Регион;Год;Страна;"
                                      "Примечание;Взнос;Оплата;Телефон;Старт;Забег")));
        TCompetitorTable table;
        TEventSettings event;
        fillPrintEvent(table, event);
        const ListMaker maker(table, event, QLocale(), translated);
        S settings = S::defaults(S::ByClass);
        settings.outputBy = S::Director;
        // The empty string ticks the blank group, whose id stays empty in any language; only its
        // heading is translated. Without it the document would hold M21 alone and the check for
        // "(пусто)" would fail.
        const ListDocument doc = maker.make(settings, {QString(), QStringLiteral("M21")}, {});
        // Five headings for six fields: surname and name share a cell in the default class list,
        // and their translated names are joined by the same space as the values.
        QCOMPARE(texts(doc.columnHeadings),
                 (QStringList{"Номер", "Фамилия Имя", "Клуб", "Год", "Старт"}));
        QCOMPARE(doc.listName, QStringLiteral("Стартовый протокол"));
        QVERIFY(::headings(doc.groups).contains(QStringLiteral("(пусто)")));
        // The output line closes the title block. Only its beginning is compared, since the rest
        // is the director's name, which is event data and is not translated.
        QVERIFY(doc.title.constLast().text.startsWith(QStringLiteral("Вывел: ")));
        QCOMPARE(doc.texts.pageOf, QStringLiteral("Страница %1 из %2"));
        QCOMPARE(maker.groupsOf(S::Shown, {TCompetitorTable::keyForNumber(0)}).constFirst().heading,
                 QStringLiteral("Показанный список"));
        // The name starts with the default "Start list" but is not equal to it, so it counts as
        // the user's own and must come through untranslated.
        settings.listName = QStringLiteral("Start list 2");
        QCOMPARE(maker.make(settings, {}, {}).listName, QStringLiteral("Start list 2"));
    }

    // All rows print the same competitor, Brown Tom, number 5, whose club is blank. What changes
    // is how the fields are joined into cells and whether blanks are kept, so the empty TEAM value
    // shows where a separator goes when its field has no text.
    void lineCells_data() {
        QTest::addColumn<QList<S::Field>>("fields");
        QTest::addColumn<bool>("ignoreBlank");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("columnHeadings");
        const QList<S::Field> spaced = {field("SURNAME", S::Space), field("NAME"), field("TEAM"),
                                        field("NUMBER")};
        // Four fields make three cells, as the space after SURNAME pulls NAME into the same cell.
        // The blank club keeps an empty cell of its own, so number 5 stays third, under its
        // heading.
        QTest::newRow("space joins a cell") << spaced << false << QStringList{"Brown Tom", "", "5"}
                                            << QStringList{"Surname Name", "Club", "Number"};
        // The cells after a dropped one move up: the line has two cells and 5 is now the second.
        // The headings do not depend on a competitor's data and still number three.
        QTest::newRow("ignore blank drops the empty cell")
            << spaced << true << QStringList{"Brown Tom", "5"}
            << QStringList{"Surname Name", "Club", "Number"};
        // Without ignoring blanks, both separators around the empty club are written: BROWN, a
        // line break, nothing, a space, then Tom. That is why a space stands before Tom. Caps
        // apply to the value of that one field and leave its heading alone.
        QTest::newRow("new line in cell, caps")
            << QList<S::Field>{field("SURNAME", S::NewLineInCell, true), field("TEAM", S::Space),
                               field("NAME")}
            << false << QStringList{"BROWN\n Tom"} << QStringList{"Surname\nClub Name"};
        // Same fields as above, but the blank club goes together with the space that follows it.
        // The line break belongs to SURNAME and stays, giving Brown, a break and Tom. The heading
        // still names all three fields.
        QTest::newRow("blank inside a cell is skipped with its separator")
            << QList<S::Field>{field("SURNAME", S::NewLineInCell), field("TEAM", S::Space),
                               field("NAME")}
            << true << QStringList{"Brown\nTom"} << QStringList{"Surname\nClub Name"};
    }
    void lineCells() {
        QFETCH(QList<S::Field>, fields);
        QFETCH(bool, ignoreBlank);
        QFETCH(QStringList, cells);
        QFETCH(QStringList, columnHeadings);
        S settings = S::defaults(S::ByClub);
        settings.fields = fields;
        settings.ignoreBlank = ignoreBlank;
        // The tick list holds one id, the empty string, which is the blank club's group. This
        // choice is what makes the first line certain to be Brown's.
        const ListDocument doc =
            ListMaker(m_table, m_event, QLocale(QLocale::English)).make(settings, {""}, {});
        // `QCOMPARE` leaves the function when it fails, so `groups[0]` below is read only when
        // exactly one group exists.
        QCOMPARE(doc.groups.size(), 1); // the blank club: Brown alone
        QCOMPARE(texts(doc.groups[0].lines.value(0)), cells);
        QCOMPARE(texts(doc.columnHeadings), columnHeadings);
    }

    // A cell takes the alignment of its first field and the widths of all the fields it joins,
    // blank ones left out of the line included.
    void cellTakesAlignmentOfItsFirstFieldAndWidthOfAll() {
        // NUMBER forms a column of its own; SURNAME, TEAM and NAME join into a second one, since
        // the separators after the first two do not start a new cell. Their widths add up to 40 +
        // 25 + 30 = 95 mm.
        S settings = S::defaults(S::ByClass);
        S::Field number = field("NUMBER");
        number.align = S::Right;
        number.widthMm = 12;
        S::Field surname = field("SURNAME");
        surname.separator = S::Space;
        surname.widthMm = 40;
        S::Field club = field("TEAM");
        club.separator = S::NewLineInCell;
        club.widthMm = 25;
        S::Field name = field("NAME");
        name.widthMm = 30;
        settings.fields = {number, surname, club, name};
        settings.ignoreBlank = true;
        const ListDocument doc = ListMaker(m_table, m_event).make(settings, {"", "M21"}, {});
        const ListCell cell = doc.groups[0].lines[0][0];
        QCOMPARE(cell.align, S::Right);
        QCOMPARE(cell.widthMm, 12);
        // The heading has the same 95 mm as the cells below it, so the columns line up down the
        // page.
        QCOMPARE(doc.columnHeadings[1].widthMm, 95);
        // Brown of M21 has a blank club: his cell joins surname and name alone, as wide.
        QStringList joined;
        for (const ListGroup &g : doc.groups) {
            for (const QList<ListCell> &line : g.lines) {
                // The width must not depend on the data. Brown's cell leaves out the 25 mm club,
                // and if it shrank to 70 mm, any column after it would be out of place on his
                // line.
                QCOMPARE(line.value(1).widthMm, 95);
                joined.append(line.value(1).text);
            }
        }
        QVERIFY2(joined.contains(QStringLiteral("Brown Tom")), qPrintable(joined.join(u'|')));
        // The full case of the join: a space after the surname and a line break after the club.
        // For Brown the break disappears with the blank club, which leaves the space after his
        // surname.
        QVERIFY(joined.contains(QStringLiteral("Ivanov Oka\nPetr")));
    }

    // Fills its own table because it overwrites a surname. The new one holds `<`, `>` and `&`,
    // characters that would break the markup if they were written unescaped.
    void htmlHoldsHeadingsAndRows() {
        TCompetitorTable table;
        TEventSettings event;
        fillPrintEvent(table, event);
        table.SetFieldValue(0, QStringLiteral("SURNAME"), QStringLiteral("<Ivanov & Co>"));
        const ListMaker maker(table, event);
        const ListDocument doc = maker.make(S::defaults(S::ByClass), {"M21", "W21"}, {});
        const QString html = listToHtml(doc);
        QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
        QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        QVERIFY(html.contains(QStringLiteral("<h1>Spring cup</h1>")));
        QVERIFY(html.contains(QStringLiteral("<h2>Start list</h2>")));
        QCOMPARE(html.count(QStringLiteral("<h3>")), 2);
        QVERIFY(html.indexOf(QStringLiteral("<h3>M21</h3>")) <
                html.indexOf(QStringLiteral("<h3>W21</h3>")));
        // Counts the body rows alone, two for each class: rows of headings are built from `<th>`
        // and do not match this text.
        QCOMPARE(html.count(QStringLiteral("<tr><td")), 4);
        QCOMPARE(html.count(QStringLiteral(">Number</th>")), 2); // per group
        // The escaping applies to the value and leaves the joining intact: the surname is still
        // followed by a space and the name Petr.
        QVERIFY(html.contains(QStringLiteral("&lt;Ivanov &amp; Co&gt; Petr")));
        QVERIFY(html.contains(QStringLiteral("text-align:right")));
    }

    // Saves the settings of one list type and loads them through a second `QSettings` on the same
    // file. A value that `save` or `load` forgets comes back as its default, so it is caught only
    // if it was changed from that default here; a new setting needs a line of its own below.
    void settingsKeptPerType() {
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        S byTime = S::defaults(S::ByStartTime);
        byTime.title = QStringLiteral("Start officials");
        byTime.ignoreBlank = true;
        byTime.outputBy = S::Secretary;
        byTime.sortKeys = {QStringLiteral("NUMBER")};
        // An INI file uses commas to separate list items, so this checks that a font description
        // full of commas comes back as a single string.
        byTime.fonts[S::ListFont] = QStringLiteral("DejaVu Sans,12,-1,5,700,0,0,0,0,0");
        byTime.fields[0].widthMm = 33;
        byTime.fields[0].caps = true;
        byTime.fields[1].separator = S::NewLineInCell;
        byTime.fields[1].align = S::Center;
        byTime.save(store);
        // Writes the pending changes to the file before the second object opens it.
        store.sync();

        QSettings again(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        QCOMPARE(S::load(again, S::ByStartTime), byTime);
        // Nothing was stored for this type, so it must load as plain defaults. Values leaking over
        // from the start time list would show here.
        QCOMPARE(S::load(again, S::ByClass), S::defaults(S::ByClass));
    }

    // Stored settings can hold values that no longer make sense, and each is dealt with by itself.
    // An unknown number falls back to the default, a bad list entry is dropped, and the good
    // entries around it are kept.
    void damagedSettingsKeepDefaults() {
        QVariantMap map;
        map.insert(QStringLiteral("outputBy"), 7);
        // The unknown NOPE is dropped, and so is the second CLASS: a key can sort a list only
        // once. One key remains.
        map.insert(QStringLiteral("sort"), QStringList{"NOPE", "CLASS", "CLASS"});
        map.insert(QStringLiteral("fields"),
                   QStringList{"TEAM:30:1:2:1", "NOPE:1:0:0:0", "CLASS:x:0:0:0", "NAME:10:3:0:0"});
        // Of the four fields only TEAM survives. NOPE is no known key, CLASS has a letter where a
        // number belongs, and NAME carries a 3 that is out of range. A field with one bad part is
        // dropped whole, not repaired.
        const S s = S::fromMap(S::ByClub, map);
        QCOMPARE(s.outputBy, S::Nobody);
        QCOMPARE(s.sortKeys, QStringList{QStringLiteral("CLASS")});
        QCOMPARE(s.fields.size(), 1);
        QCOMPARE(s.fields[0].key, QStringLiteral("TEAM"));
        QCOMPARE(s.fields[0].separator, S::Space);
        QCOMPARE(s.fields[0].align, S::Right);
        QVERIFY(s.fields[0].caps);
        // A setting absent from the map keeps the default of its own list type.
        QCOMPARE(s.listName, S::defaults(S::ByClub).listName);
    }
};

// Starts without a GUI application: lists are only built here, not painted. The include below
// brings in the code that moc generates for a `Q_OBJECT` class declared in a source file.
QTEST_GUILESS_MAIN(TestListOutput)
#include "test_listoutput.moc"
