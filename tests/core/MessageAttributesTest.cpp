// Message tag attributes read without a layer: characters of mixed text, the effect
// descriptions of scetween, and the click-wait glyph settings as save data holds them.
#include <gtest/gtest.h>

#include <cstring>

#include "files/Memory.h"
#include "save/Serializer.h"
#include "script/core/GlyphInfo.h"
#include "script/core/MessageAttributes.h"

TEST(MessageAttributesTest, CharactersStayWholeInEachCharset)
{
    using Chars = std::vector<std::string>;
    // With charset 2, 「 and 」 each come out as one element, followed by the single a.
    EXPECT_EQ(MessageAttributes::SplitCharacters("「」a", 2), (Chars{"「", "」", "a"}));
    // Shift_JIS: 「 is 81 75; a lead byte cut off at the end stands alone.
    EXPECT_EQ(MessageAttributes::SplitCharacters("\x81\x75x\x81", 0), (Chars{"\x81\x75", "x", "\x81"}));
    // Empty text yields an empty list rather than one empty string.
    EXPECT_EQ(MessageAttributes::SplitCharacters("", 2), Chars{});
}

TEST(MessageAttributesTest, EffectDescriptions)
{
    // One expected reading per scetween attribute set; param is the numeric code ParseEffect gives
    // the param name.
    struct CCase {
        CAttributes attributes;
        int param;
        bool entire;
        int ease;
        int diff, time, delay;
        bool random, out;
    };
    // Traced from the rows: time wins over msec (5, not 9) and msec counts only without time; an
    // entirexscale diff goes through PercentToFixed, 150 → 98304, while alpha keeps -255; an
    // oversized diff clamps to INT32_MAX; an absent or unknown ease gives 31 and none gives 0;
    // randomdelay with an empty value is on but "0" is off; out, hide and backlog_down_out set
    // out; a bare entire gives 6 without setting entire.
    const CCase cases[] = {
        {{{"type", "in"}, {"param", "alpha"}, {"diff", "-255"}, {"time", "300"}, {"delay", "30"}}, 2, false, 31, -255, 300, 30, false, false},
        {{{"type", "out"}, {"param", "entirexscale"}, {"diff", "150"}, {"ease", "easeout_quad"}, {"msec", "9"}}, 3, true, 2, 98304, 9, 0, false, true},
        {{{"type", "show"}, {"param", "rotate"}, {"ease", "none"}, {"time", "5"}, {"msec", "9"}, {"randomdelay", ""}}, 5, false, 0, 0, 5, 0, true, false},
        {{{"type", "hide"}, {"param", "size"}, {"ease", "wobble"}, {"randomdelay", "0"}}, 6, false, 31, 0, 0, 0, false, true},
        {{{"type", "backlog_up_in"}, {"param", "entiretop"}, {"diff", "99999999999"}}, 1, true, 31, INT32_MAX, 0, 0, false, false},
        {{{"type", "backlog_down_out"}, {"param", "entire"}}, 6, false, 31, 0, 0, 0, false, true},
    };
    for (const CCase& c : cases) {
        const CTextLayer::CTweenInfo effect = MessageAttributes::ParseEffect(CScriptBlock("scetween", c.attributes, 1));
        const std::string label = c.attributes.find("param")->second;
        EXPECT_EQ(effect.param, c.param) << label;
        EXPECT_EQ(effect.entire, c.entire) << label;
        EXPECT_EQ(effect.ease, c.ease) << label;
        EXPECT_EQ(effect.diff, c.diff) << label;
        EXPECT_EQ(effect.time, c.time) << label;
        EXPECT_EQ(effect.delay, c.delay) << label;
        EXPECT_EQ(effect.randomDelay, c.random) << label;
        EXPECT_EQ(effect.out, c.out) << label;
        // None of these attribute sets yields a repeat other than 0.
        EXPECT_EQ(effect.repeat, 0) << label;
    }
    // hide sits at index 3 of the layer list, which has no backlog types, while backlog_up_out
    // sits at index 3 of the backlog list.
    EXPECT_EQ(MessageAttributes::LayerListIndex("hide"), 3);
    EXPECT_EQ(MessageAttributes::LayerListIndex("backlog_up_in"), -1);
    EXPECT_EQ(MessageAttributes::BacklogListIndex("backlog_up_out"), 3);
}

TEST(GlyphInfoTest, WritesKeysOneToNineInOrderAndReadsThemBack)
{
    CGlyphInfo glyph;
    glyph.homing = true;
    glyph.hasGlyph = true;
    glyph.glyphLayer = "g";
    glyph.pageGlyphLayer = "pg";
    glyph.glyphX = 3;
    glyph.glyphY = -4;
    glyph.pageGlyphX = 5;
    glyph.pageGlyphY = 6;
    CSerializer writer;
    glyph.Serialize(writer);
    CMemoryPtr block = writer.GetBlock();
    const uint8_t values[] = {1, 1, 0, 1, 0, 0, 0, 'g', 2, 0, 0, 0, 'p', 'g', 3, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF,
                              5, 0, 0, 0, 6, 0, 0, 0};
    // The written values start after a fixed part of 4 plus 9 times 8 bytes, so both the size
    // check and the memcmp skip it.
    const uint32_t table = 4 + 9 * 8;
    ASSERT_EQ(block->GetSize(), table + sizeof(values));
    EXPECT_EQ(std::memcmp(block->GetData() + table, values, sizeof(values)), 0) << "values in key order";

    CGlyphInfo read;
    CSerializer reader;
    reader.SetBlock(block);
    read.Deserialize(reader);
    // hasPageGlyph was never set on the source, so it reads back false beside the two flags that
    // were.
    EXPECT_TRUE(read.homing && read.hasGlyph && !read.hasPageGlyph);
    EXPECT_EQ(read.glyphLayer, "g");
    EXPECT_EQ(read.pageGlyphLayer, "pg");
    EXPECT_EQ(read.glyphY, -4);
    EXPECT_EQ(read.pageGlyphY, 6);
}
