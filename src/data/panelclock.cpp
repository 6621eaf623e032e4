/*
 * Gives the time the panel last showed, or the source's time cut to whole seconds before that.
 */
#include "panelclock.h"

#include "timeofday.h"

QDateTime PanelClock::now() const {
    if (m_shown.isValid())
        return m_shown;
    QDateTime t = m_source.now();
    const QTime time = t.time();
    t.setTime(QTime(time.hour(), time.minute(), time.second()));
    return t;
}

void PanelClock::setShown(const QString &timeText) {
    // "End" wraps too: 900000000 leaves 36000000, which is 10:00:00.
    const int msecs = TextToTime(timeText) % DayMsecs;
    m_shown = QDateTime(m_source.now().date(), QTime::fromMSecsSinceStartOfDay(msecs));
}
