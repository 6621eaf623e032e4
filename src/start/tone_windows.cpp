/*
 * Sounds each tone through Beep on the calling thread and skips durations of zero or less.
 */
#include "tone.h"

#include <windows.h>

void BeepToneDevice::sound(int frequencyHz, int durationMs, const std::atomic<bool> &) {
    if (durationMs > 0)
        Beep(DWORD(frequencyHz), DWORD(durationMs));
}

std::unique_ptr<ToneDevice> createPlatformToneDevice() {
    return std::make_unique<BeepToneDevice>();
}
