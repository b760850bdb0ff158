// The layer command record and the attribute readings of the layer tags.
#include <gtest/gtest.h>

#include "script/core/LayerAttributes.h"
#include "script/core/LayerRecord.h"

namespace {
// Wraps a name and attributes into a CScriptBlock with a fixed third argument of 1, so the cases
// below only spell out tags and attributes.
CScriptBlock Block(const std::string& name, CAttributes attributes)
{
    return CScriptBlock(name, std::move(attributes), 1);
}
}

TEST(LayerRecordTest, LycRestartsAndPropertiesMergeIntoTheFirstLyprop)
{
    CLayerRecord record;
    record.Append("a", Block("lyevent", {{"id", "a"}}));
    // Start drops what was appended before it, so the lyevent from the line above is gone and lyc
    // comes first of the three blocks.
    record.Start("a", Block("lyc", {{"id", "a"}, {"file", "x"}}));
    record.MergeProperties("a", Block("lyprop", {{"id", "a"}, {"left", "1"}, {"top", "2"}}));
    record.Append("a", Block("setonclick", {{"id", "a"}}));
    // The second lyprop is folded into the first, which keeps its slot ahead of setonclick: left
    // is overwritten with 5, top keeps 2 and alpha is added.
    record.MergeProperties("a", Block("lyprop", {{"id", "a"}, {"left", "5"}, {"alpha", "9"}}));
    const CLayerRecord::CBlocks* blocks = record.Find("a");
    ASSERT_NE(blocks, nullptr);
    ASSERT_EQ(blocks->size(), 3u);
    EXPECT_EQ((*blocks)[0].GetName(), "lyc");
    const CScriptBlock& merged = (*blocks)[1];
    EXPECT_EQ(merged.GetName(), "lyprop");
    EXPECT_EQ(merged.Get("left"), "5");
    EXPECT_EQ(merged.Get("top"), "2");
    EXPECT_EQ(merged.Get("alpha"), "9");
    EXPECT_EQ((*blocks)[2].GetName(), "setonclick");
    // Once removed, the id reads as absent (nullptr), not as an empty list.
    record.Remove("a");
    EXPECT_EQ(record.Find("a"), nullptr);
}

TEST(LayerAttributesTest, PercentToFixed)
{
    // PercentToFixed scales by 65536/100 and truncates toward zero: 1 gives 655.36 → 655, and -101
    // gives -66191.36 → -66191, not -66192.
    const std::pair<int32_t, int32_t> cases[] = {
        {100, 65536}, {150, 98304}, {-50, -32768}, {0, 0}, {1, 655}, {-101, -66191},
    };
    for (const auto& [percent, fixed] : cases) EXPECT_EQ(LayerAttributes::PercentToFixed(percent), fixed) << percent;
}

TEST(LayerAttributesTest, ColorsAndNumbers)
{
    // Six digits, eight with alpha, and a # or 0x prefix parse; empty text, more than eight
    // digits, a non-hex digit or a bare # fail.
    const std::pair<const char*, int64_t> colors[] = {
        {"ff0000", 0xff0000}, {"80FF0000", 0x80ff0000}, {"#0a0b0c", 0x0a0b0c}, {"0x12", 0x12},
        {"", -1}, {"12345678a", -1}, {"ggg", -1}, {"#", -1},
    };
    for (const auto& [text, expected] : colors) {
        // ParseColor returns true on failure; color starts at 7 and is checked only where the text
        // parses.
        uint32_t color = 7;
        const bool failed = LayerAttributes::ParseColor(text, color);
        EXPECT_EQ(failed, expected < 0) << text;
        if (expected >= 0) {
            EXPECT_EQ(color, static_cast<uint32_t>(expected)) << text;
        }
    }
    // ToInt reads the leading digits and stops at the first other character, clamps overflow to
    // INT32_MAX, and gives 0 when no digit leads.
    EXPECT_EQ(LayerAttributes::ToInt("-12abc"), -12);
    EXPECT_EQ(LayerAttributes::ToInt("99999999999"), INT32_MAX);
    EXPECT_EQ(LayerAttributes::ToInt("x"), 0);
}
