// Tiling and the lyedit colour edits.
#include <gtest/gtest.h>

#include "graphics/MemorySurface.h"
#include "graphics/PixelOps.h"

namespace {

// Reads a pixel through GetPixel as an unsigned 32-bit value, so it compares directly with the hex
// expectations.
uint32_t PixelAt(CSurface& surface, int x, int y)
{
    return static_cast<uint32_t>(surface.GetPixel(CPoint(x, y)));
}

// Writes the value's four bytes, lowest first, at byte x * 4 of row y, so it suits only BITS_32
// surfaces.
void SetPixel(CSurface& surface, int x, int y, uint32_t value)
{
    uint8_t* p = surface.GetLine(y) + x * 4;
    for (int c = 0; c < 4; c++) p[c] = uint8_t(value >> (8 * c));
}

} // namespace

TEST(PixelOpsTest, TileIntoRepeatsSourceRowsAndCutsTheLastCopy)
{
    CSurface source, destination;
    ASSERT_FALSE(source.Create(30, 4, ISurface::BITS_32, 0));
    ASSERT_FALSE(destination.Create(100, 10, ISurface::BITS_32, 0));
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 30; x++) SetPixel(source, x, y, uint32_t(y << 16 | x));
    // A marker fill, so any destination pixel that TileInto left unwritten would show.
    destination.Fill(0xDEADBEEF);
    ASSERT_FALSE(TileInto(destination, source));
    // Row 5 is source row 1, four times; the fourth copy holds source pixels 0 to 9.
    for (int x = 0; x < 100; x++) EXPECT_EQ(PixelAt(destination, x, 5), uint32_t(1 << 16 | x % 30)) << x;
    // Row 9 is source row 9 % 4 = 1, and pixel 99 is source pixel 99 % 30 = 9.
    EXPECT_EQ(PixelAt(destination, 99, 9), uint32_t(1 << 16 | 9));
    // Row 8 is source row 0, and its pixel 0 was set to 0 << 16 | 0.
    EXPECT_EQ(PixelAt(destination, 0, 8), 0u);
}

TEST(PixelOpsTest, TileIntoRefusesEmptyOrOneByteSurfaces)
{
    CSurface empty, mask, destination;
    ASSERT_FALSE(destination.Create(8, 8, ISurface::BITS_32, 0));
    ASSERT_FALSE(empty.Create(0, 0, ISurface::BITS_32, 0));
    ASSERT_FALSE(mask.Create(2, 2, ISurface::BITS_8, 0));
    destination.Fill(7);
    // A true result means refusal, for both the empty source and the 8-bit source.
    EXPECT_TRUE(TileInto(destination, empty));
    EXPECT_TRUE(TileInto(destination, mask));
    // The refusals left the fill of 7 in place.
    EXPECT_EQ(PixelAt(destination, 7, 7), 7u);
}

TEST(PixelOpsTest, ColorEditsChangeColourChannelsAsDefined)
{
    // Per pixel: before, negative, add 0x00FF0102 (six digits), add 0x10000001 (eight digits),
    // multiply 0x00FF80FF.
    struct Case { uint32_t before, negative, add6, add8, multiply; } cases[] = {
        {0x80000000, 0x80FFFFFF, 0x80FF0102, 0x90000001, 0x80000000},
        {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFE7FFE},  // x 255 >> 8: one step darker
        {0xF8C864FE, 0xF8379B01, 0xF8FF65FF, 0xFFC864FF, 0xF8C732FD},  // 200 + 255 saturates
        {0x00010101, 0x00FEFEFE, 0x00FF0203, 0x10010102, 0x00000000},
    };
    CSurface surface;
    ASSERT_FALSE(surface.Create(4, 1, ISurface::BITS_32, 0));
    // Each edit works in place, so the pixels are loaded again before the next one.
    auto load = [&] { for (int i = 0; i < 4; i++) SetPixel(surface, i, 0, cases[i].before); };

    load();
    ASSERT_FALSE(NegateColors(surface));
    for (int i = 0; i < 4; i++) EXPECT_EQ(PixelAt(surface, i, 0), cases[i].negative) << i;
    load();
    ASSERT_FALSE(AddColor(surface, 0x00FF0102));
    for (int i = 0; i < 4; i++) EXPECT_EQ(PixelAt(surface, i, 0), cases[i].add6) << i;
    load();
    // With a nonzero top byte, alpha is added too: 0x80 + 0x10 gives 0x90, and 0xF8 + 0x10
    // saturates at 0xFF.
    ASSERT_FALSE(AddColor(surface, 0x10000001));
    for (int i = 0; i < 4; i++) EXPECT_EQ(PixelAt(surface, i, 0), cases[i].add8) << i;
    load();
    // Each channel becomes channel * factor >> 8, so 0xC8 * 0xFF >> 8 = 0xC7 and 0x64 * 0x80 >> 8
    // = 0x32, while the zero top byte leaves alpha as it was.
    ASSERT_FALSE(MultiplyColor(surface, 0x00FF80FF));
    for (int i = 0; i < 4; i++) EXPECT_EQ(PixelAt(surface, i, 0), cases[i].multiply) << i;
}

TEST(PixelOpsTest, ColorEditsNeedAddressableColourPixels)
{
    CSurface mask, none;
    ASSERT_FALSE(mask.Create(2, 2, ISurface::BITS_8, 0));
    mask.Fill(9);
    // An 8-bit surface is refused by all three edits and keeps its fill of 9.
    EXPECT_TRUE(NegateColors(mask));
    EXPECT_TRUE(AddColor(mask, 0x01010101));
    EXPECT_TRUE(MultiplyColor(mask, 0));
    EXPECT_EQ(mask.GetPixel(CPoint(1, 1)), 9);
    // A surface that was never created is refused as well.
    EXPECT_TRUE(NegateColors(none));
}
