#pragma once

#include "importgrid.h"

#include <QAbstractTableModel>

// The import grid for a table view: the data rows as rows, the header row as the horizontal
// header. Colours and weights go out as plain values for the view's delegate to paint.
class ImportGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        ShadeRole = Qt::UserRole + 1, // RGB of the cell's background (unsigned)
        BoldRole,                     // bool: header row and fixed column
    };
    static constexpr unsigned FixedShade = 0xE0E0E0;
    static constexpr unsigned FieldShade = 0xF0F0F0;
    static constexpr unsigned PlainShade = 0xFFFFFF;

    ImportGridModel(const FieldLists &fields, const QString &indexCaption,
                    QObject *parent = nullptr);

    const ImportGrid &grid() const { return m_grid; }

    // The grid's operations; the views hear of what changed.
    void prepare(TextTable::Rows rows);
    void show();
    void setHeaderIncluded(bool on);
    void setHeaderCell(int column, const QString &caption);
    void setMode(ImportGrid::Mode mode) { m_grid.setMode(mode); }
    void evaluateOptions() { m_grid.evaluateOptions(); }
    void setCombinedNames(bool on) { m_grid.setCombinedNames(on); }
    void setIndexCaption(const QString &caption);

    unsigned shadeOf(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    ImportGrid m_grid;
};
