#pragma once

#include <QRect>
#include <QSize>

// Where a helper window (the virtual station) goes beside the main window on one screen.
struct WindowPlacement {
    QRect main;  // the main window's frame, narrowed when that made room
    QRect other; // the helper's frame
};

// The helper goes beside the main window: right of it, else left of it, else the main window
// is narrowed (down to `mainLeast` wide) and moved to the left edge to make room on its right.
// Where no room can be made it lies over the main window's lower right corner, never over the
// top `keepClear` pixels of the main window (its title bar and top bar with New and Open).
WindowPlacement placeBeside(const QRect &screen, const QRect &main, const QSize &other,
                            int mainLeast, int keepClear);
