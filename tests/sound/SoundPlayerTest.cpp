// Sound players on the mixer: whole buffers and double-buffered streams, played once or in a
// loop, end detection with the finish callback, and intro-and-loop files.
#include <gtest/gtest.h>

#include <vector>

#include "sound/SoundPlayer.h"
#include "tests/sound/SoundTestUtil.h"

namespace {
// A 44100 Hz stereo 16-bit sound whose left samples count up from `first` and right ones down.
class CCountingSound : public ISound {
public:
    CCountingSound(int frames, int first = 1) : frames(frames), first(first) {}
    bool Open(const CFilePtr&) override { return false; }
    int Read(void* destination, int size) override
    {
        auto* out = static_cast<int16_t*>(destination);
        int count = std::min(size / 4, frames - position);
        for (int i = 0; i < count; ++i, ++position) {
            out[2 * i] = static_cast<int16_t>(first + position);
            out[2 * i + 1] = static_cast<int16_t>(-first - position);
        }
        return count * 4;
    }
    void Rewind() override { position = 0; }
    uint32_t GetSampleRate() const override { return 44100; }
    uint16_t GetBitsPerSample() const override { return 16; }
    uint16_t GetChannels() const override { return 2; }
    uint32_t GetDataSize() const override { return frames * 4; }
    uint32_t GetLoopPartSize() override { return 0; }

private:
    int frames;
    int first;
    int position = 0;
};

// Runs frames of 735 output samples (one frame at 60 per second): the players update, then
// the mixer produces the frame's samples. Returns the left channel.
struct CRun {
    std::shared_ptr<CMixer> mixer = std::make_shared<CMixer>();
    std::vector<int16_t> left;
    int finishedAtFrame = -1;
    int frame = 0;

    void Frames(ISoundPlayer& player, int count)
    {
        std::vector<int16_t> out(735 * 2);
        for (int end = frame + count; frame < end; ++frame) {
            player.Update();
            mixer->Mix(out.data(), 735);
            for (int i = 0; i < 735; ++i) left.push_back(out[2 * i]);
        }
    }
};

std::vector<int16_t> Counting(int from, int count)
{
    std::vector<int16_t> out;
    for (int i = 0; i < count; ++i) out.push_back(static_cast<int16_t>(from + i));
    return out;
}

std::vector<int16_t> Slice(const std::vector<int16_t>& v, size_t from, size_t count)
{
    return std::vector<int16_t>(v.begin() + from, v.begin() + from + count);
}
}

TEST(SoundPlayer, PlaysOnceAndCallsBackAfterTheLastSample)
{
    struct CCase {
        const char* what;
        bool whole;
        int bufferMs;
    };
    // A 1000-frame sound, in a whole buffer and in streams with halves shorter and longer than it.
    for (CCase c : {CCase{"whole", true, 0}, CCase{"stream 20 ms", false, 20}, CCase{"stream 100 ms", false, 100}}) {
        SCOPED_TRACE(c.what);
        CRun run;
        CSoundPlayer player(run.mixer);
        ASSERT_FALSE(c.whole ? player.Open(std::make_shared<CCountingSound>(1000), true)
                             : player.OpenWithBufferLength(std::make_shared<CCountingSound>(1000), false, c.bufferMs));
        int calls = 0;
        int sampleAtCall = -1;
        player.SetFinishCallback([&] { ++calls; sampleAtCall = static_cast<int>(run.left.size()); });
        ASSERT_FALSE(player.Play(false));
        EXPECT_EQ(player.GetState(), ISoundPlayer::PLAYING_ONCE);
        run.Frames(player, 30);
        EXPECT_EQ(Slice(run.left, 0, 1000), Counting(1, 1000));
        EXPECT_EQ(Slice(run.left, 1000, 1000), std::vector<int16_t>(1000, 0));
        EXPECT_EQ(calls, 1);
        EXPECT_GE(sampleAtCall, 1000);
        EXPECT_EQ(player.GetState(), ISoundPlayer::STOPPED);
    }
}

TEST(SoundPlayer, StreamedLoopRepeatsWithoutGaps)
{
    CRun run;
    CSoundPlayer player(run.mixer);
    // 300 frames looped through halves of 882 frames (20 ms, just over a frame of output).
    ASSERT_FALSE(player.OpenWithBufferLength(std::make_shared<CCountingSound>(300), false, 20));
    bool called = false;
    player.SetFinishCallback([&] { called = true; });
    ASSERT_FALSE(player.Play(true));
    EXPECT_EQ(player.GetState(), ISoundPlayer::LOOPING);
    run.Frames(player, 6);
    for (size_t i = 0; i < run.left.size(); ++i) ASSERT_EQ(run.left[i], static_cast<int16_t>(1 + i % 300)) << i;
    EXPECT_FALSE(called);
    player.Stop();
    EXPECT_EQ(player.GetState(), ISoundPlayer::STOPPED);
    run.Frames(player, 1);
    EXPECT_EQ(run.left.back(), 0);
}

TEST(SoundPlayer, IntroPlaysOnceThenOnlyTheLoopPartRepeats)
{
    std::string intro = ReadBytes(SoundFixture("bgm_a.raw"));
    std::string loop = ReadBytes(SoundFixture("bgm_b.raw"));
    auto leftOf = [](const std::string& pcm, std::vector<int16_t>& out) {
        for (size_t i = 0; i + 4 <= pcm.size(); i += 4)
            out.push_back(static_cast<int16_t>(static_cast<unsigned char>(pcm[i]) | pcm[i + 1] << 8));
    };
    std::vector<int16_t> expected;
    leftOf(intro, expected);
    for (int i = 0; i < 4; ++i) leftOf(loop, expected);

    CRun run;
    CSoundPlayer player(run.mixer);
    ASSERT_FALSE(player.OpenWithBufferLength(LoadSound(SoundFixture("bgm_a.ogg")), false, 50));
    ASSERT_FALSE(player.Play(true));
    run.Frames(player, static_cast<int>(expected.size() / 735));
    size_t n = std::min(expected.size(), run.left.size());
    ASSERT_GT(n, intro.size() / 4 + 2 * loop.size() / 4);
    EXPECT_TRUE(Slice(run.left, 0, n) == Slice(expected, 0, n));
}

TEST(SoundPlayer, VolumePanAndFailures)
{
    CRun run;
    CSoundPlayer player(run.mixer);
    // Volume and pan set before opening reach the buffer.
    player.SetVolume(500);
    player.SetPan(-1000);
    EXPECT_EQ(player.GetVolume(), 500);
    EXPECT_EQ(player.GetPan(), -1000);
    EXPECT_TRUE(player.Play(false));  // nothing open
    EXPECT_TRUE(player.Open(nullptr, false));
    EXPECT_TRUE(player.Open(std::make_shared<CCountingSound>(0), true));  // an empty whole buffer
    ASSERT_FALSE(player.Open(std::make_shared<CCountingSound>(2000, 1000), true));
    ASSERT_FALSE(player.Play(true));
    EXPECT_FALSE(player.Play(true));  // already playing
    std::vector<int16_t> out(8);
    run.mixer->Mix(out.data(), 4);
    EXPECT_NEAR(out[0], 500, 1);  // left at half volume
    EXPECT_EQ(out[1], 0);         // right silenced by the pan
    EXPECT_TRUE(player.GetFinishCallback() == nullptr);
    player.Close();
    EXPECT_EQ(player.GetState(), ISoundPlayer::STOPPED);
    EXPECT_TRUE(player.Play(false));
}
