#pragma once

// Long operations (waiting for the database file, whole-card writes) run on the user-interface
// thread and let pending events run between their steps through this seam. A timer handler can
// therefore run in the middle of such an operation.
class EventPump {
public:
    virtual ~EventPump() = default;
    // Let pending events run once.
    virtual void processEvents() = 0;
    // Let `ms` milliseconds pass, running events meanwhile.
    virtual void wait(int ms) = 0;
};

// No event loop (orvanta-cli, worker processes): waiting is sleeping.
class SleepingPump final : public EventPump {
public:
    void processEvents() override {}
    void wait(int ms) override;
};

// The product's pump: QCoreApplication::processEvents while the time passes.
class QtEventPump final : public EventPump {
public:
    void processEvents() override;
    void wait(int ms) override;
};
