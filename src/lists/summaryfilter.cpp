#include "summaryfilter.h"

#include "competitortable.h"
#include "shownlist.h"
#include "summarytable.h"

const QString SummaryFilter::Placeholder = QStringLiteral("{}}}");

namespace {

// Changes one setting as a program sets a control of the search panel, with no rebuild of its
// own; the suppress flag is left as it was. One setting at a time: a setter that rebuilds uses
// the flag up.
template <typename Change> void quietly(ShownList &list, Change change) {
    const bool was = list.suppressed();
    list.setSuppressed(true);
    change();
    list.setSuppressed(was);
}

} // namespace

void SummaryFilter::neutral(ShownList &list) {
    quietly(list, [&] { list.setSearchField(QString()); });
    quietly(list, [&] { list.setWholeCell(false); });
    quietly(list, [&] { list.setSearchText(QString()); });
}

void SummaryFilter::filterBy(ShownList &list, const QString &fieldKey, const QString &value,
                             bool inFound) {
    // A field the search does not know is searched "Anywhere" (which finds nothing whole).
    const QString field = list.fieldKeys().contains(fieldKey) ? fieldKey : QString();
    list.setSuppressed(true);
    list.setSearchText(Placeholder); // its rebuild only clears the flag
    quietly(list, [&] { list.setSearchField(field); });
    quietly(list, [&] { list.setWholeCell(true); });
    list.setSearchInFound(inFound);
    list.setSearchText(value); // the one rebuild
}

void SummaryFilter::header(ShownList &list, const SummaryTable &table, int row, int column,
                           bool inFound) {
    switch (table.kind(row, column)) {
    case SummaryTable::Kind::Corner:
    case SummaryTable::Kind::TotalHeader:
        // Under the flag (a cell's column step) this only resets the settings.
        list.resetFilter();
        break;
    case SummaryTable::Kind::RowHeader:
        filterBy(list, table.settings().rowField, table.rowValue(row), inFound);
        break;
    case SummaryTable::Kind::ColumnHeader:
        filterBy(list, table.settings().columnField, table.columnValue(column), inFound);
        break;
    default:
        return;
    }
    neutral(list);
}

SummaryFilter::Cell SummaryFilter::headerClick(ShownList &list, const SummaryTable &table, int row,
                                               int column) {
    if (row < 0 || column < 0 || row >= table.rowCount() || column >= table.columnCount() ||
        (row != 0 && column != 0))
        return {};
    header(list, table, row, column, false);
    const SummaryTable::Kind kind = table.kind(row, column);
    if (kind == SummaryTable::Kind::RowHeader && table.columnCount() > 1)
        return {row, 1};
    if (kind == SummaryTable::Kind::ColumnHeader && table.rowCount() > 1)
        return {1, column};
    return {};
}

void SummaryFilter::cellClick(ShownList &list, const SummaryTable &table, int row, int column) {
    if (row <= 0 || column <= 0 || row >= table.rowCount() || column >= table.columnCount())
        return;
    header(list, table, row, 0, false);
    list.setSuppressed(true);
    list.setSearchInFound(true);
    header(list, table, 0, column, true);
    list.setSearchInFound(false);
}

void SummaryFilter::showOnly(ShownList &list, const TCompetitorTable &table,
                             const QStringList &keys) {
    // A whole-cell search for the placeholder finds nobody; the keys then join the empty list.
    list.setSuppressed(true);
    list.setSearchText(Placeholder); // its rebuild only clears the flag
    quietly(list, [&] { list.setSearchField(QString()); });
    quietly(list, [&] { list.setWholeCell(true); });
    list.setSearchInFound(false);
    list.rebuild();
    for (const QString &key : keys)
        if (table.IndexOfKey(key) >= 0)
            list.appendKey(key);
    list.setSelected(list.count() > 0 ? 0 : -1);
    neutral(list);
}
