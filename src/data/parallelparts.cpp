#include "parallelparts.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace ParallelParts {

namespace {

// The parts of one call and the threads that take them in turn.
class Crew {
public:
    Crew(int parts, const std::function<void(int part)> &work)
        : m_parts(parts)
        , m_work(work)
        , m_done(size_t(parts), false)
        , m_failures(size_t(parts)) {}
    Crew(const Crew &) = delete;
    Crew &operator=(const Crew &) = delete;
    ~Crew() { stopAndJoin(); }

    // Up to `helpers` threads that take parts until none is left (fewer when the system has no
    // more to give).
    void startHelpers(int helpers) {
        m_threads.reserve(size_t(std::max(helpers, 0)));
        try {
            for (int t = 0; t < helpers; ++t)
                m_threads.emplace_back([this] {
                    while (takeOne()) {
                    }
                });
        } catch (const std::system_error &) {
            // The threads started and the calling one share the parts.
        }
    }

    // Runs the next part nobody has taken; false when none is left or the crew stopped.
    bool takeOne() {
        if (m_stopped)
            return false;
        const int part = m_next++;
        if (part >= m_parts)
            return false;
        try {
            m_work(part);
        } catch (...) {
            m_failures[size_t(part)] = std::current_exception();
        }
        {
            const std::lock_guard lock(m_mutex);
            m_done[size_t(part)] = true;
        }
        m_changed.notify_all();
        return true;
    }

    // Returns once `part` is done, the calling thread taking parts itself while any are left.
    void awaitPart(int part) {
        for (;;) {
            {
                const std::lock_guard lock(m_mutex);
                if (m_done[size_t(part)])
                    return;
            }
            if (!takeOne())
                break;
        }
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return bool(m_done[size_t(part)]); });
    }

    std::exception_ptr failureOf(int part) const { return m_failures[size_t(part)]; }

    void stopAndJoin() {
        m_stopped = true;
        for (std::thread &thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
    }

private:
    const int m_parts;
    const std::function<void(int part)> &m_work;
    std::atomic<int> m_next = 0;
    std::atomic<bool> m_stopped = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<bool> m_done; // under m_mutex
    std::vector<std::exception_ptr> m_failures;
    std::vector<std::thread> m_threads;
};

int helpersFor(int parts) {
    return std::min(parts, QThread::idealThreadCount()) - 1;
}

} // namespace

void Run(int parts, const std::function<void(int part)> &work) {
    if (parts <= 0)
        return;
    Crew crew(parts, work);
    crew.startHelpers(helpersFor(parts));
    while (crew.takeOne()) {
    }
    crew.stopAndJoin();
    for (int part = 0; part < parts; ++part) {
        if (const std::exception_ptr failure = crew.failureOf(part))
            std::rethrow_exception(failure);
    }
}

void RunInOrder(int parts, const std::function<void(int part)> &work,
                const std::function<void(int part)> &then) {
    if (parts <= 0)
        return;
    Crew crew(parts, work);
    // One more helper than Run takes: the calling thread is busy with `then`.
    crew.startHelpers(helpersFor(parts) + 1);
    for (int part = 0; part < parts; ++part) {
        crew.awaitPart(part);
        if (const std::exception_ptr failure = crew.failureOf(part)) {
            crew.stopAndJoin();
            std::rethrow_exception(failure);
        }
        then(part); // an exception from here stops the crew through its destructor
    }
}

} // namespace ParallelParts
