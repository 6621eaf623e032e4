#pragma once

// Target: orvanta_station_ui (src/station/ui.cmake).

#include "cardoperationguard.h"
#include "eventpump.h"

#include <functional>

// Runs the hardware page's card and station operations through the station's guard, one at a
// time with every other user of the station. It is the pump those operations see: every step
// lets the window's events run (through the product's pump) and first reports progress. A click
// that arrives during those events and asks for another operation is refused, so two
// operations never share the link.
class HardwareRunner final : public EventPump {
public:
    HardwareRunner(EventPump &outer, CardOperationGuard &guard)
        : m_outer(outer)
        , m_guard(guard) {}

    // Runs `operation` unless one is running; false when it was refused.
    bool run(const std::function<void()> &operation) { return m_guard.run(operation); }
    bool isBusy() const { return m_guard.isBusy(); }
    // Called at every pump step of a running operation, before the events run.
    void setProgressHook(std::function<void()> hook) { m_progress = std::move(hook); }

    // EventPump
    void processEvents() override;
    void wait(int ms) override { m_outer.wait(ms); }

private:
    EventPump &m_outer;
    CardOperationGuard &m_guard;
    std::function<void()> m_progress;
};
