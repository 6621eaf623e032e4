/*
 * Presents the import grid to Qt views, with grid row 0 as the horizontal header and the rows
 * below it as data, so model row r is grid row r + 1. Operations that replace or shift rows are
 * wrapped in a model reset; a header pick announces just its column. Option changes send no signal
 * and have to be read from the grid.
 */
#include "importgridmodel.h"

ImportGridModel::ImportGridModel(const FieldLists &fields, const QString &indexCaption,
                                 QObject *parent)
    : QAbstractTableModel(parent)
    , m_grid(fields, indexCaption) {}

void ImportGridModel::prepare(TextTable::Rows rows) {
    beginResetModel();
    m_grid.prepare(std::move(rows));
    endResetModel();
}

void ImportGridModel::show() {
    beginResetModel();
    m_grid.show();
    endResetModel();
}

void ImportGridModel::setHeaderIncluded(bool on) {
    beginResetModel();
    m_grid.setHeaderIncluded(on);
    endResetModel();
}

void ImportGridModel::setHeaderCell(int column, const QString &caption) {
    m_grid.setHeaderCell(column, caption);
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    // A new header can change the shade of the whole column, so every cell in it is announced.
    // Without data rows there is no valid index to name.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
}

void ImportGridModel::setIndexCaption(const QString &caption) {
    // Nothing to announce: texts and shades do not depend on this caption until the next prepare
    // decides on the fixed column.
    m_grid.setIndexCaption(caption);
}

unsigned ImportGridModel::shadeOf(int column) const {
    // Tested first because the index caption normally names no field and would give the plain
    // shade.
    if (column == 0 && m_grid.hasFixedColumn())
        return FixedShade;
    return m_grid.fieldOfColumn(column) >= 0 ? FieldShade : PlainShade;
}

int ImportGridModel::rowCount(const QModelIndex &parent) const {
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_grid.rowCount() - 1;
}

int ImportGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_grid.columnCount();
}

QVariant ImportGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_grid.cell(index.row() + 1, index.column());
    case ShadeRole:
        return shadeOf(index.column());
    case BoldRole:
        return index.column() == 0 && m_grid.hasFixedColumn();
    default:
        return {};
    }
}

QVariant ImportGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_grid.headerCell(section);
    case ShadeRole:
        return shadeOf(section);
    case BoldRole:
        return true;
    default:
        return {};
    }
}
