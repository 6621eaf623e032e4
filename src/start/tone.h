#pragma once

#include <QList>
#include <QPair>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// The tones of the start signal (and any other sound of the desk). play() returns at once: the
// tone sounds for its duration beside the caller, tones in the order asked, so that the window's
// thread is never held while one sounds.
class Tone {
public:
    virtual ~Tone() = default;
    virtual void play(int frequencyHz, int durationMs) = 0;
};

// Remembers every tone and returns at once (tests, and windows that must not make a sound).
class RecordingTone final : public Tone {
public:
    void play(int frequencyHz, int durationMs) override {
        m_played.append({frequencyHz, durationMs});
    }
    const QList<QPair<int, int>> &played() const { return m_played; }
    void clear() { m_played.clear(); }

private:
    QList<QPair<int, int>> m_played;
};

// A sound device that sounds one tone and returns once it has sounded, so it blocks: only the
// sound thread of a ThreadedTone calls it. While it sounds it looks at `stopping` and ends early
// when that turns true (the player is closing).
class ToneDevice {
public:
    virtual ~ToneDevice() = default;
    virtual void sound(int frequencyHz, int durationMs, const std::atomic<bool> &stopping) = 0;
};

// Plays tones through a ToneDevice on a thread of its own, one after another in the order play()
// was called. Closing drops the tones not begun and cuts the one sounding short.
class ThreadedTone final : public Tone {
public:
    explicit ThreadedTone(std::unique_ptr<ToneDevice> device);
    ~ThreadedTone() override;
    ThreadedTone(const ThreadedTone &) = delete;
    ThreadedTone &operator=(const ThreadedTone &) = delete;

    void play(int frequencyHz, int durationMs) override;

private:
    void run();

    std::unique_ptr<ToneDevice> m_device;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::pair<int, int>> m_queue; // guarded by m_mutex
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

#if defined(Q_OS_WIN)
// The system loudspeaker tone (Beep), which holds its thread while it sounds.
class BeepToneDevice final : public ToneDevice {
public:
    void sound(int frequencyHz, int durationMs, const std::atomic<bool> &stopping) override;
};
#else
// A sine on ALSA's default device, written and drained. Without a sound device the tone is
// silent but still takes its duration, so the tones after it keep their moments.
class AlsaToneDevice final : public ToneDevice {
public:
    AlsaToneDevice();
    void sound(int frequencyHz, int durationMs, const std::atomic<bool> &stopping) override;
};
#endif

// The device of this platform: BeepToneDevice on Windows, AlsaToneDevice elsewhere.
std::unique_ptr<ToneDevice> createPlatformToneDevice();
// The tone of this platform: its device behind a ThreadedTone.
std::unique_ptr<Tone> createPlatformTone();
