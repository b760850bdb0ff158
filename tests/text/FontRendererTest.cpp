// The font renderer over scripted fonts: chain order, flags, code decoding, the glyph cache,
// the atlas and the exact pixels of shadow, outline, underline and strikeout.
#include <gtest/gtest.h>

#include <map>

#include "graphics/GdiRenderer.h"
#include "graphics/MemorySurface.h"
#include "text/FontRenderer.h"

namespace {
// A font that accepts one face and draws every code as a fixed bitmap; it counts its glyphs.
class CScriptedFont : public CFont {
public:
    // The scripted font accepts only the face `accepts`, or any face when it is "*"; the line
    // positions land in the base font's fields and both lines are one row thick.
    CScriptedFont(std::string accepts, int underline = 0, int strikeout = 0) : accepts(std::move(accepts))
    {
        underlinePosition = underline;
        strikeoutPosition = strikeout;
        underlineSize = strikeoutSize = 1;
    }
    // Returns true to refuse, false to accept, like the real fonts; only an accepted open records
    // the new size, which then becomes every glyph's cell height.
    bool Open(const std::string& face, int, int newSize, bool, bool) override
    {
        if (face != accepts && accepts != "*") return true;
        size = newSize;
        return false;
    }
    // Every call is counted, including missing glyphs, so the cache tests can tell exactly when
    // the renderer went back to the font.
    bool GetGlyph(int code, CGlyph& glyph) override
    {
        ++glyphs;
        // Returning true reports the glyph as missing and leaves `glyph` untouched.
        if (code == 0x7F) return true;  // a missing glyph
        if (code == 0x20) {
            glyph = CGlyph::Blank(cellWidth, size);
            return false;
        }
        glyph = CGlyph();
        glyph.cellWidth = cellWidth;
        glyph.cellHeight = size;
        glyph.left = 1;
        glyph.top = 1;
        // The bitmap points into this font's own `ink`, so a glyph stays readable only while the
        // font lives.
        glyph.bitmap = ink;
        glyph.bitmapWidth = 2;
        glyph.bitmapRows = 1;
        glyph.pitch = 2;
        glyph.bytesPerPixel = 1;
        return false;
    }
    std::string accepts;
    int glyphs = 0;
    int cellWidth = 4;
    // A strong end and a weak end, so the pixel tests can tell which end lit a pixel by its alpha.
    const uint8_t ink[2] = {255, 128};
};

// Plain ints with a defaulted comparison let EXPECT_EQ compare whole pixels; the stream operator
// below prints them on failure.
struct CPixel {
    int b, g, r, a;
    bool operator==(const CPixel&) const = default;
};
std::ostream& operator<<(std::ostream& out, const CPixel& p)
{
    return out << "(b" << p.b << " g" << p.g << " r" << p.r << " a" << p.a << ")";
}

// Reads four bytes at the glyph-relative position inside the atlas page, in b, g, r, a order; a
// colour of 0x102030 therefore reads back as b 0x30, g 0x20, r 0x10.
CPixel PixelAt(const CFontRenderer::CClippedSurface& glyph, int x, int y)
{
    const uint8_t* p = glyph.surface->GetLine(glyph.rect.GetY() + y) + (glyph.rect.GetX() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

class FontRendererTest : public ::testing::Test {
protected:
    // A face name of its own per test, as the glyph cache lives for the whole process.
    std::string Face() const { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
    // Every renderer of a test shares the one GDI renderer of the fixture.
    CFontRenderer Make(std::vector<std::shared_ptr<CFont>> chain) { return CFontRenderer(std::move(chain), gdi); }

    std::shared_ptr<CGdiRenderer> gdi = std::make_shared<CGdiRenderer>();
};

// The chain is tried front to back, and the "*" font at its end catches whatever the two before it
// refuse.
TEST_F(FontRendererTest, FirstAcceptingFontOfTheChainBecomesCurrent)
{
    auto file = std::make_shared<CScriptedFont>("file");
    auto rendered = std::make_shared<CScriptedFont>("rendered");
    auto system = std::make_shared<CScriptedFont>("*");
    CFontRenderer renderer = Make({file, rendered, system});
    // SetFont returns false on success; the four flags after the size are bold, italic, underline
    // and strikeout, as the checks on the next lines read them back.
    EXPECT_FALSE(renderer.SetFont("rendered", 128, 24, true, false, true, false));
    EXPECT_EQ(renderer.GetCurrentFont(), rendered);
    EXPECT_TRUE(renderer.IsBold() && renderer.IsUnderline() && !renderer.IsItalic() && !renderer.IsStrikeout());
    EXPECT_FALSE(renderer.SetFont("file", 128, 24, false, false, false, false));
    EXPECT_EQ(renderer.GetCurrentFont(), file);
    EXPECT_FALSE(renderer.SetFont("other", 128, 24, false, true, false, true));
    EXPECT_EQ(renderer.GetCurrentFont(), system);
    // The face reported is the requested name, not the name the accepting font was built for.
    EXPECT_EQ(renderer.GetFace(), "other");

    // When nothing accepts the face, the font, face, size and style all stay, so glyphs of
    // the old font are not cached under the new size.
    CFontRenderer picky = Make({file});
    // Shadow is set first, so the failed call below is shown to leave the shadow flag as well as
    // the requested bold and underline.
    picky.SetShadow(true);
    EXPECT_FALSE(picky.SetFont("file", 128, 20, false, false, false, false));
    EXPECT_TRUE(picky.SetFont("nobody", 128, 30, true, true, true, true));
    EXPECT_EQ(picky.GetCurrentFont(), file);
    EXPECT_EQ(picky.GetFace(), "file");
    EXPECT_EQ(picky.GetSize(), 20);
    EXPECT_TRUE(!picky.IsBold() && !picky.IsUnderline() && picky.IsShadow());
}

TEST_F(FontRendererTest, CharCodesAndLeadBytes)
{
    // An empty chain is enough here, as code decoding needs no font.
    CFontRenderer renderer = Make({});
    struct {
        int mode;
        const char* text;
        int code;
    } cases[] = {
        {0, "\x82\xA0x", 0x82A0}, {0, "A", 0x41},     {0, "\xB1", 0xB1},   {0, "\x82", 0x82},
        {1, "\xA4\xA2", 0xA4A2},  {1, "\x8E\xB1", 0x8EB1}, {2, "\xE3\x81\x82", 0x3042},
        {2, "\xF0\x9F\x98\x80", 0xD83D}, {2, "\xE3\x81", 0}, {3, "A", 0},
    };
    for (const auto& c : cases) {
        renderer.SetCharset(c.mode);
        EXPECT_EQ(renderer.GetCharCode(c.text), c.code) << "mode " << c.mode << " " << c.text;
    }
    // IsLeadByte reports whether the byte starts a multibyte character in that mode and stores how
    // many bytes follow it in `follow`; an unknown mode such as 5 has no lead bytes.
    int follow = -1;
    EXPECT_TRUE(CFontRenderer::IsLeadByte(0xE0, 0, follow) && follow == 1);
    EXPECT_FALSE(CFontRenderer::IsLeadByte(0xA0, 0, follow));
    EXPECT_TRUE(CFontRenderer::IsLeadByte(0x8E, 1, follow) && follow == 1);
    EXPECT_TRUE(CFontRenderer::IsLeadByte(0xF0, 2, follow) && follow == 3);
    EXPECT_FALSE(CFontRenderer::IsLeadByte(0x90, 5, follow));
}

TEST_F(FontRendererTest, CacheKeepsOneEntryPerFaceColourSizeAndStyle)
{
    auto font = std::make_shared<CScriptedFont>("*");
    CFontRenderer renderer = Make({font});
    // Before any SetFont there is no current font, so nothing is drawn and nothing is counted.
    EXPECT_TRUE(renderer.RenderGlyph('A', 0xFFFFFF, 0, 0).IsEmpty()) << "no font chosen yet";
    renderer.SetFont(Face(), 128, 24, false, false, false, false);
    const auto first = renderer.RenderGlyph('A', 0xFFFFFF, 0, 0);
    const auto again = renderer.RenderGlyph('A', 0xFFFFFF, 0, 0);
    // The second request is served from the cache, so the font was asked only once and both
    // results point at the same atlas spot.
    EXPECT_EQ(font->glyphs, 1);
    EXPECT_EQ(first.surface, again.surface);
    EXPECT_EQ(first.rect, again.rect);

    // Each of the five calls below differs from the cached entry in one part of the key, so each
    // reaches the font once more: 1 + 5 = 6.
    renderer.RenderGlyph('A', 0xFF0000, 0, 0);  // text colour
    renderer.RenderGlyph('A', 0xFFFFFF, 1, 0);  // shadow colour
    renderer.RenderGlyph('A', 0xFFFFFF, 0, 1);  // outline colour
    renderer.SetShadow(true);
    renderer.RenderGlyph('A', 0xFFFFFF, 0, 0);  // style
    renderer.SetFont(Face(), 128, 25, false, false, false, false);
    renderer.RenderGlyph('A', 0xFFFFFF, 0, 0);  // size
    EXPECT_EQ(font->glyphs, 6);

    // Missing glyphs and code 0 are not cached.
    EXPECT_TRUE(renderer.RenderGlyph(0x7F, 0, 0, 0).IsEmpty());
    EXPECT_TRUE(renderer.RenderGlyph(0x7F, 0, 0, 0).IsEmpty());
    EXPECT_TRUE(renderer.RenderGlyph(0, 0, 0, 0).IsEmpty());
    // The missing glyph is asked for on both requests and code 0 never reaches the font: 6 + 2 =
    // 8.
    EXPECT_EQ(font->glyphs, 8);
}

TEST_F(FontRendererTest, SizesShareAtlasesByEighths)
{
    auto font = std::make_shared<CScriptedFont>("*");
    CFontRenderer renderer = Make({font});
    // Returns the atlas page that a fresh glyph lands on at the given size.
    auto pageOf = [&](int size) {
        renderer.SetFont(Face(), 128, size, false, false, false, false);
        return renderer.RenderGlyph('A', 0, 0, 0).surface;
    };
    const auto eight = pageOf(8);
    // Sizes are grouped by size / 8: 8 and 15 both give 1 and share a page, 7 gives 0 and 16 gives
    // 2, so those three each get pages of their own.
    EXPECT_EQ(pageOf(15), eight);
    EXPECT_NE(pageOf(7), eight);
    EXPECT_NE(pageOf(16), eight);
    EXPECT_NE(pageOf(16), pageOf(7));
}

TEST(FontAtlasTest, ShelvesAndPages)
{
    // The texture byte counter is global to the process, so only its change across this test is
    // checked.
    const int64_t before = CFontRenderer::GetFontTextureBytes();
    // Constructing the atlas already creates one page of 512 x 512 four-byte pixels.
    CFontRenderer::CAtlas atlas(std::make_shared<CGdiRenderer>(), 512, 512);
    EXPECT_EQ(CFontRenderer::GetFontTextureBytes() - before, 512 * 512 * 4);
    const auto a = atlas.Allocate(300, 20);
    const auto b = atlas.Allocate(100, 30);
    const auto c = atlas.Allocate(200, 10);  // 402 + 200 > 512: a new shelf below the tallest
    EXPECT_EQ(a.rect, CRect(0, 0, 300, 20));
    // A one-pixel gap separates neighbours on a shelf: 300 + 1 = 301.
    EXPECT_EQ(b.rect, CRect(301, 0, 100, 30));
    // The new shelf starts one pixel below the tallest box of the old one: 30 + 1 = 31.
    EXPECT_EQ(c.rect, CRect(0, 31, 200, 10));
    const auto tall = atlas.Allocate(100, 500);  // 31 + 500 > 512: a fresh page
    EXPECT_EQ(tall.rect, CRect(0, 0, 100, 500));
    EXPECT_NE(tall.surface, a.surface);
    // The earlier page keeps its cleared pixels after the new page is made, and the counter now
    // holds both pages.
    EXPECT_EQ(a.surface->GetPixel(CPoint(0, 0)), 0) << "the old page lives on";
    EXPECT_EQ(CFontRenderer::GetFontTextureBytes() - before, 2 * 512 * 512 * 4);
    // A box one pixel wider or taller than a page can never fit and comes back empty.
    EXPECT_TRUE(atlas.Allocate(513, 1).IsEmpty());
    EXPECT_TRUE(atlas.Allocate(1, 513).IsEmpty());
}

// A 2 x 1 bitmap (coverage 255, 128) at (1, 1) of a 4-wide cell at size 4.
TEST_F(FontRendererTest, ShadowOutlineAndBodyPlacement)
{
    auto font = std::make_shared<CScriptedFont>("*");
    CFontRenderer renderer = Make({font});
    renderer.SetFont(Face(), 128, 4, false, false, false, false);

    // With neither shadow nor outline the rectangle is exactly the 4-wide cell by the size of 4.
    const auto plain = renderer.RenderGlyph('A', 0x102030, 0, 0);
    EXPECT_EQ(plain.rect.GetWidth(), 4);
    EXPECT_EQ(plain.rect.GetHeight(), 4);
    // In the plain glyph the colour stays at full strength and only alpha carries the coverage,
    // 255 at the strong end and 128 at the weak end.
    EXPECT_EQ(PixelAt(plain, 1, 1), (CPixel{0x30, 0x20, 0x10, 255}));
    EXPECT_EQ(PixelAt(plain, 2, 1), (CPixel{0x30, 0x20, 0x10, 128}));
    EXPECT_EQ(PixelAt(plain, 0, 0), (CPixel{0, 0, 0, 0}));

    renderer.SetShadow(true);
    const auto shadow = renderer.RenderGlyph('A', 0xFFFFFF, 0x0000FF, 0);
    // The shadow widens the rectangle by one: 4 + 1 = 5.
    EXPECT_EQ(shadow.rect.GetWidth(), 5);
    EXPECT_EQ(PixelAt(shadow, 3, 2), (CPixel{127, 0, 0, 128})) << "shadow at offset 1, weak end uncovered";
    // Where the shadow of the weak end meets the body of the strong end, the values come out at
    // 254 and 255 from the blending arithmetic rather than a straight copy.
    EXPECT_EQ(PixelAt(shadow, 2, 2), (CPixel{254, 0, 0, 255}));
    EXPECT_EQ(PixelAt(shadow, 1, 1), (CPixel{254, 254, 254, 255})) << "body blended over nothing";

    renderer.SetOutline(true);
    // The outline adds a one-pixel ring on each side and the shadow one more pixel, hence 4 + 3 in
    // both directions.
    const auto both = renderer.RenderGlyph('A', 0xFFFFFF, 0x0000FF, 0xFF0000);
    EXPECT_EQ(both.rect.GetWidth(), 7) << "cell + 3";
    EXPECT_EQ(both.rect.GetHeight(), 7);
    EXPECT_EQ(PixelAt(both, 2, 2), (CPixel{254, 254, 254, 255})) << "body at offset 1";
    EXPECT_EQ(PixelAt(both, 4, 4), (CPixel{253, 0, 0, 254})) << "shadow at offset 3, faded by the outline pass";
    EXPECT_EQ(PixelAt(both, 5, 4), (CPixel{126, 0, 0, 127}));
    EXPECT_EQ(PixelAt(both, 1, 1), (CPixel{0, 0, 254, 255})) << "outline around the body";
    EXPECT_EQ(PixelAt(both, 0, 0), (CPixel{0, 0, 0, 0}));

    renderer.SetShadow(false);
    const auto outline = renderer.RenderGlyph('A', 0xFFFFFF, 0, 0xFF0000);
    // Outline alone adds two: 4 + 2 = 6, with the bitmap moved to (2, 2) and (3, 2).
    EXPECT_EQ(outline.rect.GetWidth(), 6);
    // Pixel (4, 2) lies only beside the weak end at (3, 2), so its outline alpha comes from
    // coverage 128.
    EXPECT_EQ(PixelAt(outline, 4, 2), (CPixel{0, 0, 127, 128})) << "raised by the weak end only";
    EXPECT_EQ(PixelAt(outline, 3, 2).a, 254) << "the weak end over the strong end's outline";
}

TEST_F(FontRendererTest, UnderlineAndStrikeoutRows)
{
    // Underline at row 3 and strikeout at row 2 of an 8-row cell, each one row thick.
    auto font = std::make_shared<CScriptedFont>("*", /*underline*/ 3, /*strikeout*/ 2);
    CFontRenderer renderer = Make({font});
    renderer.SetFont(Face(), 128, 8, false, false, true, true);
    renderer.SetShadow(true);
    renderer.SetOutline(true);
    const auto glyph = renderer.RenderGlyph('A', 0xFFFFFF, 0x00FF00, 0xFF0000);
    // Shadow and outline together add three rows, as in the placement test: 8 + 3 = 11.
    ASSERT_EQ(glyph.rect.GetHeight(), 11);
    // Body rows at position + 1, shadow rows at position + 3; the outline edges them above
    // and below. Whole rows, edge to edge.
    EXPECT_EQ(PixelAt(glyph, 0, 4), (CPixel{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(glyph, 6, 3), (CPixel{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(glyph, 6, 6), (CPixel{0, 254, 0, 254})) << "shadow underline, faded by the outline pass";
    EXPECT_EQ(PixelAt(glyph, 6, 5), (CPixel{0, 0, 254, 255})) << "outline under the underline";
    EXPECT_EQ(PixelAt(glyph, 0, 2).a, 255) << "outline above the strikeout";
    // The bottom row, 10, is below every line and its shadow and stays clear.
    EXPECT_EQ(PixelAt(glyph, 0, 10).a, 0);

    // A space draws nothing but its lines.
    renderer.SetShadow(false);
    renderer.SetOutline(false);
    const auto space = renderer.RenderGlyph(0x20, 0xFFFFFF, 0, 0);
    // The blank cell of a space has no ink at (1, 1), yet its underline on row 3 is still drawn,
    // now without any offset.
    EXPECT_EQ(PixelAt(space, 1, 1).a, 0);
    EXPECT_EQ(PixelAt(space, 3, 3), (CPixel{255, 255, 255, 255}));
    // Turning the lines off changes the style part of the cache key, so this space is a new entry
    // drawn with nothing at all.
    renderer.SetFont(Face(), 128, 8, false, false, false, false);
    const auto bare = renderer.RenderGlyph(0x20, 0xFFFFFF, 0, 0);
    EXPECT_EQ(bare.rect.GetWidth(), 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) ASSERT_EQ(PixelAt(bare, x, y).a, 0);
}
}
