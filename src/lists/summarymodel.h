#pragma once

#include "summarytable.h"

#include <QAbstractTableModel>

class TCompetitorTable;

// The summary table for a table view: the grid's header row and column are the view's headers
// (so they stay in place while the body scrolls), the rest its cells. View row r and column c
// are grid row r + 1 and column c + 1; headerData gives grid row 0 (horizontal) and column 0
// (vertical). The cells are read from the table on demand, so 100,000 rows cost no item each.
class SummaryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    SummaryModel(const TCompetitorTable &table, const QLocale &locale = QLocale(),
                 QObject *parent = nullptr);

    void setLocale(const QLocale &locale) { m_summary.setLocale(locale); }
    // Builds the grid again from every competitor (a model reset).
    void rebuild(const SummaryTable::Settings &settings);
    const SummaryTable &summary() const { return m_summary; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // DisplayRole: the cell's text (a single space for nothing); TextAlignmentRole: centred.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    static int gridRow(const QModelIndex &index) { return index.row() + 1; }
    static int gridColumn(const QModelIndex &index) { return index.column() + 1; }
    QModelIndex indexOfCell(int gridRow, int gridColumn) const {
        return index(gridRow - 1, gridColumn - 1);
    }

private:
    const TCompetitorTable &m_table;
    SummaryTable m_summary;
};
