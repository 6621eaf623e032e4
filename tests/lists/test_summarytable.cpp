/*
 * Checks the summary grid, which crosses two competitor fields and counts or lists the competitors
 * in each cell, and the way clicks on it filter a ShownList. SummaryTable builds the grid from a
 * table and settings, SummaryFilter turns a clicked grid position into searches on the list, and
 * SummaryModel offers the grid to Qt views. Grid positions start at 0 with the header row and
 * column; Total takes position 1 when totals are shown, and the values follow. A summary has to be
 * rebuilt before it is read or clicked, since positions get their meaning from the last rebuild.
 */
#include "listfixture.h"
#include "shownlist.h"
#include "summaryfilter.h"
#include "summarymodel.h"
#include "summarytable.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// Lets Settings travel through QTest columns and QFETCH, which store values as QVariant. The macro
// has to stand outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(SummaryTable::Settings)

namespace {

using Settings = SummaryTable::Settings;

// The grid as text: cells between "|", rows between new lines.
QString gridText(const SummaryTable &summary) {
    // The text includes headers and totals, and a cell without competitors appears as one space,
    // so one comparison covers the order of rows and columns as well as the contents.
    QStringList lines;
    for (const QStringList &row : summary.rows())
        lines.append(row.join(QLatin1Char('|')));
    return lines.join(QLatin1Char('\n'));
}

// With no cell field the cells hold counts; with one they list that field's values.
Settings settingsOf(const QString &rows, const QString &columns, const QString &cells = {},
                    bool totals = true) {
    Settings s;
    s.rowField = rows;
    s.columnField = columns;
    s.cellField = cells;
    s.showTotals = totals;
    return s;
}

// Competitors given as "NUMBER/CLASS/TEAM/COUNTRY/PHONE" (missing parts blank), keys c000000 on.
void fill(TCompetitorTable &table, const QStringList &competitors) {
    // The order must match the parts of the competitor text, which are assigned by position, and a
    // text may have no more parts than there are fields here.
    const QStringList fields = {QStringLiteral("NUMBER"), QStringLiteral("CLASS"),
                                QStringLiteral("TEAM"), QStringLiteral("COUNTRY"),
                                QStringLiteral("PHONE")};
    for (int i = 0; i < competitors.size(); ++i) {
        const int row = table.AddBlankRecord(TCompetitorTable::keyForNumber(i));
        // Empty parts are kept, so positions hold: "1//A/1р" gives number 1, no class, club A and
        // country 1р.
        const QStringList parts = competitors[i].split(QLatin1Char('/'));
        for (int f = 0; f < parts.size(); ++f)
            table.SetFieldValue(row, fields[f], parts[f]);
    }
}

// The grid row of a row value ("*" the Total row, "" the header row).
int rowOf(const SummaryTable &summary, const QString &value) {
    if (value.isEmpty())
        return 0;
    if (value == QLatin1String("*"))
        return 1;
    // The value must be present exactly as the grid spells it, since a failed search would give
    // the row before the first value. With totals, Ока is second among the clubs and lands on row
    // 2 + 1 = 3.
    return summary.firstValueRow() + int(summary.rowValues().indexOf(value));
}

// The same rule for columns: with totals, М21 is third among the classes and lands on column 2 + 2
// = 4.
int columnOf(const SummaryTable &summary, const QString &value) {
    if (value.isEmpty())
        return 0;
    if (value == QLatin1String("*"))
        return 1;
    return summary.firstValueColumn() + int(summary.columnValues().indexOf(value));
}

} // namespace

// Each slot builds its own table, summary and list, so the tests do not affect one another.
class TestSummaryTable : public QObject {
    Q_OBJECT

private:
    const QLocale m_ru{QStringLiteral("ru_RU")};
    const QStringList m_fields = FieldLists().FieldKeys();

private Q_SLOTS:
    // The small event: 10 М21 Ока, 9 Ж21 Ока, 9 Ж21 Lynx, 2 (no class, no club), 11 м21 Lynx.
    void grid_data() {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QString>("grid");
        // Classes that differ in case are one column headed by the first form (М21 of c0);
        // the blank club is a row of its own headed by a space; Cyrillic sorts before Latin.
        QTest::newRow("clubs by class, counts and totals") << settingsOf("TEAM", "CLASS")
                                                           << " |Total| |Ж21|М21\n"
                                                              "Total|5|1|2|2\n"
                                                              " |1|1| | \n"
                                                              "Ока|2| |1|1\n"
                                                              "Lynx|2| |1|1";
        // Hiding the totals removes both the Total row and the Total column, and the values move
        // up to position 1.
        QTest::newRow("totals hidden") << settingsOf("TEAM", "CLASS", {}, false)
                                       << " | |Ж21|М21\n"
                                          " |1| | \n"
                                          "Ока| |1|1\n"
                                          "Lynx| |1|1";
        // Columns by the padded sort form, rows by the text itself.
        QTest::newRow("numbers: columns by value, rows as text")
            << settingsOf("NUMBER", "NUMBER", {}, false)
            << " |2|9|10|11\n"
               "10| | |1| \n"
               "11| | | |1\n"
               "2|1| | | \n"
               "9| |2| | ";
        // A value list in table order; totals stay counts.
        QTest::newRow("list mode: numbers in cells") << settingsOf("CLASS", "PHONE", "NUMBER")
                                                     << " |Total| \n"
                                                        "Total|5|5\n"
                                                        " |1|2\n"
                                                        "Ж21|2|9, 9\n"
                                                        "М21|2|10, 11";
    }
    // Comparing the grid as a single text shows the complete expected and actual grids when a row
    // fails.
    void grid() {
        QFETCH(Settings, settings);
        QFETCH(QString, grid);
        TCompetitorTable table;
        fillSmallEvent(table);
        SummaryTable summary(m_ru);
        summary.rebuild(table, settings);
        QCOMPARE(gridText(summary), grid);
    }

    // Columns follow the sort form of their field, then the value without case. Values that differ
    // only in case share one column.
    void columnOrder_data() {
        QTest::addColumn<QStringList>("competitors");
        QTest::addColumn<QString>("columnField");
        QTest::addColumn<QStringList>("columns");
        // Plain text order would give 1р, кмс, мс. The two competitors with мс share one column.
        QTest::newRow("qualifications by rank, not by text")
            << QStringList{"1//A/1р", "2//A/мс", "3//A/кмс", "4//A/мс"} << "COUNTRY"
            << QStringList{"мс", "кмс", "1р"};
        // The spellings b and B fall into one column headed by b, the one met first.
        QTest::newRow("equal sort forms: by value without case")
            << QStringList{"1//A//b", "2//A//A", "3//A//c", "4//A//B"} << "PHONE"
            << QStringList{"A", "b", "c"};
        QTest::newRow("first form met heads the column")
            << QStringList{"1/w21", "2/W21", "3/m21"} << "CLASS" << QStringList{"m21", "w21"};
        // An empty table gives no value columns, and the overall total is then a space and not
        // "0".
        QTest::newRow("no competitors") << QStringList{} << "CLASS" << QStringList{};
    }
    void columnOrder() {
        QFETCH(QStringList, competitors);
        QFETCH(QString, columnField);
        QFETCH(QStringList, columns);
        TCompetitorTable table;
        fill(table, competitors);
        SummaryTable summary(QLocale(QStringLiteral("en_US")));
        // Totals are shown by default, so cell (1, 1) below is the count of all competitors.
        summary.rebuild(table, settingsOf(QStringLiteral("TEAM"), columnField));
        QCOMPARE(summary.columnValues(), columns);
        QCOMPARE(summary.cell(1, 1),
                 competitors.isEmpty() ? QStringLiteral(" ") : QString::number(competitors.size()));
    }

    // A club spelled like the caption is a club: its own row, counted, clicked as a club.
    void clubNamedTotal() {
        TCompetitorTable table;
        fill(table, {QStringLiteral("1/M/Total"), QStringLiteral("2/M/Alpha"),
                     QStringLiteral("3/W/Total")});
        SummaryTable summary(QLocale(QStringLiteral("en_US")));
        summary.rebuild(table, settingsOf(QStringLiteral("TEAM"), QStringLiteral("CLASS")));
        QCOMPARE(gridText(summary), QStringLiteral(" |Total|M|W\n"
                                                   "Total|3|2|1\n"
                                                   "Alpha|1|1| \n"
                                                   "Total|2|1|1"));
        // The list takes the locale from the summary, so both compare texts by the same collation.
        ShownList list(table, m_fields, summary.caseless().locale());
        list.rebuild();
        SummaryFilter::headerClick(list, summary, 3, 0);
        QCOMPARE(list.keys(), keysOf({0, 2}));
        // Row 3 and column 2 are the club Total and class M, which only c0 has together.
        SummaryFilter::cellClick(list, summary, 3, 2);
        QCOMPARE(list.keys(), keysOf({0}));
        SummaryFilter::headerClick(list, summary, 1, 0); // the caption's row: everyone
        QCOMPARE(list.count(), 3);
    }

    // Clicks on the small event's clubs-by-class grid (rows: " ", Ока, Lynx; columns: " ", Ж21,
    // М21). A value is found by its text, "*" is Total, "" the header. The list is in Number,
    // Class order: c3 (2), c1 and c2 (9 Ж21), c0 (10), c4 (11).
    void clicks_data() {
        QTest::addColumn<bool>("header");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("keys");
        // How many times the list is rebuilt by one click. Here header clicks and Total column
        // cells take one rebuild; value cells and cells of the Total row under a class take two.
        QTest::addColumn<int>("rebuilds");
        const QStringList all = keysOf({3, 1, 2, 0, 4});
        QTest::newRow("corner") << true << ""
                                << "" << all << 1;
        QTest::newRow("Total column header") << true << ""
                                             << "*" << all << 1;
        QTest::newRow("Total row header") << true << "*"
                                          << "" << all << 1;
        QTest::newRow("club") << true << "Ока"
                              << "" << keysOf({1, 0}) << 1;
        // The blank club is searched as a real value: it selects c3, who has no club, and does not
        // mean "any club".
        QTest::newRow("blank club: competitors without one") << true << " "
                                                             << "" << keysOf({3}) << 1;
        // The column is headed М21 after c0, but its filter must also find м21 of c4.
        QTest::newRow("class of two spellings") << true << ""
                                                << "М21" << keysOf({0, 4}) << 1;
        QTest::newRow("value cell") << false << "Ока"
                                    << "М21" << keysOf({0}) << 2;
        // A cell without competitors filters down to an empty list and does not leave the previous
        // one in place.
        QTest::newRow("empty value cell") << false << "Lynx"
                                          << " " << QStringList() << 2;
        QTest::newRow("Total column cell: the row's") << false << "Lynx"
                                                      << "*" << keysOf({2, 4}) << 1;
        // The Total row adds no condition on the club, so both competitors of Ж21 are found
        // whatever their clubs.
        QTest::newRow("Total row cell: the column's") << false << "*"
                                                      << "Ж21" << keysOf({1, 2}) << 2;
        QTest::newRow("cell (1, 1): everyone") << false << "*"
                                               << "*" << all << 1;
    }
    void clicks() {
        QFETCH(bool, header);
        QFETCH(QString, row);
        QFETCH(QString, column);
        QFETCH(QStringList, keys);
        QFETCH(int, rebuilds);
        TCompetitorTable table;
        fillSmallEvent(table);
        SummaryTable summary(m_ru);
        summary.rebuild(table, settingsOf(QStringLiteral("TEAM"), QStringLiteral("CLASS")));
        ShownList list(table, m_fields, m_ru);
        // Whatever the user had typed, and searching in found, must not leak into the filter.
        list.setSearchText(QStringLiteral("ива"));
        list.setSearchInFound(true);
        // Attached after the setup above, so only the rebuilds caused by the click are counted.
        QSignalSpy changed(&list, &ShownList::changed);

        const int r = rowOf(summary, row);
        const int c = columnOf(summary, column);
        // Cell clicks leave this at its default, which is also what the expected cell below starts
        // from.
        SummaryFilter::Cell moved;
        if (header)
            moved = SummaryFilter::headerClick(list, summary, r, c);
        else
            SummaryFilter::cellClick(list, summary, r, c);

        QCOMPARE(list.keys(), keys);
        QCOMPARE(changed.count(), rebuilds);
        // The search panel is neutral, the flag clear, the filter still shown.
        QCOMPARE(list.searchText(), QString());
        QCOMPARE(list.searchField(), QString());
        QVERIFY(!list.wholeCell());
        QVERIFY(!list.searchInFound());
        QVERIFY(!list.suppressed());
        QCOMPARE(list.badgeColour(), keys.size() == table.Count() ? ShownList::AllShownColour
                                                                  : ShownList::FilteredColour);
        // A clicked row or column puts the current cell in its Total column or row.
        SummaryFilter::Cell expected;
        // Row header Ока at (3, 0) gives (3, 1). The corner and the Total row header have r of 0
        // or 1 and leave the cell at its default.
        if (header && c == 0 && r > 1)
            expected = {r, 1};
        // The same for columns: header М21 at (0, 4) gives (1, 4).
        if (header && r == 0 && c > 1)
            expected = {1, c};
        QCOMPARE(moved.row, expected.row);
        QCOMPARE(moved.column, expected.column);
        // The next keystroke searches as usual.
        list.setSearchText(QStringLiteral("lynx"));
        QCOMPARE(list.keys(), keysOf({2, 4}));
    }

    // Without totals, row 1 and column 1 are values like any other.
    void clicksWithoutTotals() {
        TCompetitorTable table;
        fillSmallEvent(table);
        SummaryTable summary(m_ru);
        summary.rebuild(table,
                        settingsOf(QStringLiteral("TEAM"), QStringLiteral("CLASS"), {}, false));
        ShownList list(table, m_fields, m_ru);
        list.rebuild();
        // Row 1 is now the blank club and not Total, so the click must filter. The current cell
        // moves to column 1, which here is the blank class.
        const SummaryFilter::Cell moved = SummaryFilter::headerClick(list, summary, 1, 0);
        QCOMPARE(list.keys(), keysOf({3})); // the blank club
        QCOMPARE(moved.row, 1);
        QCOMPARE(moved.column, 1);
        // The rows are blank, Ока, Lynx and the columns blank, Ж21, М21, all counted from 1, so
        // (3, 2) leaves c2.
        SummaryFilter::cellClick(list, summary, 3, 2); // Lynx × Ж21
        QCOMPARE(list.keys(), keysOf({2}));
        SummaryFilter::headerClick(list, summary, 0, 1); // the blank class
        QCOMPARE(list.keys(), keysOf({3}));
    }

    void model() {
        TCompetitorTable table;
        fillSmallEvent(table);
        SummaryModel model(table, m_ru);
        // Attached before the first rebuild, so it checks that the model announces its changes
        // consistently, and it reports breaches as test failures.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.rebuild(settingsOf(QStringLiteral("TEAM"), QStringLiteral("CLASS")));
        // The model leaves out the header row and column, which views draw from headerData. Total
        // and three values make four each way.
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.columnCount(), 4);
        // Header sections are one behind grid positions: section 0 is grid column 1, the Total
        // column, and section 2 is grid column 3.
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Total"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Ж21"));
        QCOMPARE(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("Ока"));
        // indexOfCell takes grid positions and gridRow and gridColumn return them, so callers need
        // not shift by the header themselves. Cell (3, 4) is Ока with М21, held by one competitor.
        const QModelIndex cell = model.indexOfCell(3, 4);
        QCOMPARE(SummaryModel::gridRow(cell), 3);
        QCOMPARE(SummaryModel::gridColumn(cell), 4);
        QCOMPARE(model.data(cell).toString(), QStringLiteral("1"));
        model.rebuild(settingsOf(QStringLiteral("NUMBER"), QStringLiteral("CLASS"), {}, false));
        // Without totals there is one row per distinct number, 10, 11, 2 and 9, as two competitors
        // share 9. The columns are the three classes, the blank one included.
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.columnCount(), 3);
    }
};

// The model is tested without a view, so no GUI application is created.
QTEST_GUILESS_MAIN(TestSummaryTable)
#include "test_summarytable.moc"
