// The backlog on a software stage: what a page end stores, typesetting a stored page, the
// player's page mode, the var forms that list page tags, and the saved form of the pages.
#include <gtest/gtest.h>

#include <any>

#include "display/Stage.h"
#include "display/TweenRegistry.h"
#include "display/VelmoraLayer.h"
#include "platform/headless/HeadlessWindow.h"
#include "save/ISerializerExtension.h"
#include "save/Serializer.h"
#include "script/core/Caret.h"
#include "script/core/MessageState.h"
#include "tests/core/CoreHarness.h"
#include "text/BackLog.h"

namespace {

// A game on a 96 x 40 software stage; each frame advances the tweens first, then the engine.
class CBacklogGame {
public:
    // The stage is made inside the harness's setup callback, so it exists before the script runs.
    explicit CBacklogGame(const std::string& script)
        : harness({{"main.iet", script}}, 3, 1, [this](CVelmora& core) {
              window.Create(0, 0, 96, 40, {}, "");
              core.CreateStage(window, true);
          })
    {
    }
    // The tween registry outlives the game, so its tweens are deleted here to keep them out of
    // later tests.
    ~CBacklogGame() { DeleteAllTweens(); }

    // Each frame adds 16 ms and advances the tweens before the engine. Roles go only to the first
    // frame of a batch, and input is cleared after each update so a role is seen once.
    void Frame(int count = 1, std::set<int> roles = {})
    {
        for (int k = 0; k < count; ++k) {
            harness.input.roles = k == 0 ? roles : std::set<int>();
            harness.now += 16;
            UpdateTweens(harness.now);
            harness.core.Update(harness.now);
            harness.input.Clear();
        }
    }
    CBackLog& Backlog() { return harness.core.GetBackLog(); }
    CLinkableTextLayer& Layer(const std::string& name)
    {
        // at() throws when no message layer has that name, which fails the test instead of reading
        // a missing layer.
        return *harness.core.GetMessageState().layers.at(name).text;
    }
    // Typesets stored page `index` into the backlog's message layer, as page mode does.
    CLinkableTextLayer& Render(size_t index)
    {
        // The layer is cleared first so the stored page is typeset alone, starting from the fonts
        // kept for that page.
        CLinkableTextLayer& layer = Layer("backlog");
        layer.Clear();
        Backlog().RenderPage(layer, index, Backlog().GetPageFonts()[index], Backlog().GetPageTags()[index], false);
        return layer;
    }
    // The text of the first print of page `index`.
    std::string FirstText(size_t index)
    {
        // An empty string means the page has no print tag.
        for (const CBackLog::CTag& tag : Backlog().GetPageTags()[index])
            if (tag.name == "print") return tag.Get("data");
        return "";
    }
    std::vector<std::string> TagNames(size_t index)
    {
        std::vector<std::string> names;
        for (const CBackLog::CTag& tag : Backlog().GetPageTags()[index]) names.push_back(tag.name);
        return names;
    }

    CHeadlessWindow window;
    CCoreHarness harness;
};

// Writes and reads the effects of the page-turn lists (the save data brings its own).
class CEffectExtension : public ISerializerExtension {
public:
    bool Serialize(CSerializer& s, const std::any& value) override
    {
        // any_cast on a pointer gives null when the value holds another type; returning false then
        // leaves the value to other extensions.
        auto* const* effect = std::any_cast<CTextLayer::CTweenInfo*>(&value);
        if (!effect) return false;
        // Keys 5 and 7 must match those read in Deserialize, or the effect loads with defaults.
        s.WriteInt(5, (*effect)->param);
        s.WriteInt(7, (*effect)->time);
        return true;
    }
    bool Deserialize(CSerializer& s, const std::any& destination) override
    {
        // The destination holds a pointer, so reading fills the effect it points to.
        auto* const* effect = std::any_cast<CTextLayer::CTweenInfo*>(&destination);
        if (!effect) return false;
        s.ReadInt(5, (*effect)->param);
        s.ReadInt(7, (*effect)->time);
        return true;
    }
};

// Reads a stored page by the keys of its saved form.
struct CPageProbe : ISerializable {
    void Serialize(CSerializer&) const override {}
    // Keys 0–4 are the page extent and annotation as the backlog writes them; a field left at -1
    // shows its key was missing. Serialize is empty because the probe is only read.
    void Deserialize(CSerializer& s) override
    {
        s.ReadInt(0, left);
        s.ReadInt(1, top);
        s.ReadInt(2, right);
        s.ReadInt(3, bottom);
        s.ReadString(4, annotation);
    }
    int32_t left = -1, top = -1, right = -1, bottom = -1;
    std::string annotation;
};

}

// One Frame runs each script to its [stop]. The test then checks the stored pages, the newest
// page's tags and how that page typesets again.
TEST(BackLog, WhatAPageEndStoresAndHowItIsTypesetAgain)
{
    struct CCase {
        const char* what;
        const char* script;
        size_t pages;
        const char* firstText;   // the text of the oldest page
        std::vector<std::string> newestTags;
        bool bold;               // the first block of the newest page typeset in bold
        int size;                // the size the page ends in
    };
    // For 102 prints the oldest page "0" is dropped, so the first stored text is "1". In the first
    // case the [rp] after only [font] stores no page, so one page with あ remains and the size
    // stays 20.
    const CCase cases[] = {
        {"a page end after only font tags stores nothing", "[font size=20][rp]あ[rp][stop]", 1, "あ",
         {"print"}, false, 20},
        {"102 pages keep the newest 101",
         "[var name=i data=0][loop estimate=\"$i<102\"][print data=$i][rp][var name=i data=$i+1][/loop][stop]", 101,
         "1", {"print"}, false, 24},
        {"with include-font the page keeps its font tags", "[font style=bold size=30]太[/font]細[rp][stop]", 1, "太",
         {"font", "print", "/font", "print"}, true, 24},
        {"a page that pops fonts of earlier pages starts from them",
         "[font size=20][font style=bold]あ[rp][/font][/font]い[rp][stop]", 2, "あ", {"/font", "/font", "print"},
         false, 24},
        {"without include-font the font tags go", "[backlog includefont=0][font style=bold size=30]太[rp][stop]", 1,
         "太", {"print"}, false, 24},
        {"exclude_backlog changes the live text only", "[font size=30 exclude_backlog=1]大[rp][stop]", 1, "大",
         {"font", "print"}, false, 24},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        CBacklogGame game(c.script);
        game.Frame();
        ASSERT_EQ(game.Backlog().GetPageCount(), c.pages);
        EXPECT_EQ(game.FirstText(0), c.firstText);
        // Every case asserts at least one page first, so this index cannot wrap.
        const size_t newest = c.pages - 1;
        EXPECT_EQ(game.TagNames(newest), c.newestTags);
        CLinkableTextLayer& layer = game.Render(newest);
        ASSERT_FALSE(layer.GetLines()[0]->blocks.empty());
        const auto& first = *layer.GetLines()[0]->blocks[0];
        // Only the first block of the first line is checked, so bold must come from the page's
        // stored starting font or its font tags.
        EXPECT_EQ((first.style & CTextLayer::CProperty::STYLE_BOLD) != 0, c.bold);
        EXPECT_EQ(layer.GetProperty().size, c.size);
    }
}

// The font is placed at top=20, but the stored extent is moved to the origin. [rt] breaks the
// line, so the bottom goes past one 16-pixel line (above 24) and stays within the 40-pixel layer.
TEST(BackLog, PageExtentAndAnnotation)
{
    CBacklogGame game("[font size=16 rubysize=0 width=96 height=40 top=20]\n[var name=s.backlog.annotation data=note]\n"
                      "あ[rt]い[rp]\n[stop]\n");
    game.Frame();
    ASSERT_EQ(game.Backlog().GetPageCount(), 1u);
    const CBackLog::CPage& page = game.Backlog().GetPages()[0];
    EXPECT_EQ(page.left, 0);
    EXPECT_EQ(page.top, 0) << "the extent is moved to the origin";
    EXPECT_GT(page.right, 4);
    EXPECT_LE(page.right, 20) << "one character wide";
    EXPECT_GT(page.bottom, 24) << "two lines";
    EXPECT_LE(page.bottom, 40);
    EXPECT_EQ(page.annotation, "note");
    // The annotation set through s.backlog.annotation is copied onto each print tag of the page
    // and onto no other tag.
    for (const CBackLog::CTag& tag : game.Backlog().GetPageTags()[0])
        EXPECT_EQ(tag.Get("annotation"), tag.name == "print" ? "note" : "") << tag.name;
}

TEST(BackLog, PageModeOpensOnTheNewestPageAndClosesPastIt)
{
    CBacklogGame game("[backlog allow=1 hide=cover]\n[lyc id=cover color=ff0000 width=4 height=4][flip]\n"
                      "[setonbacklogin handler=var name=in data=1][setonbacklogout handler=var name=out data=1]\n"
                      "一[rp]二[rp]三[@]\n[var name=after data=1]\n[stop]\n");
    // 一 and 二 end pages; 三 is still on screen at the click wait, so two pages are stored.
    game.Frame();
    ASSERT_EQ(game.Backlog().GetPageCount(), 2u);
    CLinkableTextLayer& shown = game.Layer("backlog");
    const std::shared_ptr<ILayer> cover = game.harness.core.GetStage()->GetRoot()->Find("cover");
    ASSERT_NE(cover, nullptr);

    // Role 5 opens page mode here, but the backlog-in handler runs first, so the state is checked
    // only after one more frame.
    game.Frame(1, {5});
    game.Frame();   // the backlog-in handler runs and comes back
    EXPECT_EQ(game.harness.Var("in"), "1");
    ASSERT_EQ(game.harness.core.GetStatus(), CVelmora::BACKLOG);
    EXPECT_EQ(game.Backlog().GetFirstShown(), 1) << "the newest page";
    EXPECT_EQ(shown.GetCharacterCount(), 1);
    EXPECT_FALSE(cover->GetVisible()) << "the hide list is concealed";
    EXPECT_TRUE(game.Backlog().Scroll(false, true)) << "nothing newer than the newest page";
    EXPECT_EQ(game.Backlog().GetFirstShown(), 1);
    EXPECT_EQ(shown.GetCharacterCount(), 1);

    // Role 7 moves to the older page and stops at page 0; role 8 moves back, and past the newest
    // page it closes page mode and shows the hidden layer again.
    game.Frame(1, {7});
    EXPECT_EQ(game.Backlog().GetFirstShown(), 0);
    game.Frame(1, {7});
    EXPECT_EQ(game.Backlog().GetFirstShown(), 0) << "no page older than the oldest";
    game.Frame(1, {8});
    EXPECT_EQ(game.Backlog().GetFirstShown(), 1);
    EXPECT_EQ(game.harness.core.GetStatus(), CVelmora::BACKLOG);
    game.Frame(1, {8});
    EXPECT_FALSE(game.Backlog().IsOpen()) << "past the newest page";
    EXPECT_TRUE(cover->GetVisible());
    game.Frame();   // the backlog-out handler runs and comes back
    EXPECT_EQ(game.harness.Var("out"), "1");
    EXPECT_EQ(game.harness.core.GetStatus(), CVelmora::CLICK_WAIT);
    EXPECT_EQ(game.harness.Var("after"), "") << "the click wait goes on";

    // Role 6 given while the in-handler is still pending closes the backlog before it shows any
    // page.
    game.Frame(1, {5});
    game.Frame(1, {6});   // after the backlog-in handler, the close role
    EXPECT_FALSE(game.Backlog().IsOpen());
    game.Frame();
    EXPECT_EQ(game.harness.core.GetStatus(), CVelmora::CLICK_WAIT);
    game.Frame(1, {5});
    game.Frame();
    ASSERT_TRUE(game.Backlog().IsOpen());
    // With no handler for the window button the call returns false, but the backlog still closes.
    EXPECT_FALSE(game.harness.core.OnWindowButton(0)) << "no window-button handler";
    EXPECT_FALSE(game.Backlog().IsOpen()) << "the window button leaves the backlog";
    EXPECT_TRUE(cover->GetVisible());
}

TEST(BackLog, NothingToShowOpensNothingAndBindsNothing)
{
    // The first bind finds no page, so it sets n to 0 and makes no layer. After [rp] a page
    // exists, but allow=0 keeps role 5 from opening it. The last bind makes the layer.
    CBacklogGame game("[backlog allow=1]\n[backloglayer bind=1 get_page_size=n]\nあ[@]\n[backlog allow=0]\n[rp]い[@]\n"
                      "[backloglayer bind=1]\n[stop]\n");
    game.Frame();
    EXPECT_EQ(game.harness.Var("n"), "0");
    EXPECT_EQ(game.harness.core.GetStage()->GetRoot()->Find("backlog"), nullptr);
    game.Frame(1, {5});
    EXPECT_EQ(game.harness.core.GetStatus(), CVelmora::CLICK_WAIT);
    game.Frame(1, {0});
    game.Frame(1, {5});
    EXPECT_EQ(game.harness.core.GetStatus(), CVelmora::CLICK_WAIT) << "a page, but the backlog is not allowed";
    game.Frame(1, {0});
    EXPECT_NE(game.harness.core.GetStage()->GetRoot()->Find("backlog"), nullptr);
}

TEST(BackLog, VarFormsListPageTags)
{
    // allfont=1 puts the page's starting font (with its position first) before its tags. The comma
    // in the text comes back escaped with a backslash, and get_message_tags lists the page not yet
    // ended.
    CBacklogGame game("[font size=20]\nあ,い[rp]\n[font style=bold]う\n[var system=get_message_tags name=m]\n"
                      "[var system=get_backlog_size name=n]\n[var system=get_backlog_tags page=0 allfont=1 name=b]\n"
                      "[var system=get_backlog_tags page=1 name=x]\n[stop]\n");
    game.Frame();
    EXPECT_EQ(game.harness.Var("n"), "1");
    EXPECT_EQ(game.harness.Var("b.size"), "3") << "the page's font, then its two tags";
    EXPECT_EQ(game.harness.Var("b.0").rfind("font,left,0,top,0,", 0), 0u) << game.harness.Var("b.0");
    EXPECT_EQ(game.harness.Var("b.1"), "font,size,20");
    EXPECT_EQ(game.harness.Var("b.2"), "print,data,あ\\,い");
    EXPECT_EQ(game.harness.Var("m.size"), "2");
    EXPECT_EQ(game.harness.Var("m.0"), "font,style,bold");
    EXPECT_EQ(game.harness.Var("m.1"), "print,data,う");
    EXPECT_EQ(game.harness.Var("x.size"), "") << "no such page";
}

// The extension is registered globally and removed after loading, so the effect lists are written
// and read with keys 5 and 7.
TEST(BackLog, SavedFormKeepsPagesFontsTagsAndEffects)
{
    auto extension = std::make_shared<CEffectExtension>();
    RegisterSerializerExtension(extension);
    CBacklogGame game("[scetween mode=add type=backlog_up_in param=alpha diff=-255 time=100]\n"
                      "[var name=s.backlog.annotation data=note]\n[font size=20]あ[rp]\n"
                      "[var name=s.backlog.annotation data=\"\"]\nい[rt]う[rp]\n[stop]\n");
    game.Frame();
    ASSERT_EQ(game.Backlog().GetPageCount(), 2u);
    CSerializer writer;
    game.Backlog().Serialize(writer);
    const CMemoryPtr block = writer.GetBlock();

    CSerializer reader;
    reader.SetBlock(block);
    std::vector<CPageProbe> pages;
    // The block is read by key: 7 holds the pages, 1 the starting fonts, 2 the tags and 5 the
    // count of the backlog_up_in list.
    reader.Read(7, pages);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].annotation, "note");
    EXPECT_EQ(pages[1].bottom, game.Backlog().GetPages()[1].bottom);
    EXPECT_EQ(pages[1].left, 0);
    std::deque<std::deque<CFontProperty>> fonts;
    reader.Read(1, fonts);
    ASSERT_EQ(fonts.size(), 2u);
    ASSERT_EQ(fonts[1].size(), 1u);
    EXPECT_EQ(fonts[1][0].size, 20) << "the second page starts in the first one's font";
    std::deque<std::vector<CScriptBlock>> tags;
    reader.Read(2, tags);
    ASSERT_EQ(tags.size(), 2u);
    ASSERT_EQ(tags[1].size(), 3u) << "page tags read back as script blocks";
    EXPECT_EQ(tags[1][1].GetName(), "rt");
    EXPECT_EQ(tags[0][1].Get("annotation"), "note");
    uint32_t upIn = 0;
    reader.Read(5, upIn);
    EXPECT_EQ(upIn, 1u) << "backlog_up_in is the third list";

    CBackLog loaded;
    CSerializer again;
    again.SetBlock(block);
    loaded.Deserialize(again);
    UnregisterSerializerExtension(extension);
    ASSERT_EQ(loaded.GetPageCount(), 2u);
    EXPECT_EQ(loaded.GetPages()[1].bottom, game.Backlog().GetPages()[1].bottom);
    EXPECT_EQ(loaded.GetPages()[0].annotation, "note");
    EXPECT_EQ(loaded.GetPageFonts()[1][0].size, 20);
    ASSERT_EQ(loaded.GetPageTags()[1].size(), 3u);
    EXPECT_EQ(loaded.GetPageTags()[1][2].Get("data"), "う");
    const CTextLayer::CTweenList& effects = loaded.EffectList(CBackLog::UP_IN);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].param, CTextLayer::CTweenInfo::PARAM_ALPHA);
    EXPECT_EQ(effects[0].time, 100);
    EXPECT_TRUE(loaded.EffectList(CBackLog::DOWN_IN).empty());

    // A block cut short loads what it holds, and the pages keep their fonts and tags.
    for (uint32_t size = 0; size < block->GetSize(); size += 7) {
        CBackLog cut;
        CSerializer cutReader;
        cutReader.SetBlock(std::make_shared<CMemory>(block->GetData(), size));
        cut.Deserialize(cutReader);
        EXPECT_EQ(cut.GetPageFonts().size(), cut.GetPageCount()) << size;
        EXPECT_EQ(cut.GetPageTags().size(), cut.GetPageCount()) << size;
    }
}
