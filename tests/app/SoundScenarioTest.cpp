// Headless runs that capture their sound: a music fade-in rising along its volume curve, an
// effect wait that lasts as long as the effect, and an unloadable file reported in the log.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/RunEngine.h"
#include "tests/support/TempFolder.h"

namespace {

const int RATE = 44100;
const int WINDOW = RATE / 10;   // 100 ms
const int AMPLITUDE = 8000;

void Put(std::string& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// A mono 16-bit square wave of 441 Hz, so every 100 ms window holds whole periods.
std::string SquareWave(int milliseconds)
{
    const uint32_t frames = RATE / 1000 * milliseconds;
    std::string wav = "RIFF";
    Put(wav, 36 + frames * 2, 4);
    wav += "WAVEfmt ";
    Put(wav, 16, 4);
    Put(wav, 1, 2);
    Put(wav, 1, 2);
    Put(wav, RATE, 4);
    Put(wav, RATE * 2, 4);
    Put(wav, 2, 2);
    Put(wav, 16, 2);
    wav += "data";
    Put(wav, frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i) Put(wav, static_cast<uint16_t>(i % 100 < 50 ? AMPLITUDE : -AMPLITUDE), 2);
    return wav;
}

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

CCapture RunGame(const std::string& script, const std::vector<std::string>& extra = {})
{
    CTempFolder game;
    game.Write("system.ini", "[WINDOWS]\nCHARSET=utf-8\nDEBUG_MODE=1\nDEBUG_LEVEL=1\n");
    game.Write("main.iet", script);
    game.Write("tone.wav", SquareWave(2000));
    game.Write("short.wav", SquareWave(500));
    std::vector<std::string> arguments{game.Path(), "-headless", "-audio-out", game / "out.wav"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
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
    CCapture capture = RunGame("[splay file=\"nothing\"]\n[seplay id=\"x\" file=\"nothing\"]\n[wait time=200]\n");
    ASSERT_EQ(capture.run.status, 0) << capture.run.err;
    EXPECT_NE(capture.run.out.find("main.iet(1): [splay file=\"nothing\"] 指定されたファイルは見つからないか、非対応形式です。\n"),
              std::string::npos) << capture.run.out;
    EXPECT_NE(capture.run.out.find("main.iet(2): [seplay file=\"nothing\"]"), std::string::npos) << capture.run.out;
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

}
