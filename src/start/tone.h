#pragma once

#include <QList>
#include <QPair>

#include <memory>

// The loudspeaker tone of the start signal. play() blocks until the tone has sounded, so a
// caller on the user-interface thread is held for the tone's duration.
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

#if defined(Q_OS_WIN)
// The system loudspeaker tone (Beep), which blocks while it sounds.
class BeepTone final : public Tone {
public:
    void play(int frequencyHz, int durationMs) override;
};
#else
// A sine on ALSA's default device, written and drained so that play() blocks until it has
// sounded. Without a sound device the tone is silent but still takes its duration.
class AlsaTone final : public Tone {
public:
    AlsaTone();
    void play(int frequencyHz, int durationMs) override;
};
#endif

// The tone of this platform: BeepTone on Windows, AlsaTone elsewhere.
std::unique_ptr<Tone> createPlatformTone();
