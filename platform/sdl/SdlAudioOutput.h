// CSdlAudioOutput: the sound device through SDL's audio queue (no callback thread: the frame
// step pushes what it mixed).
#pragma once

#include <cstdint>

#include "platform/IAudioOutput.h"

class CSdlAudioOutput : public IAudioOutput {
public:
    ~CSdlAudioOutput() override { Close(); }
    bool Open(int rate) override;
    bool IsOpen() const override { return device != 0; }
    void Queue(const int16_t* samples, int frames, int64_t start) override;
    void Close() override;
    // Bytes waiting in the queue, not yet played.
    uint32_t GetQueuedBytes() const;

private:
    uint32_t device = 0;
    int rate = 0;
};
