// CSurface: formats and sizes, pixel access, fill and clear, and surfaces without memory.
#include <gtest/gtest.h>

#include "graphics/MemorySurface.h"

TEST(SurfaceTest, FormatsDecideBytesPitchAndMemorySize)
{
    struct Case { ISurface::PIXEL_BITS bits; int bytes; } cases[] = {
        {ISurface::BITS_8, 1}, {ISurface::BITS_24, 4}, {ISurface::BITS_32, 4}};
    for (const Case& c : cases) {
        CSurface surface;
        ASSERT_FALSE(surface.Create(7, 3, c.bits, 1));
        EXPECT_EQ(surface.GetPixelBits(), c.bits);
        EXPECT_EQ(surface.GetBytesPerPixel(), c.bytes);
        EXPECT_EQ(surface.GetPitch(), 7 * c.bytes);
        EXPECT_EQ(surface.GetMemorySize(), 21 * c.bytes);
        EXPECT_EQ(surface.GetFlags(), 1);
        // Rows follow each other without gaps.
        EXPECT_EQ(surface.GetLine(2) - surface.GetLine(0), 2 * 7 * c.bytes);
        EXPECT_EQ(surface.GetLine(3), nullptr);
    }
}

TEST(SurfaceTest, NewSurfaceIsEmptyThirtyTwoBit)
{
    CSurface surface;
    EXPECT_EQ(surface.GetWidth(), 0);
    EXPECT_EQ(surface.GetPixelBits(), ISurface::BITS_32);
    EXPECT_EQ(surface.GetLine(0), nullptr);
    EXPECT_EQ(surface.GetPixel(CPoint(0, 0)), -1);
    surface.Fill(0xFFFFFFFF);  // nothing to fill, nothing to crash
    surface.Clear();
}

TEST(SurfaceTest, UnusableCreateLeavesNoAddressableMemory)
{
    CSurface surface;
    ASSERT_FALSE(surface.Create(4, 4, ISurface::BITS_32, 0));
    // An unknown format keeps the fields but frees the memory.
    EXPECT_TRUE(surface.Create(5, 6, static_cast<ISurface::PIXEL_BITS>(3), 0));
    EXPECT_EQ(surface.GetWidth(), 5);
    EXPECT_EQ(surface.GetHeight(), 6);
    EXPECT_EQ(surface.GetLine(0), nullptr);
    EXPECT_EQ(surface.GetPixel(CPoint(1, 1)), -1);
    // Sizes that are negative or whose byte count overflows an int fail instead of wrapping.
    EXPECT_TRUE(surface.Create(-1, 4, ISurface::BITS_32, 0));
    EXPECT_EQ(surface.GetLine(0), nullptr);
    EXPECT_TRUE(surface.Create(65536, 65536, ISurface::BITS_32, 0));
    EXPECT_EQ(surface.GetLine(0), nullptr);
    EXPECT_EQ(surface.GetMemorySize(), 0);
}

TEST(SurfaceTest, GetPixelAssemblesBytesLittleEndian)
{
    CSurface colour;
    ASSERT_FALSE(colour.Create(2, 2, ISurface::BITS_32, 0));
    colour.Clear();
    uint8_t* p = colour.GetLine(1) + 4;
    p[0] = 0x11; p[1] = 0x22; p[2] = 0x33; p[3] = 0x80;  // blue, green, red, alpha
    EXPECT_EQ(static_cast<uint32_t>(colour.GetPixel(CPoint(1, 1))), 0x80332211u);
    EXPECT_EQ(colour.GetPixel(CPoint(0, 1)), 0);
    EXPECT_EQ(colour.GetPixel(CPoint(2, 0)), -1);
    EXPECT_EQ(colour.GetPixel(CPoint(0, -1)), -1);

    CSurface mask;
    ASSERT_FALSE(mask.Create(3, 1, ISurface::BITS_8, 0));
    mask.GetLine(0)[2] = 200;
    EXPECT_EQ(mask.GetPixel(CPoint(2, 0)), 200);
}

TEST(SurfaceTest, FillSetsEveryPixelAndClearEveryByte)
{
    CSurface colour;
    ASSERT_FALSE(colour.Create(3, 2, ISurface::BITS_24, 0));
    colour.Fill(0x80FF4010);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++) EXPECT_EQ(static_cast<uint32_t>(colour.GetPixel(CPoint(x, y))), 0x80FF4010u);
    colour.Clear();
    for (int i = 0; i < colour.GetMemorySize(); i++) EXPECT_EQ(colour.GetLine(0)[i], 0);

    CSurface mask;
    ASSERT_FALSE(mask.Create(5, 2, ISurface::BITS_8, 0));
    mask.Fill(0x123456AB);  // a one-byte surface takes the low byte
    EXPECT_EQ(mask.GetPixel(CPoint(0, 0)), 0xAB);
    EXPECT_EQ(mask.GetPixel(CPoint(4, 1)), 0xAB);
}
