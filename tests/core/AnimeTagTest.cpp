// The anime tag on a software stage: frame images taken from the surface manager go back
// exactly once however the animation goes (animedel, lydel, a replacing lyc or init), what the
// layer command record keeps, bad input (message, nothing kept, the script goes on), and a
// redraw only in the frames whose picture changes.
#include <gtest/gtest.h>

#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "graphics/image/SurfaceManager.h"
#include "platform/headless/HeadlessWindow.h"
#include "tests/core/CoreHarness.h"
#include "tests/support/ImageFixture.h"

namespace {

using Files = std::map<std::string, std::string>;

// A game on a 64 x 48 software stage with the pictures a.png and b.png (16 x 12 colour),
// m.png (an 8-bit mask of that size) and bad.png (not a picture).
class CAnimeGame {
public:
    explicit CAnimeGame(const std::string& script)
        : harness({{"main.iet", script}, {"a.png", ImageFixture("rgb8.png")}, {"b.png", ImageFixture("rgba8.png")},
                   {"m.png", ImageFixture("grey8.png")}, {"bad.png", "not a picture"}},
                  2, 1, [this](CVelmora& core) {
                      window.Create(0, 0, 64, 48, {}, "");
                      core.CreateStage(window, true);
                  })
    {
    }

    CStage& Stage() { return *harness.core.GetStage(); }
    // How many holders the image called name has (0 once every one handed it back).
    int Users(const std::string& name)
    {
        const CSurfaceManager& manager = *Stage().GetSurfaceManager();
        const auto found = manager.GetActive().find(name);
        return found == manager.GetActive().end() ? 0 : manager.GetUserCount(found->second);
    }
    std::vector<std::string> Recorded(const std::string& path)
    {
        std::vector<std::string> modes;
        if (const CLayerRecord::CBlocks* blocks = harness.core.GetLayerRecord().Find(path))
            for (const CScriptBlock& block : *blocks)
                modes.push_back(block.GetName() == "anime" ? block.Get("mode") : block.GetName());
        return modes;
    }

    CHeadlessWindow window;
    CCoreHarness harness;
};

const int DECIDE = 0;

}

TEST(AnimeTag, FrameImagesGoBackOnceWhateverThePagesAndFramesShared)
{
    CAnimeGame game("[anime mode=init id=x file=a.png]\n"
                    "[anime mode=add id=x file=b.png time=100 mask=m.png]\n"
                    "; replaces the b frame, whose image still goes back with the animation\n"
                    "[anime mode=add id=x file=a.png time=100]\n"
                    "[anime mode=end id=x time=200]\n"
                    "[flip]\n"
                    "; changes after a flip go to a back page that shares the shown frames\n"
                    "[anime mode=add id=x file=b.png time=150]\n"
                    "[lyprop id=x left=3]\n"
                    "; another mode loads its picture, hands it back and is recorded\n"
                    "[anime mode=other id=x file=b.png]\n"
                    "[anime mode=add id=missing file=b.png time=1]\n"
                    "[@]\n"
                    "[animedel id=x]\n"
                    "[@]\n"
                    "[flip]\n"
                    "[@]\n");
    ASSERT_TRUE(game.harness.started);
    game.harness.Step();
    EXPECT_EQ(game.Users("a.png"), 2);
    EXPECT_EQ(game.Users("b.png"), 2);
    EXPECT_EQ(game.Users("m.png"), 0) << "a frame's mask goes back at once";
    EXPECT_EQ(game.Recorded("x"), (std::vector<std::string>{"init", "add", "add", "end", "add", "lyprop", "other"}));
    EXPECT_TRUE(game.Recorded("missing").empty());

    // Deleted on the back page: the shown animation keeps its pictures until the flip.
    game.harness.Step(1, {DECIDE});
    EXPECT_EQ(game.Users("a.png"), 2);
    EXPECT_TRUE(game.Recorded("x").empty());
    game.harness.Step(1, {DECIDE});
    EXPECT_EQ(game.Users("a.png"), 0);
    EXPECT_EQ(game.Users("b.png"), 0);
    EXPECT_TRUE(game.Stage().GetSurfaceManager()->GetActive().empty());
}

TEST(AnimeTag, EveryWayOfRemovingAnAnimationHandsItsFramesBack)
{
    struct CCase {
        const char* name;
        const char* removal;
        const char* replacement;   // the picture that stays in use afterwards ("" for none)
        std::vector<std::string> record;
    };
    const CCase cases[] = {
        {"animedel", "[animedel id=p.x]", "", {}},
        {"lydel of a container above it", "[lydel id=p]", "", {}},
        {"an image layer in its place", "[lyc id=p.x file=m.png]", "m.png", {"lyc"}},
        {"a new animation in its place", "[anime mode=init id=p.x file=m.png]", "m.png", {"init"}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAnimeGame game(std::string("[anime mode=init id=p.x file=a.png]\n[anime mode=add id=p.x file=b.png time=50]\n"
                                    "[flip]\n") + c.removal + "\n[flip]\n[@]\n");
        game.harness.Step();
        EXPECT_EQ(game.Users("a.png"), 0);
        EXPECT_EQ(game.Users("b.png"), 0);
        if (*c.replacement) {
            EXPECT_EQ(game.Users(c.replacement), 1);
        }
        EXPECT_EQ(game.Recorded("p.x"), c.record);
    }
}

TEST(AnimeTag, BadInputIsReportedAndTheGameGoesOn)
{
    const std::string notFound = "指定されたファイルは見つからないか、非対応形式です。";
    const std::string noAnimation = "指定されたアニメーションが見つかりません。";
    const std::string badPlace = "指定された場所にはレイヤーを置けません。";
    struct CCase {
        const char* script;
        std::string message;
        int usersOfA;   // a.png in use afterwards: only by an image layer the case made
    };
    const CCase cases[] = {
        {"[anime mode=add id=x file=a.png time=100]", "main.iet(1): [anime id=\"x\"] " + noAnimation, 0},
        {"[anime mode=end id=x time=100]", "main.iet(1): [anime id=\"x\"] " + noAnimation, 0},
        {"[lyc id=img file=a.png]\n[anime mode=add id=img file=a.png time=1]",
         "main.iet(2): [anime id=\"img\"] " + noAnimation, 1},
        {"[anime mode=init id=x file=missing.png]", "main.iet(1): [anime file=\"missing.png\"] " + notFound, 0},
        {"[anime mode=init id=x file=bad.png]", "main.iet(1): [anime file=\"bad.png\"] " + notFound, 0},
        {"[anime mode=init id=x]", "main.iet(1): [anime file=\"\"] " + notFound, 0},
        {"[anime mode=init id=x file=a.png mask=missing.png]", "main.iet(1): [anime mask=\"missing.png\"] " + notFound, 0},
        {"[anime mode=init file=a.png]", "main.iet(1): [anime id=\"\"] " + badPlace, 0},
        {"[lyc id=img file=a.png]\n[anime mode=init id=img.x file=a.png]",
         "main.iet(2): [anime id=\"img.x\"] " + badPlace, 1},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.script);
        CAnimeGame game(std::string(c.script) + "\n[var name=t.after data=1]\n[@]\n");
        game.harness.Step();
        EXPECT_EQ(game.harness.log, std::vector<std::string>{c.message});
        EXPECT_EQ(game.harness.Var("t.after"), "1");
        EXPECT_EQ(game.Users("a.png"), c.usersOfA);
        EXPECT_TRUE(game.Recorded("x").empty());
        EXPECT_TRUE(game.Recorded("img.x").empty());
    }
}

// Frames of 100 ms in a 200 ms loop, one frame every 16 ms: the stage draws again in the frames
// where the animation's picture changes, and a single-frame animation never asks for one.
TEST(AnimeTag, TheStageDrawsAgainOnlyWhenTheShownFrameChanges)
{
    CAnimeGame game("[anime mode=init id=x file=a.png]\n[anime mode=add id=x file=b.png time=100]\n"
                    "[anime mode=end id=x time=200]\n[anime mode=init id=still file=a.png]\n[flip]\n[@]\n");
    game.harness.Step();
    game.Stage().Render();
    std::vector<int> redrawn;
    for (int k = 1; k <= 30; ++k) {
        game.harness.Step();
        if (game.Stage().HasChanged()) redrawn.push_back(k);
        game.Stage().Render();
    }
    EXPECT_EQ(redrawn, (std::vector<int>{7, 13, 19, 25}));
}
