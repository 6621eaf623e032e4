#include "hardwarerunner.h"

bool HardwareRunner::run(const std::function<void()> &operation) {
    if (m_busy)
        return false;
    m_busy = true;
    // Reset even if the operation throws, so the page is not locked for good.
    struct Done {
        bool &busy;
        ~Done() { busy = false; }
    } done{m_busy};
    operation();
    return true;
}

void HardwareRunner::processEvents() {
    if (m_busy && m_progress)
        m_progress();
    m_outer.processEvents();
}
