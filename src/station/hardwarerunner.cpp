/*
 * Reports progress while an operation is running, then hands over to the outer pump.
 */
#include "hardwarerunner.h"

void HardwareRunner::processEvents() {
    if (isBusy() && m_progress)
        m_progress();
    m_outer.processEvents();
}
