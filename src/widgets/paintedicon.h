#pragma once

#include <QColor>
#include <QIcon>
#include <QPen>

#include <functional>

class QPainter;

// The terminal's pictures are drawn with QPainter, not read from image files, all in one
// style: dark ink lines with an orange accent on a 48 x 48 logical square, rendered at twice
// the resolution, and a faded copy for a disabled button.
namespace IconStyle {
constexpr int Size = 48;
inline const QColor Ink{0x1F, 0x3A, 0x5F};
inline const QColor Accent{0xE0, 0x6C, 0x00};
inline const QColor Light{0xFF, 0xFF, 0xFF};
inline const QColor Tint{0xDD, 0xE6, 0xF0};
// The colour of courses as printed on orienteering maps.
inline const QColor Course{0xB0, 0x1E, 0x8E};

inline QPen pen(const QColor &c, qreal width = 3) {
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}
} // namespace IconStyle

// An icon from a drawing on the 48 x 48 square.
QIcon paintedIcon(const std::function<void(QPainter &)> &draw);

// The pictures of the station kinds: the start triangle and the finish double circle, as a
// course shows them.
enum class StationIcon { Start, Finish };
QIcon stationIcon(StationIcon which);
