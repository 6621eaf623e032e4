#pragma once

// Target: orvanta_start_ui (src/start/ui.cmake).

#include <QWidget>

// The big start clock for the competitors waiting at the start, meant for a second screen.
class TStartClock : public QWidget {
    Q_OBJECT
public:
    explicit TStartClock(QWidget *parent = nullptr);
};
