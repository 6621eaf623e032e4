#include "cardoperationguard.h"

bool CardOperationGuard::run(const std::function<void()> &operation) {
    if (m_busy)
        return false;
    m_busy = true;
    {
        struct Release {
            bool &busy;
            ~Release() { busy = false; }
        } release{m_busy};
        operation();
    }
    callWaiting();
    return true;
}

void CardOperationGuard::whenFree(std::function<void()> callback) {
    m_waiting.append(std::move(callback));
    if (!m_busy)
        callWaiting();
}

void CardOperationGuard::callWaiting() {
    // A callback may run an operation, and one given meanwhile waits for the next turn.
    while (!m_busy && !m_waiting.isEmpty())
        m_waiting.takeFirst()();
}
