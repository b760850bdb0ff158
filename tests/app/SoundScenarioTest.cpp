// Headless runs that capture their sound: a music fade-in rising along its volume curve, an
// effect wait that lasts as long as the effect, a voice cutting off the one before it, the
// "get_sound_info" var form, and unloadable files reported in the log.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/RunEngine.h"
#include "tests/support/SquareWave.h"
#include "tests/support/TempFolder.h"

namespace {

const int RATE = 44100;
const int WINDOW = RATE / 10;   // 100 ms
const int AMPLITUDE = 8000;

// One channel (0 left, 1 right) of a capture (44100 Hz 16-bit stereo).
std::vector<int16_t> Channel(const std::string& path, int channel)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples;
    size_t data = bytes.find("data");
    if (data == std::string::npos) return samples;
    for (size_t at = data + 8 + 2 * channel; at + 2 <= bytes.size(); at += 4) {
        int16_t v;
        std::memcpy(&v, bytes.data() + at, 2);
        samples.push_back(v);
    }
    return samples;
}

double Rms(const std::vector<int16_t>& samples, size_t from, size_t count)
{
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / count);
}

struct CCapture {
    CRunResult run;
    std::vector<int16_t> left, right;
};

// `drive`, when given, becomes the run's drive file.
CCapture RunGame(const std::string& script, const std::vector<std::string>& extra = {}, const std::string& drive = "")
{
    CTempFolder game;
    game.Write("system.ini", "[WINDOWS]\nCHARSET=utf-8\nDEBUG_MODE=1\nDEBUG_LEVEL=1\n");
    game.Write("main.iet", script);
    game.Write("tone.wav", SquareWave(2000, AMPLITUDE));
    game.Write("short.wav", SquareWave(500, AMPLITUDE));
    std::vector<std::string> arguments{game.Path(), "-headless", "-audio-out", game / "out.wav"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    if (!drive.empty()) {
        game.Write("drive.txt", drive);
        arguments.insert(arguments.end(), {"-drive", game / "drive.txt"});
    }
    CCapture capture;
    capture.run = RunVelmora(arguments);
    capture.left = Channel(game / "out.wav", 0);
    capture.right = Channel(game / "out.wav", 1);
    return capture;
}

TEST(SoundScenario, MusicFadeInRisesAlongItsVolumeCurve)
{
    CCapture capture = RunGame("[splay file=\"tone\" time=1000]\n[wait time=1500]\n");
    ASSERT_EQ(capture.run.status, 0) << capture.run.err;
    ASSERT_GE(capture.left.size(), size_t(14 * WINDOW));
    // The volume rises linearly and gains are linear in it: each window holds its mean.
    for (int k = 0; k < 10; ++k) {
        const double expected = AMPLITUDE * (k + 0.5) / 10;
        EXPECT_NEAR(Rms(capture.left, k * WINDOW, WINDOW), expected, AMPLITUDE * 0.06) << "window " << k;
    }
    EXPECT_NEAR(Rms(capture.left, 11 * WINDOW, WINDOW), AMPLITUDE, AMPLITUDE * 0.01);
}

TEST(SoundScenario, EffectWaitLastsAsLongAsTheEffectAndStopSilences)
{
    CCapture capture = RunGame("[seplay id=\"a\" file=\"short\"]\n[wait se=\"a\"]\n"
                               "[splay file=\"tone\"]\n[wait time=300]\n[sstop]\n[wait time=300]\n");
    ASSERT_EQ(capture.run.status, 0) << capture.run.err;
    const size_t length = capture.left.size();
    // 500 ms of effect, then the music for 300 ms, then 300 ms of silence.
    ASSERT_NEAR(double(length), 1.1 * RATE, 0.1 * RATE);
    EXPECT_NEAR(Rms(capture.left, 0, 4 * WINDOW), AMPLITUDE, AMPLITUDE * 0.01);
    EXPECT_NEAR(Rms(capture.left, 6 * WINDOW, WINDOW), AMPLITUDE, AMPLITUDE * 0.05);
    EXPECT_EQ(Rms(capture.left, length - 2 * WINDOW, 2 * WINDOW), 0);
}

TEST(SoundScenario, EffectFadeOutAndVolumeVariables)
{
    // s.sevol halves every effect; the fade-out then takes it down to nothing.
    CCapture capture = RunGame("[var name=\"s.sevol\" data=\"500\"]\n[seplay id=\"a\" file=\"tone\" loop=\"1\"]\n"
                               "[wait time=300]\n[sefadeout id=\"a\" time=500]\n[wait time=1200]\n");
    ASSERT_EQ(capture.run.status, 0) << capture.run.err;
    ASSERT_GE(capture.left.size(), size_t(14 * WINDOW));
    EXPECT_NEAR(Rms(capture.left, WINDOW, WINDOW), AMPLITUDE / 2, AMPLITUDE * 0.02);
    EXPECT_LT(Rms(capture.left, 6 * WINDOW, WINDOW), AMPLITUDE / 4);
    EXPECT_EQ(Rms(capture.left, 9 * WINDOW, 4 * WINDOW), 0);
}

TEST(SoundScenario, ChannelGainVariableAffectsOnlyItsChannel)
{
    // Channel a on the left, b on the right; only b's gain variable is set, after both start.
    CCapture capture = RunGame("[seplay id=\"a\" file=\"tone\" pan=\"-1000\"]\n"
                               "[seplay id=\"b\" file=\"tone\" pan=\"1000\"]\n[wait time=200]\n"
                               "[var name=\"s.segain.b\" data=\"250\"]\n[wait time=300]\n");
    ASSERT_EQ(capture.run.status, 0) << capture.run.err;
    ASSERT_GE(capture.left.size(), size_t(5 * WINDOW));
    EXPECT_NEAR(Rms(capture.right, 0, WINDOW), AMPLITUDE, AMPLITUDE * 0.01);
    EXPECT_NEAR(Rms(capture.left, 3 * WINDOW, 2 * WINDOW), AMPLITUDE, AMPLITUDE * 0.01);
    EXPECT_NEAR(Rms(capture.right, 3 * WINDOW, 2 * WINDOW), AMPLITUDE / 4, AMPLITUDE * 0.01);
}

TEST(SoundScenario, MissingFileIsReportedAndPlaysNothing)
{
    CCapture capture = RunGame("[splay file=\"nothing\"]\n[seplay id=\"x\" file=\"nothing\"]\n[voice file=\"nothing\"]\n"
                               "[wait time=200]\n");
    ASSERT_EQ(capture.run.status, 0) << capture.run.err;
    EXPECT_NE(capture.run.out.find("main.iet(1): [splay file=\"nothing\"] 指定されたファイルは見つからないか、非対応形式です。\n"),
              std::string::npos) << capture.run.out;
    EXPECT_NE(capture.run.out.find("main.iet(2): [seplay file=\"nothing\"]"), std::string::npos) << capture.run.out;
    EXPECT_NE(capture.run.out.find("main.iet(3): [voice file=\"nothing\"]"), std::string::npos) << capture.run.out;
    ASSERT_FALSE(capture.left.empty());
    EXPECT_EQ(Rms(capture.left, 0, capture.left.size()), 0);
}

TEST(SoundScenario, CrossFadeOverlapsBothTracksForItsTime)
{
    // The old track plays on the left, the new one on the right, so each channel shows one.
    CCapture capture = RunGame("[splay file=\"tone\" pan=\"-1000\"]\n[wait time=200]\n"
                               "[sxfade file=\"tone\" pan=\"1000\" time=1000]\n[wait time=1400]\n");
    ASSERT_EQ(capture.run.status, 0) << capture.run.err;
    ASSERT_GE(capture.left.size(), size_t(16 * WINDOW));
    EXPECT_NEAR(Rms(capture.left, 0, WINDOW), AMPLITUDE, AMPLITUDE * 0.01);
    EXPECT_EQ(Rms(capture.right, 0, WINDOW), 0);
    // Halfway through both play, the old one falling and the new one rising.
    EXPECT_NEAR(Rms(capture.left, 6 * WINDOW, WINDOW), AMPLITUDE * 0.55, AMPLITUDE * 0.06);
    EXPECT_NEAR(Rms(capture.right, 6 * WINDOW, WINDOW), AMPLITUDE * 0.45, AMPLITUDE * 0.06);
    EXPECT_EQ(Rms(capture.left, 13 * WINDOW, 3 * WINDOW), 0);
    EXPECT_NEAR(Rms(capture.right, 13 * WINDOW, 3 * WINDOW), AMPLITUDE, AMPLITUDE * 0.01);
}

TEST(SoundScenario, PanFullLeftSilencesTheRightChannel)
{
    CCapture capture = RunGame("[seplay id=\"a\" file=\"tone\" pan=\"-1000\"]\n[wait time=300]\n"
                               "[sepan id=\"a\" pan=\"0\"]\n[wait time=300]\n");
    ASSERT_EQ(capture.run.status, 0) << capture.run.err;
    ASSERT_GE(capture.left.size(), size_t(6 * WINDOW));
    EXPECT_NEAR(Rms(capture.left, 0, 3 * WINDOW), AMPLITUDE, AMPLITUDE * 0.01);
    EXPECT_EQ(Rms(capture.right, 0, 2 * WINDOW), 0);
    EXPECT_NEAR(Rms(capture.right, 4 * WINDOW, 2 * WINDOW), AMPLITUDE, AMPLITUDE * 0.01);
}

TEST(SoundScenario, SoundFinishHandlerRunsWhenTheEffectEnds)
{
    // Without the handler the wait would hold the music back for two seconds.
    CCapture capture = RunGame("[seplay id=\"a\" file=\"short\"]\n[setonsoundfinish id=\"a\" label=\"done\"]\n"
                               "[wait time=2000]\n*done\n[splay file=\"tone\"]\n[wait time=300]\n");
    ASSERT_EQ(capture.run.status, 0) << capture.run.err;
    ASSERT_NEAR(double(capture.left.size()), 0.8 * RATE, 0.1 * RATE);
    EXPECT_NEAR(Rms(capture.left, 0, 4 * WINDOW), AMPLITUDE, AMPLITUDE * 0.01);
    EXPECT_NEAR(Rms(capture.left, capture.left.size() - 2 * WINDOW, 2 * WINDOW), AMPLITUDE, AMPLITUDE * 0.01);
}

TEST(SoundScenario, VoiceStopsThePreviousVoice)
{
    // The first voice plays on the left, the next one on the right.
    CCapture capture = RunGame("[voice file=\"tone\" pan=\"-1000\"]\n[wait time=300]\n"
                               "[voice file=\"tone\" pan=\"1000\"]\n[wait time=300]\n");
    ASSERT_EQ(capture.run.status, 0) << capture.run.err;
    ASSERT_GE(capture.left.size(), size_t(6 * WINDOW));
    EXPECT_NEAR(Rms(capture.left, 0, 3 * WINDOW), AMPLITUDE, AMPLITUDE * 0.01);
    EXPECT_EQ(Rms(capture.right, 0, 2 * WINDOW), 0);
    EXPECT_EQ(Rms(capture.left, 4 * WINDOW, 2 * WINDOW), 0);
    EXPECT_NEAR(Rms(capture.right, 4 * WINDOW, 2 * WINDOW), AMPLITUDE, AMPLITUDE * 0.01);
}

TEST(SoundScenario, SoundInfoDescribesTheEffectChannels)
{
    // "later" is taken after the short effect has ended and its channel is gone.
    const std::string script = "[seplay id=\"b\" file=\"tone\" loop=\"1\" gain=\"500\" pan=\"-300\"]\n"
                               "[seplay id=\"a\" file=\"short\"]\n"
                               "[var name=\"one\" system=\"get_sound_info\" id=\"b\"]\n"
                               "[var name=\"none\" system=\"get_sound_info\" id=\"zz\"]\n"
                               "[var name=\"all\" system=\"get_sound_info\"]\n[wait time=1000]\n"
                               "[var name=\"later\" system=\"get_sound_info\"]\n[wait time=1000]\n";
    const std::pair<const char*, const char*> expected[] = {
        {"one.playing", "2"}, {"one.gain", "500"}, {"one.pan", "-300"},
        // A channel without a playing sound tells only that.
        {"none.playing", "0"}, {"none.gain", ""}, {"none.pan", ""},
        // Every channel in id order.
        {"all.size", "2"}, {"all.0", "a"}, {"all.0.playing", "1"}, {"all.0.gain", "1000"}, {"all.0.pan", "0"},
        {"all.1", "b"}, {"all.1.playing", "2"}, {"all.1.gain", "500"}, {"all.1.pan", "-300"},
        {"later.size", "1"}, {"later.0", "b"}, {"later.1", ""},
    };
    std::string drive, lines;
    for (const auto& [name, value] : expected) {
        drive += std::string("90 var ") + name + "\n";
        lines += std::string(name) + "=" + value + "\n";
    }
    CCapture capture = RunGame(script, {}, drive + "91 quit\n");
    ASSERT_EQ(capture.run.status, 0) << capture.run.err;
    EXPECT_EQ(capture.run.out, lines);
}

}
