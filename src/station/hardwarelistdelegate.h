#pragma once

// Target: orvanta_station_ui (src/station/ui.cmake).

#include <QStyledItemDelegate>

class QAbstractItemView;

// Draws the items of the punch list and of the station memory list: two parts split at the tab,
// the first large and ending left of the item's middle, the second smaller and starting right
// of it, on alternating backgrounds. Items containing "Error" can be drawn in red.
class HardwareListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int ItemHeight = 35;
    static constexpr QRgb EvenBackground = 0xEEEEEE;
    static constexpr QRgb ErrorText = 0xFF0000;

    explicit HardwareListDelegate(bool redErrors, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_redErrors;
};

// Draws the permanent reader's lines broken into rows that fit the list's width: a line breaks
// only after a ";", and a punch (station and time) stays on one row, so the whole line shows
// however narrow the column is.
class ReaderLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int Padding = 4;

    // `view` is the list whose width the rows fit; the delegate is its child.
    explicit ReaderLineDelegate(QAbstractItemView *view);

    // The rows a line is drawn in, within `width` pixels.
    static QStringList rows(const QString &line, const QFontMetrics &metrics, int width);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int rowWidth() const;

    QAbstractItemView *m_view;
};
