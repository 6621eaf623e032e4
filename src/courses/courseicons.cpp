/*
 * Draws the buttons' pictures in code. courseIcon hands paintedIcon a function that picks the
 * drawing for the requested value, and the drawings build on shared helpers for the course symbol
 * and the plus sign. They share one coordinate space, with all points between 4 and 45, and each
 * sets its own pens.
 */
#include "courseicons.h"

#include "paintedicon.h"

#include <QPainter>
#include <QPainterPath>

namespace {
using namespace IconStyle;

void drawCourseLegs(QPainter &p) {
    // A start triangle, a leg and a control circle, as on a map.
    p.setPen(pen(Course, 2.5));
    // No brush, so the triangle and the circle stay hollow.
    p.setBrush(Qt::NoBrush);
    QPainterPath triangle;
    triangle.moveTo(11, 7);
    triangle.lineTo(18, 19);
    triangle.lineTo(4, 19);
    triangle.closeSubpath();
    p.drawPath(triangle);
    // The leg starts on the triangle's base (y 19) and stops just short of the circle: (25, 27) is
    // about 6.4 from its centre, the radius is 6.
    p.drawLine(QPointF(15, 19), QPointF(25, 27));
    p.drawEllipse(QPointF(30, 31), 6, 6);
}

// `half` is the length of one arm, so the sign spans twice that; the brush is left alone, as lines
// do not use it.
void drawPlus(QPainter &p, QPointF centre, qreal half, qreal width) {
    p.setPen(pen(Accent, width));
    p.drawLine(centre - QPointF(half, 0), centre + QPointF(half, 0));
    p.drawLine(centre - QPointF(0, half), centre + QPointF(0, half));
}

void drawNewCourse(QPainter &p) {
    drawCourseLegs(p);
    // The plus covers x 30 to 44 and y 6 to 20, the corner that the triangle (up to x 18) and the
    // circle (from y 25) leave free.
    drawPlus(p, QPointF(37, 13), 7, 3.5);
}

void drawImport(QPainter &p) {
    // A map sheet with an arrow coming in.
    p.setPen(pen(Ink, 2.5));
    p.setBrush(Light);
    p.drawRect(QRectF(16, 6, 26, 36));
    p.setPen(pen(Course, 2));
    p.drawEllipse(QPointF(33, 16), 4, 4);
    p.drawLine(QPointF(31, 20), QPointF(25, 33));
    p.setPen(pen(Accent, 3.5));
    // The shaft and both barbs end at (20, 26), inside the sheet's left edge at x 16, so the arrow
    // must be drawn after the sheet to lie on top.
    p.drawLine(QPointF(4, 26), QPointF(20, 26));
    p.drawLine(QPointF(14, 20), QPointF(20, 26));
    p.drawLine(QPointF(14, 32), QPointF(20, 26));
}

void drawSave(QPainter &p) {
    // A diskette.
    p.setPen(pen(Ink, 2.5));
    p.setBrush(Tint);
    QPainterPath disk;
    disk.moveTo(7, 7);
    disk.lineTo(35, 7);
    disk.lineTo(41, 13);
    disk.lineTo(41, 41);
    disk.lineTo(7, 41);
    disk.closeSubpath();
    p.drawPath(disk);
    p.setBrush(Light);
    p.drawRect(QRectF(14, 7, 18, 11));
    p.drawRect(QRectF(13, 26, 22, 15));
    p.setPen(pen(Accent, 3));
    p.drawLine(QPointF(27, 10), QPointF(27, 15));
}

void drawExit(QPainter &p) {
    // An open door and an arrow going out.
    p.setPen(pen(Ink, 2.5));
    p.setBrush(Tint);
    p.drawRect(QRectF(8, 6, 22, 36));
    p.setBrush(Light);
    // The door leaf comes after the frame and covers its left part; its free edge reaches y 45,
    // below the frame's 42, which makes it look swung open.
    p.drawPolygon(QPolygonF({QPointF(8, 6), QPointF(20, 10), QPointF(20, 45), QPointF(8, 42)}));
    p.setPen(pen(Accent, 3.5));
    p.drawLine(QPointF(26, 24), QPointF(43, 24));
    p.drawLine(QPointF(37, 18), QPointF(43, 24));
    p.drawLine(QPointF(37, 30), QPointF(43, 24));
}

void drawAddPoint(QPainter &p) {
    // Arms of 15 around 24 run from 9 to 39, the same span as the bar of the remove picture.
    drawPlus(p, QPointF(24, 24), 15, 5);
}

void drawRemovePoint(QPainter &p) {
    p.setPen(pen(Accent, 5));
    p.drawLine(QPointF(9, 24), QPointF(39, 24));
}
} // namespace

QIcon courseIcon(CourseIcon which) {
    // `which` is captured by value, so the drawing function stays valid after this call returns.
    return paintedIcon([which](QPainter &p) {
        switch (which) {
        case CourseIcon::NewCourse:
            drawNewCourse(p);
            break;
        case CourseIcon::Import:
            drawImport(p);
            break;
        case CourseIcon::Save:
            drawSave(p);
            break;
        case CourseIcon::Exit:
            drawExit(p);
            break;
        case CourseIcon::AddPoint:
            drawAddPoint(p);
            break;
        case CourseIcon::RemovePoint:
            drawRemovePoint(p);
            break;
        }
    });
}
