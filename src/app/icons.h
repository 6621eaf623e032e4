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

// The terminal's application font: the platform's, at least 12 points (main() sets it before
// any window exists; tests that measure captions set it too).
void setTerminalFont();
