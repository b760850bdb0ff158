// Mixing every live buffer into the output block, with saturation instead of wrap-around.
#include "sound/Mixer.h"

#include <algorithm>

std::shared_ptr<CMixerBuffer> CMixer::CreateBuffer(uint32_t sampleRate, uint16_t bitsPerSample, uint16_t channels,
                                                   uint32_t size)
{
    if (sampleRate < minimumRate || sampleRate > maximumRate) return nullptr;
    if ((bitsPerSample != 8 && bitsPerSample != 16) || (channels != 1 && channels != 2)) return nullptr;
    // A buffer must hold at least one whole frame; for example 4 bytes for 16-bit stereo.
    if (size < static_cast<uint32_t>(channels * (bitsPerSample / 8)) || size > maximumSize) return nullptr;
    auto buffer = std::make_shared<CMixerBuffer>(sampleRate, bitsPerSample, channels, size);
    Prune();
    // Only a weak reference is kept, so the caller's shared_ptr owns the buffer; pruning first
    // keeps dead entries from piling up.
    buffers.push_back(buffer);
    return buffer;
}

void CMixer::Prune()
{
    std::erase_if(buffers, [](const std::weak_ptr<CMixerBuffer>& buffer) { return buffer.expired(); });
}

bool CMixer::HasPlayed()
{
    // The flag is sticky: once any buffer has been seen playing, here or in Mix, it stays true.
    if (!played) played = IsPlaying();
    return played;
}

bool CMixer::IsPlaying() const
{
    for (const auto& weak : buffers)
        if (auto buffer = weak.lock(); buffer && buffer->IsPlaying()) return true;
    return false;
}

void CMixer::Mix(int16_t* out, int frames)
{
    // With no frames requested, `out` is left untouched.
    if (frames <= 0) return;
    // Sums are built in 32 bits, so several loud buffers add without wrapping before the clamp
    // below.
    accumulator.assign(static_cast<size_t>(frames) * outputChannels, 0);
    Prune();
    for (const auto& weak : buffers)
        if (auto buffer = weak.lock(); buffer && buffer->IsPlaying()) {
            played = true;
            buffer->MixInto(accumulator.data(), frames, outputRate);
        }
    for (size_t i = 0; i < accumulator.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(accumulator[i], INT16_MIN, INT16_MAX));
}
