/*
 * Paints one row of the point list from the model's display text and kind, and fixes the row
 * height. All positions are offsets from the row's rectangle, and the painter is handed back in
 * the state it came in.
 */
#include "coursepointdelegate.h"

#include "coursepointmodel.h"
#include "courserules.h"
#include "paintedicon.h"

#include <QPainter>

void CoursePointDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const {
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, Qt::white);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor::fromRgb(Frame), 2));
    // A 2-pixel pen straddles its line, so moving in by 1 keeps the whole stroke inside the row.
    painter->drawRect(r.adjusted(1, 1, -1, -1));
    if (option.state.testFlag(QStyle::State_Selected)) {
        painter->setPen(QPen(QColor::fromRgb(SelectedFrame), 4));
        // The 4-pixel pen centred 3 in covers 1 to 5, so one pixel of the grey frame stays visible
        // around it.
        painter->drawRect(r.adjusted(3, 3, -3, -3));
    }

    // Only the family and other basics come from the view's font; weight, style and size are set
    // here, so every row looks alike.
    QFont name = option.font;
    name.setBold(false);
    name.setItalic(false);
    name.setUnderline(false);
    name.setStrikeOut(false);
    name.setPointSize(NamePointSize);
    painter->setFont(name);
    // The plain text colour serves selected rows too, because their background stays white.
    painter->setPen(option.palette.color(QPalette::Active, QPalette::Text));
    painter->drawText(r.adjusted(NameAt.x(), NameAt.y(), 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      index.data(Qt::DisplayRole).toString());

    const QString kind = index.data(CoursePointModel::KindRole).toString();
    // Points of any other kind get no picture.
    if (kind == CourseRules::StartKind || kind == CourseRules::FinishKind) {
        const bool start = kind == CourseRules::StartKind;
        const QIcon icon = stationIcon(start ? StationIcon::Start : StationIcon::Finish);
        const QPoint at = r.topLeft() + (start ? StartIconAt : FinishIconAt);
        painter->drawPixmap(at, icon.pixmap(IconSize, IconSize));
    }
    // Pairs with save() above; without it the pen and font would carry over to whatever is painted
    // next.
    painter->restore();
}

QSize CoursePointDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight};
}
