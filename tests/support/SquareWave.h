// A mono 16-bit WAV of a 441 Hz square wave at 44100 Hz, written into test games so that the
// captured sound can be checked: every 100 ms window holds whole periods.
#pragma once

#include <cstdint>
#include <string>

inline std::string SquareWave(int milliseconds, int amplitude)
{
    const uint32_t rate = 44100, frames = rate / 1000 * static_cast<uint32_t>(milliseconds);
    auto put = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    };
    std::string wav = "RIFF";
    put(wav, 36 + frames * 2, 4);
    wav += "WAVEfmt ";
    put(wav, 16, 4);
    put(wav, 1, 2);   // PCM
    put(wav, 1, 2);   // mono
    put(wav, rate, 4);
    put(wav, rate * 2, 4);
    put(wav, 2, 2);
    put(wav, 16, 2);
    wav += "data";
    put(wav, frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i)
        put(wav, static_cast<uint16_t>(i % 100 < 50 ? amplitude : -amplitude), 2);
    return wav;
}
