/*
 * Callers put tones into a queue under the mutex, and one thread takes them out and sounds each
 * with the lock released, so play() can wait for the queue but not for the device.
 */
#include "tone.h"

// The thread uses the other members as soon as it starts, so m_thread has to stay the last one
// declared.
ThreadedTone::ThreadedTone(std::unique_ptr<ToneDevice> device)
    : m_device(std::move(device))
    , m_thread([this] { run(); }) {}

ThreadedTone::~ThreadedTone() {
    {
        // The flag is set under the lock although it is atomic: otherwise it could change between
        // the thread's test and its wait, and the wake-up would be lost.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_one();
    m_thread.join();
}

void ThreadedTone::play(int frequencyHz, int durationMs) {
    if (durationMs <= 0)
        return;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.emplace_back(frequencyHz, durationMs);
    }
    m_wake.notify_one();
}

void ThreadedTone::run() {
    for (;;) {
        std::pair<int, int> tone;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            tone = m_queue.front();
            m_queue.pop_front();
        }
        m_device->sound(tone.first, tone.second, m_stopping);
    }
}

std::unique_ptr<Tone> createPlatformTone() {
    return std::make_unique<ThreadedTone>(createPlatformToneDevice());
}
