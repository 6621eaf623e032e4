#pragma once

#include "clock.h"
#include "competitortable.h"
#include "eventjournal.h"
#include "eventpump.h"
#include "eventsettings.h"
#include "panelclock.h"
#include "stationlink.h"
#include "stationtransport.h"
#include "tone.h"
#include "voice.h"

#include <QObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QAbstractEventDispatcher;
class SimulatedStation;

// The open event for the life of the application: the competitor table, the event settings,
// the journal of the database file and the link to the master station, with the clock, the
// event pump and the tone they use. Pages get it from the main window. The journal's
// notifications are turned into signals, so that every page can listen.
class OpenEvent : public QObject {
    Q_OBJECT
public:
    struct Parts {
        std::unique_ptr<Clock> clock;              // default: the system clock
        std::unique_ptr<EventPump> pump;           // default: QtEventPump
        std::unique_ptr<Tone> tone;                // default: the platform's tone
        std::unique_ptr<Voice> voice;              // default: espeak-ng's program
        std::unique_ptr<StationTransport> station; // default: hidapi
    };

    explicit OpenEvent(Parts parts = {});
    ~OpenEvent() override;

    // The simulated station of --virtual-station.
    static std::unique_ptr<StationTransport> virtualStation();

    TCompetitorTable &table() { return m_table; }
    TEventSettings &settings() { return m_settings; }
    TEventJournal &journal() { return *m_journal; }
    const TEventJournal &journal() const { return *m_journal; }
    StationTransport &transport() { return *m_transport; }
    // The simulated station when the terminal runs with one, else null.
    SimulatedStation *simulatedStation() const;
    TStationLink &link() { return *m_link; }
    const Clock &clock() const { return *m_clock; }
    // The time the clock panel shows (the main clock's last tick): the terminal's "now" for
    // cards, set-ups and the reader.
    PanelClock &panelClock() { return *m_panelClock; }
    EventPump &pump() { return *m_pump; }
    Tone &tone() { return *m_tone; }
    Voice &voice() { return *m_voice; }

    // Runs a journal command (a load, a compaction, a flush) on a worker thread, while the
    // calling thread, the one this object lives in, goes on running its events: the clock
    // ticks and the window repaints. The journal's waits for the database file still run here,
    // through the event pump, with the worker held meanwhile; the journal's notifications are
    // held and emitted here once the command is over; an exception the command throws is thrown
    // again here. Until it returns, nothing on this thread may touch the table, the settings or
    // the journal except from the pump's waits: the caller keeps the controls that do so
    // disabled and refuses other commands. A second call while one runs is refused (not ok).
    JournalResult runJournalWork(const std::function<JournalResult()> &command);
    bool journalWorkRunning() const { return m_workRunning; }
    // Runs `call` on this object's thread and returns when it has run: at once when called
    // there, else (from a command of runJournalWork) handed over, with the worker waiting. What
    // a command needs of the windows (a path dialog) goes through here.
    void runOnEventThread(const std::function<void()> &call);
    // Tells the views what this terminal changed itself (a flush reports only the lines of
    // others): competitorRowsChanged with `rows`, then competitorsChanged.
    void reportChanges(const CompetitorChanges &rows);

Q_SIGNALS:
    void currentDayChanged(int day);
    // Which competitors changed, for models that update rows (just before competitorsChanged).
    void competitorRowsChanged(const CompetitorChanges &rows);
    // The same report when it came from the file, lines of other terminals (a read, a flush's
    // catching up; with `reset`, a whole file read anew, where any row may have changed): never
    // what reportChanges tells of this terminal's own changes.
    void competitorsChangedElsewhere(const CompetitorChanges &rows);
    void competitorsChanged();
    void settingsChanged();
    void keyMoved(const QString &oldKey, const QString &newKey);
    void databasePathChanged(const QString &path);

private:
    class WorkerPump;
    friend class WorkerPump;
    void serveHomeCall();
    // A notification of the journal: emitted at once, or held while a command runs elsewhere.
    void deliver(std::function<void()> emitIt);

    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<PanelClock> m_panelClock;
    std::unique_ptr<EventPump> m_pump;
    std::unique_ptr<EventPump> m_journalPump; // m_pump, reached from any thread
    std::unique_ptr<Tone> m_tone;
    std::unique_ptr<Voice> m_voice;
    std::unique_ptr<StationTransport> m_transport;
    TCompetitorTable m_table;
    TEventSettings m_settings;
    std::unique_ptr<TEventJournal> m_journal;
    std::unique_ptr<TStationLink> m_link;

    bool m_workRunning = false;
    QAbstractEventDispatcher *m_homeDispatcher = nullptr; // this thread's, while a command runs
    std::vector<std::function<void()>> m_held; // written by the worker, read after its join
    // The call a worker hands to this thread, and whether it has run.
    std::mutex m_homeMutex;
    std::condition_variable m_homeDone;
    std::function<void()> m_homeCall;
    bool m_homeCallPending = false;
};
