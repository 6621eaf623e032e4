#pragma once

#include <QString>
#include <QStringList>

class ShownList;
class SummaryTable;
class TCompetitorTable;

// What clicks on the summary table do to the competitor list: a header shows the competitors
// behind it, a body cell those of its row and column. Each leaves the search settings neutral
// ("Anywhere", no whole cell, empty text) with the filtered list still shown, so the badge turns
// red; the page then gives the search box the focus.
//
// The settings are changed under the list's suppress flag: the text first becomes a placeholder
// whose rebuild only clears the flag, so setting the real value rebuilds exactly once, even when
// it equals the text before; the neutral state goes in under the flag and rebuilds nothing.
class SummaryFilter {
public:
    // The search text set before the real one.
    static const QString Placeholder; // "{}}}"

    struct Cell {
        int row = -1;
        int column = -1;
        bool isValid() const { return row >= 0 && column >= 0; }
    };

    // A click on a header cell (row 0 or column 0) of the grid. The corner and the "Total"
    // headers show every competitor; a row header the competitors with that row value, a column
    // header those with that column value. Returns where the grid's current cell goes: column 1
    // of a clicked row, row 1 of a clicked column (moving there filters nothing).
    static Cell headerClick(ShownList &list, const SummaryTable &table, int row, int column);

    // A body cell became the current cell: its row's competitors, narrowed to its column's.
    // A "Total" column cell gives the row's, a "Total" row cell the column's, the corner of the
    // totals every competitor.
    static void cellClick(ShownList &list, const SummaryTable &table, int row, int column);

    // Exactly these competitors (another tool's finding), in key order, the first selected;
    // the settings are left neutral as after a cell. Keys no longer in the table are left out.
    static void showOnly(ShownList &list, const TCompetitorTable &table, const QStringList &keys);

private:
    static void header(ShownList &list, const SummaryTable &table, int row, int column,
                       bool inFound);
    static void filterBy(ShownList &list, const QString &fieldKey, const QString &value,
                         bool inFound);
    static void neutral(ShownList &list);
};
