// CMixerBuffer: one sound buffer of the software mixer, with the semantics the players expect
// of an output buffer: PCM of its own format, written in place by its owner, a play cursor
// that advances with the output clock, playing once or in a loop, volume and pan as
// attenuations in hundredths of a decibel.
#pragma once

#include <cstdint>
#include <vector>

class CMixerBuffer {
public:
    CMixerBuffer(uint32_t sampleRate, uint16_t bitsPerSample, uint16_t channels, uint32_t size);

    // The PCM memory: the owner writes it directly between mixes (there is one thread).
    unsigned char* GetData() { return data.data(); }
    uint32_t GetSize() const { return static_cast<uint32_t>(data.size()); }
    uint16_t GetBitsPerSample() const { return bits; }

    void Play(bool loop);
    void Stop() { playing = false; }
    bool IsPlaying() const { return playing; }
    // The play cursor in bytes.
    uint32_t GetCurrentPosition() const;
    void SetCurrentPosition(uint32_t byte);
    void SetVolume(int hundredths);
    void SetPan(int hundredths);

    // Adds `frames` stereo frames at `outputRate` to `mix`, resampling linearly, and advances
    // the cursor. A buffer playing once stops after its last frame.
    void MixInto(int32_t* mix, int frames, uint32_t outputRate);

private:
    template <class TFormat>
    void MixFormat(int32_t* mix, int frames, uint64_t step);
    void UpdateGains();

    std::vector<unsigned char> data;
    uint32_t rate;
    uint16_t bits;
    uint16_t channels;
    uint32_t frameCount;
    bool playing = false;
    bool looping = false;
    // Position in source frames, 32.32 fixed point.
    uint64_t cursor = 0;
    int volume = 0;
    int pan = 0;
    // Q16 gains per output channel.
    int32_t gainLeft = 65536;
    int32_t gainRight = 65536;
};
