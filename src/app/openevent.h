#pragma once

#include "data/clock.h"
#include "data/competitortable.h"
#include "data/eventjournal.h"
#include "data/eventpump.h"
#include "data/eventsettings.h"
#include "start/tone.h"
#include "station/stationlink.h"
#include "station/stationtransport.h"

#include <QObject>

#include <memory>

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
    EventPump &pump() { return *m_pump; }
    Tone &tone() { return *m_tone; }

Q_SIGNALS:
    void currentDayChanged(int day);
    void competitorsChanged();
    void settingsChanged();
    void keyMoved(const QString &oldKey, const QString &newKey);
    void databasePathChanged(const QString &path);

private:
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<EventPump> m_pump;
    std::unique_ptr<Tone> m_tone;
    std::unique_ptr<StationTransport> m_transport;
    TCompetitorTable m_table;
    TEventSettings m_settings;
    std::unique_ptr<TEventJournal> m_journal;
    std::unique_ptr<TStationLink> m_link;
};
