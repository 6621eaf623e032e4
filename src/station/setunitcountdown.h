#pragma once

#include <QString>

// The station set-up count-down window as the main clock drives it: each tick counts down to
// the set time shown in the window. The window (TSetUnitMonitor) implements it; tests use a fake.
class SetUnitCountdown {
public:
    virtual ~SetUnitCountdown() = default;
    virtual bool isVisible() const = 0;
    // The set time as clock text (the window's `UnitTime` caption).
    virtual QString targetText() const = 0;
    // Shows the whole seconds left in the large `CountDown` caption.
    virtual void showSeconds(int seconds) = 0;
    // The set time is reached: the caption turns lime (#00FF00).
    virtual void showZeroReached() = 0;
    // The set time has passed.
    virtual void hideCountdown() = 0;
};
