#pragma once

#include <QList>

#include <functional>

// Lets one card or station operation use the master station at a time. Operations run on the
// window's thread and let its events run between their exchanges, so a click, a timer (the
// reader, the start desk's card check) or the clock's count-down beep can ask for the station
// in the middle of another operation. Each of them runs through here; one that finds the
// station taken is refused instead of reopening the link under the running operation. What must
// not be lost (a start asked for meanwhile) asks to be called once the station is free.
class CardOperationGuard {
public:
    bool isBusy() const { return m_busy; }
    // Runs `operation` unless another one runs; false when it was refused. The guard is free
    // again when `operation` returns or throws.
    bool run(const std::function<void()> &operation);
    // Calls `callback` at once when no operation runs, otherwise once the running one has
    // ended; callbacks waiting together are called in the order they were given.
    void whenFree(std::function<void()> callback);

private:
    void callWaiting();

    bool m_busy = false;
    QList<std::function<void()>> m_waiting;
};
