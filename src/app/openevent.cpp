#include "app/openevent.h"

#include "data/clock.h"
#include "data/eventpump.h"
#include "start/tone.h"
#include "station/hidapitransport.h"
#include "station/simulatedstation.h"

OpenEvent::OpenEvent(Parts parts)
    : m_clock(parts.clock ? std::move(parts.clock) : std::make_unique<SystemClock>())
    , m_pump(parts.pump ? std::move(parts.pump) : std::make_unique<QtEventPump>())
    , m_tone(parts.tone ? std::move(parts.tone) : createPlatformTone())
    , m_transport(parts.station ? std::move(parts.station) : std::make_unique<HidapiTransport>())
    , m_journal(std::make_unique<TEventJournal>(m_table, m_settings, *m_pump))
    , m_link(std::make_unique<TStationLink>(*m_transport)) {
    JournalNotifications &n = m_journal->notify;
    n.currentDayChanged = [this](int day) { Q_EMIT currentDayChanged(day); };
    n.competitorsChanged = [this] { Q_EMIT competitorsChanged(); };
    n.settingsChanged = [this] { Q_EMIT settingsChanged(); };
    n.keyMoved = [this](const QString &from, const QString &to) { Q_EMIT keyMoved(from, to); };
    n.databasePathChanged = [this](const QString &path) { Q_EMIT databasePathChanged(path); };
}

OpenEvent::~OpenEvent() {
    m_journal->notify = {};
}

std::unique_ptr<StationTransport> OpenEvent::virtualStation() {
    return std::make_unique<SimulatedStation>();
}

SimulatedStation *OpenEvent::simulatedStation() const {
    return dynamic_cast<SimulatedStation *>(m_transport.get());
}
