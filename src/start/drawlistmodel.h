#pragma once

#include <QAbstractListModel>

class StartDraw;

// The draw list as a list model: one row per entry of a StartDraw, in list order. The display
// text is the entry's text; the roles give its fields. The window tells it what the draw did:
// a rebuild (anything may have changed) or a change of the entries' fields or places.
class DrawListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        NumberRole = Qt::UserRole + 1,
        ClassRole,
        GroupRole,
        ShortNameRole,
        ClubRole,
        StartRole,
        KeyRole,
        RandomKeyRole,
    };

    explicit DrawListModel(const StartDraw &draw, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The draw was rebuilt (or emptied): every row anew.
    void rebuilt();
    // Rows first..last show other texts (a move swaps two rows; a split, numbers and times
    // touch all).
    void rowsChanged(int first, int last);
    void allRowsChanged();

private:
    const StartDraw &m_draw;
    int m_rows = 0;
};
