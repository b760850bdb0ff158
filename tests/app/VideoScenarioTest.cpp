// Headless runs with movies: a full-window movie whose picture matches its test pattern at a
// chosen time and whose tone is in the sound capture, the same on every run and from an
// archive; the inputs that skip (or do not skip) a movie; and damaged video files, which are
// reported while the script goes on and the layer shows its last good frame or nothing.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/RunEngine.h"
#include "tests/support/TempFolder.h"
#include "tools/pack/PackWriter.h"

namespace {

const int RATE = 44100;
const std::string logIni = "[WINDOWS]\nWIDTH=160\nHEIGHT=120\nCHARSET=utf-8\nDEBUG_MODE=1\nDEBUG_LEVEL=1\n";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Fixture(const std::string& name)
{
    return ReadFile(std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/video/" + name);
}

// RGB bytes of a PNG; empty when it cannot be read.
std::vector<uint8_t> Pixels(const std::string& path, int& width)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> rgb;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return rgb;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    width = static_cast<int>(image.width);
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) rgb.clear();
    return rgb;
}

double MeanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size() || a.empty()) return 1e9;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return sum / a.size();
}

// The left channel of a capture (44100 Hz 16-bit stereo).
std::vector<int16_t> Left(const std::string& wav)
{
    std::vector<int16_t> samples;
    size_t data = wav.find("data");
    for (size_t at = data == std::string::npos ? wav.size() : data + 8; at + 4 <= wav.size(); at += 4) {
        int16_t v;
        std::memcpy(&v, wav.data() + at, 2);
        samples.push_back(v);
    }
    return samples;
}

// A tenth of a second of 8-bit mono silence: a file with sound and no pictures.
std::string Wave()
{
    auto le = [](uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out.push_back(char(v >> (8 * i)));
        return out;
    };
    const uint32_t frames = 2205;
    return "RIFF" + le(36 + frames, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(22050, 4) + le(22050, 4) +
           le(1, 2) + le(8, 2) + "data" + le(frames, 4) + std::string(frames, '\x80');
}

struct CGame {
    CTempFolder folder;
    CRunResult run;
    std::string Read(const std::string& name) const { return ReadFile(folder / name); }
};

// Runs main.iet with the files given and the drive file, capturing the sound.
void RunGame(CGame& game, const std::string& script, const std::string& drive,
         const std::vector<std::pair<std::string, std::string>>& files)
{
    game.folder.Write("system.ini", logIni);
    game.folder.Write("main.iet", script);
    game.folder.Write("drive.txt", drive);
    for (const auto& [name, bytes] : files) game.folder.Write(name, bytes);
    game.run = RunVelmora({game.folder.Path(), "-headless", "-drive", game.folder / "drive.txt", "-audio-out",
                           game.folder / "out.wav"});
}

TEST(VideoScenario, MovieShowsItsPatternOnTimeWithItsSoundTheSameOnEveryRun)
{
    // Frame 73 is 1.2 s in: the pattern's picture 30 (25 a second). The movie lasts 2 s.
    const std::string script = "[video file=pattern.mp4]\n[var name=t.after data=1]\n[stop]\n";
    const std::string drive = "73 shot at.png\n73 var t.after\n125 var t.after\n126 quit\n";
    CGame first, second;
    RunGame(first, script, drive, {{"pattern.mp4", Fixture("pattern.mp4")}});
    ASSERT_EQ(first.run.status, 0) << first.run.err;
    EXPECT_EQ(first.run.out, "t.after=\nt.after=1\n");
    int width = 0;
    std::vector<uint8_t> shot = Pixels(first.folder / "at.png", width);
    CTempFolder references;
    references.Write("30.png", Fixture("pattern-30.png"));
    references.Write("35.png", Fixture("pattern-35.png"));
    std::vector<uint8_t> due = Pixels(references / "30.png", width), later = Pixels(references / "35.png", width);
    // Compression leaves a small difference; five pictures on, the moving bar leaves a large one.
    EXPECT_LT(MeanDifference(shot, due), 2.5);
    EXPECT_GT(MeanDifference(shot, later), 3 * MeanDifference(shot, due));

    // The 440 Hz tone while the movie plays, silence after it.
    std::vector<int16_t> left = Left(first.Read("out.wav"));
    ASSERT_GT(left.size(), size_t(RATE * 2));
    int crossings = 0;
    double sum = 0;
    for (size_t i = RATE / 10; i < RATE * 19 / 10; ++i) {
        crossings += (left[i - 1] < 0) != (left[i] < 0);
        sum += double(left[i]) * left[i];
    }
    EXPECT_NEAR(crossings / 1.8 / 2, 440, 10);
    EXPECT_GT(std::sqrt(sum / (RATE * 1.8)), 1000);
    for (size_t i = RATE * 21 / 10; i < left.size(); ++i) ASSERT_EQ(left[i], 0) << "sample " << i;

    // From an archive, frame for frame and sample for sample the same.
    std::string error;
    second.folder.Write("system.ini", logIni);
    ASSERT_FALSE(CPackWriter().WriteFile(second.folder / "root.pfs", "pf3", {{"pattern.mp4", "", Fixture("pattern.mp4")}},
                                         error)) << error;
    RunGame(second, script, drive, {});
    ASSERT_EQ(second.run.status, 0) << second.run.err;
    EXPECT_EQ(second.run.out, first.run.out);
    EXPECT_TRUE(first.Read("at.png") == second.Read("at.png"));
    EXPECT_TRUE(first.Read("out.wav") == second.Read("out.wav"));
}

TEST(VideoScenario, SkipInputsEndTheMovieAsItsSkipValueSays)
{
    struct CCase {
        const char* name;
        const char* skip;    // the attribute, if any
        const char* input;   // the drive line at frame 20
        bool skipped;
    } cases[] = {
        {"click_by_default", "", "20 click 10 10", true},
        {"click_with_skip_1", " skip=1", "20 click 10 10", true},
        {"return_key_with_skip_1", " skip=1", "20 key RETURN", true},
        {"click_with_skip_0", " skip=0", "20 click 10 10", false},
        {"left_click_with_skip_2", " skip=2", "20 click 10 10", false},
        {"right_click_with_skip_2", " skip=2", "20 click 10 10 right", true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGame game;
        RunGame(game, std::string("[video file=pattern.mp4") + c.skip + "]\n[var name=t.after data=1]\n[stop]\n",
            std::string(c.input) + "\n30 var t.after\n30 var s.clickskip\n125 var t.after\n126 quit\n",
            {{"pattern.mp4", Fixture("pattern.mp4")}});
        ASSERT_EQ(game.run.status, 0) << game.run.err;
        // Unskipped, the movie still ends by itself after its two seconds.
        EXPECT_EQ(game.run.out, c.skipped ? "t.after=1\ns.clickskip=1\nt.after=1\n" : "t.after=\ns.clickskip=\nt.after=1\n");
        // A skipped movie falls silent at once.
        std::vector<int16_t> left = Left(game.Read("out.wav"));
        ASSERT_GT(left.size(), size_t(RATE));
        int loud = 0;
        for (size_t i = RATE / 2; i < RATE; ++i) loud += std::abs(left[i]) > 500;
        EXPECT_EQ(loud > 0, !c.skipped);
    }
}

TEST(VideoScenario, DamagedVideoFilesAreReportedAndShowTheLastGoodFrameOrNothing)
{
    const std::string anim = Fixture("anim.mja");
    auto le32 = [&anim](size_t at) {
        return uint32_t(uint8_t(anim[at])) | uint32_t(uint8_t(anim[at + 1])) << 8 | uint32_t(uint8_t(anim[at + 2])) << 16 |
               uint32_t(uint8_t(anim[at + 3])) << 24;
    };
    const size_t frame1 = 8 + 4 + le32(8), frame2 = frame1 + 4 + le32(frame1);
    std::string pastTheEnd = anim, brokenFrame = anim;
    pastTheEnd.replace(frame2, 4, "\xF0\xFF\xFF\x7F");
    // Only the start-of-picture marker is left of frame 1's JPEG.
    brokenFrame.replace(frame1 + 4 + 2, le32(frame1) - 2, std::string(le32(frame1) - 2, '\x01'));
    const std::string unsupported = "] 指定されたファイルは非対応形式です。";
    struct CCase {
        const char* name;
        std::string bytes;
        const char* tag;
        std::string log;     // "" for no message
        const char* shown;   // the layer's middle in frame 1's time and after the end: R, G, B, W or - (background)
    } cases[] = {
        {"cut_in_the_header", anim.substr(0, 6), "[video id=v file=bad]", "[video file=\"bad\"" + unsupported, "--"},
        {"cut_in_frame_2", anim.substr(0, frame2 + 40), "[video id=v file=bad]", "", "GG"},
        {"frame_past_the_end", pastTheEnd, "[video id=v file=bad]", "", "GG"},
        {"broken_picture_in_frame_1", brokenFrame, "[video id=v file=bad]", "", "RW"},
        {"text_as_a_movie", "not a movie at all\n", "[video file=bad.mja]", "[video file=\"bad.mja\"" + unsupported, "--"},
        {"sound_without_pictures", Wave(), "[video file=bad.mja]", "[video file=\"bad.mja\"" + unsupported, "--"},
        {"missing_file", "", "[video id=v file=none]", "[video file=\"none\"] 指定されたファイルは見つかりません。", "--"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGame game;
        RunGame(game,
            std::string("[lyc id=a color=202040 width=160 height=120]\n") + c.tag +
                "\n[lyprop id=v left=72 top=54]\n[flip]\n[var name=t.after data=1]\n[stop]\n",
            "10 shot one.png\n30 shot end.png\n30 var t.after\n31 quit\n", {{"bad.mja", c.bytes}});
        ASSERT_EQ(game.run.status, 0) << game.run.err;
        if (!c.log.empty()) EXPECT_NE(game.run.out.find("main.iet(2): " + c.log + "\n"), std::string::npos) << game.run.out;
        else EXPECT_EQ(game.run.out.find("main.iet(2)"), std::string::npos) << game.run.out;
        EXPECT_NE(game.run.out.find("t.after=1\n"), std::string::npos) << game.run.out;
        std::string shown;
        for (const char* shot : {"one.png", "end.png"}) {
            int width = 0;
            std::vector<uint8_t> rgb = Pixels(game.folder / shot, width);
            ASSERT_EQ(rgb.size(), size_t(160 * 120 * 3));
            const uint8_t* p = &rgb[(60 * 160 + 80) * 3];
            auto on = [](int v) { return v > 200; };
            shown += p[0] == 0x20 && p[1] == 0x20 && p[2] == 0x40 ? '-'
                   : on(p[0]) && on(p[1]) && on(p[2]) ? 'W'
                   : on(p[0]) ? 'R' : on(p[1]) ? 'G' : on(p[2]) ? 'B' : '?';
        }
        EXPECT_EQ(shown, c.shown);
    }
}

}
