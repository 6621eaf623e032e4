/*
 * Renders a drawing callback into a pixmap at twice the logical size, paints a faded copy from it
 * and packs both into one QIcon.
 */
#include "paintedicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QIcon paintedIcon(const std::function<void(QPainter &)> &draw) {
    constexpr int Scale = 2;
    QPixmap pixmap(IconStyle::Size * Scale, IconStyle::Size * Scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Callbacks draw in logical units; 48 of them cover 96 pixels.
    p.scale(Scale, Scale);
    draw(p);
    p.end();
    QPixmap faded(pixmap.size());
    faded.fill(Qt::transparent);
    QPainter f(&faded);
    f.setOpacity(0.3);
    f.drawPixmap(0, 0, pixmap);
    f.end();
    // Set after both paintings: a ratio of 2 set earlier would scale the painter a second time and
    // draw the copy at half size.
    pixmap.setDevicePixelRatio(Scale);
    faded.setDevicePixelRatio(Scale);
    QIcon icon(pixmap);
    icon.addPixmap(faded, QIcon::Disabled);
    return icon;
}

QIcon stationIcon(StationIcon which) {
    using namespace IconStyle;
    return paintedIcon([which](QPainter &p) {
        p.setPen(pen(Course, 3.5));
        p.setBrush(Qt::NoBrush);
        if (which == StationIcon::Start) {
            QPainterPath triangle;
            triangle.moveTo(24, 7);
            triangle.lineTo(42, 38);
            triangle.lineTo(6, 38);
            triangle.closeSubpath();
            p.drawPath(triangle);
        } else {
            p.drawEllipse(QPointF(24, 24), 18, 18);
            p.drawEllipse(QPointF(24, 24), 11, 11);
        }
    });
}
