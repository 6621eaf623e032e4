#include "mainclock.h"

#include "data/clock.h"
#include "data/eventpump.h"
#include "data/timeofday.h"
#include "start/tone.h"

MainClock::MainClock(const Clock &clock, Tone &tone, EventPump &pump, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_tone(tone)
    , m_pump(pump) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MainClock::MainTimerTimer);
}

void MainClock::start() {
    m_timer.start(InitialInterval);
}

int MainClock::currentTime() const {
    return TextToTime(m_timeText);
}

void MainClock::MainTimerTimer() {
    // Stopped first, so that no tick can begin while this one runs, not even from the pump.
    m_timer.stop();

    const int now = m_clock.msecsOfDay() / 1000 * 1000;
    m_timeText = TimeToText(now);
    Q_EMIT clockTextChanged(m_timeText);
    Q_EMIT startClockTimeChanged(m_timeText);

    const bool ctrl = m_ctrlDown && m_ctrlDown();
    Q_EMIT ctrlIndicatorChanged(ctrl ? QStringLiteral("CSV") : QString());

    countDown(now);

    // Other handlers may run here (a card check, a click); the start signal below reads the
    // next start time as they left it.
    m_pump.processEvents();

    startSignal();

    // Fire again about 50 ms after the next whole second.
    m_timer.start(1050 - m_clock.now().time().msec());
}

void MainClock::countDown(int now) {
    if (!m_countdown || !m_countdown->isVisible())
        return;
    const int seconds = (TextToTime(m_countdown->targetText()) - now) / 1000;
    if (seconds < 0) {
        m_countdown->hideCountdown();
        return;
    }
    m_countdown->showSeconds(seconds);
    if (seconds == 0) {
        m_countdown->showZeroReached();
        if (m_stationBeep)
            m_stationBeep();
    }
}

void MainClock::startSignal() {
    if (!m_signalEnabled)
        return;
    const int clock = TextToTime(m_timeText);
    const int line = TextToTime(m_startLineTime);
    const int ahead = line - clock;
    if (ahead == 4000 || ahead == 3000 || ahead == 2000 || ahead == 1000)
        m_tone.play(ShortToneHz, ShortToneMs);
    else if (ahead == 0)
        m_tone.play(LongToneHz, LongToneMs);
}
