// The mixer: volume and pan in hundredths of a decibel, the gains they give, resampling and
// saturation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "sound/Decibel.h"
#include "sound/Mixer.h"

namespace {
// A mono 16-bit buffer at 44100 Hz holding one constant value.
std::shared_ptr<CMixerBuffer> ConstantBuffer(CMixer& mixer, int16_t value, int frames = 64)
{
    // Samples are written little-endian, low byte first.
    auto buffer = mixer.CreateBuffer(44100, 16, 1, frames * 2);
    for (int i = 0; i < frames; ++i) {
        buffer->GetData()[2 * i] = static_cast<unsigned char>(value & 0xFF);
        buffer->GetData()[2 * i + 1] = static_cast<unsigned char>(value >> 8 & 0xFF);
    }
    return buffer;
}

std::vector<int16_t> MixFrames(CMixer& mixer, int frames)
{
    // The output is prefilled with 123 so that any sample Mix leaves unwritten shows up in the
    // checks.
    std::vector<int16_t> out(frames * 2, 123);
    mixer.Mix(out.data(), frames);
    return out;
}
}

TEST(Mixer, VolumeAndPanInHundredthsOfADecibel)
{
    struct CCase {
        const char* what;
        int hundredths;
        int expected;
    };
    // Volume is taken against 1000 as 100 x 20 log10(volume/1000): 250 gives -1204 and 1 gives
    // -6000. Values of 0 and below are floored at -10000, and values above 1000 are capped at 0.
    // Pan carries the sign of its side and the magnitude of volume 1000 - |pan|, so pan 999 gives
    // 6000.
    const CCase cases[] = {
        // master 500 x gain 500 x fade 1000 gives the player volume 250
        {"volume 250", Decibel::FromVolume(250), -1204},
        {"volume 500", Decibel::FromVolume(500), -602},
        {"volume 999", Decibel::FromVolume(999), -1},
        {"volume 1000", Decibel::FromVolume(1000), 0},
        {"volume above 1000", Decibel::FromVolume(1500), 0},
        {"volume 1", Decibel::FromVolume(1), -6000},
        {"volume 0", Decibel::FromVolume(0), -10000},
        {"volume below 0", Decibel::FromVolume(-5), -10000},
        {"pan 500", Decibel::FromPan(500), 602},
        {"pan -500", Decibel::FromPan(-500), -602},
        {"pan 1", Decibel::FromPan(1), 1},
        {"pan 999", Decibel::FromPan(999), 6000},
        {"pan 1000", Decibel::FromPan(1000), 10000},
        {"pan -999", Decibel::FromPan(-999), -6000},
        {"pan -1000", Decibel::FromPan(-1000), -10000},
        {"pan 0", Decibel::FromPan(0), 0},
    };
    for (const CCase& c : cases) EXPECT_EQ(c.hundredths, c.expected) << c.what;
}

TEST(Mixer, GainsOfVolumeAndPan)
{
    struct CCase {
        const char* what;
        int volume;
        int pan;
        int16_t in;
        int16_t left;
        int16_t right;
    };
    // A positive pan lowers the left channel and a negative pan lowers the right, by as much as
    // the same decibel value lowers a volume.
    const CCase cases[] = {
        {"unchanged", 1000, 0, 16000, 16000, 16000},
        {"volume 250 is a quarter", 250, 0, 16000, 4000, 4000},
        {"volume 500 is a half", 500, 0, -16000, -8000, -8000},
        {"silent volume", 0, 0, 16000, 0, 0},
        {"pan 500 halves the left", 1000, 500, 16000, 8000, 16000},
        {"pan -500 halves the right", 1000, -500, 16000, 16000, 8000},
        {"full left silences the right", 1000, -1000, 16000, 16000, 0},
        {"full right silences the left", 1000, 1000, 16000, 0, 16000},
        {"volume and pan multiply", 500, -500, 16000, 8000, 4000},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        CMixer mixer;
        auto buffer = ConstantBuffer(mixer, c.in);
        buffer->SetVolume(Decibel::FromVolume(c.volume));
        buffer->SetPan(Decibel::FromPan(c.pan));
        buffer->Play(true);
        std::vector<int16_t> out = MixFrames(mixer, 4);
        // Decibel values are rounded to hundredths: allow the last fraction of a percent.
        EXPECT_NEAR(out[6], c.left, std::abs(c.left) / 500 + 1);
        EXPECT_NEAR(out[7], c.right, std::abs(c.right) / 500 + 1);
    }
}

TEST(Mixer, SumsAndSaturates)
{
    struct CCase {
        int16_t a;
        int16_t b;
        int16_t sum;
    };
    // Two large inputs of the same sign clamp to the 16-bit limits instead of wrapping.
    for (const CCase& c : {CCase{1000, -300, 700}, CCase{30000, 30000, 32767}, CCase{-30000, -30000, -32768}}) {
        CMixer mixer;
        auto first = ConstantBuffer(mixer, c.a);
        auto second = ConstantBuffer(mixer, c.b);
        first->Play(true);
        second->Play(true);
        EXPECT_EQ(MixFrames(mixer, 2)[0], c.sum) << c.a << " + " << c.b;
    }
}

TEST(Mixer, ResamplesLinearlyAndStopsAfterTheLastFrame)
{
    CMixer mixer;
    // 22050 Hz mono, 8 bits: every output frame between two source frames is their midpoint.
    auto buffer = mixer.CreateBuffer(22050, 8, 1, 3);
    // 8-bit samples are unsigned around 128 and widen by 256, so 138 becomes 2560.
    unsigned char ramp[] = {128, 138, 148};  // 0, 2560, 5120
    std::copy(std::begin(ramp), std::end(ramp), buffer->GetData());
    buffer->Play(false);
    std::vector<int16_t> out = MixFrames(mixer, 8);
    // At twice the source rate, every other output frame is a midpoint. The last source frame has
    // no successor, so it is held for two output frames before playback stops.
    const int16_t expected[] = {0, 1280, 2560, 3840, 5120, 5120, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[2 * i], expected[i]) << i;
    EXPECT_FALSE(buffer->IsPlaying());
    // Position is in bytes: three 1-byte frames give 3.
    EXPECT_EQ(buffer->GetCurrentPosition(), 3u);
}

TEST(Mixer, LoopWrapsAndReleasedBuffersFallSilent)
{
    CMixer mixer;
    auto buffer = mixer.CreateBuffer(44100, 16, 2, 8);  // two stereo frames
    int16_t frames[] = {1, 2, 3, 4};
    std::memcpy(buffer->GetData(), frames, sizeof frames);
    EXPECT_FALSE(mixer.HasPlayed());
    buffer->Play(true);
    EXPECT_TRUE(mixer.HasPlayed());
    std::vector<int16_t> out = MixFrames(mixer, 3);
    // Three frames from a two-frame loop wrap back to the first frame. The position 4 is the byte
    // offset of frame 1, the next to play.
    EXPECT_EQ(out, (std::vector<int16_t>{1, 2, 3, 4, 1, 2}));
    EXPECT_EQ(buffer->GetCurrentPosition(), 4u);
    // Once the test releases the buffer, the mixer writes silence over the prefilled output.
    buffer.reset();
    EXPECT_EQ(MixFrames(mixer, 2), (std::vector<int16_t>{0, 0, 0, 0}));
}

TEST(Mixer, RefusesFormatsItCannotPlay)
{
    CMixer mixer;
    // Rates 99 and 200001 are refused, while 44100 is accepted below.
    EXPECT_FALSE(mixer.CreateBuffer(99, 16, 2, 64));
    EXPECT_FALSE(mixer.CreateBuffer(200001, 16, 2, 64));
    EXPECT_FALSE(mixer.CreateBuffer(44100, 24, 2, 64));
    EXPECT_FALSE(mixer.CreateBuffer(44100, 16, 3, 64));
    // A size of 3 bytes is not a whole 4-byte stereo 16-bit frame.
    EXPECT_FALSE(mixer.CreateBuffer(44100, 16, 2, 3));
    EXPECT_FALSE(mixer.CreateBuffer(44100, 16, 2, CMixer::maximumSize + 1));
    EXPECT_TRUE(mixer.CreateBuffer(44100, 16, 2, 4));
}
