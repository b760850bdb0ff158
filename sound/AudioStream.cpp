// Frame-clocked mixing into the platform output.
#include "sound/AudioStream.h"

int64_t CAudioStream::GetFrameStart(int64_t frame)
{
    // round(frame x rate / fps) in integers: (2 x frame x rate + fps) / (2 x fps).
    return (2 * frame * CMixer::outputRate + framesPerSecond) / (2 * framesPerSecond);
}

void CAudioStream::Advance(int64_t frame)
{
    int64_t start = GetFrameStart(frame);
    int count = static_cast<int>(GetFrameStart(frame + 1) - start);
    block.resize(static_cast<size_t>(count) * CMixer::outputChannels);
    mixer->Mix(block.data(), count);
    // A device that will not open is not asked again every frame.
    if (!output.IsOpen() && !openFailed && mixer->HasPlayed())
        openFailed = output.Open(static_cast<int>(CMixer::outputRate));
    if (output.IsOpen()) output.Queue(block.data(), count, start);
}
