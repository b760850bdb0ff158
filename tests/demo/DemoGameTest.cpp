// The demo game (examples/demo) played headless by drive files: from the title through the
// harbour route to the ending and back to the title, with golden pictures at the key moments,
// its progress variables and its music measured in the sound capture; a save made in the menu
// and loaded from the title in a second run; and the same play from an archive that the built
// velmora-pack makes of the demo. VELMORA_UPDATE_GOLDEN=1 rewrites the golden pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/RunEngine.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

const std::string DEMO = std::string(VELMORA_SOURCE_DIR) + "/examples/demo";
const std::string HERE = std::string(VELMORA_SOURCE_DIR) + "/tests/demo";
const int SAMPLES_PER_FRAME = 44100 / 60;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The game's files, as a game ships them: without the generators of its media or a save folder.
void CopyGame(const std::string& to)
{
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(DEMO)) {
        const std::string name = entry.path().filename().string();
        if (name == "save" || entry.path().extension() == ".sh") continue;
        fs::copy(entry.path(), fs::path(to) / name, fs::copy_options::recursive);
    }
}

// The left channel of a capture (44100 Hz, 16-bit stereo).
std::vector<int16_t> LeftChannel(const std::string& path)
{
    std::string bytes = ReadFile(path);
    std::vector<int16_t> samples;
    size_t data = bytes.find("data");
    if (data == std::string::npos) return samples;
    for (size_t at = data + 8; at + 2 <= bytes.size(); at += 4) {
        int16_t v;
        std::memcpy(&v, bytes.data() + at, 2);
        samples.push_back(v);
    }
    return samples;
}

// RMS of the capture over frames [from, to).
double Rms(const std::vector<int16_t>& samples, int from, int to)
{
    size_t begin = size_t(from) * SAMPLES_PER_FRAME, end = size_t(to) * SAMPLES_PER_FRAME;
    if (end > samples.size() || begin >= end) return -1;
    double sum = 0;
    for (size_t i = begin; i < end; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(end - begin));
}

// Plays `game` with the drive file tests/demo/DRIVE, capturing its sound.
CRunResult Play(const std::string& game, const std::string& drive)
{
    CRunOptions options;
    options.timeLimitSeconds = 120;
    return RunProgram(BuiltProgram("velmora"),
        {game, "-headless", "-drive", HERE + "/" + drive, "-audio-out", game + "/capture.wav"}, options);
}

// Compares the shot NAME.png of the run in `game` with tests/demo/golden/GOLDEN.png (NAME.png
// when GOLDEN is empty); a mismatch leaves the actual and difference pictures in the test's
// build folder.
void ExpectGolden(const std::string& game, const std::string& name, const std::string& goldenName = "")
{
    const std::string golden = HERE + "/golden/" + (goldenName.empty() ? name : goldenName) + ".png";
    const std::string actual = game + "/" + name + ".png";
    if (std::getenv("VELMORA_UPDATE_GOLDEN") && goldenName.empty())
        fs::copy_file(actual, golden, fs::copy_options::overwrite_existing);
    CRunResult compare = RunProgram(BuiltProgram("velmora-compare-png"), {golden, actual, "0", "diff-demo-" + name + ".png"});
    if (compare.status != 0) {
        std::error_code ignored;
        fs::copy_file(actual, "actual-demo-" + name + ".png", fs::copy_options::overwrite_existing, ignored);
    }
    EXPECT_EQ(compare.status, 0) << name << ": " << compare.out << compare.err;
}

// The whole play: standard output holds only the drive file's var lines (a script error would
// add a log line), every key moment matches its picture, and the music plays where it should.
void ExpectWholePlay(const std::string& game)
{
    CRunResult run = Play(game, "play.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, ReadFile(HERE + "/play-expected.txt")) << run.err;
    for (const char* shot : {"title", "scene1", "voice", "choice", "harbour", "menu", "night", "backlog", "ending"})
        ExpectGolden(game, shot);
    // The title after the ending is the title of the start again.
    ExpectGolden(game, "title-again", "title");
    std::vector<int16_t> left = LeftChannel(game + "/capture.wav");
    // The title is silent until the start button's chime; the dusk music plays through scene 1
    // and the night music through scene 3; it has faded out by the time the title is back.
    EXPECT_EQ(Rms(left, 0, 90), 0.0);
    EXPECT_GT(Rms(left, 220, 280), 1000.0);
    EXPECT_GT(Rms(left, 950, 1100), 1000.0);
    EXPECT_LT(Rms(left, 1230, 1280), 1.0);
}

TEST(DemoGame, PlaysFromTheTitleToTheEndingAndLoadsItsSaveFromTheTitle)
{
    CTempFolder folder;
    const std::string game = folder / "demo";
    CopyGame(game);
    ExpectWholePlay(game);
    ASSERT_TRUE(fs::exists(game + "/save/slot1")) << "the menu's save 1 wrote no slot";
    // A second run loads slot 1 from the title: the harbour, Sora and her line come back as
    // they were when the menu saved them, the menu closed again.
    CRunResult run = Play(game, "load.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, ReadFile(HERE + "/load-expected.txt")) << run.err;
    ExpectGolden(game, "loaded", "harbour");
}

TEST(DemoGame, PlaysTheSameFromAPackArchive)
{
    const std::string staging = fs::absolute("demo-pack-files").string(), game = fs::absolute("demo-pack").string();
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    fs::remove_all(game, ignored);
    CopyGame(staging);
    fs::create_directories(game);
    CRunResult pack = RunProgram(VELMORA_PACK_TOOL, {"create", "-utf8", game + "/root.pfs", staging});
    ASSERT_EQ(pack.status, 0) << pack.out << pack.err;
    ASSERT_EQ(std::distance(fs::directory_iterator(game), fs::directory_iterator()), 1) << "the game folder holds only the archive";
    ExpectWholePlay(game);
}

}  // namespace
