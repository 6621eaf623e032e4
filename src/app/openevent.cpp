#include "openevent.h"

#include "clock.h"
#include "eventpump.h"
#include "hidapitransport.h"
#include "simulatedstation.h"
#include "tone.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

// The journal's pump. On the event's own thread it is the event pump itself; on the worker of
// runJournalWork it hands each call to the event's thread and waits there, so that a wait for
// the database file runs the window's events (and the tests' driven pump) as it always did.
class OpenEvent::WorkerPump final : public EventPump {
public:
    explicit WorkerPump(OpenEvent &event)
        : m_event(event) {}
    void processEvents() override {
        m_event.runOnEventThread([this] { m_event.m_pump->processEvents(); });
    }
    void wait(int ms) override {
        m_event.runOnEventThread([this, ms] { m_event.m_pump->wait(ms); });
    }

private:
    OpenEvent &m_event;
};

OpenEvent::OpenEvent(Parts parts)
    : m_clock(parts.clock ? std::move(parts.clock) : std::make_unique<SystemClock>())
    , m_panelClock(std::make_unique<PanelClock>(*m_clock))
    , m_pump(parts.pump ? std::move(parts.pump) : std::make_unique<QtEventPump>())
    , m_journalPump(std::make_unique<WorkerPump>(*this))
    , m_tone(parts.tone ? std::move(parts.tone) : createPlatformTone())
    , m_voice(parts.voice ? std::move(parts.voice) : std::make_unique<EspeakVoice>())
    , m_transport(parts.station ? std::move(parts.station) : std::make_unique<HidapiTransport>())
    , m_journal(std::make_unique<TEventJournal>(m_table, m_settings, *m_journalPump))
    , m_link(std::make_unique<TStationLink>(*m_transport)) {
    JournalNotifications &n = m_journal->notify;
    n.currentDayChanged = [this](int day) {
        deliver([this, day] { Q_EMIT currentDayChanged(day); });
    };
    n.competitorRowsChanged = [this](const CompetitorChanges &rows) {
        deliver([this, rows] {
            Q_EMIT competitorRowsChanged(rows);
            Q_EMIT competitorsChangedElsewhere(rows);
        });
    };
    n.competitorsChanged = [this] { deliver([this] { Q_EMIT competitorsChanged(); }); };
    n.settingsChanged = [this] { deliver([this] { Q_EMIT settingsChanged(); }); };
    n.keyMoved = [this](const QString &from, const QString &to) {
        deliver([this, from, to] { Q_EMIT keyMoved(from, to); });
    };
    n.databasePathChanged = [this](const QString &path) {
        deliver([this, path] { Q_EMIT databasePathChanged(path); });
    };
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

void OpenEvent::reportChanges(const CompetitorChanges &rows) {
    deliver([this, rows] {
        Q_EMIT competitorRowsChanged(rows);
        Q_EMIT competitorsChanged();
    });
}

void OpenEvent::deliver(std::function<void()> emitIt) {
    // m_workRunning is set before the worker starts and cleared after its join, so the worker
    // reads it safely; the receivers of the signals live on this thread and must not run while
    // the worker changes the state they show.
    if (m_workRunning)
        m_held.push_back(std::move(emitIt));
    else
        emitIt();
}

void OpenEvent::runOnEventThread(const std::function<void()> &call) {
    if (!m_workRunning || QThread::currentThread() == thread()) {
        call();
        return;
    }
    std::unique_lock<std::mutex> lock(m_homeMutex);
    m_homeCall = call;
    m_homeCallPending = true;
    lock.unlock();
    m_homeDispatcher->wakeUp(); // the loop of runJournalWork serves the call
    lock.lock();
    m_homeDone.wait(lock, [this] { return !m_homeCallPending; });
}

void OpenEvent::serveHomeCall() {
    std::function<void()> call;
    {
        const std::lock_guard<std::mutex> lock(m_homeMutex);
        if (!m_homeCallPending)
            return;
        call = std::move(m_homeCall);
        m_homeCall = nullptr;
    }
    call();
    {
        const std::lock_guard<std::mutex> lock(m_homeMutex);
        m_homeCallPending = false;
    }
    m_homeDone.notify_one();
}

JournalResult OpenEvent::runJournalWork(const std::function<JournalResult()> &command) {
    if (m_workRunning) {
        JournalResult busy;
        busy.ok = false;
        return busy;
    }
    m_workRunning = true;
    JournalResult result;
    std::exception_ptr thrown;
    std::atomic<bool> done{false};
    const auto work = [&] {
        try {
            result = command();
        } catch (...) {
            thrown = std::current_exception();
        }
        done.store(true, std::memory_order_release);
    };
    // The worker wakes this thread's event loop without posting an event to it, so nothing
    // the worker made is freed here behind the synchronisation below.
    m_homeDispatcher = QAbstractEventDispatcher::instance();
    std::thread worker;
    try {
        worker = std::thread([&] {
            work();
            m_homeDispatcher->wakeUp();
        });
    } catch (const std::system_error &) {
        // No thread to be had: the command runs here, as a plain call would.
        m_workRunning = false;
        work();
    }
    // Not a QEventLoop: a quit of the application ends every event loop, and the worker would
    // then wait for a call nobody serves.
    while (!done.load(std::memory_order_acquire)) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        serveHomeCall();
    }
    if (worker.joinable())
        worker.join();
    m_workRunning = false;
    for (const std::function<void()> &emitIt : std::exchange(m_held, {}))
        emitIt();
    if (thrown)
        std::rethrow_exception(thrown);
    return result;
}
