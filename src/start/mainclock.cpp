#include "mainclock.h"

#include "clock.h"
#include "eventpump.h"
#include "starttimegroups.h"
#include "timeofday.h"
#include "tone.h"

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

    // The time since the previous tick, across midnight too. A clock set back gives nearly a
    // day; the lateness bound and the memory of what was done keep that from repeating anything.
    constexpr qint64 Day = 86400000;
    const qint64 elapsed = m_ticked ? ((qint64(now) - m_previousTick) % Day + Day) % Day : 1000;
    // A clock set back by more than a few seconds (set right) comes to moments it has sounded
    // already: they are due again. A smaller step back repeats nothing.
    if (m_ticked && TimeOfDayDistance(m_previousTick, now) < -ClockSetBackMs)
        m_sounded = false;
    m_ticked = true;
    m_previousTick = now;

    countDown(now, elapsed);

    // Other handlers may run here (a card check, a click); the start signal below reads the
    // next start time as they left it.
    m_pump.processEvents();

    startSignal(elapsed);

    // Fire again about 50 ms after the next whole second.
    m_timer.start(1050 - m_clock.now().time().msec());
}

// Zero is reached once per count-down: a tick that skips the zero second still shows it and
// beeps, up to MostLateMs late, and a second tick in that second does not beep again.
void MainClock::countDown(int now, qint64 elapsed) {
    if (!m_countdown || !m_countdown->isVisible()) {
        m_zeroReachedFor.clear();
        return;
    }
    const QString target = m_countdown->targetText();
    const bool reached = !m_zeroReachedFor.isEmpty() && m_zeroReachedFor == target;
    // A set time just after midnight is counted down to across it.
    const int ahead = TimeOfDayDistance(now, TextToTime(target));
    const bool zeroPassedJustNow = ahead < 0 && -ahead <= MostLateMs && -ahead < elapsed;
    if (ahead < 0 && (reached || !zeroPassedJustNow)) {
        m_countdown->hideCountdown();
        m_zeroReachedFor.clear();
        return;
    }
    const int seconds = qMax(0, ahead / 1000);
    m_countdown->showSeconds(seconds);
    if (seconds == 0) {
        m_countdown->showZeroReached();
        if (!reached && m_stationBeep)
            m_stationBeep();
        m_zeroReachedFor = target;
    }
}

// The tones belong to moments: 4, 3, 2 and 1 s before the start line, and the line itself, the
// short way round the clock (a start at 00:00:00 is counted down to from 23:59:56). A tick sounds
// every moment that passed since the previous tick, in order, unless the moment is more than
// MostLateMs behind this tick's time; so a late or skipped tick still sounds the start, and an
// early one (a second tick in the same second) sounds nothing again. A start line that is no
// time ("No data", the desk's "--:--:--") sounds nothing.
void MainClock::startSignal(qint64 elapsed) {
    const int clock = TextToTime(m_timeText);
    if (!m_signalEnabled || !isStartLine(m_startLineTime))
        return;

    struct Moment {
        int before;
        int hz;
        int ms;
    };
    static constexpr Moment Moments[] = {{4000, ShortToneHz, ShortToneMs},
                                         {3000, ShortToneHz, ShortToneMs},
                                         {2000, ShortToneHz, ShortToneMs},
                                         {1000, ShortToneHz, ShortToneMs},
                                         {0, LongToneHz, LongToneMs}};
    const int line = TextToTime(m_startLineTime);
    for (const Moment &m : Moments) {
        const int moment = line - m.before;
        const qint64 late =
            line < DayMsecs ? TimeOfDayDistance(moment, clock) : qint64(clock) - moment;
        if (late < 0 || late >= elapsed || late > MostLateMs)
            continue;
        if (m_sounded && m_soundedLine == line && moment <= m_soundedMoment)
            continue;
        m_tone.play(m.hz, m.ms);
        m_sounded = true;
        m_soundedLine = line;
        m_soundedMoment = moment;
    }
}

bool MainClock::isStartLine(const QString &text) {
    return StartTimeGroups::startTimeOf(text) >= 0;
}
