// The main window's start wiring that holds on every page: the start signal's target and the
// big start clock follow the schedule while the start page is not shown, as its desk makes them
// do while it is.
#include "riridur.h"

#include "callupvoice.h"
#include "mainclock.h"
#include "openevent.h"
#include "startclock.h"
#include "startpage.h"
#include "startschedule.h"
#include "timeofday.h"

#include <QCheckBox>

void TRiridur::installStartSchedule() {
    StartPage *page = m_startPage;
    m_schedule = new StartSchedule(m_event.table(), this);
    m_schedule->setSources(
        {[this] { return m_event.journal().databasePath(); },
         [this] { return m_event.settings().currentDay(); }, [page] { return page->desk().line(); },
         [this] { return m_event.journalWorkRunning(); }, &page->desk().startLog()});
    // The window opens on another page; the desk takes over while its page is shown.
    m_schedule->setActive(true);
    connect(this, &TRiridur::pageShown, m_schedule, [this](int index) {
        if (index == StartTS)
            m_schedule->setActive(false);
    });
    connect(this, &TRiridur::pageLeft, m_schedule, [this](int index) {
        if (index == StartTS)
            m_schedule->setActive(true);
    });
    connect(&m_event, &OpenEvent::competitorsChanged, m_schedule, &StartSchedule::invalidate);
    connect(&m_event, &OpenEvent::currentDayChanged, m_schedule, &StartSchedule::invalidate);
    connect(&m_event, &OpenEvent::settingsChanged, m_schedule, &StartSchedule::invalidate);
    connect(&m_event, &OpenEvent::databasePathChanged, m_schedule, &StartSchedule::invalidate);
    // Each tick first: the start signal further on in the same tick aims at what it found.
    connect(m_clock, &MainClock::clockTextChanged, m_schedule,
            [this](const QString &text) { m_schedule->tick(TextToTime(text)); });
    connect(m_schedule, &StartSchedule::startLineTimeChanged, m_clock,
            &MainClock::setStartLineTime);
    installCallUpVoice();
}

// Whoever moves the big clock on, the desk or the schedule, the voice hears of its call-up.
void TRiridur::installCallUpVoice() {
    m_callUpVoice = std::make_unique<CallUpVoice>(m_event.voice());
    StartDesk &desk = m_startPage->desk();
    connect(&desk, &StartDesk::bigClockChanged, this,
            [this, &desk] { m_callUpVoice->noteCallUp(desk.callUp(), desk.bigClockNumbers()); });
    connect(m_schedule, &StartSchedule::bigClockChanged, this, [this] {
        m_callUpVoice->noteCallUp(m_schedule->callUp(), m_schedule->bigClockNumbers());
    });
    connect(m_startPage->voiceBox(), &QCheckBox::toggled, this,
            [this](bool on) { m_callUpVoice->setEnabled(on); });
    auto phrase = [this] {
        m_callUpVoice->setPhrase(captions().caption(QStringLiteral("VoiceCallUp")),
                                 captions().caption(QStringLiteral("VoiceLanguage")));
    };
    phrase();
    connect(&captions(), &Captions::captionsChanged, this, phrase);
}

void TRiridur::connectBigClock(TStartClock *bigClock) {
    // Its close button is a caption like any other.
    addTranslatedWindow(bigClock);
    // The last seconds before the next start time, whichever of the two finds it.
    connect(&m_startPage->desk(), &StartDesk::startLineTimeChanged, bigClock,
            &TStartClock::setNextStart);
    connect(m_schedule, &StartSchedule::startLineTimeChanged, bigClock, &TStartClock::setNextStart);
    connect(m_schedule, &StartSchedule::bigClockChanged, bigClock, [this, bigClock] {
        bigClock->setStart(m_schedule->callUp(), m_schedule->bigClockNumbers(),
                           m_schedule->bigClockClasses());
    });
}
