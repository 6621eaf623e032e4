/*
 * Paints the top bar pictures and the application icon in code, and sets the application font.
 * topBarIcon() hands paintedIcon() a callable that picks one drawing function by enumerator. Each
 * of those functions sets the pens and brushes it needs and works in coordinates between 0 and 48,
 * so a new picture should keep to that square. Shapes drawn later cover earlier ones, which makes
 * the order of calls part of each picture. appIcon() stands apart, with its own pixmap and a 128
 * unit square.
 */
#include "icons.h"

#include "touchkeyboard.h"

#include "paintedicon.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
using IconStyle::Accent;
using IconStyle::Ink;
using IconStyle::Light;
using IconStyle::pen;

void drawStart(QPainter &p) {
    // A stopwatch.
    p.setPen(pen(Ink));
    p.setBrush(Light);
    // Centre y 27 less radius 15 puts the top of the dial at y = 12, where the stem begins.
    p.drawEllipse(QPointF(24, 27), 15, 15);
    p.drawLine(QPointF(24, 12), QPointF(24, 7));
    p.drawLine(QPointF(19, 6), QPointF(29, 6));
    p.setPen(pen(Accent));
    p.drawLine(QPointF(24, 27), QPointF(24, 17));
    p.drawLine(QPointF(24, 27), QPointF(31, 31));
}

void drawFinish(QPainter &p) {
    // A chequered flag on a pole.
    p.setPen(pen(Ink));
    p.drawLine(QPointF(10, 42), QPointF(10, 6));
    const qreal cell = 7;
    // The colour follows the parity of r + c, so neighbours always differ: cell (0,0) is Ink,
    // (0,1) and (1,0) are Light. Four by three cells of 7 cover 28 by 21 units, the same rectangle
    // that is outlined below.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            p.fillRect(QRectF(11 + c * cell, 7 + r * cell, cell, cell), (r + c) % 2 ? Light : Ink);
    // Without a brush the outline leaves the cells visible; a filled rectangle would paint over
    // them.
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(Ink, 2));
    p.drawRect(QRectF(11, 7, 4 * cell, 3 * cell));
}

void drawHardware(QPainter &p) {
    // The master station with a card laid on it.
    p.setPen(pen(Ink));
    p.setBrush(IconStyle::Tint);
    p.drawRoundedRect(QRectF(7, 20, 34, 20), 4, 4);
    p.setBrush(Accent);
    p.setPen(pen(Accent, 2));
    // The lower edge, 8 + 12 = 20, meets the top edge of the station, so the card appears to rest
    // on it.
    p.drawRoundedRect(QRectF(15, 8, 18, 12), 2, 2);
    p.setPen(pen(Ink, 2));
    p.setBrush(QColor(0x3C, 0xB0, 0x43));
    p.drawEllipse(QPointF(34, 30), 3, 3);
    p.drawLine(QPointF(12, 30), QPointF(25, 30));
}

void drawCourses(QPainter &p) {
    // A course drawn as on a map: start triangle, legs, control circles, finish.
    p.setPen(pen(IconStyle::Course, 2.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath triangle;
    triangle.moveTo(10, 8);
    triangle.lineTo(17, 20);
    triangle.lineTo(3, 20);
    triangle.closeSubpath();
    p.drawPath(triangle);
    p.drawLine(QPointF(14, 20), QPointF(30, 30));
    p.drawEllipse(QPointF(34, 33), 6, 6);
    p.drawLine(QPointF(31, 28), QPointF(34, 12));
    p.drawEllipse(QPointF(36, 9), 5, 5);
}

void drawCompetitors(QPainter &p) {
    // Two people.
    p.setPen(pen(Ink, 2.5));
    p.setBrush(Light);
    p.drawEllipse(QPointF(31, 15), 6, 6);
    // Qt counts angles in sixteenths of a degree, so 180 * 16 is a half turn. Starting from 0 it
    // gives the upper half of the ellipse, with the flat edge at y = 24 + 11 = 35.
    p.drawChord(QRectF(20, 24, 22, 22), 0, 180 * 16);
    // The second figure is painted last so that it stands in front of the first.
    p.setBrush(IconStyle::Tint);
    p.drawEllipse(QPointF(17, 17), 7, 7);
    p.drawChord(QRectF(4, 27, 26, 26), 0, 180 * 16);
}

void drawEventSettings(QPainter &p) {
    // A gear.
    p.setPen(pen(Ink, 2.5));
    p.setBrush(IconStyle::Tint);
    const QPointF c(24, 24);
    for (int i = 0; i < 8; ++i) {
        // Saving and restoring keeps the turns from adding up: each tooth starts from the
        // unrotated painter, at 0, 45, 90 and so on up to 315 degrees.
        p.save();
        p.translate(c);
        p.rotate(i * 45);
        p.drawRoundedRect(QRectF(-4, -20, 8, 10), 2, 2);
        p.restore();
    }
    // The teeth reach from 10 to 20 units off the centre, so this disc of radius 13, drawn after
    // them, hides their inner ends and joins them into one wheel.
    p.drawEllipse(c, 13, 13);
    p.setBrush(Light);
    p.drawEllipse(c, 5, 5);
}

// A sheet with its top right corner cut from (29,5) to (38,14); the two lines after the outline
// draw the folded corner. drawNewBase() uses it as its background.
void drawDocument(QPainter &p) {
    p.setPen(pen(Ink, 2.5));
    p.setBrush(Light);
    QPainterPath page;
    page.moveTo(10, 5);
    page.lineTo(29, 5);
    page.lineTo(38, 14);
    page.lineTo(38, 43);
    page.lineTo(10, 43);
    page.closeSubpath();
    p.drawPath(page);
    p.drawLine(QPointF(29, 5), QPointF(29, 14));
    p.drawLine(QPointF(29, 14), QPointF(38, 14));
}

void drawNewBase(QPainter &p) {
    drawDocument(p);
    p.setPen(pen(Accent, 3.5));
    p.drawLine(QPointF(24, 21), QPointF(24, 37));
    p.drawLine(QPointF(16, 29), QPointF(32, 29));
}

void drawOpenBase(QPainter &p) {
    // An open folder.
    p.setPen(pen(Ink, 2.5));
    p.setBrush(QColor(0xF4, 0xC4, 0x5A));
    QPainterPath back;
    back.moveTo(5, 40);
    back.lineTo(5, 10);
    back.lineTo(17, 10);
    back.lineTo(21, 14);
    back.lineTo(38, 14);
    back.lineTo(38, 20);
    // The path is left open: filling closes it implicitly, while the pen draws no closing line.
    // The front is painted over it afterwards.
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(5, 40);
    front.lineTo(12, 20);
    front.lineTo(44, 20);
    front.lineTo(37, 40);
    front.closeSubpath();
    p.setBrush(QColor(0xFB, 0xDA, 0x87));
    p.drawPath(front);
}

} // namespace

QIcon topBarIcon(TopBarIcon which) {
    return paintedIcon([which](QPainter &p) {
        // There is no default branch, so an enumerator added without a case here gives an empty
        // picture.
        switch (which) {
        case TopBarIcon::Start:
            drawStart(p);
            break;
        case TopBarIcon::Finish:
            drawFinish(p);
            break;
        case TopBarIcon::Hardware:
            drawHardware(p);
            break;
        case TopBarIcon::Courses:
            drawCourses(p);
            break;
        case TopBarIcon::Competitors:
            drawCompetitors(p);
            break;
        case TopBarIcon::EventSettings:
            drawEventSettings(p);
            break;
        case TopBarIcon::NewBase:
            drawNewBase(p);
            break;
        case TopBarIcon::OpenBase:
            drawOpenBase(p);
            break;
        case TopBarIcon::Keyboard:
            drawKeyboardPicture(p);
            break;
        }
    });
}

QIcon appIcon() {
    QPixmap pixmap(128, 128);
    // A new pixmap has undefined content, so it is cleared before the rounded square leaves its
    // corners uncovered.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 22, 22);
    p.setPen(QPen(Light, 6));
    p.setBrush(QColor(0xEE, 0xF2, 0xF7));
    p.drawEllipse(QPointF(64, 70), 40, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(Light);
    p.drawRoundedRect(QRectF(56, 16, 16, 12), 3, 3);
    p.setPen(QPen(Ink, 2));
    p.setBrush(Light);
    // This triangle and the next share the diagonal from (84,50) to (44,90) and together form a
    // square of side 40 around the dial's centre (64,70).
    p.drawPolygon(QPolygonF({QPointF(44, 50), QPointF(84, 50), QPointF(44, 90)}));
    p.setBrush(Accent);
    p.drawPolygon(QPolygonF({QPointF(84, 50), QPointF(84, 90), QPointF(44, 90)}));
    p.setPen(pen(Ink, 5));
    p.drawLine(QPointF(64, 70), QPointF(64, 40));
    // The painter has to let go of the pixmap before the icon takes it.
    p.end();
    return QIcon(pixmap);
}

void setTerminalFont() {
    QFont font = QApplication::font();
    // A size of 9 becomes 12 and 14 stays 14. A font set in pixels reports -1 as its point size
    // and so becomes 12 points too.
    font.setPointSize(qMax(font.pointSize(), 12));
    QApplication::setFont(font);
}
