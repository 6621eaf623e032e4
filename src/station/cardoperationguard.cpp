/*
 * Runs one operation at a time, turning away calls made from inside it.
 */
#include "cardoperationguard.h"

bool CardOperationGuard::run(const std::function<void()> &operation) {
    if (m_busy)
        return false;
    m_busy = true;
    // Its destructor also frees the guard when the operation throws.
    struct Release {
        bool &busy;
        ~Release() { busy = false; }
    } release{m_busy};
    operation();
    return true;
}
