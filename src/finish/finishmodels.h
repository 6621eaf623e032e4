#pragma once

#include "finishpagetexts.h"

#include <QAbstractTableModel>

class FinishDesk;
class TCompetitorTable;

// The reads of the day, newest first, as the finish desk holds them: the card's number, the
// competitor, class, running time, place so far and status of the read (a read that does not
// count says why). It follows the desk's signals.
class FinishReadsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NumberColumn, NameColumn, ClassColumn, TimeColumn, PlaceColumn, StatusColumn };
    static constexpr int ColumnCount = 6;
    // Qt::UserRole of any cell: the read's id; OkRole: whether its entry is OK.
    static constexpr int OkRole = Qt::UserRole + 1;

    explicit FinishReadsModel(const FinishDesk &desk, QObject *parent = nullptr);
    // The captions the texts are translated by (null: as designed); they outlive the model.
    void setCaptions(const Captions *captions);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    QString readIdAt(int row) const;

private:
    const CardRead *readAt(int row) const;
    QString statusOf(const CardRead &read, const FinishEntry &entry) const;

    const FinishDesk &m_desk;
    FinishPageTexts m_texts;
    int m_rows = 0;
};

// Who is still out: the day's starts (any terminal's) whose number has no competitor's read, by
// start time, with the start time and the time in the forest by the desk's clock.
class StillOutModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NumberColumn, NameColumn, ClassColumn, StartColumn, ForestColumn };
    static constexpr int ColumnCount = 5;

    StillOutModel(const FinishDesk &desk, const TCompetitorTable &table, QObject *parent = nullptr);
    void setCaptions(const Captions *captions);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The clock moved on: the time in the forest of every row.
    void setNow(int secondsOfDay);

private:
    const FinishDesk &m_desk;
    const TCompetitorTable &m_table;
    FinishPageTexts m_texts;
    QList<StartLogEntry> m_rows;
    int m_now = 0;
};
