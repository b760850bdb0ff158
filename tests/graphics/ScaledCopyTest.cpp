// The scaled copy of screenshots: bilinear steps of 65535 per pixel at the same size and at
// half size (each result lands a fraction short of its source pixel), halving before larger
// reductions, and clamped reads at the source's edges.
#include <gtest/gtest.h>

#include "graphics/MemorySurface.h"
#include "graphics/ScaledCopy.h"

namespace {

// Columns of grey levels 0, 40, 80, ...: every pixel of column x holds 40 x x in each byte.
void FillColumns(CSurface& surface)
{
    for (int y = 0; y < surface.GetHeight(); y++)
        for (int x = 0; x < surface.GetWidth(); x++)
            for (int c = 0; c < 4; c++) surface.GetLine(y)[x * 4 + c] = static_cast<uint8_t>(40 * x);
}

int Byte(CSurface& surface, int x, int y) { return surface.GetLine(y)[x * 4]; }

TEST(ScaledCopyTest, SameAndHalfSize)
{
    CSurface source, same, half;
    ASSERT_FALSE(source.Create(6, 2, ISurface::BITS_24, 0));
    FillColumns(source);
    ASSERT_FALSE(same.Create(6, 2, ISurface::BITS_24, 0));
    ASSERT_FALSE(ScaledCopy(same, 0, 0, 6, 2, source, 0, 0, 6, 2));
    // Column k reads k - 1 with fraction 255: 40(k-1) + 40 x 255 / 256 = 40k - 1 (truncated).
    const int sameExpected[6] = {0, 39, 79, 119, 159, 199};
    for (int x = 0; x < 6; x++) EXPECT_EQ(Byte(same, x, 1), sameExpected[x]) << x;
    ASSERT_FALSE(half.Create(3, 1, ISurface::BITS_24, 0));
    ASSERT_FALSE(ScaledCopy(half, 0, 0, 3, 1, source, 0, 0, 6, 2));
    // Step 131070: column k reads 2k - 1 with fraction 255.
    const int halfExpected[3] = {0, 79, 159};
    for (int x = 0; x < 3; x++) EXPECT_EQ(Byte(half, x, 0), halfExpected[x]) << x;
}

TEST(ScaledCopyTest, LargeReductionsHalveFirst)
{
    // 8 columns to 1: two halvings (8 to 4 to 2), then 2 to 1 at exactly one half.
    CSurface source, one;
    ASSERT_FALSE(source.Create(8, 1, ISurface::BITS_32, 0));
    FillColumns(source);
    ASSERT_FALSE(one.Create(1, 1, ISurface::BITS_32, 0));
    ASSERT_FALSE(ScaledCopy(one, 0, 0, 1, 1, source, 0, 0, 8, 1));
    // 8 to 4: 0, 79, 159, 239 (k reads 2k - 1 + 255/256); 4 to 2: 0, 158; 2 to 1: 0.
    EXPECT_EQ(Byte(one, 0, 0), 0);
    CSurface two;
    ASSERT_FALSE(two.Create(2, 1, ISurface::BITS_32, 0));
    ASSERT_FALSE(ScaledCopy(two, 0, 0, 2, 1, source, 0, 0, 8, 1));
    EXPECT_EQ(Byte(two, 1, 0), 158);
}

TEST(ScaledCopyTest, EmptyRectanglesAndOtherFormats)
{
    CSurface source, dest, grey;
    ASSERT_FALSE(source.Create(2, 2, ISurface::BITS_24, 0));
    ASSERT_FALSE(dest.Create(2, 2, ISurface::BITS_24, 0));
    ASSERT_FALSE(grey.Create(2, 2, ISurface::BITS_8, 0));
    source.Fill(0xFFFFFFFFu);
    dest.Fill(0x01020304u);
    EXPECT_FALSE(ScaledCopy(dest, 0, 0, 2, 2, source, 0, 0, 0, 2));
    EXPECT_FALSE(ScaledCopy(dest, 0, 0, 0, 2, source, 0, 0, 2, 2));
    EXPECT_EQ(static_cast<uint32_t>(dest.GetPixel(CPoint(1, 1))), 0x01020304u);
    EXPECT_TRUE(ScaledCopy(grey, 0, 0, 2, 2, source, 0, 0, 2, 2));
    // A rectangle reaching past the source reads its edge pixels; one past the destination is cut.
    EXPECT_FALSE(ScaledCopy(dest, 1, 1, 4, 4, source, 1, 1, 4, 4));
    EXPECT_EQ(static_cast<uint32_t>(dest.GetPixel(CPoint(1, 1))), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<uint32_t>(dest.GetPixel(CPoint(0, 0))), 0x01020304u);
}

}
