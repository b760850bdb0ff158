// CAudioStream: ties the mixer to the platform's sound output on the frame clock. Frame k's
// sound starts at output frame round(k x 44100 / 60), so a capture is the same bit for bit on
// every run; the output opens when the first sound plays, not before.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/IAudioOutput.h"
#include "sound/Mixer.h"

class CAudioStream {
public:
    static constexpr int framesPerSecond = 60;

    CAudioStream(std::shared_ptr<CMixer> mixer, IAudioOutput& output) : mixer(std::move(mixer)), output(output) {}

    // The output frame at which engine frame `frame` begins.
    static int64_t GetFrameStart(int64_t frame);
    // Mixes engine frame `frame`'s share of the output and hands it on.
    void Advance(int64_t frame);

private:
    std::shared_ptr<CMixer> mixer;
    IAudioOutput& output;
    std::vector<int16_t> block;
    bool openFailed = false;
};
