#pragma once

#include "startlog.h"
#include "starttimegroups.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class TCompetitorTable;

// Keeps the start signal's target and the big start clock's call-up on the start schedule while
// the start page is not shown (while it is, the start desk does so at its card checks). At each
// tick of the main clock it works the current start out again when the next start time has
// passed, the clock jumped, the competitors or the day changed, or the day's starts in the start
// log changed (other terminals' starts and voids); otherwise a tick reads only what the log gained.
class StartSchedule : public QObject {
    Q_OBJECT
public:
    // A clock that moves by more than this between two ticks has been set, not just ticked.
    static constexpr int JumpMs = 5000;

    // What the schedule reads. Every function is optional; `ownLog` (may be null) adds the starts
    // this terminal made that the log has not taken yet.
    struct Sources {
        std::function<QString()> databasePath;
        std::function<int()> currentDay;
        std::function<int()> line; // the start desk's call-up line, 1 for the next start time
        std::function<bool()> tableBusy;
        const StartLog *ownLog = nullptr;
    };

    // The table must outlive the schedule.
    explicit StartSchedule(const TCompetitorTable &table, QObject *parent = nullptr);

    void setSources(Sources sources) { m_sources = std::move(sources); }
    // On while the start page is not shown. Turned on, it works the start out at the next tick.
    void setActive(bool on);
    bool isActive() const { return m_active; }
    // The competitors or the current day changed: the start times are read again at the next tick.
    void invalidate();

    // One tick of the main clock at time of day `clock` (ms).
    void tick(int clock);

    QString startLineTime() const { return m_next; }
    QString callUp() const { return m_callUp; }
    const QStringList &bigClockNumbers() const { return m_numbers; }
    const QStringList &bigClockClasses() const { return m_classes; }

Q_SIGNALS:
    void startLineTimeChanged(const QString &text);
    // callUp(), bigClockNumbers() and bigClockClasses() changed.
    void bigClockChanged();

private:
    bool due(int clock);
    void refresh(int clock);
    QString logPath() const;
    QString dayText() const;

    const TCompetitorTable &m_table;
    Sources m_sources;
    StartTimeGroups m_groups;
    bool m_active = false;
    bool m_stale = true;  // the groups are to be built again
    bool m_forced = true; // the next tick refreshes whatever the time
    bool m_found = false; // the last refresh found a later start time
    bool m_ticked = false;
    int m_previousTick = 0;
    int m_nextMs = 0;
    StartLogFollower m_follower;
    QString m_next;
    QString m_callUp;
    QStringList m_numbers;
    QStringList m_classes;
};
