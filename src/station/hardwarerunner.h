#pragma once

// Target: orvanta_station_ui (src/station/ui.cmake).

#include "eventpump.h"

#include <functional>

// Runs the hardware page's card and station operations one at a time. It is the pump those
// operations see: every step lets the window's events run (through the product's pump) and
// first reports progress. A click that arrives during those events and asks for another
// operation is refused, so two operations never share the link.
class HardwareRunner final : public EventPump {
public:
    explicit HardwareRunner(EventPump &outer)
        : m_outer(outer) {}

    // Runs `operation` unless one is running; false when it was refused.
    bool run(const std::function<void()> &operation);
    bool isBusy() const { return m_busy; }
    // Called at every pump step of a running operation, before the events run.
    void setProgressHook(std::function<void()> hook) { m_progress = std::move(hook); }

    // EventPump
    void processEvents() override;
    void wait(int ms) override { m_outer.wait(ms); }

private:
    EventPump &m_outer;
    std::function<void()> m_progress;
    bool m_busy = false;
};
