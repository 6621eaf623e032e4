#pragma once

#include "shownlist.h"

#include <QAbstractListModel>
#include <QHash>
#include <QStringList>

// One row per key of the shown list, in its order, for the competitor list's view. A row's
// texts are the competitor's current fields, read from the table by its key when drawn. The
// rows follow the shown list: a rebuild under the same settings moves, removes and inserts only
// the competitors that changed; an edit that leaves the order alone tells dataChanged.
//
// Competitors another terminal changed carry a mark for MarkMs (ChangedElsewhereRole: 1 while
// held, falling to 0 over the last FadeMs); times are the caller's clock in milliseconds, so
// the marks age at its ticks (ageMarks) and survive every rebuild of the list.
class CompetitorListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { KeyRole = Qt::UserRole + 1, ChangedElsewhereRole };
    static constexpr qint64 MarkMs = 5000;
    static constexpr qint64 FadeMs = 2000;

    explicit CompetitorListModel(const ShownList &shown, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // DisplayRole and KeyRole: the competitor key of the row.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString keyAt(int row) const { return m_keys.value(row); }

    // These competitors were changed or added by another terminal at `nowMs`.
    void markChangedElsewhere(const QStringList &keys, qint64 nowMs);
    // The time is `nowMs`: marked rows are drawn again as they fade, run-out marks go.
    void ageMarks(qint64 nowMs);
    // How strongly `key` is marked now: 0 (none) to 1.
    double markOf(const QString &key) const;
    // The row showing `key`, -1 for none.
    int rowOf(const QString &key) const { return int(m_keys.indexOf(key)); }

private:
    void follow(const ShownList::Change &change);
    void edited(const QStringList &keys);
    void reset();

    void repaintKeys(const QSet<QString> &keys);

    const ShownList &m_shown;
    QStringList m_keys;
    QHash<QString, qint64> m_marked; // key -> when it was marked
    qint64 m_now = 0;
};
