// Line breaking and placement, one table: each row prints pieces into a layer of known glyph
// widths (size 24: kana 24 wide, ASCII 12; ruby size 8: kana 8 wide; a block is 32 tall with
// the base row at y 8) and lists where every character ends up, worked out by hand.
#include <gtest/gtest.h>

#include <functional>

#include "display/ILayer.h"
#include "graphics/Surface.h"
#include "tests/text/TextLayerFixture.h"

namespace {

using namespace textlayer_test;
using CProperty = CTextLayer::CProperty;

// A piece is printed with Print, or with AddBlock when it has ruby; "\f" clears the page.
struct CPiece {
    // Text in the layer's UTF-8; "\f" alone stands for a page clear.
    std::string base;
    // Ruby over the whole base; empty sends the piece through Print.
    std::string ruby;
};

struct CLayoutCase {
    const char* name;
    // Changes made to the fresh layer's default property, such as the width in pixels.
    std::function<void(CProperty&)> settings;
    std::vector<CPiece> pieces;
    // Positive results count every character on the page, ruby included: the first ruby row gives
    // 1 base + 5 ruby + あ = 7; -1 is too wide or too tall, -2 a full layer.
    int32_t lastResult;  // the result of the last piece
    // The Dump text after the last piece; refused text never shows in it.
    std::string expected;
};

void Width(CProperty& p, int32_t w) { p.width = w; }

// Given to SetIndent: inside 「, wrapped and broken lines start under the first character after it,
// x 48 in the three-wrap row, and a page clear keeps that place.
const std::map<std::string, std::string> quoteBrackets = {{"「", "」"}};

TEST(TextLayerLayoutTest, Table)
{
    // Worked numbers: right align puts two 24-wide kana at 100 − 48 = 52, centre at half that, 26;
    // equalize shares the spare 100 − 72 = 28 between two gaps, 14 each, giving 0, 38, 76. Five
    // 8-wide ruby kana are 40 wide, so 漢 sits at (40 − 24) / 2 = 8; 漢字 is 48 wide, so じ sits at
    // (48 − 8) / 2 = 20.
    const CLayoutCase cases[] = {
        {"head-prohibited comma hangs past the edge", [](CProperty& p) { Width(p, 72); }, {{"あいう、え"}}, 5,
         "あ(0,8) い(24,8) う(48,8) 、(72,8) / え(0,40)"},
        {"without hanging the last character comes down with the comma",
         [](CProperty& p) { Width(p, 72); p.hung = false; }, {{"あいう、え"}}, 5,
         "あ(0,8) い(24,8) / う(0,40) 、(24,40) え(48,40)"},
        {"a second comma cannot hang: both come down with the character before",
         [](CProperty& p) { Width(p, 72); }, {{"あいう、。"}}, 5,
         "あ(0,8) い(24,8) / う(0,40) 、(24,40) 。(48,40)"},
        {"an opening bracket at the line end goes down with the next character", [](CProperty& p) { Width(p, 72); },
         {{"あい「う」"}}, 5, "あ(0,8) い(24,8) / 「(0,40) う(24,40) 」(48,40)"},
        {"a Latin run stays whole", [](CProperty& p) { Width(p, 72); }, {{"ab cdefgh"}}, 9,
         "a(0,8) b(12,8)  (24,8) / c(0,40) d(12,40) e(24,40) f(36,40) g(48,40) h(60,40)"},
        {"digits break anywhere", [](CProperty& p) { Width(p, 72); }, {{"1234567"}}, 7,
         "1(0,8) 2(12,8) 3(24,8) 4(36,8) 5(48,8) 6(60,8) / 7(0,40)"},
        {"a Latin run wider than the line is refused", [](CProperty& p) { Width(p, 72); },
         {{"あ"}, {"abcdefghijklm"}}, -1, "あ(0,8)"},
        {"ruby wider than its base: the base is centred under it", [](CProperty&) {},
         {{"漢", "かんじかな"}, {"あ"}}, 7,
         "漢(8,8) ^か(0,0) ^ん(8,0) ^じ(16,0) ^か(24,0) ^な(32,0) あ(40,8)"},
        {"base wider than its ruby: the ruby is centred over it", [](CProperty&) {}, {{"漢字", "じ"}}, 3,
         "漢(0,8) 字(24,8) ^じ(20,0)"},
        {"ruby spacing and kerning", [](CProperty& p) { p.spaceTop = 2; p.spaceMiddle = 3; p.kerning = 2; },
         {{"漢字", "かん"}}, 4, "漢(0,13) 字(26,13) ^か(11,2) ^ん(30,2)"},
        {"indentation inside brackets over three wraps", [](CProperty& p) { Width(p, 96); },
         {{"あ「いうえおかきく」け"}}, 11,
         "あ(0,8) 「(24,8) い(48,8) う(72,8) / え(48,40) お(72,40) / か(48,72) き(72,72) / く(48,104) 」(72,104) / "
         "け(0,136)"},
        {"an explicit line break keeps the indentation", [](CProperty& p) { Width(p, 96); },
         {{"「あ\nい」う"}}, 5, "「(0,8) あ(24,8) / い(24,40) 」(48,40) う(72,40)"},
        {"a page clear keeps the indentation", [](CProperty& p) { Width(p, 96); }, {{"「あ"}, {"\f"}, {"い"}}, 1,
         "い(24,8)"},
        {"align right", [](CProperty& p) { Width(p, 100); p.align = CProperty::ALIGN_RIGHT; }, {{"あい"}}, 2,
         "あ(52,8) い(76,8)"},
        {"align center", [](CProperty& p) { Width(p, 100); p.align = CProperty::ALIGN_CENTER; }, {{"あい"}}, 2,
         "あ(26,8) い(50,8)"},
        {"equalize spreads the blocks", [](CProperty& p) { Width(p, 100); p.align = CProperty::ALIGN_EQUALIZE; },
         {{"あいう"}}, 3, "あ(0,8) い(38,8) う(76,8)"},
        {"equalize with one block is left", [](CProperty& p) { Width(p, 100); p.align = CProperty::ALIGN_EQUALIZE; },
         {{"あ"}}, 1, "あ(0,8)"},
        {"an empty line takes the default height", [](CProperty&) {}, {{"あ\n\nい"}}, 2, "あ(0,8) / / い(0,72)"},
        {"shadow and outline make the block taller and glyphs wider",
         [](CProperty& p) { p.style = CProperty::STYLE_SHADOW | CProperty::STYLE_OUTLINE; }, {{"あい"}}, 2,
         "あ(0,11) い(27,11)"},
        {"a block taller than the layer can never fit", [](CProperty& p) { p.height = 31; }, {{"あ"}}, -1, ""},
        {"the layer is full: the block that does not fit is refused", [](CProperty& p) { Width(p, 48); p.height = 64; },
         {{"あいうえお"}}, -2, "あ(0,8) い(24,8) / う(0,40) え(24,40)"},
    };
    for (const CLayoutCase& c : cases) {
        // Names the row in any failure message from this pass.
        SCOPED_TRACE(c.name);
        // A fresh layer per row keeps lines, indentation and counts from carrying over to the next
        // row.
        auto layer = MakeLayer();
        CProperty property = layer->GetProperty();
        c.settings(property);
        // Set before any printing, so every piece is laid out with the row's settings.
        layer->SetProperty(property);
        layer->SetIndent(quoteBrackets, 0, false);
        int32_t result = 0;
        for (const CPiece& piece : c.pieces) {
            // A clear leaves result alone, so the row's result comes from the last printed piece:
            // 1 for い in the page-clear row.
            if (piece.base == "\f") layer->Clear();
            else if (piece.ruby.empty()) result = layer->Print(piece.base.c_str());
            else result = layer->AddBlock(piece.base, piece.ruby);
        }
        EXPECT_EQ(result, c.lastResult);
        // Dump runs UpdateLayout itself, so the lines are placed before positions are read.
        EXPECT_EQ(Dump(*layer), c.expected);
    }
}

// The stop position names the token that failed, and a refused block leaves the count alone.
TEST(TextLayerLayoutTest, FailuresStopAtTheToken)
{
    auto layer = MakeLayer();
    CProperty property = layer->GetProperty();
    // 48 wide and 32 tall: two kana on a single line, with no room for a second line.
    property.width = 48;
    property.height = 32;
    layer->SetProperty(property);
    const char* text = "あいう";
    const char* stop = nullptr;
    EXPECT_EQ(layer->Print(text, stop), CTextLayer::PRINT_FULL);
    // stop points at the token that did not fit, the third kana, and the two before it stay.
    EXPECT_STREQ(stop, "う");
    EXPECT_EQ(layer->GetCharacterCount(), 2);
    const char* wide = "xabcdefghij";
    // The ten-letter run is 10 × 12 = 120 wide against 48, so it is refused as one token.
    EXPECT_EQ(layer->Print(wide + 1, stop), CTextLayer::PRINT_TOO_WIDE);
    // Compared as pointers: stop must be the run's first byte inside the caller's buffer.
    EXPECT_EQ(stop, wide + 1);
    EXPECT_EQ(layer->GetCharacterCount(), 2);
}

}

namespace {

// The click-wait glyph stands after the last character, at the start of the next line when it
// does not fit (without hanging), and on an empty line at its start.
TEST(TextLayerLayoutTest, ClickWaitGlyphPlace)
{
    auto renderer = std::make_shared<CGdiRenderer>();
    std::shared_ptr<ISurface> picture = renderer->CreateSurface();
    // Create returns false on success.
    ASSERT_FALSE(picture->Create(10, 10, ISurface::BITS_32, 0));
    std::shared_ptr<ILayer> glyph = renderer->CreateLayer();
    glyph->SetSurface(picture);

    auto layer = MakeLayer(renderer);
    CProperty property = layer->GetProperty();
    property.width = 72;
    property.hung = false;
    layer->SetProperty(property);
    layer->SetGlyph(glyph);
    // On an empty page the glyph is attached to the line itself.
    EXPECT_EQ(layer->GetLines()[0]->attached, glyph);

    layer->Print("あい");
    layer->SetGlyph(glyph);
    EXPECT_EQ(layer->GetLines()[0]->attached, nullptr) << "taken off where it was";
    const auto& blocks = layer->GetLines()[0]->blocks;
    // Once there is text it is attached to the last block, い.
    EXPECT_EQ(blocks[1]->attached, glyph);
    EXPECT_EQ(blocks[1]->attachedX, 24);
    EXPECT_EQ(blocks[1]->attachedY, 0);

    // あいう fill the 72 width exactly, and with hung off the glyph cannot stand past the edge.
    layer->Print("う");
    layer->SetGlyph(glyph);
    EXPECT_EQ(blocks[2]->attached, nullptr);
    EXPECT_EQ(blocks[0]->attached, glyph);
    EXPECT_EQ(blocks[0]->attachedX, 0);
    // So it goes to the start of the next line, 32 down, one block's height, held by the first
    // block.
    EXPECT_EQ(blocks[0]->attachedY, 32);

    // nullptr takes the glyph off without placing it anywhere.
    layer->SetGlyph(nullptr);
    EXPECT_EQ(blocks[0]->attached, nullptr);
}

}
