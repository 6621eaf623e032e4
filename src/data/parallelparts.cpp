#include "parallelparts.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace ParallelParts {

void Run(int parts, const std::function<void(int part)> &work) {
    if (parts <= 0)
        return;
    std::vector<std::exception_ptr> failures(static_cast<size_t>(parts));
    std::atomic<int> next = 0;
    const auto takeParts = [&] {
        for (int part; (part = next++) < parts;) {
            try {
                work(part);
            } catch (...) {
                failures[size_t(part)] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    const int wanted = std::min(parts, QThread::idealThreadCount()) - 1;
    helpers.reserve(size_t(std::max(wanted, 0)));
    try {
        for (int t = 0; t < wanted; ++t)
            helpers.emplace_back(takeParts);
    } catch (const std::system_error &) {
        // No more threads: the ones started and this one share the parts.
    }
    takeParts();
    for (std::thread &helper : helpers)
        helper.join();
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace ParallelParts
