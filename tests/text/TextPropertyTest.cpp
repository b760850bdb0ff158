// The text settings: the keyed form of CFontProperty (order and widths of its values, and a
// round trip), the attribute parser of the font tags and the text form of the variable functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "files/Memory.h"
#include "save/Serializer.h"
#include "text/FontProperty.h"

namespace {

using CProperty = CTextLayer::CProperty;

// Assembles a little-endian 32-bit value from four bytes. The top byte is cast to uint32_t before
// the shift by 24, so a byte above 0x7F does not shift into the sign bit of int.
uint32_t Word(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Gives every field a set value, so a swapped or dropped field changes the encoded bytes or the
// text form. The scales are fixed point with 65536 as 1.0, and the text form shows them in
// percent: 98304 becomes 150, 32768 becomes 50 and 131072 becomes 200.
CFontProperty Unusual()
{
    CFontProperty p;
    p.left = -3;
    p.top = 4;
    p.width = 500;
    p.height = 300;
    p.entireAnchorX = 7;
    p.entireAnchorY = 8;
    p.anchorCenter = false;
    p.entireAlpha = 200;
    p.entireXScale = 98304;
    p.entireYScale = 32768;
    p.entireRotate = 45;
    p.layerMode = 4;
    p.visible = false;
    p.alpha = 100;
    p.xScale = 131072;
    // 65537 is one step above 1.0. The text form shows 100 for it, so the percentage drops that
    // fraction.
    p.yScale = 65537;
    p.rotate = -30;
    p.face = "face";
    p.rubyFace = "ruby face";
    p.size = 200;
    p.rubySize = 12;
    p.spaceTop = 1;
    p.spaceMiddle = 2;
    p.spaceBottom = 3;
    p.kerning = -1;
    p.rubyKerning = 5;
    p.color = 0x123456;
    p.shadowColor = 0xABCDEF;
    p.outlineColor = 0xFF0000;
    p.align = 3;
    // 0x7F sets seven style bits, and the text form lists seven style names for it.
    p.style = 0x7F;
    p.vertical = true;
    p.hung = false;
    return p;
}

// The block starts with a 32-bit count. A table follows with one 8-byte entry per value: the key
// first, then the value's offset in the block. Sorting the entries by offset recovers the order in
// which the values were written, and the gap between two neighbouring offsets gives each value's
// width.
TEST(TextPropertyTest, KeyedFormOrderWidthsAndRoundTrip)
{
    CSerializer writer;
    Unusual().Serialize(writer);
    CMemoryPtr block = writer.GetBlock();
    const uint8_t* bytes = block->GetData();
    const uint32_t count = Word(bytes);
    std::vector<std::pair<uint32_t, uint32_t>> byOffset;  // offset, key
    // Entry i starts at byte 4 + 8i. Its key is at that position and its offset is 4 bytes later;
    // the pair is stored offset first so the sort orders by offset.
    for (uint32_t i = 0; i < count; ++i) byOffset.push_back({Word(bytes + 4 + i * 8 + 4), Word(bytes + 4 + i * 8)});
    std::sort(byOffset.begin(), byOffset.end());
    // There are 33 keys, one for each field that Unusual sets. Keys 1 and 2, the strings, are
    // written after key 19, and keys 33 and 34 come between 24 and 25.
    const std::vector<uint32_t> order = {3,  4,  5,  6,  10, 7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19,
                                         1,  2,  20, 21, 22, 23, 24, 33, 34, 25, 26, 27, 28, 29, 30, 31};
    ASSERT_EQ(byOffset.size(), order.size());
    const std::map<uint32_t, uint32_t> oneByte = {{9, 1}, {15, 1}, {20, 1}, {21, 1}, {30, 1}, {31, 1}};
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(byOffset[i].second, order[i]) << "value " << i;
        // This treats the values as contiguous, with the last value running to the end of the
        // block. A gap or trailing data would make the widths fail.
        const uint32_t end = i + 1 < order.size() ? byOffset[i + 1].first : block->GetSize();
        const uint32_t key = byOffset[i].second;
        // The two strings are skipped because their widths depend on how text is encoded, not on a
        // fixed type.
        if (key == 1 || key == 2) continue;  // strings
        // Six keys take one byte each and every other number takes four.
        EXPECT_EQ(end - byOffset[i].first, oneByte.count(key) ? 1u : 4u) << "key " << key;
    }

    CSerializer reader;
    reader.SetBlock(block);
    CFontProperty back;
    // Decoding and then encoding again must give the very same bytes. That proves every field
    // survives in the same key order and width.
    back.Deserialize(reader);
    CSerializer again;
    back.Serialize(again);
    CMemoryPtr second = again.GetBlock();
    ASSERT_EQ(second->GetSize(), block->GetSize());
    EXPECT_TRUE(std::equal(bytes, bytes + block->GetSize(), second->GetData()));
    EXPECT_EQ(back.face, "face");
    EXPECT_EQ(back.rubyFace, "ruby face");
    EXPECT_EQ(back.size, 200);
}

TEST(TextPropertyTest, AttributeParser)
{
    CProperty p;
    ApplyTextAttributes(p, std::map<std::string, std::string>{
                               {"size", "30"}, {"color", "ff8000"}, {"xscale", "150"}, {"entireyscale", "33"},
                               {"layermode", "multiply"}, {"align", "right"}, {"hung", "0"}, {"anchorcenter", "7"},
                               {"style", "bold,outline_shadow,nonsense"}, {"face", "IPAGothic"}, {"unknown", "1"}});
    EXPECT_EQ(p.size, 30);
    EXPECT_EQ(p.color, 0xFF8000u);
    EXPECT_EQ(p.xScale, 98304);
    EXPECT_EQ(p.entireYScale, 33 * 65536 / 100);
    EXPECT_EQ(p.layerMode, 2);
    EXPECT_EQ(p.align, CProperty::ALIGN_RIGHT);
    EXPECT_FALSE(p.hung);
    EXPECT_TRUE(p.anchorCenter);
    EXPECT_EQ(p.style, CProperty::STYLE_BOLD | CProperty::STYLE_OUTLINE | CProperty::STYLE_SHADOW);
    EXPECT_EQ(p.face, "IPAGothic");

    // Unknown words leave enumerations alone; a given empty style list clears the set.
    ApplyTextAttributes(p, std::map<std::string, std::string>{{"align", "middle"}, {"layermode", "burn"}, {"style", ""}});
    EXPECT_EQ(p.align, CProperty::ALIGN_RIGHT);
    EXPECT_EQ(p.layerMode, 2);
    EXPECT_EQ(p.style, 0);
    // Unlike the map form, the single-attribute call reports an unknown name by returning false.
    EXPECT_FALSE(ApplyTextAttribute(p, "colour", "0"));
}

TEST(TextPropertyTest, TextForm)
{
    CProperty p;
    // The text form starts with "font" and continues with name/value pairs. Colours appear in
    // uppercase hex with 0x, booleans as 0 or 1, and enumerations by name. The style names are
    // joined with commas escaped by a backslash, so they stay one value inside the outer comma
    // list.
    EXPECT_EQ(FormatTextProperty(Unusual()),
              "font,left,-3,top,4,width,500,height,300,entirealpha,200,entireanchorx,7,entireanchory,8,"
              "entirerotate,45,alpha,100,rotate,-30,size,200,rubysize,12,spacetop,1,spacemiddle,2,spacebottom,3,"
              "kerning,-1,rubykerning,5,entirexscale,150,entireyscale,50,xscale,200,yscale,100,"
              "color,0x123456,shadowcolor,0xABCDEF,outlinecolor,0xFF0000,face,face,rubyface,ruby face,"
              "anchorcenter,0,visible,0,vertical,1,hung,0,layermode,screen,align,equalize,"
              "style,single\\,shadow\\,outline\\,bold\\,italic\\,underline\\,strikeout");
    p.face = p.rubyFace = "f";
    const std::string plain = FormatTextProperty(p);
    // Zero prints as 0x0, so colour values are not padded to six digits.
    EXPECT_NE(plain.find(",color,0xFFFFFF,shadowcolor,0x0,"), std::string::npos) << plain;
    // An empty style set leaves nothing after the final "style," rather than dropping the pair.
    EXPECT_TRUE(plain.ends_with(",hung,1,layermode,normal,align,left,style,")) << plain;
}

}
