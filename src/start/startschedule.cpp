#include "startschedule.h"

#include "startlog.h"
#include "timeofday.h"

StartSchedule::StartSchedule(const TCompetitorTable &table, QObject *parent)
    : QObject(parent)
    , m_table(table) {}

void StartSchedule::setActive(bool on) {
    m_active = on;
    if (on)
        m_forced = true;
    else
        m_groups.clear(); // the desk builds its own; these would only go stale
    m_stale = true;
}

void StartSchedule::invalidate() {
    m_stale = true;
    m_forced = true;
}

void StartSchedule::tick(int clock) {
    const bool jumped = m_ticked && (TimeOfDayDistance(m_previousTick, clock) < 0 ||
                                     TimeOfDayDistance(m_previousTick, clock) > JumpMs);
    m_ticked = true;
    m_previousTick = clock;
    if (!m_active || (m_sources.tableBusy && m_sources.tableBusy()))
        return;
    if (jumped || due(clock))
        refresh(clock);
}

// Whether this tick must work the start out again: asked to, the next start time passed (the
// short way round the clock, so a start just after midnight is ahead of 23:59), or the day's starts
// in the log changed (another terminal started or took a start back).
bool StartSchedule::due(int clock) {
    const QString path = logPath();
    const QString day = dayText();
    if (path != m_follower.path() || day != m_follower.day()) {
        m_follower.follow(path, day);
        m_forced = true;
    }
    const bool logChanged = !path.isEmpty() && m_follower.update();
    if (m_forced || logChanged)
        return true;
    return m_found && TimeOfDayDistance(clock, m_nextMs) < 0;
}

QString StartSchedule::logPath() const {
    const QString database = m_sources.databasePath ? m_sources.databasePath() : QString();
    return database.isEmpty() ? QString() : StartLog::PathFor(database);
}

QString StartSchedule::dayText() const {
    const int day = m_sources.currentDay ? m_sources.currentDay() : 1;
    return QString::number(day > 0 ? day : 1);
}

void StartSchedule::refresh(int clock) {
    m_forced = false;
    if (m_stale) {
        m_groups.build(m_table);
        m_stale = false;
    }
    // The log's starts of the day, those taken back left out, and this terminal's still pending.
    DayStarts starts = m_follower.starts();
    if (m_sources.ownLog && !m_follower.path().isEmpty())
        m_sources.ownLog->applyPending(m_follower.path(), m_follower.day(), starts);
    const int line = m_sources.line ? m_sources.line() : 1;
    const CurrentStart current = m_groups.currentStart(clock, line, starts.startedKeys(), m_table);
    m_found = current.found;
    m_callUp.clear();
    m_numbers.clear();
    m_classes.clear();
    if (current.found) {
        m_nextMs = TextToTime(current.next);
        // Told at every refresh: the desk may have aimed the signal elsewhere meanwhile.
        m_next = current.next;
        Q_EMIT startLineTimeChanged(m_next);
        m_callUp = current.callUp;
        m_numbers = current.bigClockNumbers;
        m_classes = current.bigClockClasses;
    }
    // With no later start time the big clock empties and the signal keeps its target, as at
    // the desk.
    Q_EMIT bigClockChanged();
}
