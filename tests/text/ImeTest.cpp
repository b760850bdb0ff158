// Typing into a message layer: the composition shown underlined before the cursor until it is
// committed, and the keys that belong to the input method while it composes.
#include <gtest/gtest.h>

#include "tests/text/TextLayerFixture.h"
#include "text/Ime.h"

namespace {

// Each block of the layer's first line: its text and whether it is underlined.
std::vector<std::pair<std::string, bool>> Blocks(const CTextLayer& layer)
{
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& block : layer.GetLines()[0]->blocks) {
        std::string text;
        for (const auto& c : block->baseChars) text += textlayer_test::Utf8(c->code);
        out.emplace_back(text, (block->style & CTextLayer::CProperty::STYLE_UNDERLINE) != 0);
    }
    return out;
}

}

TEST(Ime, CompositionIsUnderlinedUntilCommitted)
{
    auto layer = textlayer_test::MakeLayer();
    CIme ime;
    std::string reported;
    ime.SetChangeCallback([&](const std::string& text) { reported = text; });
    ime.Start(layer, "a");
    ime.OnComposition("\xE3\x81\x8B");   // か
    using B = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(Blocks(*layer), (B{{"a", false}, {"\xE3\x81\x8B", true}, {"_", false}}));
    // While composing, Backspace and Return are the input method's.
    ime.OnKey(8, false);
    ime.OnKey(13, false);
    EXPECT_FALSE(ime.IsFinished());
    EXPECT_EQ(reported, "a");
    ime.OnText("\xE3\x81\x8B");
    EXPECT_EQ(Blocks(*layer), (B{{"a", false}, {"\xE3\x81\x8B", false}, {"_", false}}));
    EXPECT_EQ(reported, "a\xE3\x81\x8B");
    ime.OnKey(8, false);
    EXPECT_EQ(ime.GetText(), "a");
}
