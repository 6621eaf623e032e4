/*
 * Answers a table view straight from the summary grid that rebuild() fills, keeping no texts of
 * its own. Body cells and headers come from the same grid, told apart by an offset of one.
 */
#include "summarymodel.h"

SummaryModel::SummaryModel(const TCompetitorTable &table, const QLocale &locale, QObject *parent)
    : QAbstractTableModel(parent)
    , m_table(table)
    , m_summary(locale) {}

void SummaryModel::rebuild(const SummaryTable::Settings &settings) {
    // The grid may change its size, so the swap has to lie inside a reset. Views lose their
    // current index by it; a caller who wants it back must save it first.
    beginResetModel();
    m_summary.rebuild(m_table, settings);
    endResetModel();
}

int SummaryModel::rowCount(const QModelIndex &parent) const {
    // Cells have no children. A grid of 5 rows gives 4, the header row left out.
    return parent.isValid() ? 0 : m_summary.rowCount() - 1;
}

int SummaryModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_summary.columnCount() - 1;
}

QVariant SummaryModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole)
        return m_summary.cell(gridRow(index), gridColumn(index));
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

QVariant SummaryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const bool horizontal = orientation == Qt::Horizontal;
    if (section < 0 || section >= (horizontal ? columnCount() : rowCount()))
        return {};
    if (role == Qt::DisplayRole)
        return horizontal ? m_summary.cell(0, section + 1) : m_summary.cell(section + 1, 0);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}
