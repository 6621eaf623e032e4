/*
 * Presents a StartDraw to item views as a flat, read-only list. Texts and fields are read from the
 * draw on demand, while the row count is a cached copy that changes only in rebuilt(). Whoever
 * changes the draw must therefore report it: rebuilt() when the number of entries may differ, the
 * row notices otherwise.
 */
#include "drawlistmodel.h"

#include "startdraw.h"

DrawListModel::DrawListModel(const StartDraw &draw, QObject *parent)
    : QAbstractListModel(parent)
    , m_draw(draw)
    , m_rows(draw.count()) {}

int DrawListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_rows;
}

QVariant DrawListModel::data(const QModelIndex &index, int role) const {
    // The second test covers a draw that has shrunk while m_rows still holds the old count.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        index.row() >= m_draw.count())
        return {};
    const DrawEntry &e = m_draw.entries()[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return e.text();
    case NumberRole:
        return e.number;
    case ClassRole:
        return e.className;
    case GroupRole:
        return e.group;
    case ShortNameRole:
        return e.shortName;
    case ClubRole:
        return e.club;
    case StartRole:
        return e.start;
    case KeyRole:
        return e.key;
    case RandomKeyRole:
        return e.randomKey;
    default:
        return {};
    }
}

QHash<int, QByteArray> DrawListModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(NumberRole, "number");
    names.insert(ClassRole, "className");
    names.insert(GroupRole, "group");
    names.insert(ShortNameRole, "shortName");
    names.insert(ClubRole, "club");
    names.insert(StartRole, "start");
    names.insert(KeyRole, "key");
    names.insert(RandomKeyRole, "randomKey");
    return names;
}

void DrawListModel::rebuilt() {
    beginResetModel();
    // Changed between the two calls, so views never see a new count without a reset.
    m_rows = m_draw.count();
    endResetModel();
}

void DrawListModel::rowsChanged(int first, int last) {
    first = std::max(first, 0);
    // On an empty list this gives -1, so nothing is emitted.
    last = std::min(last, m_rows - 1);
    if (first <= last)
        Q_EMIT dataChanged(index(first), index(last));
}

void DrawListModel::allRowsChanged() {
    rowsChanged(0, m_rows - 1);
}
