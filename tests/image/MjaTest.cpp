// MJA animations: frames on the clock once and in a loop, colour and alpha surfaces, and
// damaged files (cut, lengths past the end, broken pictures) showing the last good frame or
// nothing; and the layer that shows one. Frames are told apart by their background: red,
// green, blue, white.
#include <gtest/gtest.h>

#include <cstring>

#include "display/VelmoraLayer.h"
#include "graphics/MemorySurface.h"
#include "graphics/image/Mja.h"
#include "tests/display/DisplayTestUtil.h"
#include "tests/image/ImageTestUtil.h"
#include "tests/support/MemoryFile.h"

namespace {

// Reads a file from the video fixture folder, where the MJA files live, unlike the image fixtures.
std::string VideoFixture(const std::string& name)
{
    return ReadBytes(std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/video/" + name);
}

// Little-endian: low byte first, so 30 becomes the bytes 30, 0, 0, 0.
std::string Le32(uint32_t v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// The pictures of an MJA file in order (colour and alpha pictures alike).
std::vector<std::string> Pictures(const std::string& mja)
{
    // Starts after the 8-byte header that Mja writes: "MJA", the flags byte and the 4-byte rate.
    // Each record is a 4-byte length and then that many bytes.
    std::vector<std::string> out;
    for (size_t at = 8; at + 4 <= mja.size();) {
        uint32_t size;
        std::memcpy(&size, mja.data() + at, 4);
        // substr stops at the end of the string, so a length running past the end yields a shorter
        // last picture. The loop ends when fewer than 4 bytes remain.
        out.push_back(mja.substr(at + 4, size));
        at += 4 + size;
    }
    return out;
}

// The flags go in byte 3 and the frame rate in bytes 4 to 7, followed by each picture behind its
// length.
std::string Mja(int flags, uint32_t rate, const std::vector<std::string>& pictures)
{
    std::string out = "MJA" + std::string(1, char(flags)) + Le32(rate);
    for (const std::string& p : pictures) out += Le32(static_cast<uint32_t>(p.size())) + p;
    return out;
}

// The clock lambda captures this, so a CPlayer must stay where it was built: a copy would keep
// reading the original's clock. The second lambda makes the surface for each frame.
struct CPlayer {
    uint32_t now = 0;
    CMja mja{[this] { return now; }, [] { return std::make_shared<CSurface>(); }};

    bool Open(const std::string& bytes, bool loop)
    {
        return mja.Open(std::make_shared<CSurface>(), std::make_shared<CMemoryFile>(bytes), loop);
    }
    // Moves the clock and returns what Update reports. The tests expect true when a new frame is
    // shown and false when the frame stays the same.
    bool At(uint32_t t)
    {
        now = t;
        return mja.Update();
    }
    // The background of the frame on show: R, G, B, W; n for nothing shown, ? for anything else.
    char Shown() const
    {
        std::shared_ptr<ISurface> s = mja.GetSurface();
        // A surface with no width means no frame has been shown.
        if (s->GetWidth() <= 0) return 'n';
        // Blue is the low byte, then green, then red. Above 200 counts as on and below 50 as off,
        // which leaves room for JPEG error.
        int32_t p = s->GetPixel(CPoint(0, 0));
        int b = p & 255, g = (p >> 8) & 255, r = (p >> 16) & 255;
        auto on = [](int v) { return v > 200; };
        auto off = [](int v) { return v < 50; };
        if (on(r) && off(g) && off(b)) return 'R';
        if (off(r) && on(g) && off(b)) return 'G';
        if (off(r) && off(g) && on(b)) return 'B';
        if (on(r) && on(g) && on(b)) return 'W';
        return '?';
    }
};

// At 30 frames a second, frame k begins at k * 1000 / 30 ms. So 34 ms is frame 1, 1966 ms is still
// frame 58 (58 % 4 = 2, blue) and 1967 ms is frame 59 (white). Playing once stops at the last
// frame; looping starts over.
TEST(Mja, FramesFollowTheClockOnceOrInALoop)
{
    // 60 frames at 30 a second, cycling through the four pictures of the fixture.
    std::vector<std::string> four = Pictures(VideoFixture("anim.mja")), sixty;
    for (int k = 0; k < 60; ++k) sixty.push_back(four[k % 4]);
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "once");
        CPlayer player;
        ASSERT_FALSE(player.Open(Mja(0, 30, sixty), loop));
        EXPECT_EQ(player.mja.GetFrames().size(), 60u);
        EXPECT_EQ(player.Shown(), 'R');
        EXPECT_FALSE(player.At(5000));   // the first update starts the clock
        EXPECT_TRUE(player.At(5034));
        EXPECT_EQ(player.Shown(), 'G');
        EXPECT_FALSE(player.At(5040));   // same frame: nothing new
        player.At(5000 + 1966);
        EXPECT_EQ(player.Shown(), 'B');   // frame 58
        EXPECT_TRUE(player.mja.IsPlaying());
        EXPECT_TRUE(player.At(5000 + 1967));
        EXPECT_EQ(player.Shown(), 'W');   // frame 59
        EXPECT_EQ(player.mja.IsPlaying(), loop);
        player.At(5000 + 1967 + 20);
        EXPECT_EQ(player.Shown(), loop ? 'R' : 'W');
    }
}

// Only alpha.mja gives a 32-bit surface. The first frame is nearly opaque except for a transparent
// box, and the frame 150 ms after the clock starts is half transparent at (0, 0).
TEST(Mja, AlphaFlagMakesA32BitSurfaceWithTheAlphaPicture)
{
    CPlayer colour;
    ASSERT_FALSE(colour.Open(VideoFixture("anim.mja"), false));
    EXPECT_EQ(colour.mja.GetSurface()->GetPixelBits(), ISurface::BITS_24);

    CPlayer alpha;
    ASSERT_FALSE(alpha.Open(VideoFixture("alpha.mja"), false));
    std::shared_ptr<ISurface> s = alpha.mja.GetSurface();
    ASSERT_EQ(s->GetPixelBits(), ISurface::BITS_32);
    ASSERT_EQ(s->GetWidth(), 16);
    auto alphaAt = [&alpha](int x, int y) { return uint32_t(alpha.mja.GetSurface()->GetPixel(CPoint(x, y))) >> 24; };
    EXPECT_GE(alphaAt(0, 0), 250u);
    EXPECT_LE(alphaAt(3, 5), 5u);   // the box is transparent
    alpha.At(0);
    alpha.At(150);
    EXPECT_NEAR(double(alphaAt(0, 0)), 128, 3);
    EXPECT_LE(alphaAt(11, 5), 5u);
}

TEST(Mja, DamagedFilesShowTheLastGoodFrameOrNothing)
{
    const std::string good = VideoFixture("anim.mja");
    std::vector<std::string> pictures = Pictures(good);
    // Skips the header, then frame 0's length and bytes, then frame 1's length and bytes.
    const size_t frame2 = 8 + 4 + pictures[0].size() + 4 + pictures[1].size();   // frame 2's length field
    std::string pastTheEnd = good;
    pastTheEnd.replace(frame2, 4, Le32(0xFFFFFFF0u));
    std::vector<std::string> broken1 = pictures, broken0 = pictures;
    // Same size as the real picture, so every later offset is unchanged.
    broken1[1] = std::string(pictures[1].size(), 'x');
    // A short picture that does not decode.
    broken0[0] = "\xFF\xD8 not the rest of a JPEG";
    struct CCase {
        const char* name;
        std::string bytes;
        bool fails;
        size_t frames;
        // The three letters are read before any update, at 150 ms after the clock starts at 1000,
        // and at 9000. "RRW": the broken frame 1 leaves frame 0 on show. "nGW": the broken frame 0
        // shows nothing. At rate 0 the first frame never changes.
        const char* shown;   // at the start, in frame 1's time, after the end
    } cases[] = {
        {"not_an_mja", "RIFF and then something else", true, 0, ""},
        {"header_cut", good.substr(0, 6), true, 0, ""},
        {"no_frames", good.substr(0, 8), true, 0, ""},
        {"cut_inside_frame_2", good.substr(0, frame2 + 4 + 10), false, 2, "RGG"},
        {"length_past_the_end", pastTheEnd, false, 2, "RGG"},
        {"broken_frame_1", Mja(0, 10, broken1), false, 4, "RRW"},
        {"broken_frame_0", Mja(0, 10, broken0), false, 4, "nGW"},
        {"still_at_0_frames_a_second", Mja(0, 0, pictures), false, 4, "RRR"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayer player;
        ASSERT_EQ(player.Open(c.bytes, false), c.fails);
        if (c.fails) continue;
        EXPECT_EQ(player.mja.GetFrames().size(), c.frames);
        std::string seen(1, player.Shown());
        player.At(1000);
        player.At(1150);
        seen += player.Shown();
        player.At(9000);
        seen += player.Shown();
        EXPECT_EQ(seen, c.shown);
        // After 9000 ms every damaged file has finished playing.
        EXPECT_FALSE(player.mja.IsPlaying());
    }
}

TEST(Mja, LayerShowsNewFramesOnBothPagesAndReleasesTheAnimation)
{
    uint32_t now = 0;
    // The animation's clock reads the local now, which the test moves by hand.
    auto mja = std::make_shared<CMja>([&now] { return now; }, [] { return std::make_shared<CSurface>(); });
    ASSERT_FALSE(mja->Open(std::make_shared<CSurface>(), std::make_shared<CMemoryFile>(VideoFixture("anim.mja")), false));
    auto fore = std::make_shared<CFakeLayer>("fore", std::make_shared<CVisitLog>());
    fore->SetSurface(mja->GetSurface());
    auto layer = std::make_shared<CVelmoraLayer>(nullptr, CLayerSet::KIND_LAYER, fore);
    layer->SetAttachment(mja);
    // The back page must be a different layer object from the front one, so the check below shows
    // that each new frame reaches both pages.
    auto* back = dynamic_cast<CFakeLayer*>(layer->MakeBackDisplay().get());
    ASSERT_NE(back, fore.get());
    std::weak_ptr<CMja> animation = mja;
    // Only the layer's attachment keeps the animation alive now, and the weak pointer shows when
    // it goes.
    mja.reset();

    // The first Update starts the clock, and the one at 150 ms moves the animation to a new frame.
    layer->Update(CMatrix2D(), 255.0f);   // starts the clock
    now = 150;
    layer->Update(CMatrix2D(), 255.0f);
    std::shared_ptr<ISurface> shown = animation.lock()->GetSurface();
    EXPECT_EQ(fore->GetSurface(), shown);
    EXPECT_EQ(back->GetSurface(), shown);
    // Busy while the animation is still playing. At 1000 ms it has finished.
    EXPECT_TRUE(layer->IsAttachmentBusy());
    now = 1000;
    layer->Update(CMatrix2D(), 255.0f);
    EXPECT_FALSE(layer->IsAttachmentBusy());
    layer.reset();
    // Destroying the layer must release the animation it held.
    EXPECT_TRUE(animation.expired());
}

}
