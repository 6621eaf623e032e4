#include "tone.h"

#include <QElapsedTimer>
#include <QVarLengthArray>

#include <alsa/asoundlib.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

namespace {

constexpr unsigned SampleRate = 44100;
constexpr unsigned LatencyUs = 50000;
constexpr int FadeMs = 5;
constexpr double Amplitude = 0.5 * 32767;

// ALSA reports a missing sound card on stderr by itself; the terminal stays quiet instead.
void silentAlsaError(const char *, int, const char *, int, const char *, ...) {}

// Waits out what is left of the tone's duration, in short steps so that closing is not held.
void sleepRest(const QElapsedTimer &elapsed, int durationMs, const std::atomic<bool> &stopping) {
    constexpr qint64 StepMs = 10;
    for (qint64 rest = durationMs - elapsed.elapsed(); rest > 0 && !stopping;
         rest = durationMs - elapsed.elapsed())
        std::this_thread::sleep_for(std::chrono::milliseconds(qMin(rest, StepMs)));
}

// Writes the sine with short linear fades at both ends, so that it starts and stops without a
// click. Returns false when the device gave up or the player is closing.
bool writeSine(snd_pcm_t *pcm, int frequencyHz, int durationMs, const std::atomic<bool> &stopping) {
    const long total = long(SampleRate) * durationMs / 1000;
    const long fade = qMin<long>(long(SampleRate) * FadeMs / 1000, total / 2);
    const double step = 2 * std::numbers::pi * frequencyHz / SampleRate;
    QVarLengthArray<qint16, 1024> chunk(1024);
    long frame = 0;
    while (frame < total) {
        if (stopping)
            return false;
        const long count = qMin<long>(chunk.size(), total - frame);
        for (long i = 0; i < count; ++i) {
            const long n = frame + i;
            double gain = 1.0;
            if (n < fade)
                gain = double(n) / fade;
            else if (total - n <= fade)
                gain = double(total - n - 1) / fade;
            chunk[i] = qint16(std::lround(Amplitude * gain * std::sin(step * double(n))));
        }
        long done = 0;
        while (done < count) {
            snd_pcm_sframes_t written =
                snd_pcm_writei(pcm, chunk.constData() + done, snd_pcm_uframes_t(count - done));
            if (written < 0)
                written = snd_pcm_recover(pcm, int(written), 1);
            if (written < 0)
                return false;
            done += written;
        }
        frame += count;
    }
    return true;
}

} // namespace

AlsaToneDevice::AlsaToneDevice() {
    snd_lib_error_set_handler(silentAlsaError);
}

void AlsaToneDevice::sound(int frequencyHz, int durationMs, const std::atomic<bool> &stopping) {
    if (durationMs <= 0)
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    snd_pcm_t *pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
        sleepRest(elapsed, durationMs, stopping);
        return;
    }
    const bool played =
        frequencyHz > 0 &&
        snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, SampleRate,
                           1, LatencyUs) >= 0 &&
        writeSine(pcm, frequencyHz, durationMs, stopping);
    if (played)
        snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
    // A device that failed half way still takes the tone's length, so the next tone keeps its
    // moment.
    sleepRest(elapsed, durationMs, stopping);
}

std::unique_ptr<ToneDevice> createPlatformToneDevice() {
    return std::make_unique<AlsaToneDevice>();
}
