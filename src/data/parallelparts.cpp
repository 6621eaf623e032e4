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

using Work = std::function<void(int part)>;

// The parts of one call and the threads that take them in turn. With a `then`, the thread that
// made a part also takes it up, in part order.
class Crew {
public:
    Crew(int parts, const Work &work, const Work *then)
        : m_parts(parts)
        , m_work(work)
        , m_then(then)
        , m_failures(size_t(parts)) {}
    Crew(const Crew &) = delete;
    Crew &operator=(const Crew &) = delete;
    ~Crew() { join(); }

    // Runs parts on up to `helpers` more threads (fewer when the system has no more to give) and
    // on the calling one until none is left, then waits for the helpers.
    void run(int helpers) {
        m_threads.reserve(size_t(std::max(helpers, 0)));
        try {
            for (int t = 0; t < helpers; ++t)
                m_threads.emplace_back([this] { takeParts(); });
        } catch (const std::system_error &) {
            // The threads started and the calling one share the parts.
        }
        takeParts();
        join();
    }

    // The exception of the lowest part that failed, if any.
    std::exception_ptr failure() const {
        for (const std::exception_ptr &failure : m_failures) {
            if (failure)
                return failure;
        }
        return {};
    }

private:
    void takeParts() {
        for (int part; !m_stopped && (part = m_next++) < m_parts;) {
            attempt(m_work, part);
            if (m_then)
                takeUpInTurn(part);
        }
    }

    void attempt(const Work &work, int part) {
        try {
            work(part);
        } catch (...) {
            m_failures[size_t(part)] = std::current_exception();
        }
    }

    // Waits until every earlier part was taken up, then takes up this one unless it or an
    // earlier one failed; after a failure no more parts are begun.
    void takeUpInTurn(int part) {
        std::unique_lock lock(m_mutex);
        m_turnChanged.wait(lock, [&] { return m_turn == part; });
        if (!m_failed && !m_failures[size_t(part)])
            attempt(*m_then, part);
        if (m_failures[size_t(part)]) {
            m_failed = true;
            m_stopped = true;
        }
        ++m_turn;
        lock.unlock();
        m_turnChanged.notify_all();
    }

    void join() {
        for (std::thread &thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
    }

    const int m_parts;
    const Work &m_work;
    const Work *const m_then;
    std::atomic<int> m_next = 0;
    std::atomic<bool> m_stopped = false;
    std::mutex m_mutex;
    std::condition_variable m_turnChanged;
    int m_turn = 0;        // the part to be taken up next (under m_mutex)
    bool m_failed = false; // a part failed: no more are taken up (under m_mutex)
    std::vector<std::exception_ptr> m_failures;
    std::vector<std::thread> m_threads;
};

void runCrew(int parts, const Work &work, const Work *then) {
    if (parts <= 0)
        return;
    Crew crew(parts, work, then);
    crew.run(std::min(parts, QThread::idealThreadCount()) - 1);
    if (const std::exception_ptr failure = crew.failure())
        std::rethrow_exception(failure);
}

} // namespace

void Run(int parts, const Work &work) {
    runCrew(parts, work, nullptr);
}

void RunInOrder(int parts, const Work &work, const Work &then) {
    runCrew(parts, work, &then);
}

} // namespace ParallelParts
