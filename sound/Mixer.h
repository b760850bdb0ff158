// CMixer: the software mixer that owns the one output stream (44100 Hz, 16-bit stereo). Sound
// players create their buffers here; the frame step asks for the samples its clock says are
// due, and those are mixed from every playing buffer and saturated to 16 bits.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sound/MixerBuffer.h"

class CMixer {
public:
    static constexpr uint32_t outputRate = 44100;
    static constexpr int outputChannels = 2;
    // The sample rates a buffer may have.
    static constexpr uint32_t minimumRate = 100;
    static constexpr uint32_t maximumRate = 200000;
    // The largest buffer, in bytes: a damaged file that claims more plays nothing rather than
    // taking the memory it asks for.
    static constexpr uint32_t maximumSize = 0x0FFFFFFF;

    // A new stopped buffer of `size` bytes, or null for a format the mixer cannot play.
    std::shared_ptr<CMixerBuffer> CreateBuffer(uint32_t sampleRate, uint16_t bitsPerSample, uint16_t channels,
                                               uint32_t size);
    // Mixes `frames` stereo frames into `out` (2 x frames samples).
    void Mix(int16_t* out, int frames);
    // Whether any buffer has played since the mixer was made (the output device opens then).
    bool HasPlayed();
    // Whether any buffer is playing now.
    bool IsPlaying() const;

private:
    // Drops the buffers their owners have released.
    void Prune();

    std::vector<std::weak_ptr<CMixerBuffer>> buffers;
    std::vector<int32_t> accumulator;
    bool played = false;
};
