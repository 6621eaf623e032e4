#pragma once

#include "clock.h"

#include <QString>

// The time of day the clock panel shows: what the main clock's last tick read, in whole
// seconds, with the date of that moment. What the terminal writes and logs as "now" (a card's
// time, a station's set time, a reader line) comes from here, so it agrees with the panel also
// in the moment between a whole second and the tick that shows it. Before the first tick it is
// the source clock cut to the second.
class PanelClock final : public Clock {
public:
    // The source must outlive this clock.
    explicit PanelClock(const Clock &source)
        : m_source(source) {}

    QDateTime now() const override;
    // The panel now shows `timeText` (HH:MM:SS).
    void setShown(const QString &timeText);

private:
    const Clock &m_source;
    QDateTime m_shown;
};
