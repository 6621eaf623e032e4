/*
 * Builds a cross table of competitors: one row for each value of one field, one column for each
 * value of another, and in the cells either a count or a list of a third field. A rebuild groups
 * the values of both fields, puts the columns in order, then sorts the competitors by cell and
 * stores only the cells that hold somebody. Reading goes the other way: kind() tells what a grid
 * position is, and cell() fetches its text from the totals, the values or the stored cells. All of
 * them depend on the settings kept by the last rebuild, since the totals shift the values by one
 * row and one column.
 */
#include "summarytable.h"

#include "competitortable.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace {

const QString kListSeparator = QStringLiteral(", ");

// The distinct values of one field over the table, grouped without regard to case, in the
// order of their values.
struct ValueGroups {
    std::vector<int> ofRow;    // the group of each table row
    std::vector<int> firstRow; // the first table row of each group: its form heads the group
    std::vector<CaselessText::Key> keys; // each group's collation key
};

// Works on spellings instead of rows, because making and comparing collation keys costs far more
// than a hash lookup and a large table usually repeats few values.
ValueGroups groupValues(const TCompetitorTable &table, int column, const CaselessText &caseless) {
    const int n = table.Count();
    // Texts spelled alike are found by hashing; only the distinct spellings are collated.
    QHash<QString, int> formOf;
    std::vector<int> formFirstRow;
    std::vector<int> formOfRow(size_t(n), 0);
    // Numbers the spellings as they are met. Rows "ski", "Ski", "ski", "Run" give formOfRow 0, 1,
    // 0, 2 and formFirstRow 0, 1, 3. An empty field takes the blank text, so all empty fields
    // share one spelling.
    for (int row = 0; row < n; ++row) {
        const QString &raw = table.fieldRef(row, column);
        const QString &value = raw.isEmpty() ? TCompetitorTable::Blank : raw;
        const auto it = formOf.constFind(value);
        if (it != formOf.constEnd()) {
            formOfRow[size_t(row)] = *it;
        } else {
            const int form = int(formFirstRow.size());
            formOf.insert(value, form);
            formFirstRow.push_back(row);
            formOfRow[size_t(row)] = form;
        }
    }
    const size_t forms = formFirstRow.size();
    std::vector<CaselessText::Key> formKeys;
    formKeys.reserve(forms);
    for (const int row : formFirstRow) {
        const QString &raw = table.fieldRef(row, column);
        formKeys.push_back(caseless.sortKey(raw.isEmpty() ? TCompetitorTable::Blank : raw));
    }
    // By value, spellings of one value by their first rows; spellings that collate alike (they
    // differ in case only) then stand next to each other and become one group, headed by the
    // spelling met first.
    std::vector<int> order(forms);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = formKeys[size_t(a)].compare(formKeys[size_t(b)]);
        // std::sort does not keep equal elements in order, so the first row settles ties. No two
        // spellings share a first row, which makes the result the same on each run.
        return c != 0 ? c < 0 : formFirstRow[size_t(a)] < formFirstRow[size_t(b)];
    });
    ValueGroups groups;
    std::vector<int> groupOfForm(forms, 0);
    for (size_t i = 0; i < forms; ++i) {
        const int form = order[i];
        if (i == 0 || formKeys[size_t(order[i - 1])].compare(formKeys[size_t(form)]) != 0) {
            groups.firstRow.push_back(formFirstRow[size_t(form)]);
            groups.keys.push_back(std::move(formKeys[size_t(form)]));
        }
        groupOfForm[size_t(form)] = int(groups.firstRow.size()) - 1;
    }
    // Each row finds its group through its spelling's number, with no further comparison of texts.
    groups.ofRow.resize(size_t(n));
    for (size_t row = 0; row < size_t(n); ++row)
        groups.ofRow[row] = groupOfForm[size_t(formOfRow[row])];
    return groups;
}

QString valueAt(const TCompetitorTable &table, int row, int column) {
    const QString &raw = table.fieldRef(row, column);
    return raw.isEmpty() ? TCompetitorTable::Blank : raw;
}

// Groups come from rows that exist, so a row or column total is at least 1; only the grand total
// of an empty table can be 0 and show as blank.
QString countText(int count) {
    return count > 0 ? QString::number(count) : TCompetitorTable::Blank;
}

} // namespace

SummaryTable::SummaryTable(const QLocale &locale)
    : m_caseless(locale) {}

// Everything from the last build is replaced, so pointers from findCell do not survive this call.
void SummaryTable::rebuild(const TCompetitorTable &table, const Settings &settings) {
    m_settings = settings;
    const int n = table.Count();
    const int rowColumn = table.columnOf(settings.rowField);
    const int columnColumn = table.columnOf(settings.columnField);
    const bool listMode = !settings.cellField.isEmpty();
    const int cellColumn = listMode ? table.columnOf(settings.cellField) : -1;

    // Rows: by value.
    const ValueGroups rows = groupValues(table, rowColumn, m_caseless);
    m_rowValues.clear();
    m_rowValues.reserve(qsizetype(rows.firstRow.size()));
    for (const int row : rows.firstRow)
        m_rowValues.append(valueAt(table, row, rowColumn));

    // Columns: by sort form, then by value.
    ValueGroups columns = groupValues(table, columnColumn, m_caseless);
    const size_t columnGroups = columns.firstRow.size();
    std::vector<CaselessText::Key> sortKeys;
    sortKeys.reserve(columnGroups);
    // SortValue may order a field differently from its text, so the groups get a second key, taken
    // from the first competitor of each.
    for (const int row : columns.firstRow)
        sortKeys.push_back(m_caseless.sortKey(table.SortValue(row, settings.columnField)));
    std::vector<int> columnOrder(columnGroups);
    std::iota(columnOrder.begin(), columnOrder.end(), 0);
    std::sort(columnOrder.begin(), columnOrder.end(), [&](int a, int b) {
        const int c = sortKeys[size_t(a)].compare(sortKeys[size_t(b)]);
        // Columns with equal sort forms fall back on the order of their values.
        return c != 0 ? c < 0 : columns.keys[size_t(a)] < columns.keys[size_t(b)];
    });
    // Turns the order round, from "which group stands at place i" to "at which place group g
    // stands". An order of 2, 0, 1 gives places 1, 2, 0 for groups 0, 1, 2.
    std::vector<int> columnOfGroup(columnGroups, 0);
    m_columnValues.clear();
    m_columnValues.reserve(qsizetype(columnGroups));
    for (size_t i = 0; i < columnGroups; ++i) {
        columnOfGroup[size_t(columnOrder[i])] = int(i);
        m_columnValues.append(
            valueAt(table, columns.firstRow[size_t(columnOrder[i])], columnColumn));
    }

    // Each competitor once, in the cell of its row and column. Two stable counting sorts, by
    // column and then by row, line the competitors up row after row, each row's by column, in
    // table order within a cell.
    const size_t rowGroups = rows.firstRow.size();
    std::vector<int> columnOfRow(static_cast<size_t>(n));
    for (size_t row = 0; row < size_t(n); ++row)
        columnOfRow[row] = columnOfGroup[size_t(columns.ofRow[row])];
    // These counts serve twice: as the totals shown in the grid and as the bucket sizes of the two
    // sorts below.
    m_rowTotals.assign(rowGroups, 0);
    m_columnTotals.assign(columnGroups, 0);
    m_all = n;
    for (size_t row = 0; row < size_t(n); ++row) {
        ++m_rowTotals[size_t(rows.ofRow[row])];
        ++m_columnTotals[size_t(columnOfRow[row])];
    }
    // Running sums: counts 2, 0, 3 become 0, 2, 2, 5. Bucket i runs from start[i] up to start[i +
    // 1], and the extra last entry closes the final bucket.
    const auto starts = [](const std::vector<int> &counts) {
        std::vector<int> start(counts.size() + 1, 0);
        for (size_t i = 0; i < counts.size(); ++i)
            start[i + 1] = start[i] + counts[i];
        return start;
    };
    std::vector<int> byColumn(static_cast<size_t>(n));
    {
        // A working copy: each entry is the next free place of its column and moves on as rows are
        // put there.
        std::vector<int> next = starts(m_columnTotals);
        for (int row = 0; row < n; ++row)
            byColumn[size_t(next[size_t(columnOfRow[size_t(row)])]++)] = row;
    }
    std::vector<int> placed(static_cast<size_t>(n)); // table rows, by row, then column
    const std::vector<int> rowStart = starts(m_rowTotals);
    {
        // rowStart itself must stay unchanged, as the loop that builds the cells still needs its
        // bounds. The closing sum is left off because it belongs to no row.
        std::vector<int> next(rowStart.begin(), rowStart.end() - 1);
        for (const int row : byColumn)
            placed[size_t(next[size_t(rows.ofRow[size_t(row)])]++)] = row;
    }
    m_cells.clear();
    // Marks where each row's cells begin in the flat m_cells, with one more entry than there are
    // rows so that the last row has an end as well.
    m_rowStart.assign(rowGroups + 1, 0);
    for (size_t r = 0; r < rowGroups; ++r) {
        m_rowStart[r] = int(m_cells.size());
        for (int i = rowStart[r]; i < rowStart[r + 1]; ++i) {
            const int row = placed[size_t(i)];
            const int column = columnOfRow[size_t(row)];
            // The first test opens a cell at the start of each row. Without it, a row starting in
            // the column where the row before ended would be added to that row's cell.
            if (int(m_cells.size()) == m_rowStart[r] || m_cells.back().column != column)
                m_cells.push_back(Cell{column, 0, QString()});
            // Taken anew for each competitor, since push_back may move the cells in memory.
            Cell &cell = m_cells.back();
            if (listMode) {
                // The count still excludes the present competitor here, so the separator goes in
                // front of each entry but the first. Raising the count earlier would put one at
                // the start of the list.
                if (cell.count > 0)
                    cell.list += kListSeparator;
                cell.list += valueAt(table, row, cellColumn);
            }
            ++cell.count;
        }
    }
    m_rowStart[rowGroups] = int(m_cells.size());
}

// The order of the tests matters: total headers also lie in row 0 or column 0 and must be caught
// before the plain headers. With totals on, (1, 0) is a TotalHeader, (2, 0) a RowHeader and (1, 3)
// a TotalRow; with totals off, (1, 0) is a RowHeader. The range is not checked.
SummaryTable::Kind SummaryTable::kind(int row, int column) const {
    const bool totals = m_settings.showTotals;
    if (row == 0 && column == 0)
        return Kind::Corner;
    if ((row == 0 && totals && column == 1) || (column == 0 && totals && row == 1))
        return Kind::TotalHeader;
    if (column == 0)
        return Kind::RowHeader;
    if (row == 0)
        return Kind::ColumnHeader;
    if (totals && row == 1 && column == 1)
        return Kind::AllTotal;
    if (totals && row == 1)
        return Kind::TotalRow;
    if (totals && column == 1)
        return Kind::TotalColumn;
    return Kind::Body;
}

// QList::value returns an empty string for a position outside the list, so a row that holds no
// value does no harm here.
QString SummaryTable::rowValue(int row) const {
    return m_rowValues.value(row - firstValueRow());
}

QString SummaryTable::columnValue(int column) const {
    return m_columnValues.value(column - firstValueColumn());
}

// A binary search within one row's cells, which the rebuild leaves sorted by column. The first
// check also covers a table that has not been built, where m_rowStart may be empty. Null means
// that no competitor has both values.
const SummaryTable::Cell *SummaryTable::findCell(int valueRow, int valueColumn) const {
    if (valueRow < 0 || size_t(valueRow) + 1 >= m_rowStart.size())
        return nullptr;
    const auto begin = m_cells.begin() + m_rowStart[size_t(valueRow)];
    const auto end = m_cells.begin() + m_rowStart[size_t(valueRow) + 1];
    const auto it = std::lower_bound(begin, end, valueColumn,
                                     [](const Cell &c, int column) { return c.column < column; });
    return it != end && it->column == valueColumn ? &*it : nullptr;
}

QString SummaryTable::cell(int row, int column) const {
    // The lookups below index their lists directly, so positions outside the grid must be turned
    // away before them.
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return TCompetitorTable::Blank;
    const int valueRow = row - firstValueRow();
    const int valueColumn = column - firstValueColumn();
    switch (kind(row, column)) {
    case Kind::Corner:
        return TCompetitorTable::Blank;
    case Kind::TotalHeader:
        return m_settings.totalCaption;
    case Kind::RowHeader:
        return m_rowValues.at(valueRow);
    case Kind::ColumnHeader:
        return m_columnValues.at(valueColumn);
    case Kind::AllTotal:
        return countText(m_all);
    case Kind::TotalRow:
        return countText(m_columnTotals[size_t(valueColumn)]);
    case Kind::TotalColumn:
        return countText(m_rowTotals[size_t(valueRow)]);
    case Kind::Body:
        break;
    }
    const Cell *c = findCell(valueRow, valueColumn);
    if (!c)
        return TCompetitorTable::Blank;
    // A stored cell holds at least one competitor, so its count needs no blank for zero.
    return m_settings.cellField.isEmpty() ? QString::number(c->count) : c->list;
}

// Spells out the full grid, header row first, including the cells that are not stored. Its cost is
// therefore rows times columns, unlike the compact form kept in memory.
QList<QStringList> SummaryTable::rows() const {
    QList<QStringList> grid;
    grid.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
        QStringList cells;
        cells.reserve(columnCount());
        for (int column = 0; column < columnCount(); ++column)
            cells.append(cell(row, column));
        grid.append(cells);
    }
    return grid;
}
