#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "setunitcountdown.h"

#include <functional>

class Clock;
class EventPump;
class Tone;

// The main window's clock (`MainTimer` and its handler `MainTimerTimer`). It ticks about 50 ms
// after every whole second, shows the time of day, feeds the big start clock, shows the Ctrl
// indicator, counts down the set-up window and sounds the start signal.
//
// The window connects the signals to its controls and hands in the Ctrl query, the count-down
// window and the station beep. Tests call MainTimerTimer() directly with a ManualClock, a
// RecordingTone and a pump of their own.
class MainClock : public QObject {
    Q_OBJECT
public:
    static constexpr int InitialInterval = 1000;
    static constexpr int ShortToneHz = 1200, ShortToneMs = 250;
    static constexpr int LongToneHz = 1500, LongToneMs = 900;
    // A tone (or the count-down's zero) whose moment a late tick has passed still sounds up to
    // this late, no later.
    static constexpr int MostLateMs = 1000;
    // A clock set back by more than this has been set right: the start signal sounds again for
    // the moments after the new time.
    static constexpr int ClockSetBackMs = 3000;

    // The clock, tone and pump must outlive this object.
    MainClock(const Clock &clock, Tone &tone, EventPump &pump, QObject *parent = nullptr);

    // Starts the timer with the initial interval; it then re-arms itself at every tick.
    void start();
    const QTimer &timer() const { return m_timer; }

    // The clock panel caption ("HH:MM:SS", empty before the first tick) and its time of day:
    // the current time of the start desk.
    QString currentTimeText() const { return m_timeText; }
    int currentTime() const;

    // The next start time as clock text (`StartLineTime`); "No data" until the start desk sets
    // it, which reads as 0.
    void setStartLineTime(const QString &text) { m_startLineTime = text; }
    QString startLineTime() const { return m_startLineTime; }

    // The "Signal" check box (`StartSignCB`), off at start.
    void setSignalEnabled(bool on) { m_signalEnabled = on; }
    bool signalEnabled() const { return m_signalEnabled; }

    // Whether Ctrl is held; the window passes QGuiApplication::queryKeyboardModifiers.
    // Without one Ctrl counts as released.
    void setCtrlQuery(std::function<bool()> query) { m_ctrlDown = std::move(query); }
    // The set-up count-down window (null: none).
    void setCountdown(SetUnitCountdown *countdown) { m_countdown = countdown; }
    // The master station's beep, sent when the count-down reaches 0.
    void setStationBeep(std::function<void()> beep) { m_stationBeep = std::move(beep); }

    // Whether a start line text is a time the signal counts down to (a start time, midnight
    // included).
    static bool isStartLine(const QString &text);

public Q_SLOTS:
    // One tick; see the steps in mainclock.cpp.
    void MainTimerTimer();

Q_SIGNALS:
    // Emitted at every tick with the clock panel caption.
    void clockTextChanged(const QString &text);
    // Emitted at every tick with the time caption of the big start clock window.
    void startClockTimeChanged(const QString &text);
    // Emitted at every tick with the caption of the copy and paste buttons: "CSV" while
    // Ctrl is held, empty otherwise.
    void ctrlIndicatorChanged(const QString &text);

private:
    void countDown(int now, qint64 elapsed);
    void startSignal(qint64 elapsed);

    const Clock &m_clock;
    Tone &m_tone;
    EventPump &m_pump;
    QTimer m_timer;
    QString m_timeText;
    QString m_startLineTime = QStringLiteral("No data");
    bool m_signalEnabled = false;
    std::function<bool()> m_ctrlDown;
    std::function<void()> m_stationBeep;
    SetUnitCountdown *m_countdown = nullptr;

    // The clock time of the previous tick, from which a tick knows what it has passed.
    bool m_ticked = false;
    int m_previousTick = 0;
    // The target at which the count-down has shown zero and beeped (forgotten when the window
    // goes), so that a new target beeps again and the same one does not.
    QString m_zeroReachedFor;
    // The last tone of the start signal (its start line and its moment): none sounds twice.
    bool m_sounded = false;
    int m_soundedLine = 0;
    int m_soundedMoment = 0;
};
