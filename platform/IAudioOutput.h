// IAudioOutput: where the mixed sound goes, as 16-bit stereo blocks in the order they play.
// Each block carries the output frame it starts at, so a file writer can keep the sound
// aligned to the run's clock.
#pragma once

#include <cstdint>

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    // Opens the output for `rate` frames per second; true on failure.
    virtual bool Open(int rate) = 0;
    virtual bool IsOpen() const = 0;
    // Queues `frames` interleaved stereo frames beginning at output frame `start`.
    virtual void Queue(const int16_t* samples, int frames, int64_t start) = 0;
    virtual void Close() = 0;
};
