/*
 * Drives a MainClock tick by tick against a settable time source, a recording tone and a fake
 * event pump, so no check waits for real time. A test sets the clock, calls MainTimerTimer() or
 * delivers the timer's own event, then compares what came out: signals, tones, the seconds handed
 * to the count-down window, station beeps and the next timer interval. The table-driven tests feed
 * lists of late, early and set-back ticks to pin down which missed moments are made up and which
 * are dropped. The clock, tone and pump fakes are members shared by the tests, so each test puts
 * in place the state it depends on.
 */
#include "clock.h"
#include "eventpump.h"
#include "mainclock.h"
#include "tone.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// A pump that counts its calls and can run a handler, as a pending event would.
class FakePump final : public EventPump {
public:
    // The call is counted before the handler runs. The test for an empty handler is needed because
    // calling an empty std::function throws.
    void processEvents() override {
        ++calls;
        if (onEvents)
            onEvents();
    }
    // Returns at once, so code that waits through the pump costs the tests no real time.
    void wait(int) override {}
    int calls = 0;
    std::function<void()> onEvents;
};

// The set-up count-down window as the clock sees it, recording what it was told.
class FakeCountdown final : public SetUnitCountdown {
public:
    // The same flag is read here and cleared by hideCountdown(), so a window hidden by one tick is
    // seen as hidden by the next.
    bool isVisible() const override { return visible; }
    QString targetText() const override { return target; }
    void showSeconds(int seconds) override { shown.append(seconds); }
    // Nothing in the fake sets this back to false, so a test can still see after later ticks that
    // zero was reached.
    void showZeroReached() override { lime = true; }
    void hideCountdown() override { visible = false; }

    bool visible = true;
    bool lime = false;
    QString target;
    QList<int> shown;
};

using Tones = QList<QPair<int, int>>;

// The date is fixed, so at(0, 0, 1) lies almost a day before at(23, 59, 58), not just after it. To
// run over midnight a test starts before it and advances the clock.
QDateTime at(int h, int m, int s, int ms = 0) {
    return QDateTime(QDate(2026, 5, 17), QTime(h, m, s, ms));
}

} // namespace

class TestMainClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void panelTextIsWholeSeconds();
    // Qt Test calls the _data slot first and then runs the slot of the same name once for each row
    // it added.
    void reArmInterval_data();
    void reArmInterval();
    void realTimerTicksAndReArms();
    void startSignal();
    void startSignalOffIsSilent();
    void noSignalAtOtherDistances_data();
    void noSignalAtOtherDistances();
    void signalCatchesUp_data();
    void signalCatchesUp();
    void signalOffTicksStillCount();
    void ctrlIndicator();
    void countdownToZeroThenHidden();
    void countdownIgnoredWhileHidden();
    void countdownCatchesUp_data();
    void countdownCatchesUp();
    void countdownNewTargetBeepsAgain();
    void countdownAcrossMidnight();
    void pumpRunsOnceBeforeTheSignal();

private:
    // These live as long as the test object, so the time, the recorded tones and the pump's
    // handler carry over from one test to the next. That is why tests clear the tones after their
    // set-up and take their handler off the pump again.
    ManualClock m_clock;
    RecordingTone m_tone;
    FakePump m_pump;
};

void TestMainClock::panelTextIsWholeSeconds() {
    MainClock clock(m_clock, m_tone, m_pump);
    QSignalSpy panel(&clock, &MainClock::clockTextChanged);
    QSignalSpy big(&clock, &MainClock::startClockTimeChanged);
    QCOMPARE(clock.startLineTime(), QStringLiteral("No data"));

    // The 987 ms must vanish from both forms of the time: 9 h 5 min 3 s is 32,703 s, hence
    // 32703000 ms and not 32703987.
    m_clock.set(at(9, 5, 3, 987));
    clock.MainTimerTimer();
    QCOMPARE(clock.currentTimeText(), QStringLiteral("09:05:03"));
    QCOMPARE(clock.currentTime(), 32703000);
    QCOMPARE(panel.count(), 1);
    QCOMPARE(panel.at(0).at(0).toString(), QStringLiteral("09:05:03"));
    QCOMPARE(big.count(), 1);
    QCOMPARE(big.at(0).at(0).toString(), QStringLiteral("09:05:03"));
}

// In each row the interval is 1050 less the milliseconds of the current second, so the next tick
// falls 50 ms into the next second. At 10:00:00.500 the wait is 550 ms, which leads to
// 10:00:01.050; a tick that came late is thus followed by one back on the mark.
void TestMainClock::reArmInterval_data() {
    QTest::addColumn<int>("msec");
    QTest::addColumn<int>("interval");
    QTest::newRow("on the second") << 0 << 1050;
    QTest::newRow("usual 50 ms late") << 50 << 1000;
    QTest::newRow("half") << 500 << 550;
    QTest::newRow("last millisecond") << 999 << 51;
}

// The interval comes from the clock as read after the tones, not from the tick's start.
void TestMainClock::reArmInterval() {
    QFETCH(int, msec);
    QFETCH(int, interval);
    MainClock clock(m_clock, m_tone, m_pump);
    // No row uses 700 ms. An interval taken from the start of the tick would be 350, which matches
    // none of the expected values, so only a reading made after the pump has moved the clock
    // passes.
    m_clock.set(at(10, 0, 0, 700));
    m_pump.onEvents = [&] { m_clock.set(at(10, 0, 0, msec)); };
    clock.MainTimerTimer();
    // The handler refers to locals of this function while the pump outlives it. It is removed
    // before the checks because a failing check returns at once.
    m_pump.onEvents = nullptr;
    QVERIFY(clock.timer().isActive());
    QVERIFY(clock.timer().isSingleShot());
    QCOMPARE(clock.timer().interval(), interval);
}

// The product path: start() arms the timer, its expiry runs a tick, which re-arms it. The
// expiry is delivered as the timer event the event loop would send, without waiting for it.
void TestMainClock::realTimerTicksAndReArms() {
    MainClock clock(m_clock, m_tone, m_pump);
    QSignalSpy panel(&clock, &MainClock::clockTextChanged);
    clock.start();
    QVERIFY(clock.timer().isActive());
    QCOMPARE(clock.timer().interval(), MainClock::InitialInterval);
    // At 990 ms into the second the re-arm must give 1050 - 990 = 60 ms.
    m_clock.set(at(11, 59, 59, 990));
    auto *timer = const_cast<QTimer *>(&clock.timer());
    // QTimer acts only on an event that carries its own timer id, and it has a valid id only while
    // it runs, so this has to come after start(). sendEvent() delivers the event before it
    // returns, so the results can be checked straight away.
    QTimerEvent expiry(timer->timerId());
    QCoreApplication::sendEvent(timer, &expiry);
    QCOMPARE(panel.count(), 1);
    QCOMPARE(panel.at(0).at(0).toString(), QStringLiteral("11:59:59"));
    QVERIFY(clock.timer().isActive());
    QCOMPARE(clock.timer().interval(), 60);
}

// Eight ticks give five tones: short ones at 09:59:56, 57, 58 and 59 and the long one at 10:00:00.
// The ticks at 54 and 55 and the one at 10:00:01 must stay silent.
void TestMainClock::startSignal() {
    MainClock clock(m_clock, m_tone, m_pump);
    clock.setSignalEnabled(true);
    clock.setStartLineTime(QStringLiteral("10:00:00"));
    m_tone.clear();
    m_clock.set(at(9, 59, 54, 50));
    for (int tick = 0; tick < 8; ++tick) { // 09:59:54 .. 10:00:01
        clock.MainTimerTimer();
        // Advancing after the tick keeps the first tick at 09:59:54.050, and each later one 50 ms
        // into its second.
        m_clock.advance(1000);
    }
    const Tones expected = {{1200, 250}, {1200, 250}, {1200, 250}, {1200, 250}, {1500, 900}};
    QCOMPARE(m_tone.played(), expected);
}

void TestMainClock::startSignalOffIsSilent() {
    MainClock clock(m_clock, m_tone, m_pump);
    QVERIFY(!clock.signalEnabled());
    clock.setStartLineTime(QStringLiteral("10:00:00"));
    m_tone.clear();
    // The six ticks run from 09:59:55 to 10:00:00 and so pass all five moments that would sound
    // with the signal on.
    m_clock.set(at(9, 59, 55, 50));
    for (int tick = 0; tick < 6; ++tick) {
        clock.MainTimerTimer();
        m_clock.advance(1000);
    }
    QVERIFY(m_tone.played().isEmpty());
}

void TestMainClock::noSignalAtOtherDistances_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QDateTime>("now");
    // One second outside the signal: the first short tone belongs to 4 s ahead.
    QTest::newRow("5 s ahead") << QStringLiteral("10:00:00") << at(9, 59, 55);
    // The only tick of a new clock has no earlier tick to catch up from, so the start one second
    // ago is not sounded. After an earlier tick the same delay does give the long tone, as the
    // rows of signalCatchesUp show.
    QTest::newRow("1 s past") << QStringLiteral("10:00:00") << at(10, 0, 1);
    // "No data" reads as midnight; the signal is computed from that, not skipped.
    QTest::newRow("no data, mid-morning") << QStringLiteral("No data") << at(10, 0, 0);
}

void TestMainClock::noSignalAtOtherDistances() {
    QFETCH(QString, line);
    QFETCH(QDateTime, now);
    MainClock clock(m_clock, m_tone, m_pump);
    clock.setSignalEnabled(true);
    clock.setStartLineTime(line);
    m_tone.clear();
    m_clock.set(now);
    clock.MainTimerTimer();
    QVERIFY(m_tone.played().isEmpty());
}

// Ticks as "HH:MM:SS.mmm" times of day; tones as S (short) and L (long), in the order played.
void TestMainClock::signalCatchesUp_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<QString>("tones");
    // The list is split at each single space, so a list continued in a second literal needs the
    // space at the end of the first one; without it two times would run together.
    const auto ticks = [](const char *list) { return QString::fromLatin1(list).split(u' '); };
    const QString ten = QStringLiteral("10:00:00");
    // The tick of 09:59:59 comes 2 s late: its short tone is dropped, the start tone, 1 s
    // late, still sounds.
    QTest::newRow("late past the start")
        << ten << ticks("09:59:57.050 09:59:58.050 10:00:01.020 10:00:02.050")
        << QStringLiteral("SSL");
    // The tick at 58.700 sounds two tones, the one missed at 57 and its own at 58. With 56, 59 and
    // the start that makes four short and one long.
    QTest::newRow("second skipped: both tones, in order")
        << ten << ticks("09:59:56.050 09:59:58.700 09:59:59.050 10:00:00.050")
        << QStringLiteral("SSSSL");
    // Lateness counts in whole seconds: 10:00:01.900 is 1.9 s after the start but only one clock
    // second, so the long tone still sounds.
    QTest::newRow("start second skipped")
        << ten << ticks("09:59:58.050 09:59:59.050 10:00:01.900") << QStringLiteral("SSL");
    // At 10:00:02 the start is two seconds old and the short tones are older still, so none of the
    // five is made up.
    QTest::newRow("more than a second late: dropped")
        << ten << ticks("09:59:55.050 10:00:02.050") << QString();
    QTest::newRow("first tick 1 s after a moment: nothing from before it")
        << ten << ticks("09:59:57.050") << QStringLiteral("S");
    // A second sounds once however many ticks fall in it: 58.990 and 10:00:00.999 add nothing to
    // 58.050 and 10:00:00.001.
    QTest::newRow("early tick in the same second")
        << ten << ticks("09:59:58.050 09:59:58.990 09:59:59.050 10:00:00.001 10:00:00.999")
        << QStringLiteral("SSL");
    // A step back of two seconds counts as time already passed, so 58, 59 and the start stay
    // silent the second time. The next row steps back a whole minute, which counts as a new time,
    // and there the full signal sounds again.
    QTest::newRow("clock set back: nothing twice")
        << ten << ticks("09:59:59.050 10:00:00.050 09:59:58.050 09:59:59.050 10:00:00.050")
        << QStringLiteral("SL");
    QTest::newRow("clock set right a minute back: the start sounds again")
        << ten
        << ticks("09:59:59.050 10:00:00.050 09:59:00.050 09:59:56.050 09:59:57.050 "
                 "09:59:58.050 09:59:59.050 10:00:00.050")
        << QStringLiteral("SLSSSSL");
    // A start at midnight is counted down to from the evening before, a late tick included.
    QTest::newRow("late across midnight")
        << QStringLiteral("00:00:00") << ticks("23:59:58.050 23:59:59.050 00:00:01.020")
        << QStringLiteral("SSL");
    QTest::newRow("midnight counted down")
        << QStringLiteral("00:00:00")
        << ticks("23:59:55.050 23:59:56.050 23:59:57.050 23:59:58.050 23:59:59.050 "
                 "00:00:00.050 00:00:01.050")
        << QStringLiteral("SSSSL");
    // The ticks pass midnight, where a line of 00:00:00 would sound; a placeholder that is not a
    // time must not be taken for it.
    QTest::newRow("no start line yet: nothing at midnight")
        << QStringLiteral("--:--:--")
        << ticks("23:59:56.050 23:59:59.050 00:00:00.050 00:00:01.050") << QString();
    QTest::newRow("End never sounds")
        << QStringLiteral("End") << ticks("09:59:59.050 10:00:00.050 10:00:01.050") << QString();
}

void TestMainClock::signalCatchesUp() {
    QFETCH(QString, line);
    QFETCH(QStringList, ticks);
    QFETCH(QString, tones);
    MainClock clock(m_clock, m_tone, m_pump);
    clock.setSignalEnabled(true);
    clock.setStartLineTime(line);
    m_tone.clear();
    for (const QString &tick : ticks) {
        const QTime t = QTime::fromString(tick, QStringLiteral("HH:mm:ss.zzz"));
        // A mistyped time in the table would give an invalid QTime; stopping here names the faulty
        // tick instead of failing later on the tones.
        QVERIFY2(t.isValid(), qPrintable(tick));
        m_clock.setTimeOfDay(t);
        clock.MainTimerTimer();
    }
    // The tones become letters for a readable comparison. A tone of any other pitch or length
    // turns into a question mark, so it breaks the match rather than going unnoticed.
    QString played;
    for (const auto &tone : m_tone.played()) {
        if (tone == qMakePair(int(MainClock::ShortToneHz), int(MainClock::ShortToneMs)))
            played += u'S';
        else if (tone == qMakePair(int(MainClock::LongToneHz), int(MainClock::LongToneMs)))
            played += u'L';
        else
            played += u'?';
    }
    QCOMPARE(played, tones);
}

// Ticks with the signal off still mark the time as passed: switching it on does not sound the
// moments that went by meanwhile.
void TestMainClock::signalOffTicksStillCount() {
    MainClock clock(m_clock, m_tone, m_pump);
    clock.setStartLineTime(QStringLiteral("10:00:00"));
    m_tone.clear();
    m_clock.set(at(9, 59, 57, 50));
    clock.MainTimerTimer();
    clock.setSignalEnabled(true);
    m_clock.set(at(9, 59, 58, 50));
    clock.MainTimerTimer();
    // The moment at 09:59:57 is only one second old when the signal is on, recent enough to be
    // made up. One tone, that of 58, shows that the silent tick had used it up.
    QCOMPARE(m_tone.played(), (Tones{{1200, 250}}));
}

void TestMainClock::ctrlIndicator() {
    MainClock clock(m_clock, m_tone, m_pump);
    QSignalSpy indicator(&clock, &MainClock::ctrlIndicatorChanged);
    clock.MainTimerTimer(); // no query handed in: Ctrl counts as released
    bool ctrl = true;
    // The query refers to the local variable, so changing it between ticks shows that the clock
    // asks again at each tick.
    clock.setCtrlQuery([&] { return ctrl; });
    clock.MainTimerTimer();
    ctrl = false;
    clock.MainTimerTimer();
    QCOMPARE(indicator.count(), 3);
    QCOMPARE(indicator.at(0).at(0).toString(), QString());
    QCOMPARE(indicator.at(1).at(0).toString(), QStringLiteral("CSV"));
    QCOMPARE(indicator.at(2).at(0).toString(), QString());
}

void TestMainClock::countdownToZeroThenHidden() {
    MainClock clock(m_clock, m_tone, m_pump);
    FakeCountdown countdown;
    countdown.target = QStringLiteral("12:35:00");
    int beeps = 0;
    clock.setCountdown(&countdown);
    clock.setStationBeep([&] { ++beeps; });
    m_clock.set(at(12, 34, 57, 50));

    // The ticks fall at 12:34:57, 58, 59 and 12:35:00. The loop compares after every one of them,
    // so a number that comes too early or too late fails at its own tick.
    const QList<int> expected = {3, 2, 1, 0};
    for (int tick = 0; tick < 4; ++tick) {
        clock.MainTimerTimer();
        m_clock.advance(1000);
        QCOMPARE(countdown.shown, expected.mid(0, tick + 1));
        QCOMPARE(countdown.lime, tick == 3);
        QCOMPARE(beeps, tick == 3 ? 1 : 0);
        QVERIFY(countdown.visible);
    }
    // The fifth tick, at 12:35:01.050, only hides the window: no further number is shown and the
    // beep is not repeated.
    clock.MainTimerTimer();
    QVERIFY(!countdown.visible);
    QCOMPARE(countdown.shown, expected);
    QCOMPARE(beeps, 1);
}

void TestMainClock::countdownAcrossMidnight() {
    MainClock clock(m_clock, m_tone, m_pump);
    FakeCountdown countdown;
    // From 23:59:58 the target is three seconds off across midnight, so the numbers are 3, 2, 1, 0
    // at 58, 59, 00 and 01. The fifth tick, at 00:00:02, hides the window.
    countdown.target = QStringLiteral("00:00:01"); // set up at 23:59:57
    int beeps = 0;
    clock.setCountdown(&countdown);
    clock.setStationBeep([&] { ++beeps; });
    m_clock.set(at(23, 59, 58, 50));
    for (int tick = 0; tick < 5; ++tick) {
        clock.MainTimerTimer();
        m_clock.advance(1000);
    }
    QCOMPARE(countdown.shown, QList<int>({3, 2, 1, 0}));
    QCOMPARE(beeps, 1);
    QVERIFY(!countdown.visible);

    // A set time just before midnight that a late tick finds passed is not a day ahead.
    FakeCountdown passed;
    passed.target = QStringLiteral("23:59:59");
    clock.setCountdown(&passed);
    // The target passed two seconds ago. Read as the next 23:59:59 it would be 86,398 s ahead and
    // the window would stay up with that number.
    m_clock.set(at(0, 0, 1, 50));
    clock.MainTimerTimer();
    QVERIFY(!passed.visible);
    QVERIFY(passed.shown.isEmpty());
}

void TestMainClock::countdownIgnoredWhileHidden() {
    MainClock clock(m_clock, m_tone, m_pump);
    FakeCountdown countdown;
    countdown.visible = false;
    countdown.target = QStringLiteral("10:00:00");
    int beeps = 0;
    clock.setCountdown(&countdown);
    clock.setStationBeep([&] { ++beeps; });
    // The time equals the target, so a visible window would show zero in lime and beep at this
    // tick; only its being hidden keeps all three away.
    m_clock.set(at(10, 0, 0));
    clock.MainTimerTimer();
    QVERIFY(countdown.shown.isEmpty());
    QVERIFY(!countdown.lime);
    QCOMPARE(beeps, 0);
}

// Ticks as in signalCatchesUp; the target is 12:35:00.
void TestMainClock::countdownCatchesUp_data() {
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("visible");
    const auto ticks = [](const char *list) { return QString::fromLatin1(list).split(u' '); };
    // The tick of 12:35:00 comes a second late: zero is still shown, in lime, with its beep;
    // the window goes at the following tick.
    QTest::newRow("zero skipped") << ticks("12:34:58.050 12:34:59.050 12:35:01.020")
                                  << QList<int>{2, 1, 0} << 1 << true;
    // A zero shown one second late stays for that tick only, and the next tick hides the window
    // without a second beep.
    QTest::newRow("zero skipped, then gone")
        << ticks("12:34:59.050 12:35:01.020 12:35:02.050") << QList<int>{1, 0} << 1 << false;
    // At 12:35:02 zero is two seconds old, so it is neither shown nor beeped for and the window
    // just closes. This is the same one-second limit as for the start signal.
    QTest::newRow("more than a second late: gone, no beep")
        << ticks("12:34:59.050 12:35:02.050") << QList<int>{1} << 0 << false;
    // Zero is shown again by the second tick, as its second is not over, but the beep belongs to
    // the target and comes once.
    QTest::newRow("early tick in the zero second: one beep")
        << ticks("12:34:59.050 12:35:00.050 12:35:00.980") << QList<int>{1, 0, 0} << 1 << true;
    // Both last ticks fall in the second 12:35:01, yet the later one hides the window: repeating
    // zero is allowed only within the target's own second.
    QTest::newRow("early tick after a late zero: gone")
        << ticks("12:34:59.050 12:35:01.020 12:35:01.990") << QList<int>{1, 0} << 1 << false;
}

void TestMainClock::countdownCatchesUp() {
    QFETCH(QStringList, ticks);
    QFETCH(QList<int>, shown);
    QFETCH(int, beeps);
    QFETCH(bool, visible);
    MainClock clock(m_clock, m_tone, m_pump);
    FakeCountdown countdown;
    countdown.target = QStringLiteral("12:35:00");
    int beeped = 0;
    clock.setCountdown(&countdown);
    clock.setStationBeep([&] { ++beeped; });
    for (const QString &tick : ticks) {
        m_clock.setTimeOfDay(QTime::fromString(tick, QStringLiteral("HH:mm:ss.zzz")));
        clock.MainTimerTimer();
    }
    QCOMPARE(countdown.shown, shown);
    QCOMPARE(beeped, beeps);
    // The lime colour and the beep go together: a target dropped as too late gets neither.
    QCOMPARE(countdown.lime, beeps > 0);
    QCOMPARE(countdown.visible, visible);
}

// A set-up with a new target while zero of the last one still shows beeps again at its own zero.
void TestMainClock::countdownNewTargetBeepsAgain() {
    MainClock clock(m_clock, m_tone, m_pump);
    FakeCountdown countdown;
    countdown.target = QStringLiteral("12:35:00");
    int beeps = 0;
    clock.setCountdown(&countdown);
    clock.setStationBeep([&] { ++beeps; });
    m_clock.set(at(12, 35, 0, 50));
    clock.MainTimerTimer();
    // Only the window's text changes and setCountdown() is not called again, so the clock has to
    // read the target at each tick. The ticks at 12:35:01 and 12:35:02 then show 1 and 0, and the
    // second zero brings the second beep.
    countdown.target = QStringLiteral("12:35:02");
    for (int tick = 0; tick < 2; ++tick) {
        m_clock.advance(1000);
        clock.MainTimerTimer();
    }
    QCOMPARE(countdown.shown, (QList<int>{0, 1, 0}));
    QCOMPARE(beeps, 2);
}

// The pump runs once per tick, after the count-down and before the start signal: a handler
// that moves the next start time during the pump decides the tone of this very tick.
void TestMainClock::pumpRunsOnceBeforeTheSignal() {
    MainClock clock(m_clock, m_tone, m_pump);
    FakeCountdown countdown;
    countdown.target = QStringLiteral("10:00:05");
    clock.setCountdown(&countdown);
    clock.setSignalEnabled(true);
    // An hour ahead, this line gives no tone. The handler moves it to 10:00:03, three seconds
    // ahead of the tick, so the one short tone can only come from the value set during the pump.
    clock.setStartLineTime(QStringLiteral("11:00:00"));
    m_tone.clear();
    m_pump.calls = 0;
    bool countdownBeforePump = false;
    bool timerStoppedInPump = false;
    m_pump.onEvents = [&] {
        countdownBeforePump = !countdown.shown.isEmpty();
        // With the timer stopped while events are handled, its expiry cannot start a second tick
        // inside this one.
        timerStoppedInPump = !clock.timer().isActive();
        clock.setStartLineTime(QStringLiteral("10:00:03"));
    };
    // Needed for the timer check: without start() the timer would be idle anyway, and finding it
    // stopped in the pump would prove nothing.
    clock.start();
    m_clock.set(at(10, 0, 0, 50));
    clock.MainTimerTimer();
    // The handler refers to the clock and other locals, so it must be off the shared pump before a
    // failing check can leave this function.
    m_pump.onEvents = nullptr;

    QCOMPARE(m_pump.calls, 1);
    QVERIFY(countdownBeforePump);
    QVERIFY(timerStoppedInPump);
    QCOMPARE(m_tone.played(), (Tones{{1200, 250}}));
}

// Creates a QCoreApplication, which the timers and sendEvent() need, without a GUI, so the test
// runs where there is no display.
QTEST_GUILESS_MAIN(TestMainClock)
#include "test_mainclock.moc"
