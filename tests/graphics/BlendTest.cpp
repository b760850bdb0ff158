// The blend family: every routine against values worked out from its formula, the cases where
// pixels must stay untouched, the exact alpha quotient, and clipping of blit rectangles.
#include <gtest/gtest.h>

#include "graphics/AlphaQuotient.h"
#include "graphics/Blend.h"
#include "graphics/MemorySurface.h"

namespace {

ISurface::PIXEL_BITS Bits(bool thirtyTwo) { return thirtyTwo ? ISurface::BITS_32 : ISurface::BITS_24; }

void SetPixel(ISurface& surface, int x, int y, uint32_t value)
{
    uint8_t* p = surface.GetLine(y) + x * 4;
    for (int c = 0; c < 4; c++) p[c] = uint8_t(value >> (8 * c));
}

// Blends a row of copies of one source pixel onto copies of one destination pixel (long enough
// for whole vector blocks and a remainder) and returns the result, which must be the same for all.
uint32_t BlendPixel(bool dest32, int mode, bool source32, int opacity, uint32_t source, uint32_t dest,
    uint32_t key = 0)
{
    const int width = 21;
    CSurface s, d;
    EXPECT_FALSE(s.Create(width, 1, Bits(source32), 0));
    EXPECT_FALSE(d.Create(width, 1, Bits(dest32), 0));
    for (int x = 0; x < width; x++) {
        SetPixel(s, x, 0, source);
        SetPixel(d, x, 0, dest);
    }
    CBlitRect rect;
    rect.width = width;
    rect.height = 1;
    EXPECT_FALSE(Blend(d, s, rect, mode, opacity, key));
    for (int x = 1; x < width; x++) EXPECT_EQ(d.GetPixel(CPoint(x, 0)), d.GetPixel(CPoint(0, 0))) << "pixel " << x;
    return static_cast<uint32_t>(d.GetPixel(CPoint(0, 0)));
}

struct BlendCase {
    bool dest32;
    int mode;
    bool source32;
    int opacity;
    uint32_t source, dest, expected;  // 0xAARRGGBB
};

// Two pixel pairs per routine. Pair A puts the edge values on the channels (blue s 255 over d 0,
// green 1 over 254, red 0 over 255; source alpha 254 over destination alpha 255); pair B mid
// values with source alpha 128 over destination alpha 1. Colour key cases key on B's colour.
const BlendCase blendCases[] = {
    {false, CLayerMode::NORMAL, false, 255, 0xFE0001FF, 0xFFFFFE00, 0xFE0001FF},
    {false, CLayerMode::NORMAL, false, 255, 0x8064C880, 0x01C86440, 0x8064C880},
    {false, CLayerMode::NORMAL, false, 254, 0xFE0001FF, 0xFFFFFE00, 0xFF0102FD},
    {false, CLayerMode::NORMAL, false, 128, 0x8064C880, 0x01C86440, 0x01969660},
    {false, CLayerMode::NORMAL, true, 255, 0xFE0001FF, 0xFFFFFE00, 0xFF0102FD},
    {false, CLayerMode::NORMAL, true, 255, 0x8064C880, 0x01C86440, 0x01969660},
    {false, CLayerMode::NORMAL, true, 255, 0xFFFF01C8, 0x0100FE40, 0x01FF01C8},  // alpha 255 lands exactly
    {false, CLayerMode::NORMAL, true, 254, 0xFE0001FF, 0xFFFFFE00, 0xFF0203FB},
    {false, CLayerMode::NORMAL, true, 128, 0x8064C880, 0x01C86440, 0x01AF7D50},
    {false, CLayerMode::ADD, false, 255, 0xFE0001FF, 0xFFFFFE00, 0xFFFFFFFF},
    {false, CLayerMode::ADD, false, 255, 0x8064C880, 0x01C86440, 0x01FFFFC0},
    {false, CLayerMode::ADD, false, 254, 0xFE0001FF, 0xFFFFFE00, 0xFFFFFEFD},
    {false, CLayerMode::ADD, false, 1, 0x8064C880, 0x01C86440, 0x01C86440},
    {false, CLayerMode::ADD, true, 255, 0xFE0001FF, 0xFFFFFE00, 0xFFFFFEFD},
    {false, CLayerMode::ADD, true, 255, 0x8064C880, 0x01C86440, 0x01FAC880},
    {false, CLayerMode::ADD, true, 254, 0xFE0001FF, 0xFFFFFE00, 0xFFFFFEFB},
    {false, CLayerMode::ADD, true, 1, 0x8064C880, 0x01C86440, 0x01C86440},
    {false, CLayerMode::MULTIPLY, false, 255, 0xFE0001FF, 0xFFFFFE00, 0xFF000000},
    {false, CLayerMode::MULTIPLY, false, 255, 0x8064C880, 0x01C86440, 0x014E4E20},
    {false, CLayerMode::MULTIPLY, false, 254, 0xFE0001FF, 0xFFFFFE00, 0xFF010200},
    {false, CLayerMode::MULTIPLY, false, 1, 0x8064C880, 0x01C86440, 0x01C7633F},
    {false, CLayerMode::MULTIPLY, true, 255, 0xFE0001FF, 0xFFFFFE00, 0xFF010200},
    {false, CLayerMode::MULTIPLY, true, 255, 0x8064C880, 0x01C86440, 0x018B5930},
    {false, CLayerMode::MULTIPLY, true, 254, 0xFE0001FF, 0xFFFFFE00, 0xFF030400},
    {false, CLayerMode::MULTIPLY, true, 1, 0x8064C880, 0x01C86440, 0x01C7633F},
    {false, CLayerMode::SCREEN, false, 255, 0xFE0001FF, 0xFFFFFE00, 0xFFFFFFFF},
    {false, CLayerMode::SCREEN, false, 255, 0x8064C880, 0x01C86440, 0x01DEDEA0},
    {false, CLayerMode::SCREEN, false, 254, 0xFE0001FF, 0xFFFFFE00, 0xFFFFFEFD},
    {false, CLayerMode::SCREEN, false, 1, 0x8064C880, 0x01C86440, 0x01C86440},
    {false, CLayerMode::SCREEN, true, 255, 0xFE0001FF, 0xFFFFFE00, 0xFFFFFEFD},
    {false, CLayerMode::SCREEN, true, 255, 0x8064C880, 0x01C86440, 0x01D3A170},
    {false, CLayerMode::SCREEN, true, 254, 0xFE0001FF, 0xFFFFFE00, 0xFFFFFEFB},
    {false, CLayerMode::SCREEN, true, 1, 0x8064C880, 0x01C86440, 0x01C86440},
    {false, CLayerMode::COLOR_KEY, true, 255, 0xFE0001FF, 0xFFFFFE00, 0xFF0001FF},
    {false, CLayerMode::COLOR_KEY, true, 255, 0x8064C880, 0x01C86440, 0x01C86440},
    {false, CLayerMode::COLOR_KEY, true, 128, 0xFE0001FF, 0xFFFFFE00, 0xFF7F7F7F},
    {false, CLayerMode::COLOR_KEY, true, 128, 0x8064C880, 0x01C86440, 0x01C86440},
    {true, CLayerMode::NORMAL, false, 255, 0xFE0001FF, 0xFFFFFE00, 0xFF0001FF},
    {true, CLayerMode::NORMAL, false, 255, 0x8064C880, 0x01C86440, 0xFF64C880},
    {true, CLayerMode::NORMAL, false, 254, 0xFE0001FF, 0xFFFFFE00, 0xFE0000FD},
    {true, CLayerMode::NORMAL, false, 128, 0x8064C880, 0x01C86440, 0x8063C77F},
    {true, CLayerMode::NORMAL, true, 255, 0xFE0001FF, 0xFFFFFE00, 0xFE0000FD},
    {true, CLayerMode::NORMAL, true, 255, 0x8064C880, 0x01C86440, 0x8063C77F},
    {true, CLayerMode::NORMAL, true, 254, 0xFE0001FF, 0xFFFFFE00, 0xFE0202FB},
    {true, CLayerMode::NORMAL, true, 128, 0x8064C880, 0x01C86440, 0x4063C77F},
    {true, CLayerMode::ADD, false, 255, 0xFE0001FF, 0xFFFFFE00, 0xFFFEFEFE},
    {true, CLayerMode::ADD, false, 255, 0x8064C880, 0x01C86440, 0xFF63C67F},
    {true, CLayerMode::ADD, false, 254, 0xFE0001FF, 0xFFFFFE00, 0xFEFCFCFC},
    {true, CLayerMode::ADD, false, 1, 0x8064C880, 0x01C86440, 0x01000000},
    {true, CLayerMode::ADD, true, 255, 0xFE0001FF, 0xFFFFFE00, 0xFEFCFCFC},
    {true, CLayerMode::ADD, true, 255, 0x8064C880, 0x01C86440, 0x8061C57D},
    {true, CLayerMode::ADD, true, 254, 0xFE0001FF, 0xFFFFFE00, 0xFEFCFCFA},
    {true, CLayerMode::ADD, true, 1, 0x8064C880, 0x01C86440, 0x01C86440},
    {true, CLayerMode::MULTIPLY, false, 255, 0xFE0001FF, 0xFFFFFE00, 0xFF000000},
    {true, CLayerMode::MULTIPLY, false, 255, 0x8064C880, 0x01C86440, 0xFF63C67F},
    {true, CLayerMode::MULTIPLY, false, 254, 0xFE0001FF, 0xFFFFFE00, 0xFE000000},
    {true, CLayerMode::MULTIPLY, false, 1, 0x8064C880, 0x01C86440, 0x01000000},
    {true, CLayerMode::MULTIPLY, true, 255, 0xFE0001FF, 0xFFFFFE00, 0xFE000000},
    {true, CLayerMode::MULTIPLY, true, 255, 0x8064C880, 0x01C86440, 0x8061C57D},
    {true, CLayerMode::MULTIPLY, true, 254, 0xFE0001FF, 0xFFFFFE00, 0xFE020200},
    {true, CLayerMode::MULTIPLY, true, 1, 0x8064C880, 0x01C86440, 0x01C86440},
    {true, CLayerMode::SCREEN, false, 255, 0xFE0001FF, 0xFFFFFE00, 0xFFFEFDFE},
    {true, CLayerMode::SCREEN, false, 255, 0x8064C880, 0x01C86440, 0xFF63C77F},
    {true, CLayerMode::SCREEN, false, 254, 0xFE0001FF, 0xFFFFFE00, 0xFEFFFDFC},
    {true, CLayerMode::SCREEN, false, 1, 0x8064C880, 0x01C86440, 0x01000000},
    {true, CLayerMode::SCREEN, true, 255, 0xFE0001FF, 0xFFFFFE00, 0xFEFFFDFC},
    {true, CLayerMode::SCREEN, true, 255, 0x8064C880, 0x01C86440, 0x8061C57D},
    {true, CLayerMode::SCREEN, true, 254, 0xFE0001FF, 0xFFFFFE00, 0xFEFFFDFA},
    {true, CLayerMode::SCREEN, true, 1, 0x8064C880, 0x01C86440, 0x01C86440},
    {true, CLayerMode::COLOR_KEY, true, 255, 0xFE0001FF, 0xFFFFFE00, 0xFF0001FF},
    {true, CLayerMode::COLOR_KEY, true, 255, 0x8064C880, 0x01C86440, 0x01C86440},
    {true, CLayerMode::COLOR_KEY, true, 128, 0xFE0001FF, 0xFFFFFE00, 0xFE7E7D7F},
    {true, CLayerMode::COLOR_KEY, true, 128, 0x8064C880, 0x01C86440, 0x01C86440},
};

} // namespace

TEST(BlendTest, EveryRoutineFollowsItsFormula)
{
    for (const BlendCase& c : blendCases) {
        uint32_t key = c.mode == CLayerMode::COLOR_KEY ? 0x64C880 : 0;
        EXPECT_EQ(BlendPixel(c.dest32, c.mode, c.source32, c.opacity, c.source, c.dest, key), c.expected)
            << std::hex << "dest32 " << c.dest32 << " mode " << c.mode << " source32 " << c.source32
            << " opacity " << std::dec << c.opacity << std::hex << " source " << c.source << " dest " << c.dest;
    }
}

TEST(BlendTest, InvisibleSourcePixelsLeaveTheDestination)
{
    const int modes[] = {CLayerMode::NORMAL, CLayerMode::ADD, CLayerMode::MULTIPLY, CLayerMode::SCREEN};
    for (int mode : modes) {
        for (int opacity : {255, 100}) {
            // Source alpha 0 onto BITS_24 (multiply would darken by d x 255 >> 8 if it ran).
            EXPECT_EQ(BlendPixel(false, mode, true, opacity, 0x00FFFFFF, 0x7F80C0FF), 0x7F80C0FFu) << mode;
            // ra = 0 onto BITS_32: a transparent source over a transparent destination.
            EXPECT_EQ(BlendPixel(true, mode, true, opacity, 0x00FFFFFF, 0x00123456), 0x00123456u) << mode;
        }
    }
    // Colour key skips every magenta source pixel whatever its alpha.
    for (uint32_t alpha : {0u, 1u, 255u}) {
        uint32_t magenta = alpha << 24 | 0xFF00FF;
        EXPECT_EQ(BlendPixel(false, CLayerMode::COLOR_KEY, true, 255, magenta, 0x01020304, 0xFF00FF), 0x01020304u);
        EXPECT_EQ(BlendPixel(true, CLayerMode::COLOR_KEY, true, 128, magenta, 0x01020304, 0xFF00FF), 0x01020304u);
    }
}

TEST(BlendTest, EdgeValuesOfTheFormulas)
{
    // Add onto BITS_24: 200 + 100 saturates at 255.
    EXPECT_EQ(BlendPixel(false, CLayerMode::ADD, false, 255, 0x00646464, 0x00C8C8C8), 0x00FFFFFFu);
    // Multiply by opaque white darkens by one step, except 0.
    EXPECT_EQ(BlendPixel(false, CLayerMode::MULTIPLY, false, 255, 0x00FFFFFF, 0x00FF0180), 0x00FE007Fu);
    // An opaque BITS_24 source at opacity 128 over a fully transparent BITS_32 pixel: ra = 128
    // and blue = ((128 x 255) >> 8) / (128 / 255) = 127 x 255 / 128 = 253.
    EXPECT_EQ(BlendPixel(true, CLayerMode::NORMAL, false, 128, 0x000001FF, 0x00FFFFFF), 0x800000FDu);
    // A fully opaque BITS_32 source over BITS_32: num = 255 x s >> 8, one step below s.
    EXPECT_EQ(BlendPixel(true, CLayerMode::NORMAL, true, 255, 0xFFFF8001, 0xFF000000), 0xFFFE7F00u);
}

TEST(BlendTest, AlphaQuotientIsExactWhereFloatingPointIsNot)
{
    for (int ra = 1; ra < 256; ra++)
        for (int num = 0; num <= ra; num++) ASSERT_EQ(AlphaQuotient(num, ra), num * 255 / ra) << num << "/" << ra;
    // A whole quotient stays whole: num = ra is 255 for every ra.
    EXPECT_EQ(AlphaQuotient(3, 3), 255);
}

TEST(BlendTest, MakeBlitRectCutsToTheDestination)
{
    CBlitRect r;
    ASSERT_FALSE(MakeBlitRect(-5, 90, 20, 20, 100, 100, r));
    EXPECT_EQ(r.sourceX, 5);
    EXPECT_EQ(r.sourceY, 0);
    EXPECT_EQ(r.destX, 0);
    EXPECT_EQ(r.destY, 90);
    EXPECT_EQ(r.width, 15);
    EXPECT_EQ(r.height, 10);
    EXPECT_TRUE(MakeBlitRect(100, 0, 20, 20, 100, 100, r));
    EXPECT_TRUE(MakeBlitRect(-20, 0, 20, 20, 100, 100, r));
    EXPECT_TRUE(MakeBlitRect(2147483600, 0, 100, 1, 100, 100, r));  // no overflow at the far edge
}

TEST(BlendTest, BlendWalksTheRectangleAndStaysInsideBothSurfaces)
{
    CSurface source, dest;
    ASSERT_FALSE(source.Create(4, 3, ISurface::BITS_24, 0));
    ASSERT_FALSE(dest.Create(5, 4, ISurface::BITS_24, 0));
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 4; x++) SetPixel(source, x, y, uint32_t(0x100 * y + x + 1));
    dest.Clear();
    // Source (1, 1) onto destination (3, 2), asked 4 x 4: only 2 x 2 fit, in both surfaces.
    CBlitRect rect{1, 1, 3, 2, 4, 4};
    ASSERT_FALSE(Blend(dest, source, rect, CLayerMode::NORMAL, 255, 0));
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 5; x++) {
            bool inside = x >= 3 && y >= 2;
            uint32_t expected = inside ? uint32_t(0x100 * (y - 1) + (x - 2) + 1) : 0;
            EXPECT_EQ(static_cast<uint32_t>(dest.GetPixel(CPoint(x, y))), expected) << x << "," << y;
        }
    // Negative offsets move both sides together.
    dest.Clear();
    ASSERT_FALSE(Blend(dest, source, CBlitRect{-1, 0, 0, 0, 3, 1}, CLayerMode::NORMAL, 255, 0));
    EXPECT_EQ(dest.GetPixel(CPoint(0, 0)), 0);
    EXPECT_EQ(dest.GetPixel(CPoint(1, 0)), 1);
    EXPECT_EQ(dest.GetPixel(CPoint(2, 0)), 2);
}

TEST(BlendTest, RefusesFormatsAndModesWithoutARoutine)
{
    CSurface mask, colour;
    ASSERT_FALSE(mask.Create(2, 2, ISurface::BITS_8, 0));
    ASSERT_FALSE(colour.Create(2, 2, ISurface::BITS_32, 0));
    CBlitRect rect{0, 0, 0, 0, 2, 2};
    EXPECT_TRUE(Blend(colour, mask, rect, CLayerMode::NORMAL, 255, 0));
    EXPECT_TRUE(Blend(mask, colour, rect, CLayerMode::NORMAL, 255, 0));
    EXPECT_TRUE(Blend(colour, colour, rect, 5, 255, 0));
}
