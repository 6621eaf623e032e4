/*
 * Tries the placements in a fixed order and returns at the first that fits, so the main frame
 * changes only in the narrowing case.
 */
#include "windowplacement.h"

#include <algorithm>

WindowPlacement placeBeside(const QRect &screen, const QRect &main, const QSize &other,
                            int mainLeast, int keepClear) {
    WindowPlacement p{main, QRect()};
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires;
    // a helper taller than the screen starts at its top.
    const int top = std::clamp(main.top(), screen.top(),
                               std::max(screen.top(), screen.bottom() + 1 - other.height()));
    if (screen.right() - main.right() >= other.width()) {
        p.other = QRect(QPoint(main.right() + 1, top), other);
        return p;
    }
    if (main.left() - screen.left() >= other.width()) {
        p.other = QRect(QPoint(main.left() - other.width(), top), other);
        return p;
    }
    const int narrowed = std::min(main.width(), screen.width() - other.width());
    if (narrowed >= mainLeast) {
        p.main = QRect(screen.left(), main.top(), narrowed, main.height());
        p.other = QRect(QPoint(p.main.right() + 1, top), other);
        return p;
    }
    // Over the main window, clear of its top; as low as the screen allows.
    const int y = std::max(main.top() + keepClear,
                           std::min(main.bottom(), screen.bottom()) + 1 - other.height());
    // The right edges line up, but a helper wider than the space left of there starts at the
    // screen's left edge.
    const int x =
        std::max(screen.left(), std::min(main.right(), screen.right()) + 1 - other.width());
    p.other = QRect(QPoint(x, y), other);
    return p;
}
