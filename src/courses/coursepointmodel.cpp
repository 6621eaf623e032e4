/*
 * Serves the course's point lines to the list view as a flat, read-only model. The lines are kept
 * whole and split by CourseRules each time a name or kind is asked for.
 */
#include "coursepointmodel.h"

#include "courserules.h"

void CoursePointModel::setLines(const QStringList &lines) {
    // The reset makes attached views drop their selection and current row, so a caller has to
    // select again afterwards.
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

int CoursePointModel::rowCount(const QModelIndex &parent) const {
    // List rows have no children, so a valid parent answers 0.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant CoursePointModel::data(const QModelIndex &index, int role) const {
    // This guards the at() below, which must not get a row outside the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString &line = m_lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return CourseRules::pointField(line, CourseRules::NameField);
    case KindRole:
        return CourseRules::pointField(line, CourseRules::KindField);
    case LineRole:
        return line;
    default:
        return {};
    }
}

QHash<int, QByteArray> CoursePointModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(KindRole, "kind");
    names.insert(LineRole, "line");
    return names;
}
