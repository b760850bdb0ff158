// Whole headless runs of a game that is saved and loaded again: a game ended at a click wait
// in the middle of a page (automatic saving on) comes back in a new run with the same
// picture, the same variables, the same next line and its looping music.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/support/RunEngine.h"
#include "tests/support/SquareWave.h"
#include "tests/support/TempFolder.h"

namespace {

const int RATE = 44100;
const int AMPLITUDE = 8000;

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The RMS of the left channel of a capture from `from` seconds for `length` seconds.
double Rms(const std::string& wav, double from, double length)
{
    size_t data = wav.find("data");
    if (data == std::string::npos) return -1;
    double sum = 0;
    size_t count = static_cast<size_t>(length * RATE), first = static_cast<size_t>(from * RATE);
    for (size_t k = first; k < first + count; ++k) {
        size_t at = data + 8 + 4 * k;
        if (at + 2 > wav.size()) return -1;
        int16_t v;
        std::memcpy(&v, wav.data() + at, 2);
        sum += double(v) * v;
    }
    return std::sqrt(sum / count);
}

bool SamePicture(const std::string& golden, const std::string& actual)
{
    return RunProgram(BuiltProgram("velmora-compare-png"), {golden, actual, "0", actual + ".diff.png"}).status == 0;
}

const char* const ROUND_TRIP_GAME =
    "[load file=autosave.dat]\n"
    "[autosave allow=1]\n"
    "[var name=slot data=slot][var name=g.global data=global][var name=s.system data=system][var name=t.temp data=temp]\n"
    "[splay file=tone loop=1]\n"
    "[lyc id=bg color=202040 width=96 height=40][lyc id=box color=ff0000 width=10 height=10]\n"
    "[lyprop id=box left=80 top=30][flip]\n"
    "[font size=16 rubysize=8 width=96 height=40]\n"
    "[ruby text=るび]一[/ruby]行目\n"
    "[@]\n"
    "二行目\n"
    "[var name=after data=1]\n"
    "[stop]\n";

}

TEST(SaveScenario, AGameClosedAtAClickWaitComesBackWhole)
{
    CTempFolder game;
    game.Write("system.ini", "[WINDOWS]\nWIDTH=96\nHEIGHT=40\nCHARSET=utf-8\nDEBUG_MODE=1\nDEBUG_LEVEL=1\n");
    game.Write("main.iet", ROUND_TRIP_GAME);
    game.Write("tone.wav", SquareWave(200, AMPLITUDE));
    game.Write("first.txt", "4 shot first.png\n");
    CRunResult first = RunVelmora({game.Path(), "-headless", "-frames", "10", "-drive", game / "first.txt"});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    ASSERT_EQ(ReadBytes(game / "autosave.dat").substr(0, 4), "BOWS");

    game.Write("second.txt", "4 shot second.png\n5 var slot\n5 var g.global\n5 var s.system\n5 var t.temp\n"
                             "6 var after\n8 click 5 5\n14 var after\n15 quit\n");
    CRunResult second = RunVelmora({game.Path(), "-headless", "-drive", game / "second.txt", "-audio-out", game / "out.wav"});
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_EQ(second.out, "slot=slot\ng.global=global\ns.system=system\nt.temp=\nafter=\nafter=1\n") << second.err;
    const std::string golden = std::string(VELMORA_SOURCE_DIR) + "/tests/app/golden/save-round-trip.png";
    EXPECT_TRUE(SamePicture(golden, game / "first.png"));
    EXPECT_TRUE(SamePicture(game / "first.png", game / "second.png"));
    // The loop plays again from the load on (the first frame) to the end of the run.
    const std::string capture = ReadBytes(game / "out.wav");
    EXPECT_NEAR(Rms(capture, 0.05, 0.2), AMPLITUDE, AMPLITUDE * 0.02);
}
