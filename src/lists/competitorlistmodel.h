#pragma once

#include "shownlist.h"

#include <QAbstractListModel>
#include <QStringList>

// One row per key of the shown list, in its order, for the competitor list's view. A row's
// texts are the competitor's current fields, read from the table by its key when drawn. The
// rows follow the shown list: a rebuild under the same settings moves, removes and inserts only
// the competitors that changed; an edit that leaves the order alone tells dataChanged.
class CompetitorListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { KeyRole = Qt::UserRole + 1 };

    explicit CompetitorListModel(const ShownList &shown, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // DisplayRole and KeyRole: the competitor key of the row.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString keyAt(int row) const { return m_keys.value(row); }

private:
    void follow(const ShownList::Change &change);
    void edited(const QStringList &keys);
    void reset();

    const ShownList &m_shown;
    QStringList m_keys;
};
