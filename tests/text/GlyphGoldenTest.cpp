// Finished glyph pictures against golden PNGs: plain, shadow, outline and both, and the lines
// of an installed face. Set VELMORA_UPDATE_GOLDEN=1 to rewrite the goldens after a deliberate
// change; a mismatch leaves the actual picture beside the test binary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "files/FileFactory.h"
#include "graphics/GdiRenderer.h"
#include "graphics/MemorySurface.h"
#include "graphics/image/Png.h"
#include "tests/text/RftWriter.h"
#include "text/FontRenderer.h"
#include "text/FreeTypeFont.h"
#include "text/SystemFont.h"

namespace {
// The goldens are read from and written to the source tree, whose path is fixed when the tests are
// built.
const std::string goldenFolder = std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/text/";

// The glyph's rectangle as a surface of its own.
std::shared_ptr<CSurface> Cut(const CFontRenderer::CClippedSurface& glyph)
{
    // Copies the glyph's rectangle row by row out of the shared atlas page into a tight 32-bit
    // surface, so neighbouring glyphs never enter the comparison.
    auto out = std::make_shared<CSurface>();
    out->Create(glyph.rect.GetWidth(), glyph.rect.GetHeight(), ISurface::BITS_32, 0);
    for (int y = 0; y < glyph.rect.GetHeight(); ++y)
        std::memcpy(out->GetLine(y), glyph.surface->GetLine(glyph.rect.GetY() + y) + glyph.rect.GetX() * 4, glyph.rect.GetWidth() * 4);
    return out;
}

void Save(const std::shared_ptr<CSurface>& picture, const std::string& path)
{
    CPng::CBuffer buffer;
    ASSERT_FALSE(CPng().Save(picture, buffer, 9));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(buffer.data.data()), buffer.data.size());
}

void ExpectGolden(const CFontRenderer::CClippedSurface& glyph, const std::string& name)
{
    ASSERT_FALSE(glyph.IsEmpty()) << name;
    const auto actual = Cut(glyph);
    const std::string golden = goldenFolder + name + ".png";
    // With the variable set, the golden is rewritten before it is loaded, so the comparison then
    // passes against the new picture.
    if (std::getenv("VELMORA_UPDATE_GOLDEN")) Save(actual, golden);
    auto expected = std::make_shared<CSurface>();
    auto file = std::make_shared<CFile>();
    ASSERT_FALSE(file->Open(golden.c_str())) << golden;
    ASSERT_FALSE(CPng().Load(expected, file)) << golden;
    // Both pictures must have the same size and be 32-bit, and then all pixel bytes must match.
    const bool same = expected->GetWidth() == actual->GetWidth() && expected->GetHeight() == actual->GetHeight() &&
                      expected->GetPixelBits() == ISurface::BITS_32 &&
                      std::memcmp(expected->GetLine(0), actual->GetLine(0), actual->GetMemorySize()) == 0;
    // The mismatching picture is written in the current folder under the golden's name.
    if (!same) Save(actual, name + ".actual.png");
    EXPECT_TRUE(same) << name << ": " << actual->GetWidth() << "x" << actual->GetHeight() << " against "
                      << expected->GetWidth() << "x" << expected->GetHeight();
}

TEST(GlyphGoldenTest, FontFileStyles)
{
    auto font = std::make_shared<CFreeTypeFont>(std::make_shared<CFileFactory>());
    CFontRenderer renderer({font}, std::make_shared<CGdiRenderer>());
    // Charset mode 2 makes 0x3042 a UTF-16 code.
    renderer.SetCharset(2);
    ASSERT_FALSE(renderer.SetFont(rft::gothicFile, 128, 24, false, false, false, false));
    const struct {
        const char* name;
        bool shadow, outline;
    } styles[] = {{"plain", false, false}, {"shadow", true, false}, {"outline", false, true}, {"both", true, true}};
    for (const auto& style : styles) {
        renderer.SetShadow(style.shadow);
        renderer.SetOutline(style.outline);
        // Each style is checked on a Latin letter and on a kana, each with a colour set of its
        // own.
        ExpectGolden(renderer.RenderGlyph('A', 0xFFFFFF, 0x202020, 0x0040C0), std::string("A-") + style.name);
        ExpectGolden(renderer.RenderGlyph(0x3042, 0xFFE080, 0x000000, 0x800000), std::string("kana-") + style.name);
    }
}

TEST(GlyphGoldenTest, InstalledFaceWithLines)
{
    auto font = std::make_shared<CSystemFont>();
    CFontRenderer renderer({font}, std::make_shared<CGdiRenderer>());
    // Underline and strikeout are on, and 'g' reaches below the baseline, so the ink meets the
    // lines.
    ASSERT_FALSE(renderer.SetFont("IPAGothic", 128, 20, false, false, true, true));
    ExpectGolden(renderer.RenderGlyph('g', 0xFFFFFF, 0, 0), "lines-plain");
    renderer.SetShadow(true);
    renderer.SetOutline(true);
    ExpectGolden(renderer.RenderGlyph('g', 0xFFFFFF, 0x404040, 0x0000FF), "lines-both");
    // A space shows the lines with their shadow and outline alone.
    ExpectGolden(renderer.RenderGlyph(0x20, 0xFFFFFF, 0x404040, 0x0000FF), "lines-space");
}
}
