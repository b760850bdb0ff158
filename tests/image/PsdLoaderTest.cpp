// CPsdLoader on files built here byte by byte: the run-length packet forms, undoing the white
// matte, and the alpha plane that shows nothing.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/image/ImageTestUtil.h"
#include "tests/support/TempFolder.h"

namespace {
std::string U16(uint32_t v) { return {char(v >> 8), char(v)}; }
std::string U32(uint32_t v) { return U16(v >> 16) + U16(v & 0xFFFF); }

// An 8-bit RGB file with empty sections before the merged picture.
std::string Psd(int channels, int width, int height, int compression, const std::string& planes)
{
    return "8BPS" + U16(1) + std::string(6, '\0') + U16(channels) + U32(height) + U32(width) + U16(8) + U16(3) + U32(0) +
           U32(0) + U32(0) + U16(compression) + planes;
}

std::shared_ptr<CSurface> Load(CPsdLoader& loader, const std::string& bytes)
{
    CTempFolder folder;
    folder.Write("p.psd", bytes);
    CFilePtr file = std::make_shared<CFile>();
    auto surface = std::make_shared<CSurface>();
    if (file->Open((folder / "p.psd").c_str()) || loader.Load(surface, file)) return nullptr;
    return surface;
}
}

TEST(PsdLoader, RunLengthPacketsLiteralAndRepeatedUpTo129)
{
    // One 129-pixel row per plane: 128 repeats 129 times; 0 takes one literal; 0xFF repeats twice.
    const std::string red = "\x80\x07";
    const std::string green = std::string("\x00\x09", 2) + "\x81\x05";   // 9, then 128 fives
    const std::string blueFull = std::string("\x01\x01\x02", 3) + "\x82\x04";   // 1, 2, then 127 fours
    const std::string blue = std::string("\x01\x01\x02", 3) + "\x83\x04";       // one pixel short
    const std::string table = U16(red.size()) + U16(green.size()) + U16(blueFull.size());
    CPsdLoader loader;
    std::shared_ptr<CSurface> surface = Load(loader, Psd(3, 129, 1, 1, table + red + green + blueFull));
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->GetPixelBits(), ISurface::BITS_24);
    EXPECT_EQ(static_cast<uint32_t>(surface->GetPixel(CPoint(0, 0))), 0xFF070901u);
    EXPECT_EQ(static_cast<uint32_t>(surface->GetPixel(CPoint(1, 0))), 0xFF070502u);
    EXPECT_EQ(static_cast<uint32_t>(surface->GetPixel(CPoint(128, 0))), 0xFF070504u);
    // A row whose packets stop one pixel short fails the file.
    const std::string shortTable = U16(red.size()) + U16(green.size()) + U16(blue.size());
    EXPECT_FALSE(Load(loader, Psd(3, 129, 1, 1, shortTable + red + green + blue)));
}

TEST(PsdLoader, UnmatteUndoesTheWhiteBackgroundOnlyWhenAsked)
{
    // Pixels (red, green, blue, alpha): (200, 255, 100, 128), (0, 128, 255, 64), an opaque and a
    // transparent one.
    const std::string planes = std::string("\xC8\x00\x10\x20", 4) + std::string("\xFF\x80\x20\x30", 4) +
                               std::string("\x64\xFF\x30\x40", 4) + std::string("\x80\x40\xFF\x00", 4);
    struct Case { bool unmatte; uint32_t pixels[4]; } cases[] = {
        // (c - 255) * 256 / alpha + 255, clamped: 200 at alpha 128 becomes 145, 100 becomes 0;
        // 128 at alpha 64 becomes 0. Opaque and transparent pixels are left alone.
        {true, {0x8091FF00u, 0x400000FFu, 0xFF102030u, 0x00203040u}},
        {false, {0x80C8FF64u, 0x400080FFu, 0xFF102030u, 0x00203040u}},
    };
    CPsdLoader loader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unmatte);
        loader.SetUnmatte(c.unmatte);
        std::shared_ptr<CSurface> surface = Load(loader, Psd(4, 4, 1, 0, planes));
        ASSERT_TRUE(surface);
        ASSERT_EQ(surface->GetPixelBits(), ISurface::BITS_32);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(static_cast<uint32_t>(surface->GetPixel(CPoint(x, 0))), c.pixels[x]) << x;
    }
}

TEST(PsdLoader, AllZeroAlphaShowsOpaque)
{
    auto surface = std::make_shared<CSurface>();
    ASSERT_FALSE(EngineLoaders()->LoadNamed(surface, FixturePath("zeroalpha.psd")));
    ASSERT_EQ(surface->GetPixelBits(), ISurface::BITS_32);
    EXPECT_EQ(static_cast<uint32_t>(surface->GetPixel(CPoint(0, 0))), 0xFFFF0A1Eu);
    EXPECT_EQ(static_cast<uint32_t>(surface->GetPixel(CPoint(1, 0))), 0xFF001428u);
}
