// Mixing one buffer into the output: linear interpolation between source frames, gains in
// 16.16 fixed point so the result is the same bit for bit on every run.
#include "sound/MixerBuffer.h"

#include <algorithm>
#include <cmath>

#include "sound/Decibel.h"

namespace {
// Sample readers per PCM layout: left and right of frame `i`, as signed 16-bit values.
struct CMono16 {
    static void Get(const unsigned char* p, uint32_t i, int& l, int& r)
    {
        // The high byte is promoted to int before the shift, and the cast to int16_t sign-extends
        // the little-endian pair.
        l = r = static_cast<int16_t>(p[2 * i] | p[2 * i + 1] << 8);
    }
};
struct CStereo16 {
    static void Get(const unsigned char* p, uint32_t i, int& l, int& r)
    {
        l = static_cast<int16_t>(p[4 * i] | p[4 * i + 1] << 8);
        r = static_cast<int16_t>(p[4 * i + 2] | p[4 * i + 3] << 8);
    }
};
struct CMono8 {
    // Unsigned 8-bit PCM is centred on 128: 0 maps to -32768 and 255 to 32512.
    static void Get(const unsigned char* p, uint32_t i, int& l, int& r) { l = r = (p[i] - 128) * 256; }
};
struct CStereo8 {
    static void Get(const unsigned char* p, uint32_t i, int& l, int& r)
    {
        l = (p[2 * i] - 128) * 256;
        r = (p[2 * i + 1] - 128) * 256;
    }
};
}

// The data starts as silence: 128 for 8-bit and 0 for 16-bit. A trailing partial frame is not
// counted; for example 10 bytes of 16-bit stereo give 2 frames.
CMixerBuffer::CMixerBuffer(uint32_t sampleRate, uint16_t bitsPerSample, uint16_t channels, uint32_t size)
    : data(size, bitsPerSample == 8 ? 128 : 0), rate(sampleRate), bits(bitsPerSample), channels(channels),
      frameCount(size / (channels * (bitsPerSample / 8)))
{
}

void CMixerBuffer::Play(bool loop)
{
    looping = loop;
    // The cursor is not reset, so Play resumes where the cursor stands; a buffer without frames
    // never starts.
    playing = frameCount > 0;
}

uint32_t CMixerBuffer::GetCurrentPosition() const
{
    // Only whole frames are reported; the fractional part of the cursor is dropped.
    return static_cast<uint32_t>(cursor >> 32) * channels * (bits / 8);
}

void CMixerBuffer::SetCurrentPosition(uint32_t byte)
{
    uint32_t frame = byte / (channels * (bits / 8));
    // The byte position is rounded down to a frame and clamped to the end; at the end, the next
    // mix stops a buffer playing once, or wraps a looping one.
    cursor = static_cast<uint64_t>(std::min(frame, frameCount)) << 32;
}

void CMixerBuffer::SetVolume(int hundredths)
{
    volume = hundredths;
    UpdateGains();
}

void CMixerBuffer::SetPan(int hundredths)
{
    pan = hundredths;
    UpdateGains();
}

void CMixerBuffer::UpdateGains()
{
    double gain = Decibel::ToGain(volume);
    // A positive pan attenuates the left channel by its amount, a negative one the right.
    double left = gain * Decibel::ToGain(pan > 0 ? -pan : 0);
    double right = gain * Decibel::ToGain(pan < 0 ? pan : 0);
    // In Q16, 65536 is unity. Example: volume -602 with pan +602 gives about 0.25 x 65536 = 16384
    // on the left and 32768 on the right.
    gainLeft = static_cast<int32_t>(std::lround(left * 65536));
    gainRight = static_cast<int32_t>(std::lround(right * 65536));
}

void CMixerBuffer::MixInto(int32_t* mix, int frames, uint32_t outputRate)
{
    if (!playing || frames <= 0) return;
    // Source frames per output frame in 32.32: 22050 Hz gives 0x80000000 (half a frame), and 44100
    // Hz gives exactly 1 << 32.
    uint64_t step = (static_cast<uint64_t>(rate) << 32) / outputRate;
    if (channels == 2)
        bits == 16 ? MixFormat<CStereo16>(mix, frames, step) : MixFormat<CStereo8>(mix, frames, step);
    else
        bits == 16 ? MixFormat<CMono16>(mix, frames, step) : MixFormat<CMono8>(mix, frames, step);
}

template <class TFormat>
void CMixerBuffer::MixFormat(int32_t* mix, int frames, uint64_t step)
{
    const unsigned char* pcm = data.data();
    const uint64_t end = static_cast<uint64_t>(frameCount) << 32;
    for (int n = 0; n < frames; ++n) {
        if (cursor >= end) {
            if (!looping) {
                playing = false;
                return;
            }
            // The modulo keeps the fractional overshoot, so a loop keeps its phase.
            cursor %= end;
        }
        uint32_t i = static_cast<uint32_t>(cursor >> 32);
        // At the last frame, interpolation leans toward frame 0 when looping; otherwise it repeats
        // the last frame.
        uint32_t next = i + 1 < frameCount ? i + 1 : (looping ? 0 : i);
        // The top 16 bits of the cursor's fraction serve as the interpolation weight, where 65536
        // would be the next frame.
        int32_t fraction = static_cast<int32_t>((cursor >> 16) & 0xFFFF);
        int l0, r0, l1, r1;
        TFormat::Get(pcm, i, l0, r0);
        TFormat::Get(pcm, next, l1, r1);
        int32_t l = l0 + static_cast<int32_t>(static_cast<int64_t>(l1 - l0) * fraction >> 16);
        int32_t r = r0 + static_cast<int32_t>(static_cast<int64_t>(r1 - r0) * fraction >> 16);
        // Results are added unclamped; CMixer::Mix saturates the sum.
        mix[2 * n] += static_cast<int32_t>(static_cast<int64_t>(l) * gainLeft >> 16);
        mix[2 * n + 1] += static_cast<int32_t>(static_cast<int64_t>(r) * gainRight >> 16);
        cursor += step;
    }
    // A buffer whose last frame was used up in this call reports stopped at once, rather than one
    // mix later.
    if (cursor >= end && !looping) playing = false;
    else if (cursor >= end) cursor %= end;
}
