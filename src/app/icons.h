#pragma once

#include <QIcon>

// The pictures of the top bar buttons, drawn with QPainter (no image files).
enum class TopBarIcon {
    Start,
    Finish,
    Hardware,
    Courses,
    Competitors,
    EventSettings,
    NewBase,
    OpenBase,
    Keyboard
};

QIcon topBarIcon(TopBarIcon which);

// The terminal's own icon (the same picture as packaging/orvanta-terminal.svg).
QIcon appIcon();
