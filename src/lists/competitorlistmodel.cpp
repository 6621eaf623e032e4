/*
 * Mirrors the shown list as view rows from a copy of its keys, so the rows can be moved step by
 * step although the shown list has already changed. A change report ends as a repaint, as row
 * removals and insertions, or as a full reset. The marks of changed competitors are held by key,
 * not by row, and their strength is measured against the last time a caller passed in.
 */
#include "competitorlistmodel.h"

#include <algorithm>
#include <iterator>

CompetitorListModel::CompetitorListModel(const ShownList &shown, QObject *parent)
    : QAbstractListModel(parent)
    , m_shown(shown)
    , m_keys(shown.keys()) {
    connect(&shown, &ShownList::changed, this, &CompetitorListModel::follow);
    connect(&shown, &ShownList::rowsEdited, this, &CompetitorListModel::edited);
}

int CompetitorListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_keys.size());
}

QVariant CompetitorListModel::data(const QModelIndex &index, int role) const {
    // An index outside the rows gives an invalid QVariant, and the at() calls below stay in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole || role == KeyRole)
        return m_keys.at(index.row());
    if (role == ChangedElsewhereRole)
        return markOf(m_keys.at(index.row()));
    return {};
}

QHash<int, QByteArray> CompetitorListModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(KeyRole, "key");
    names.insert(ChangedElsewhereRole, "changedElsewhere");
    return names;
}

void CompetitorListModel::reset() {
    beginResetModel();
    m_keys = m_shown.keys();
    endResetModel();
}

// Equal orders need only repaints, a change that is not incremental resets, and the rest becomes
// removals followed by insertions. With rows A B C D, touched B and D and the new order D A C B,
// first D and then B are removed, leaving A C; then D goes in at 0 and B at 3.
void CompetitorListModel::follow(const ShownList::Change &change) {
    const QStringList &target = m_shown.keys();
    if (target == m_keys) {
        // The same rows: repaint those that changed, or all of them when anything may have.
        if (change.incremental)
            edited(QStringList(change.touched.cbegin(), change.touched.cend()));
        else if (!m_keys.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_keys.size()) - 1));
        return;
    }
    if (!change.incremental) {
        reset();
        return;
    }
    const QSet<QString> &touched = change.touched;
    // The rows that did not change must keep their order; if not, the change was wider than
    // its report and only a reset is safe.
    const auto untouched = [&](const QStringList &keys) {
        QStringList kept;
        kept.reserve(keys.size());
        for (const QString &key : keys)
            if (!touched.contains(key))
                kept.append(key);
        return kept;
    };
    if (untouched(m_keys) != untouched(target)) {
        reset();
        return;
    }
    // Remove the touched rows, last run first, then insert the touched rows of the new order.
    for (int last = int(m_keys.size()) - 1; last >= 0; --last) {
        if (!touched.contains(m_keys.at(last)))
            continue;
        int first = last;
        while (first > 0 && touched.contains(m_keys.at(first - 1)))
            --first;
        beginRemoveRows(QModelIndex(), first, last);
        m_keys.remove(first, last - first + 1);
        endRemoveRows();
        // The loop's own step goes on above the removed run. Working from the bottom keeps the row
        // numbers still to be visited valid.
        last = first;
    }
    for (int first = 0, n = int(target.size()); first < n; ++first) {
        if (!touched.contains(target.at(first)))
            continue;
        int last = first;
        while (last + 1 < n && touched.contains(target.at(last + 1)))
            ++last;
        // The rows before this run already equal the start of the target, because the untouched
        // keys agree in order, so the target's row numbers fit m_keys too.
        beginInsertRows(QModelIndex(), first, last);
        for (int row = first; row <= last; ++row)
            m_keys.insert(row, target.at(row));
        endInsertRows();
        first = last;
    }
}

void CompetitorListModel::edited(const QStringList &keys) {
    if (keys.isEmpty() || m_keys.isEmpty())
        return;
    const QSet<QString> wanted(keys.cbegin(), keys.cend());
    for (int row = 0, n = int(m_keys.size()); row < n; ++row) {
        if (wanted.contains(m_keys.at(row))) {
            const QModelIndex at = index(row);
            Q_EMIT dataChanged(at, at);
        }
    }
}

void CompetitorListModel::markChangedElsewhere(const QStringList &keys, qint64 nowMs) {
    // If m_now stayed behind nowMs, the new mark's age would be negative and markOf would give 0
    // until the next tick.
    m_now = std::max(m_now, nowMs);
    QSet<QString> marked;
    for (const QString &key : keys) {
        m_marked.insert(key, nowMs);
        marked.insert(key);
    }
    repaintKeys(marked);
}

void CompetitorListModel::ageMarks(qint64 nowMs) {
    m_now = nowMs;
    if (m_marked.isEmpty())
        return;
    QSet<QString> aged;
    for (auto it = m_marked.begin(); it != m_marked.end();) {
        const qint64 age = nowMs - it.value();
        // Rows that are held at full strength look the same until they start to fade.
        if (age >= MarkMs - FadeMs)
            aged.insert(it.key());
        // A run-out key was put in aged just before, so its row is still repainted once without
        // the mark.
        it = (age >= MarkMs || age < 0) ? m_marked.erase(it) : std::next(it);
    }
    repaintKeys(aged);
}

double CompetitorListModel::markOf(const QString &key) const {
    const auto it = m_marked.constFind(key);
    if (it == m_marked.cend())
        return 0;
    const qint64 age = m_now - it.value();
    if (age < 0 || age >= MarkMs)
        return 0;
    if (age <= MarkMs - FadeMs)
        return 1;
    // At age 4000 this gives (5000 - 4000) / 2000 = 0.5.
    return double(MarkMs - age) / double(FadeMs);
}

void CompetitorListModel::repaintKeys(const QSet<QString> &keys) {
    if (keys.isEmpty())
        return;
    for (int row = 0, n = int(m_keys.size()); row < n; ++row) {
        if (keys.contains(m_keys.at(row))) {
            const QModelIndex at = index(row);
            Q_EMIT dataChanged(at, at, {ChangedElsewhereRole});
        }
    }
}
