/*
 * Sounds the tone through the blocking Windows Beep call, skipping durations of zero or less.
 */
#include "tone.h"

#include <windows.h>

void BeepTone::play(int frequencyHz, int durationMs) {
    if (durationMs > 0)
        Beep(DWORD(frequencyHz), DWORD(durationMs));
}

std::unique_ptr<Tone> createPlatformTone() {
    return std::make_unique<BeepTone>();
}
