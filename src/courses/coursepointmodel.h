#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The points of the course in the course editor, one point line each, in course order. The
// display text is the point's name; KindRole gives its kind ("START", "FINISH", ...) and
// LineRole the whole line.
class CoursePointModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { KindRole = Qt::UserRole + 1, LineRole };

    using QAbstractListModel::QAbstractListModel;

    const QStringList &lines() const { return m_lines; }
    void setLines(const QStringList &lines);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QStringList m_lines;
};
