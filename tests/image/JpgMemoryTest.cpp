// CJpg::DecodeMemory: a colour JPEG with a greyscale JPEG as its alpha plane (video frames),
// and the combinations it refuses.
#include <gtest/gtest.h>

#include "tests/image/ImageTestUtil.h"

namespace {
// Gives the string's characters as the byte pointer DecodeMemory takes, so the string must outlive
// every call that uses the pointer.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
}

// DecodeMemory returns false when it decodes and true when it refuses.
TEST(JpgMemory, AlphaPlaneFillsTheFourthByte)
{
    const std::string colour = ReadBytes(FixturePath("rgb444.jpg")), grey = ReadBytes(FixturePath("grey.jpg"));
    CJpg jpg;
    // Three separate targets: the colour picture alone, the grey picture alone and the colour
    // picture with the grey one as its alpha plane, so the combined result can be checked against
    // both single decodes.
    auto plain = std::make_shared<CSurface>(), alpha = std::make_shared<CSurface>(), mask = std::make_shared<CSurface>();
    ASSERT_FALSE(jpg.DecodeMemory(plain, Bytes(colour), colour.size(), nullptr, 0));
    ASSERT_FALSE(jpg.DecodeMemory(mask, Bytes(grey), grey.size(), nullptr, 0));
    ASSERT_FALSE(jpg.DecodeMemory(alpha, Bytes(colour), colour.size(), Bytes(grey), grey.size()));
    EXPECT_EQ(plain->GetPixelBits(), ISurface::BITS_24);
    ASSERT_EQ(alpha->GetPixelBits(), ISurface::BITS_32);
    // Colours as without alpha; alpha as the grey picture decodes on its own.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            // Over the fixture's 16 x 12 pixels, the low 24 bits must match the plain decode, and
            // the top byte must equal the whole value the grey surface gives for that pixel.
            const uint32_t pixel = static_cast<uint32_t>(alpha->GetPixel(CPoint(x, y)));
            ASSERT_EQ(pixel & 0xFFFFFFu, static_cast<uint32_t>(plain->GetPixel(CPoint(x, y))) & 0xFFFFFFu);
            ASSERT_EQ(pixel >> 24, static_cast<uint32_t>(mask->GetPixel(CPoint(x, y))));
        }
}

TEST(JpgMemory, RefusedInputs)
{
    const std::string colour = ReadBytes(FixturePath("rgb444.jpg")), grey = ReadBytes(FixturePath("grey.jpg"));
    const std::string other = ReadBytes(FixturePath("cmyk.jpg"));
    const std::string png = ReadBytes(FixturePath("rgb8.png"));
    const std::string small = ReadBytes(FixturePath("grey8x6.jpg"));
    // The size is given apart from the data, so "one byte" passes the real colour bytes with a
    // length of 1. The alpha length is always the whole alpha string.
    struct Case { const char* what; const std::string* data; const std::string* alpha; size_t size; } cases[] = {
        {"no data", nullptr, nullptr, 0},
        {"one byte", &colour, nullptr, 1},
        {"not a JPEG", &png, nullptr, png.size()},
        {"four components", &other, nullptr, other.size()},
        {"greyscale picture with alpha", &grey, &grey, grey.size()},
        {"alpha plane that is not a JPEG", &colour, &png, colour.size()},
        // A 16 x 12 picture would read past an 8 x 6 plane.
        {"alpha plane of another size", &colour, &small, colour.size()},
    };
    CJpg jpg;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto surface = std::make_shared<CSurface>();
        // Every case must be refused, with the failing case's name shown by the trace.
        EXPECT_TRUE(jpg.DecodeMemory(surface, c.data ? Bytes(*c.data) : nullptr, c.size, c.alpha ? Bytes(*c.alpha) : nullptr,
                                     c.alpha ? c.alpha->size() : 0));
    }
    // A missing target surface is refused even when the data is valid.
    EXPECT_TRUE(jpg.DecodeMemory(nullptr, Bytes(colour), colour.size(), nullptr, 0));
}
