#pragma once

#include "caselesstext.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <vector>

class TCompetitorTable;

// The cross table of the competitors page: the distinct values of one field down the side, of
// another across the top, and in each cell how many competitors have that pair (or the values of
// a third field of those competitors). Grid coordinates include the header row and column: cell
// (0, 0) is the corner, row 0 holds the column values and column 0 the row values; with totals,
// row 1 and column 1 are the "Total" row and column.
//
// Values are grouped without regard to case: the form met first in table order stands for the
// group. Rows are ordered by value, columns by sort form and then by value.
//
// The table keeps one count (or value list) per non-empty cell, so its size follows the number
// of competitors, not rows times columns.
class SummaryTable {
public:
    struct Settings {
        QString rowField = QStringLiteral("TEAM");
        QString columnField = QStringLiteral("CLASS");
        QString cellField; // empty: counts; a field key: the list of its values
        bool showTotals = true;
        QString totalCaption = QStringLiteral("Total");
    };

    enum class Kind {
        Corner,
        TotalHeader,
        RowHeader,
        ColumnHeader,
        Body,
        TotalRow,
        TotalColumn,
        AllTotal
    };

    explicit SummaryTable(const QLocale &locale = QLocale());

    void setLocale(const QLocale &locale) { m_caseless = CaselessText(locale); }
    const CaselessText &caseless() const { return m_caseless; }

    // Builds the table from every competitor of `table` in one pass.
    void rebuild(const TCompetitorTable &table, const Settings &settings);

    // What the last rebuild was made with.
    const Settings &settings() const { return m_settings; }
    bool totalsShown() const { return m_settings.showTotals; }

    int rowCount() const { return firstValueRow() + int(m_rowValues.size()); }
    int columnCount() const { return firstValueColumn() + int(m_columnValues.size()); }
    int firstValueRow() const { return m_settings.showTotals ? 2 : 1; }
    int firstValueColumn() const { return m_settings.showTotals ? 2 : 1; }

    Kind kind(int row, int column) const;
    // The text of a grid cell; a cell that holds nothing reads as a single space.
    QString cell(int row, int column) const;
    // Every row of the grid from the header down, every cell as cell() reads it.
    QList<QStringList> rows() const;

    // The value heading a row or column of values (row >= firstValueRow(), ...).
    QString rowValue(int row) const;
    QString columnValue(int column) const;
    const QStringList &rowValues() const { return m_rowValues; }
    const QStringList &columnValues() const { return m_columnValues; }

private:
    struct Cell {
        int column;   // index among the column values
        int count;    // competitors in the cell
        QString list; // list mode: their cell-field values, ", " between
    };
    const Cell *findCell(int valueRow, int valueColumn) const;

    CaselessText m_caseless;
    Settings m_settings;
    QStringList m_rowValues;
    QStringList m_columnValues;
    std::vector<int> m_rowTotals;
    std::vector<int> m_columnTotals;
    int m_all = 0;
    // The non-empty cells, row after row, each row's by column; row r's run of cells starts at
    // m_rowStart[r] and ends at m_rowStart[r + 1].
    std::vector<Cell> m_cells;
    std::vector<int> m_rowStart;
};
