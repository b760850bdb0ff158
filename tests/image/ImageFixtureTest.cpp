// Pictures made by other programs (tests/fixtures/images/make.sh) decoded by the engine and
// compared with ImageMagick's decoding of the same files (JPEGs decoded there with the engine's
// transform and upsampling); broken and unsupported files fail.
#include <gtest/gtest.h>

#include "tests/image/ImageTestUtil.h"

namespace {
struct CGoodCase {
    const char* file;
    ISurface::PIXEL_BITS bits;
    int tolerance;
    bool asStored = false;   // PSD planes compared as stored (unmatte off)
};

const CGoodCase goodCases[] = {
    {"grey1.png", ISurface::BITS_8, 0},
    {"grey4.png", ISurface::BITS_8, 0},
    {"grey8.png", ISurface::BITS_8, 0},
    {"grey16.png", ISurface::BITS_8, 1},   // rounding 16-bit grey: one step either way
    {"greyalpha8.png", ISurface::BITS_32, 0},
    {"rgb8.png", ISurface::BITS_24, 0},
    {"rgb16.png", ISurface::BITS_24, 0},
    {"rgba8.png", ISurface::BITS_32, 0},
    {"rgba16.png", ISurface::BITS_32, 0},
    {"palette8.png", ISurface::BITS_24, 0},
    {"palette4trns.png", ISurface::BITS_32, 0},
    {"interlaced.png", ISurface::BITS_32, 0},
    {"text.png", ISurface::BITS_24, 0},
    {"rgb444.jpg", ISurface::BITS_24, 0},
    {"rgb420.jpg", ISurface::BITS_24, 0},
    {"grey.jpg", ISurface::BITS_8, 0},
    {"progressive.jpg", ISurface::BITS_24, 0},
    {"rgb_rle.psd", ISurface::BITS_24, 0},
    {"rgb_raw.psd", ISurface::BITS_24, 0},
    {"rgba_rle.psd", ISurface::BITS_32, 0, true},
    {"rgba_raw.psd", ISurface::BITS_32, 0, true},
    {"layered.psd", ISurface::BITS_32, 0},
};
}

TEST(ImageFixtures, DecodeAsTheIndependentDecoderDoes)
{
    std::shared_ptr<CImageLoaders> loaders = EngineLoaders();
    auto asStored = std::make_shared<CImageLoaders>(std::make_shared<CFileFactory>());
    auto psd = std::make_shared<CPsdLoader>();
    psd->SetUnmatte(false);
    asStored->AddLoader(psd);
    for (const CGoodCase& c : goodCases) {
        SCOPED_TRACE(c.file);
        auto surface = std::make_shared<CSurface>();
        ASSERT_FALSE((c.asStored ? asStored : loaders)->LoadNamed(surface, FixturePath(c.file)));
        EXPECT_EQ(surface->GetPixelBits(), c.bits);
        EXPECT_EQ(surface->GetWidth(), 16);
        EXPECT_EQ(surface->GetHeight(), 12);
        const int difference = MaxDifference(ToRgba(*surface), ReadBytes(FixturePath(std::string(c.file) + ".rgba")));
        EXPECT_GE(difference, 0);
        EXPECT_LE(difference, c.tolerance);
    }
}

TEST(ImageFixtures, BrokenForgedAndUnsupportedFilesFail)
{
    const char* files[] = {
        "cut.png",          // ends inside the image data
        "huge.png",         // 30000 x 30000 claimed by a tiny file
        "big.png",          // 8000 x 8000: a surface could hold it, the file cannot
        "cut.jpg",          // ends before the first scan
        "badmarker.jpg",    // a frame header the library refuses
        "huge.jpg",         // 30000 x 30000 claimed by a tiny file
        "big.jpg",
        "cmyk.jpg",         // four components
        "grey.psd",         // greyscale colour mode
        "short.psd",        // planes shorter than the header says
        "channels5.psd",    // an extra spot channel
        "badrle.psd",       // run-length rows that do not fill a row
        "badsection.psd",   // a section running past the end of the file
        "huge.psd",         // 30000 x 30000 claimed by a tiny file
        "big.psd",
    };
    std::shared_ptr<CImageLoaders> loaders = EngineLoaders();
    for (const char* file : files) {
        SCOPED_TRACE(file);
        auto surface = std::make_shared<CSurface>();
        EXPECT_TRUE(loaders->LoadNamed(surface, FixturePath(file)));
        // Nothing is allocated for pixels the file cannot hold.
        EXPECT_LE(surface->GetMemorySize(), 16 * 16 * 4);
    }
}

TEST(ImageFixtures, PngTextChunksOfEveryKindAndMetadataOnlyReads)
{
    CPng png;
    CFilePtr file = std::make_shared<CFile>();
    ASSERT_FALSE(file->Open(FixturePath("text.png").c_str()));
    // An empty target reads only the header and the text.
    EXPECT_FALSE(png.Load(nullptr, file));
    const CPng::CTextMap expected = {{"Title", "Sky at dusk"}, {"Author", "Velmora"}, {"Comment", "clouds"}};
    for (const auto& [key, value] : expected) EXPECT_EQ(png.GetText().count(key) ? png.GetText().at(key) : "<none>", value) << key;
    // The next decode replaces the map.
    ASSERT_FALSE(file->Open(FixturePath("rgb8.png").c_str()));
    EXPECT_FALSE(png.Load(std::make_shared<CSurface>(), file));
    EXPECT_EQ(png.GetText().count("Title"), 0u);
}

TEST(ImageFixtures, DemoPicturesLoad)
{
    struct Case { const char* name; int width, height; ISurface::PIXEL_BITS bits; } cases[] = {
        {"bg", 800, 600, ISurface::BITS_24},
        {"chara", 240, 400, ISurface::BITS_32},
        {"button", 200, 60, ISurface::BITS_32},
    };
    std::shared_ptr<CImageLoaders> loaders = EngineLoaders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto surface = std::make_shared<CSurface>();
        ASSERT_FALSE(loaders->LoadNamed(surface, std::string(VELMORA_SOURCE_DIR) + "/examples/demo/image/" + c.name));
        EXPECT_EQ(surface->GetWidth(), c.width);
        EXPECT_EQ(surface->GetHeight(), c.height);
        EXPECT_EQ(surface->GetPixelBits(), c.bits);
    }
}
