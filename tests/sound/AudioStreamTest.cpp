// The frame-clocked output: frame k's sound starts at output frame round(k x 44100 / 60), the
// device opens with the first sound, and the headless writer's WAVE file is aligned and exact.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/headless/HeadlessAudioOutput.h"
#include "sound/AudioStream.h"
#include "tests/sound/SoundTestUtil.h"
#include "tests/support/TempFolder.h"

namespace {
// Records every call instead of playing. Open returns true as failure when failOpen is set and
// then leaves the device closed; each Queue appends its start frame and adds to the frame total.
class CCountingOutput : public IAudioOutput {
public:
    bool Open(int rate) override
    {
        ++opens;
        openedAt = rate;
        open = !failOpen;
        return failOpen;
    }
    bool IsOpen() const override { return open; }
    void Queue(const int16_t*, int frames, int64_t start) override
    {
        starts.push_back(start);
        queued += frames;
    }
    void Close() override { open = false; }

    bool failOpen = false;
    bool open = false;
    int opens = 0;
    int openedAt = 0;
    int64_t queued = 0;
    std::vector<int64_t> starts;
};

// One stereo 16-bit frame (4 bytes) with both channels set to value; played looping, it outputs
// that value on every frame.
std::shared_ptr<CMixerBuffer> Constant(CMixer& mixer, int16_t value)
{
    auto buffer = mixer.CreateBuffer(44100, 16, 2, 4);
    std::memcpy(buffer->GetData(), &value, 2);
    std::memcpy(buffer->GetData() + 2, &value, 2);
    return buffer;
}
}

TEST(AudioStream, FrameStartsFollowTheClock)
{
    // At 60 frames per second each frame is exactly 735 output frames, so frame 216000 starts at
    // 216000 x 735 = 158760000.
    const int64_t cases[][2] = {{0, 0}, {1, 735}, {59, 43365}, {60, 44100}, {216000, 158760000}};
    for (const auto& c : cases) EXPECT_EQ(CAudioStream::GetFrameStart(c[0]), c[1]) << c[0];
}

TEST(AudioStream, DeviceOpensWithTheFirstSoundAndOnlyOnce)
{
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "device fails" : "device opens");
        auto mixer = std::make_shared<CMixer>();
        CCountingOutput output;
        output.failOpen = fail;
        CAudioStream stream(mixer, output);
        // Advancing with nothing playing must not open the device.
        stream.Advance(0);
        stream.Advance(1);
        EXPECT_EQ(output.opens, 0);
        auto buffer = Constant(*mixer, 100);
        buffer->Play(true);
        // Frames 2 to 4 each queue 735 frames at GetFrameStart(frame): 1470, 2205 and 2940.
        for (int frame = 2; frame < 5; ++frame) stream.Advance(frame);
        EXPECT_EQ(output.opens, 1);
        // A failed Open is not retried on later frames, and nothing is queued.
        if (fail) {
            EXPECT_TRUE(output.starts.empty());
            continue;
        }
        EXPECT_EQ(output.openedAt, 44100);
        EXPECT_EQ(output.starts, (std::vector<int64_t>{1470, 2205, 2940}));
        EXPECT_EQ(output.queued, 3 * 735);
    }
}

TEST(AudioStream, CaptureFileIsAlignedToTheFrames)
{
    CTempFolder folder;
    std::string captures[2];
    // The capture runs twice so the two files can be compared byte for byte.
    for (std::string& capture : captures) {
        auto mixer = std::make_shared<CMixer>();
        CHeadlessAudioOutput output;
        ASSERT_FALSE(output.SetFile(folder / "out.wav", 44100));
        CAudioStream stream(mixer, output);
        std::shared_ptr<CMixerBuffer> buffer;
        for (int frame = 0; frame < 12; ++frame) {
            if (frame == 10) {
                buffer = Constant(*mixer, -1234);
                buffer->Play(true);
            }
            stream.Advance(frame);
        }
        // A block that starts after a gap is preceded by silence; one that overlaps what was
        // written keeps only its new part.
        std::vector<int16_t> tail(2 * 735, 7);
        output.Queue(tail.data(), 735, CAudioStream::GetFrameStart(13));
        // The second block starts 700 frames into the first and overlaps its last 35, so the file
        // ends at GetFrameStart(13) + 700 + 735 = GetFrameStart(14) + 700.
        output.Queue(tail.data(), 735, CAudioStream::GetFrameStart(13) + 700);
        output.Close();
        capture = ReadBytes(folder / "out.wav");
    }
    EXPECT_EQ(captures[0], captures[1]);
    const std::string& wav = captures[0];
    const int64_t frames = CAudioStream::GetFrameStart(14) + 700;
    // 44 header bytes plus 4 bytes per stereo 16-bit frame, counted from output frame 0, so the
    // silence before frame 10 is written too.
    ASSERT_EQ(wav.size(), 44 + frames * 4);
    CSoundPtr sound = LoadSound(folder / "out.wav");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetSampleRate(), 44100u);
    EXPECT_EQ(sound->GetChannels(), 2);
    EXPECT_EQ(sound->GetDataSize(), frames * 4);
    auto sample = [&](int64_t frame) {
        int16_t value;
        std::memcpy(&value, wav.data() + 44 + frame * 4, 2);
        return value;
    };
    const int64_t soundStart = CAudioStream::GetFrameStart(10);
    EXPECT_EQ(sample(soundStart - 1), 0);
    EXPECT_EQ(sample(soundStart), -1234);
    EXPECT_EQ(sample(CAudioStream::GetFrameStart(12) - 1), -1234);
    EXPECT_EQ(sample(CAudioStream::GetFrameStart(12)), 0);  // the gap
    EXPECT_EQ(sample(CAudioStream::GetFrameStart(13)), 7);
    EXPECT_EQ(sample(frames - 1), 7);
}
