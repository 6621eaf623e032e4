#pragma once

#include <QStyledItemDelegate>

// Draws a course point in a 50-pixel row: white, framed in grey, a second navy frame when
// selected; the point's name in 14-point type and, for the start and the finish, the station's
// picture beside it.
class CoursePointDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int ItemHeight = 50;
    static constexpr QRgb Frame = 0x808080;
    static constexpr QRgb SelectedFrame = 0x000080;
    static constexpr int NamePointSize = 14;
    static constexpr QPoint NameAt{6, 12};
    static constexpr QPoint StartIconAt{40, 8};
    static constexpr QPoint FinishIconAt{40, 7};
    static constexpr int IconSize = 32;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
