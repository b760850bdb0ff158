// The three font sources over real fonts: font files through the file factory, prerendered
// files of every version built from FreeType glyphs, installed faces through fontconfig, the
// chain order between them and what broken input does to each.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/Charset.h"
#include "files/FileFactory.h"
#include "graphics/GdiRenderer.h"
#include "graphics/image/Png.h"
#include "tests/support/TempFolder.h"
#include "tests/text/RftWriter.h"
#include "text/FontRenderer.h"
#include "text/FreeTypeFont.h"
#include "text/RenderedFont.h"
#include "text/SystemFont.h"

namespace {
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The glyph's pixels row by row, for comparing glyphs from different sources.
std::vector<uint8_t> Pixels(const CGlyph& glyph)
{
    std::vector<uint8_t> out;
    // Copies only `bitmapWidth * bytesPerPixel` bytes of each row, skipping any pitch padding, so
    // glyphs whose pitches differ can still compare equal.
    for (int y = 0; y < glyph.bitmapRows; ++y)
        out.insert(out.end(), glyph.bitmap + y * glyph.pitch, glyph.bitmap + y * glyph.pitch + glyph.bitmapWidth * glyph.bytesPerPixel);
    return out;
}

// The whole cell as coverage, ink placed at its offset.
std::vector<uint8_t> Cell(const CGlyph& glyph)
{
    std::vector<uint8_t> out(static_cast<size_t>(glyph.cellWidth) * glyph.cellHeight, 0);
    for (int y = 0; y < glyph.bitmapRows; ++y)
        for (int x = 0; x < glyph.bitmapWidth; ++x)
            out[(glyph.top + y) * glyph.cellWidth + glyph.left + x] =
                glyph.bitmap[y * glyph.pitch + x * glyph.bytesPerPixel + (glyph.bytesPerPixel == 4 ? 3 : 0)];
    return out;
}

class FontSourcesTest : public ::testing::Test {
protected:
    // Each test gets a fresh scratch folder and its own file factory.
    CTempFolder folder;
    std::shared_ptr<CFileFactory> files = std::make_shared<CFileFactory>();
};

TEST_F(FontSourcesTest, FontFileRendersThroughTheFactory)
{
    CFreeTypeFont font(files), twin(files);
    // Open returns true on failure: for a missing file, and for sizes 0, 256 and 10000 of a real
    // file.
    EXPECT_TRUE(font.Open(folder / "missing.ttf", 128, 24, false, false));
    for (int size : {0, 256, 10000}) EXPECT_TRUE(font.Open(rft::gothicFile, 128, size, false, false)) << size;
    ASSERT_FALSE(font.Open(rft::gothicFile, 128, 24, false, false));
    ASSERT_FALSE(twin.Open(rft::gothicFile, 128, 24, false, false));  // shares the bytes
    CGlyph a, b;
    ASSERT_FALSE(font.GetGlyph('A', a));
    ASSERT_FALSE(twin.GetGlyph('A', b));
    // Two fonts opened on the same file draw identical pixels.
    EXPECT_EQ(Pixels(a), Pixels(b));
    EXPECT_EQ(a.cellHeight, 24);
    EXPECT_EQ(a.bytesPerPixel, 1);
    // The ink fits horizontally inside the cell.
    EXPECT_GE(a.cellWidth, a.left + a.bitmapWidth);
    CGlyph g;
    ASSERT_FALSE(font.GetGlyph('g', g));
    EXPECT_GT(g.top + g.bitmapRows, a.top + a.bitmapRows) << "descender below the baseline";
    // A font file reports no underline or strikeout thickness.
    EXPECT_EQ(font.GetUnderlineSize() + font.GetStrikeoutSize(), 0);

    // A file FreeType cannot parse still opens, but has no glyphs.
    folder.Write("cut.ttf", ReadWhole(rft::latinFile).substr(0, 3000));
    folder.Write("noise.ttf", std::string(5000, '\x7F'));
    for (const char* name : {"cut.ttf", "noise.ttf"}) {
        CFreeTypeFont broken(files);
        ASSERT_FALSE(broken.Open(folder / name, 128, 24, false, false)) << name;
        // Opening succeeded, yet every glyph request reports a missing glyph.
        EXPECT_TRUE(broken.GetGlyph('A', a)) << name;
    }
}

TEST_F(FontSourcesTest, SameCharacterInEveryCharsetGivesTheSameGlyph)
{
    // "あ" in Shift_JIS, EUC-JP and UTF-16; then half-width katakana "ｱ".
    const int codes[][3] = {{0x82A0, 0xA4A2, 0x3042}, {0xB1, 0x8EB1, 0xFF71}};
    auto file = std::make_shared<CFreeTypeFont>(files);
    auto system = std::make_shared<CSystemFont>();
    ASSERT_FALSE(file->Open(rft::gothicFile, 128, 24, false, false));
    ASSERT_FALSE(system->Open("IPAGothic", 128, 24, false, false));
    // The font file and the installed face are each checked with the same codes.
    for (CFont* font : {static_cast<CFont*>(file.get()), static_cast<CFont*>(system.get())})
        for (const auto& same : codes) {
            std::vector<uint8_t> first;
            for (int mode = 0; mode < 3; ++mode) {
                font->SetCharset(mode);
                CGlyph glyph;
                ASSERT_FALSE(font->GetGlyph(same[mode], glyph)) << "mode " << mode;
                ASSERT_NE(glyph.bitmap, nullptr);
                // The mode 0 cell is the reference that the codes of modes 1 and 2 must match.
                if (mode == 0) first = Cell(glyph);
                else EXPECT_EQ(Cell(glyph), first) << "mode " << mode << " code " << same[mode];
            }
        }
}

TEST_F(FontSourcesTest, WindowsFaceNamesResolveToInstalledJapaneseFaces)
{
    struct {
        const char* name;
        const char* family;
    } cases[] = {
        {"ＭＳ ゴシック", "IPAGothic"}, {"ms gothic", "IPAGothic"},  {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ 明朝", "IPAMincho"},     {"MS PMincho", "IPAPMincho"}, {"No Such Face", nullptr},
    };
    for (const auto& c : cases) {
        bool bold = false, italic = false;
        CFreeTypeFace found;
        // FindFaceFile turns a face name, full-width, lower-case or English, into a file path;
        // OpenPath returns false on success, so even an unknown name gives a file that opens.
        ASSERT_FALSE(found.OpenPath(CSystemFont::FindFaceFile(c.name, bold, italic).c_str())) << c.name;
        if (c.family) {
            EXPECT_STREQ(found.GetFace()->family_name, c.family) << c.name;
        }
        // Whatever face is found must hold a glyph for U+3042.
        EXPECT_NE(FT_Get_Char_Index(found.GetFace(), 0x3042), 0u) << c.name << " draws no Japanese";
    }

    // The game passes the name in its own charset; unknown and invalid names fall back to a
    // face that still draws Japanese.
    const std::string gothicSjis = CCharset::ConvertLenient("ＭＳ ゴシック", "UTF-8", "CP932");
    // The game's own CP932 bytes, an unknown name and an invalid byte sequence all have to open.
    for (const std::string& name : {gothicSjis, std::string("No Such Face"), std::string("\x82\xFF\x81")}) {
        CSystemFont font;
        font.SetCharset(0);
        ASSERT_FALSE(font.Open(name, 128, 24, false, false)) << name;
        CGlyph glyph;
        // 0x82A0 is the mode 0 code of the kana, as in the charset test above.
        EXPECT_FALSE(font.GetGlyph(0x82A0, glyph)) << name;
        EXPECT_NE(glyph.bitmap, nullptr) << name;
    }
}

TEST_F(FontSourcesTest, InstalledFaceSpacesAndLines)
{
    CSystemFont font;
    font.SetCharset(0);
    // A size of 0 is refused.
    EXPECT_TRUE(font.Open("IPAGothic", 128, 0, false, false));
    ASSERT_FALSE(font.Open("IPAGothic", 128, 24, false, false));
    CGlyph space, wide;
    ASSERT_FALSE(font.GetGlyph(0x20, space));
    ASSERT_FALSE(font.GetGlyph(0x8140, wide));
    // A space comes back with no bitmap: 12 wide for the single-byte space and 24 for the
    // full-width 0x8140 at size 24.
    EXPECT_EQ(space.bitmap, nullptr);
    EXPECT_EQ(space.cellWidth, 12);
    EXPECT_EQ(space.cellHeight, 24);
    EXPECT_EQ(wide.cellWidth, 24);
    EXPECT_TRUE(font.GetGlyph(0xE000, space)) << "a code with no glyph in the face";
    EXPECT_GT(font.GetUnderlineSize(), 0);
    // The underline lies below the strikeout and still inside the 24-row cell.
    EXPECT_GT(font.GetUnderlinePosition(), font.GetStrikeoutPosition());
    EXPECT_LT(font.GetUnderlinePosition(), 24);
}

class RenderedFontTest : public FontSourcesTest {
protected:
    // The gothic face supplies the glyph pictures that the rendered-font files are built from.
    RenderedFontTest() { face.OpenPath(rft::gothicFile); }
    // Each call makes a fresh rendered font over the shared file factory and its own PNG decoder.
    std::shared_ptr<CRenderedFont> Font() { return std::make_shared<CRenderedFont>(files, std::make_shared<CPng>()); }
    CFreeTypeFace face;
};

TEST_F(RenderedFontTest, EveryVersionDrawsTheFixtureGlyphs)
{
    struct {
        const char* signature;
        bool utf8;
        int mode;   // charset mode of the codes
        int kana;   // "あ"
        bool color32;
    } cases[] = {
        {"rft0", false, 0, 0x82A0, false}, {"rft1", false, 0, 0x82A0, false}, {"rft2", false, 0, 0x82A0, true},
        {"rft3", false, 0, 0x82A0, false}, {"rft3", true, 2, 0x3042, true},
    };
    CFreeTypeFace reference;
    ASSERT_FALSE(reference.OpenPath(rft::gothicFile));
    // FreeType renders U+3042 at size 24 on its own baseline as the reference that every version's
    // file must reproduce.
    ASSERT_FALSE(reference.SetCellSize(24));
    CGlyph expected;
    ASSERT_FALSE(reference.Render(0x3042, 24, reference.GetBaseline(), false, false, expected));
    const std::vector<uint8_t> kanaCell = Cell(expected);
    for (const auto& c : cases) {
        // A name such as "Frft3u" keeps the files of different versions apart in the one folder.
        const std::string name = std::string("F") + c.signature + (c.utf8 ? "u" : "");
        const std::string header = std::string("[FONT]\nUNDERSCORE_SIZE=2\nUNDERSCORE_POSITION=21\nSTRIKEOUT_SIZE=1\n"
                                               "STRIKEOUT_POSITION=12\nCOLOR_32=") + (c.color32 ? "1" : "0") + (c.utf8 ? "\nCHARSET=UTF-8\n" : "\n");
        // The file is named for size 24, and the entry for 'B' is an empty picture.
        folder.Write(name + "_24.rft", rft::Build(c.signature, c.utf8,
                                                  {{'A', rft::GlyphPng(face, 'A', 24, c.color32)},
                                                   {c.kana, rft::GlyphPng(face, 0x3042, 24, c.color32)}, {'B', ""}},
                                                  header));
        auto font = Font();
        font->SetCharset(c.mode);
        // The font is opened by its base name and looks for "<name>_<size>.rft", so asking for
        // size 25 finds no file.
        EXPECT_TRUE(font->Open(folder / name, 128, 25, false, false)) << "no file for another size";
        ASSERT_FALSE(font->Open(folder / name, 128, 24, false, false)) << name;
        CGlyph glyph;
        ASSERT_FALSE(font->GetGlyph(c.kana, glyph)) << name;
        // With COLOR_32 set the glyph keeps four bytes per pixel; without it, one.
        EXPECT_EQ(glyph.bytesPerPixel, c.color32 ? 4 : 1) << name;
        EXPECT_EQ(glyph.cellHeight, 24);
        EXPECT_EQ(Cell(glyph), kanaCell) << name;
        if (c.color32) {
            EXPECT_EQ(glyph.bitmap[glyph.pitch * 12 + 12 * 4 + 2], 0xFF) << "own red kept";
        }
        EXPECT_TRUE(font->GetGlyph('B', glyph)) << "an empty entry is a missing glyph";
        // No space entry is in the file, yet the full-width space of the mode still yields a
        // 24-wide blank cell.
        ASSERT_FALSE(font->GetGlyph(c.mode == 0 ? 0x8140 : 0x3000, glyph)) << "empty entry of a space";
        EXPECT_EQ(glyph.cellWidth, 24);
        // 'C' has no entry at all, unlike 'B', whose entry is empty; both report missing glyphs.
        EXPECT_TRUE(font->GetGlyph('C', glyph)) << "no picture";
        ASSERT_FALSE(font->GetGlyph(0x20, glyph));
        EXPECT_EQ(glyph.cellWidth, 12);
        ASSERT_FALSE(font->GetGlyph(0x3000, glyph));
        EXPECT_EQ(glyph.cellWidth, 24);
        // Only "rft3" files take the line sizes and positions from the header; the older versions
        // report 0.
        const bool header3 = std::string(c.signature) == "rft3";
        EXPECT_EQ(font->GetUnderlineSize(), header3 ? 2 : 0) << name;
        EXPECT_EQ(font->GetStrikeoutPosition(), header3 ? 12 : 0) << name;
    }
}

TEST_F(RenderedFontTest, BrokenEntriesAreMissingGlyphs)
{
    std::string huge = rft::GlyphPng(face, 'A', 24, false);
    // The PNG header claims a picture of 60000 x 60000 pixels.
    for (int i = 0; i < 2; ++i) rft::Put32(huge, 16 + 4 * i, 0x60EA0000u);
    const std::string colour = rft::GlyphPng(face, 'A', 24, true);
    // 'A' is a good picture, 'B' claims the huge size, 'C' is cut to 60 bytes, 'D' is a colour
    // picture and 'E' is plain text.
    folder.Write("Bad_24.rft", rft::Build("rft1", false,
                                          {{'A', rft::GlyphPng(face, 'A', 24, false)}, {'B', huge},
                                           {'C', rft::GlyphPng(face, 'A', 24, false).substr(0, 60)}, {'D', colour},
                                           {'E', "not a picture"}}));
    auto font = Font();
    // The file opens as a whole, even though most of its entries are broken.
    ASSERT_FALSE(font->Open(folder / "Bad", 128, 24, false, false));
    CGlyph glyph;
    EXPECT_FALSE(font->GetGlyph('A', glyph));
    for (int code : {'B', 'C', 'D', 'E'}) EXPECT_TRUE(font->GetGlyph(code, glyph)) << static_cast<char>(code);

    // A picture larger than an atlas page is drawn as nothing.
    auto big = std::make_shared<CSurface>();
    big->Create(600, 24, ISurface::BITS_8, 0);
    big->Clear();
    CPng::CBuffer wide;
    CPng().Save(big, wide, 1);
    folder.Write("Wide_24.rft", rft::Build("rft1", false, {{'A', std::string(wide.data.begin(), wide.data.end())}}));
    // The wide picture decodes, so it is the renderer that turns it into an empty result rather
    // than the font refusing it.
    CFontRenderer renderer({Font()}, std::make_shared<CGdiRenderer>());
    ASSERT_FALSE(renderer.SetFont(folder / "Wide", 128, 24, false, false, false, false));
    EXPECT_TRUE(renderer.RenderGlyph('A', 0, 0, 0).IsEmpty());
}

TEST_F(FontSourcesTest, ChainPrefersFontFileThenRenderedFileThenInstalledFace)
{
    CFreeTypeFace face;
    ASSERT_FALSE(face.OpenPath(rft::gothicFile));
    auto file = std::make_shared<CFreeTypeFont>(files);
    auto rendered = std::make_shared<CRenderedFont>(files, std::make_shared<CPng>());
    auto system = std::make_shared<CSystemFont>();
    CFontRenderer renderer({file, rendered, system}, std::make_shared<CGdiRenderer>());
    const std::string face1 = folder / "Face";
    // Only the rendered file "Face_24.rft" exists at first, so the font file source refuses the
    // face and the rendered font takes it.
    folder.Write("Face_24.rft", rft::Build("rft1", false, {{'A', rft::GlyphPng(face, 'A', 24, false)}}));
    ASSERT_FALSE(renderer.SetFont(face1, 128, 24, false, false, false, false));
    EXPECT_EQ(renderer.GetCurrentFont(), rendered);
    // Writing a real font file under the face name itself lets the first font of the chain take
    // over.
    folder.Write("Face", ReadWhole(rft::latinFile));
    ASSERT_FALSE(renderer.SetFont(face1, 128, 24, false, false, false, false));
    EXPECT_EQ(renderer.GetCurrentFont(), file);
    // Neither kind of file exists for "Other", so only the installed faces accept it.
    ASSERT_FALSE(renderer.SetFont(folder / "Other", 128, 24, false, false, false, false));
    EXPECT_EQ(renderer.GetCurrentFont(), system);
}
}
