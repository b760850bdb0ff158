// CPng::Save: each surface format written and read back with its text chunks, counting without
// storing, and surfaces that cannot be written.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/image/ImageTestUtil.h"
#include "tests/support/TempFolder.h"

TEST(PngSave, EveryFormatRoundTripsWithItsText)
{
    const ISurface::PIXEL_BITS formats[] = {ISurface::BITS_8, ISurface::BITS_24, ISurface::BITS_32};
    for (ISurface::PIXEL_BITS bits : formats) {
        SCOPED_TRACE(bits);
        auto surface = std::make_shared<CSurface>();
        ASSERT_FALSE(surface->Create(5, 3, bits, 0));
        for (int y = 0; y < 3; ++y)
            for (int i = 0; i < surface->GetPitch(); ++i) surface->GetLine(y)[i] = static_cast<uint8_t>(y * 70 + i * 13);
        CPng png;
        CPng::CBuffer out;
        ASSERT_FALSE(png.Save(surface, out, 6, {{"Software", "Velmora"}, {"Title", "shot"}}));
        ASSERT_EQ(out.size, out.data.size());

        CTempFolder folder;
        folder.Write("s.png", std::string(out.data.begin(), out.data.end()));
        CFilePtr file = std::make_shared<CFile>();
        ASSERT_FALSE(file->Open((folder / "s.png").c_str()));
        auto back = std::make_shared<CSurface>();
        ASSERT_FALSE(png.Load(back, file));
        EXPECT_EQ(back->GetPixelBits(), bits);
        // The ignored fourth byte of BITS_24 is not kept: it reads back as 255.
        std::vector<uint8_t> expected = ToRgba(*surface), actual = ToRgba(*back);
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(png.GetText(), (CPng::CTextMap{{"Software", "Velmora"}, {"Title", "shot"}}));

        // Counting gives the same size without keeping the bytes.
        CPng::CBuffer counted;
        counted.countOnly = true;
        ASSERT_FALSE(png.Save(surface, counted, 6, {{"Software", "Velmora"}, {"Title", "shot"}}));
        EXPECT_EQ(counted.size, out.size);
        EXPECT_TRUE(counted.data.empty());
    }
}

TEST(PngSave, SurfacesWithoutPixelsFail)
{
    CPng png;
    CPng::CBuffer out;
    EXPECT_TRUE(png.Save(nullptr, out, 6));
    EXPECT_TRUE(png.Save(std::make_shared<CSurface>(), out, 6));   // never created
    auto unknown = std::make_shared<CSurface>();
    unknown->Create(4, 4, static_cast<ISurface::PIXEL_BITS>(3), 0);
    EXPECT_TRUE(png.Save(unknown, out, 6));
}
