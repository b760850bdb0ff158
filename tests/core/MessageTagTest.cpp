// The message tags on a software stage: the layer registry and chgmsg, the font stack, ruby,
// links, page records, and the click-wait glyph.
#include <gtest/gtest.h>

#include "display/Stage.h"
#include "display/TweenRegistry.h"
#include "display/VelmoraLayer.h"
#include "platform/headless/HeadlessWindow.h"
#include "script/core/MessageState.h"
#include "tests/core/CoreHarness.h"

namespace {

// A game on a 96x40 software stage.
class CMessageGame : public CStageGame {
public:
    // Every game here runs on a 96 by 40 stage; Stage, State and Layer read the core's stage and
    // message state, and Layer("") is the default message layer.
    explicit CMessageGame(const std::string& script) : CStageGame(script, 96, 40) {}
    CStage& Stage() { return *harness.core.GetStage(); }
    const CMessageState& State() { return harness.core.GetMessageState(); }
    CLinkableTextLayer& Layer(const std::string& name) { return *State().layers.at(name).text; }
};

}

TEST(MessageTags, ChgmsgPlacesLayersAndGoesBack)
{
    // 下 and 右 land on the default layer around /chgmsg, 上 on upper; the last chgmsg returns to
    // upper and rp clears its page, so upper ends empty.
    CMessageGame game("[font size=16 rubysize=0 width=96 height=40]\n下\n[chgmsg id=upper layered=1]\n上\n[flip]\n"
                      "[/chgmsg]\n右\n[chgmsg id=upper]\n[rp]\n[stop]\n");
    game.Frame();
    EXPECT_EQ(game.harness.Var("s.current_message_layer"), "upper");
    EXPECT_EQ(game.Layer("").GetCharacterCount(), 2);
    EXPECT_EQ(game.Layer("upper").GetCharacterCount(), 0);
    // layered=1 puts upper's general layer into the stage tree under its id, the same object the
    // message state holds.
    EXPECT_EQ(game.Stage().GetRoot()->Find("upper"), game.State().layers.at("upper").general);
}

TEST(MessageTags, LayeredDecidesTheGeneralLayerAndNamesWithoutIdAreNew)
{
    // The second chgmsg takes a out of the tree without pushing a name; each chgmsg without an id
    // makes a new layer.
    CMessageGame game("[chgmsg id=a layered=1]\n[chgmsg id=a layered=0 stack=0]\n[chgmsg id=b layered=1]\n"
                      "[chgmsg]\n[chgmsg]\n[stop]\n");
    game.Frame();
    auto& shown = game.Stage().GetMessageLayers();
    EXPECT_FALSE(shown.at("a").placed) << "layered=0 takes the general layer out";
    EXPECT_EQ(game.Stage().GetRoot()->Find("a"), nullptr);
    EXPECT_TRUE(shown.at("b").placed);
    EXPECT_EQ(game.Stage().GetRoot()->Find("b"), game.State().layers.at("b").general);
    ASSERT_EQ(game.State().nameStack.size(), 4u);
    // The stack holds the default, a, b and the first unnamed layer; the second unnamed one is
    // current and not pushed, and its name is only known at run time, so it is read back from the
    // stack.
    EXPECT_EQ(game.State().nameStack, (std::vector<std::string>{"", "a", "b", game.State().nameStack[3]}))
        << "stack=0 pushes nothing";
    const std::string first = game.State().nameStack[3], second = game.State().currentName;
    EXPECT_NE(first, second);
    for (const std::string& name : {first, second}) {
        // Unnamed layers get names made only of digits, and each starts with a single default
        // font.
        EXPECT_EQ(name.find_first_not_of("0123456789"), std::string::npos) << name;
        EXPECT_EQ(game.State().fontStacks.at(name).size(), 1u) << "a new layer starts from the default font";
    }
    // The change to b is logged exactly once.
    EXPECT_EQ(game.harness.CountLog("[chgmsg] メッセージレイヤーが b に変更されました。"), 1);
}

TEST(MessageTags, FontStack)
{
    // The first font pushes size 20; stack=0 makes the second replace that entry with 30, so the
    // first /font already falls back to the default and the second finds nothing to pop.
    CMessageGame game("[font size=20]\n[font size=30 stack=0]\n[var name=a data=1]\n[/font]\n[/font]\n[stop]\n");
    game.Frame();
    // 24 is the default font size the stack falls back to.
    EXPECT_EQ(game.Layer("").GetProperty().size, 24) << "stack=0 replaced the top, so /font goes back to the default";
    EXPECT_EQ(game.State().fontStacks.at("").size(), 1u);
    EXPECT_EQ(game.harness.CountLog("[/font] 対になるfontタグが見つかりません。"), 1);
    std::vector<std::string> recorded;
    for (const CScriptBlock& block : game.State().pages.at("").tags) recorded.push_back(block.GetName());
    EXPECT_EQ(recorded, (std::vector<std::string>{"font", "font", "/font"})) << "the failed /font is not recorded";
}

TEST(MessageTags, RubyAndThePageRecord)
{
    // The inner ruby is refused with a log line and its text dropped; prohibit and indent set the
    // layer's head set and bracket pair.
    CMessageGame game("[ruby text=first][ruby text=second]漢[/ruby]字[prohibit head=あ][indent pair=「」]\n[stop]\n");
    game.Frame();
    EXPECT_EQ(game.harness.CountLog("[ruby] rubyタグは二重にできません。"), 1);
    const CLinkableTextLayer& layer = game.Layer("");
    ASSERT_EQ(layer.GetLines()[0]->blocks.size(), 2u);
    // first has five characters, so the outer ruby's text is the one kept.
    EXPECT_EQ(layer.GetLines()[0]->blocks[0]->rubyChars.size(), 5u) << "the first ruby text stays";
    EXPECT_EQ(layer.GetHeadSet(), (std::set<std::string>{"あ"}));
    EXPECT_EQ(layer.GetBrackets().at("「"), "」");
    const CMessageState::CPageRecord& page = game.State().pages.at("");
    std::vector<std::string> recorded;
    for (const CScriptBlock& block : page.tags) recorded.push_back(block.GetName() + ":" + block.Get("data"));
    // Each printed character is recorded as its own print tag between the ruby tags, and the page
    // also keeps the last prohibit and indent blocks for itself.
    EXPECT_EQ(recorded, (std::vector<std::string>{"ruby:", "print:漢", "/ruby:", "print:字", "prohibit:", "indent:"}));
    EXPECT_EQ(page.prohibit.Get("head"), "あ");
    EXPECT_EQ(page.indent.Get("pair"), "「」");
}

TEST(MessageTags, HomingGlyphFollowsTheTextAndThePageGlyphComesBeforeRp)
{
    // g and p are plain colored layers; glyph names g for click waits and p, with its offsets, for
    // the wait before rp; homing makes the glyph follow the text.
    CMessageGame game("[lyc id=g color=ff0000 width=4 height=4][lyc id=p color=00ff00 width=4 height=4][flip]\n"
                      "[glyph layer=g rplayer=p rpleft=1 rptop=2 homing=1]\nあ[@]い[@][rp]う[stop]\n");
    CVelmoraLayer& root = *game.Stage().GetRoot();
    game.Frame(2);   // the wait shows its glyph from the frame after it began
    const std::shared_ptr<ILayer> p = root.Find("p");
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->GetVisible()) << "the glyph tag hides its layers";
    // While homing, g is out of the root and its fore children and is attached to the last text
    // block.
    EXPECT_EQ(root.Find("g"), nullptr);
    EXPECT_EQ(root.GetForeChildren().count("g"), 0u) << "out of both pages while the text holds it";
    const auto& line = *game.Layer("").GetLines()[0];
    const std::shared_ptr<ILayer> g = std::dynamic_pointer_cast<ILayer>(line.blocks.back()->attached);
    ASSERT_NE(g, nullptr) << "after the last character";
    EXPECT_TRUE(g->GetVisible());

    // Role 0 clicks through the first wait; the next character starts a new block, so g leaves the
    // old block and goes back into the tree hidden.
    game.Frame(1, {0});
    EXPECT_EQ(line.blocks.back()->attached, nullptr) << "a new block came, and the glyph went before it";
    EXPECT_EQ(root.Find("g"), g);
    EXPECT_EQ(root.GetForeChildren().count("g"), 1u);
    EXPECT_FALSE(g->GetVisible()) << "back in the tree it waits hidden";
    game.Frame();
    // The wait right before rp shows p instead, placed at rpleft 1 and rptop 2.
    EXPECT_EQ(line.blocks.back()->attached, p) << "rp comes next: the page glyph";
    EXPECT_EQ(p->GetLeft(), 1);
    EXPECT_EQ(p->GetTop(), 2);
}

TEST(MessageTags, GlyphWithoutHomingShowsWhereItStands)
{
    // Without homing, g stays in the tree where lyprop put it, at left 9, and is only shown and
    // hidden.
    CMessageGame game("[lyc id=g color=ff0000 width=4 height=4][lyprop id=g left=9][flip]\n[glyph layer=g]\nあ[@]\n[stop]\n");
    game.Frame(2);
    const std::shared_ptr<ILayer> g = game.Stage().GetRoot()->Find("g");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->GetVisible());
    EXPECT_EQ(g->GetLeft(), 9);
    EXPECT_EQ(game.Stage().GetRoot()->Find("g"), g);
    game.Frame(1, {0});
    // The click ends the wait and hides g again.
    EXPECT_FALSE(g->GetVisible());
}

TEST(MessageTags, WaitsOnTheTextEffects)
{
    // wait scenario=1 holds the script until the in-effects of the shown text end, and scenario=2
    // until the out-effects that rp starts end, which take twice as long here.
    CMessageGame game("[scetween mode=add type=in param=alpha diff=-255 time=100]\n"
                      "[scetween mode=add type=out param=alpha diff=-255 time=200]\nあ\n[wait scenario=1]\n"
                      "[var name=a data=1]\n[rp]\n[wait scenario=2]\n[var name=b data=1]\n[stop]\n");
    game.Frame();
    EXPECT_EQ(game.harness.Var("a"), "");
    game.Frame(8);
    EXPECT_EQ(game.harness.Var("a"), "1") << "in-effects of 100 ms are over";
    EXPECT_EQ(game.harness.Var("b"), "");
    game.Frame(8);
    EXPECT_EQ(game.harness.Var("b"), "") << "out-effects take 200 ms";
    game.Frame(8);
    EXPECT_EQ(game.harness.Var("b"), "1");
}

TEST(MessageTags, OverflowingRubyGoesOntoTheNextPageWhole)
{
    // At size 16 a 32 by 16 box fits one line of two characters, so あい fills the page and the ruby
    // block 漢字 does not fit.
    CMessageGame game("[font size=16 rubysize=0 width=32 height=16]\nあい[ruby text=かんじ]漢字[/ruby]\n[stop]\n");
    game.Frame(2);
    // The overflow is logged with the file, the line and the overflowing text, and s.overflowed is
    // set while the page waits, still inside the ruby.
    EXPECT_EQ(game.harness.CountLog("main.iet(2): メッセージレイヤーがあふれました。(漢字)"), 1);
    EXPECT_EQ(game.harness.Var("s.overflowed"), "1");
    EXPECT_TRUE(game.State().inRuby);
    EXPECT_EQ(game.Layer("").GetCharacterCount(), 2);
    // After the click the ruby block moves to the new page whole, as one block of two base
    // characters.
    game.Frame(2, {0});
    EXPECT_FALSE(game.State().inRuby);
    ASSERT_EQ(game.Layer("").GetLines()[0]->blocks.size(), 1u);
    EXPECT_EQ(game.Layer("").GetLines()[0]->blocks[0]->baseChars.size(), 2u) << "one block on the new page";
    std::vector<std::string> recorded;
    for (const CScriptBlock& block : game.State().pages.at("").tags)
        recorded.push_back(block.GetName() + ":" + block.Get("text") + block.Get("data"));
    // The new page's record starts over at the ruby, and 漢字 is recorded as one print tag.
    EXPECT_EQ(recorded, (std::vector<std::string>{"ruby:かんじ", "print:漢字", "/ruby:"}));
}
