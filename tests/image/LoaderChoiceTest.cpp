// CImageLoaders: which decoders are tried, in which order, for names with the right, a wrong or
// no extension and for content alone; registering decoders; pictures inside archives.
#include <gtest/gtest.h>

#include "tests/image/ImageTestUtil.h"
#include "tests/pack/PackTestUtil.h"

namespace {
// Passes every call to a real decoder and notes its name in a shared log.
class CSpyLoader : public IImageLoader {
public:
    CSpyLoader(std::string name, std::shared_ptr<IImageLoader> inner, std::string& log)
        : name(std::move(name)), inner(std::move(inner)), log(log) {}
    void GetExtensions(std::vector<std::string>& out) const override { inner->GetExtensions(out); }
    bool Load(const std::shared_ptr<ISurface>& target, const CFilePtr& file) override
    {
        log += (log.empty() ? "" : " ") + name;
        return inner->Load(target, file);
    }

private:
    std::string name;
    std::shared_ptr<IImageLoader> inner;
    std::string& log;
};

class CLoaderChoiceTest : public CPackTest {
public:
    CLoaderChoiceTest()
    {
        loaders->AddLoader(std::make_shared<CSpyLoader>("png", std::make_shared<CPng>(), log));
        loaders->AddLoader(std::make_shared<CSpyLoader>("jpg", std::make_shared<CJpg>(), log));
        loaders->AddLoader(std::make_shared<CSpyLoader>("psd", std::make_shared<CPsdLoader>(), log));
    }
    std::string log;
    std::shared_ptr<CImageLoaders> loaders = std::make_shared<CImageLoaders>(std::make_shared<CVelmoraPackFileFactory>());
};
}

TEST_F(CLoaderChoiceTest, ExtensionFirstThenContentThenNamesWithExtensions)
{
    const std::string png = ReadBytes(FixturePath("rgba8.png")), jpg = ReadBytes(FixturePath("rgb444.jpg"));
    const std::string psd = ReadBytes(FixturePath("rgb_rle.psd"));
    WriteLoose("right.png", png);
    WriteLoose("both.png", png);
    WriteLoose("both.jpg", jpg);
    WriteLoose("photo.jpg", jpg);
    WriteLoose("liar.jpg", png);
    WriteLoose("plain.dat", psd);
    WriteLoose("broken.png", "not a picture");
    WriteLoose("upper.PSD", psd);
    struct Case { const char* name; bool fails; const char* tried; ISurface::PIXEL_BITS bits; } cases[] = {
        {"right.png", false, "png", ISurface::BITS_32},
        // Without extension the PNG decoder's names come first.
        {"both", false, "png", ISurface::BITS_32},
        {"photo", false, "jpg", ISurface::BITS_24},
        // The extension's decoder refuses; then every decoder in order.
        {"liar.jpg", false, "jpg png", ISurface::BITS_32},
        {"plain.dat", false, "png jpg psd", ISurface::BITS_24},
        {"broken.png", true, "png png jpg psd", ISurface::BITS_32},
        // Extensions compare with their case kept.
        {"upper.PSD", false, "psd", ISurface::BITS_24},
        {"missing", true, "", ISurface::BITS_32},
        {"missing.png", true, "", ISurface::BITS_32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto surface = std::make_shared<CSurface>();
        EXPECT_EQ(loaders->LoadNamed(surface, c.name), c.fails);
        EXPECT_EQ(log, c.tried);
        if (!c.fails) {
            EXPECT_EQ(surface->GetPixelBits(), c.bits);
        }
    }
}

TEST_F(CLoaderChoiceTest, PicturesInArchivesLoadLikeLooseOnes)
{
    WriteArchive("root.pfs", "pf3", {{"image\\bg.jpg", ReadBytes(FixturePath("rgb444.jpg"))},
                                     {"image\\ch.psd", ReadBytes(FixturePath("rgba_rle.psd"))}});
    for (const char* name : {"image\\bg", "image\\ch.psd", "image/bg.jpg"}) {
        SCOPED_TRACE(name);
        auto surface = std::make_shared<CSurface>();
        EXPECT_FALSE(loaders->LoadNamed(surface, name));
        EXPECT_EQ(surface->GetWidth(), 16);
    }
}

TEST(ImageLoaders, AddLoaderRefusesEmptyAndKeepsOneOfEach)
{
    CImageLoaders loaders(std::make_shared<CFileFactory>());
    auto png = std::make_shared<CPng>();
    EXPECT_TRUE(loaders.AddLoader(nullptr));
    EXPECT_FALSE(loaders.AddLoader(png));
    EXPECT_FALSE(loaders.AddLoader(png));
    EXPECT_EQ(loaders.GetLoaders().size(), 1u);
    // The registry claims no extension: the caller's list is left alone.
    std::vector<std::string> extensions = {"kept"};
    loaders.GetExtensions(extensions);
    EXPECT_EQ(extensions, std::vector<std::string>{"kept"});
}
