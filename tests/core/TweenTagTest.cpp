// The layer tween tags on layers made in code: eased values frame by frame and the sync wait,
// scales in fixed point, queues, lytweendel, completion actions, message layers, missing
// targets, and the redraws a running tween brings.
#include <gtest/gtest.h>

#include "display/DisplayObject.h"
#include "display/Stage.h"
#include "display/TweenRegistry.h"
#include "display/VelmoraLayer.h"
#include "graphics/IGraphicsRenderer.h"
#include "platform/headless/HeadlessWindow.h"
#include "script/core/TweenRecord.h"
#include "tests/core/CoreHarness.h"

namespace {

using Files = std::map<std::string, std::string>;

// A game on a software stage with the image layers "a" and "b" and the message layer "msg";
// each frame advances the tweens first, then the engine, as the frame loop does.
class CTweenGame {
public:
    // The harness is the last member declared, so it is constructed after the window and message
    // members. Its callback can therefore create the 64x48 headless window and the stage on a
    // window that already exists.
    explicit CTweenGame(const std::string& script)
        : harness({{"main.iet", script}}, 2, 1, [this](CVelmora& core) {
              window.Create(0, 0, 64, 48, {}, "");
              core.CreateStage(window, true);
          })
    {
        CStage& stage = Stage();
        for (const char* name : {"a", "b"}) {
            stage.GetRoot()->Set(name, std::make_shared<CVelmoraLayer>(stage.GetRenderer(), CLayerSet::KIND_LAYER,
                                                                       stage.GetRenderer()->CreateLayer()));
        }
        stage.Flip();
        // The message layer "msg" is the shared message object itself, so tests read its alpha
        // directly from the member.
        stage.GetMessageLayers()["msg"] = {message, false};
    }
    // Tweens live in a registry reached through free functions, not through the harness. They are
    // cleared here so that tweens left by one game neither advance in the next nor count in
    // CountTweens.
    ~CTweenGame() { DeleteAllTweens(); }

    CStage& Stage() { return *harness.core.GetStage(); }
    // Gives null for a path that names no layer, which is how the delete tween test sees its layer
    // gone.
    std::shared_ptr<ILayer> Layer(const std::string& path) { return Stage().GetRoot()->Find(path); }
    // Each frame adds 16 ms to the harness clock and updates the tweens before the engine. A
    // script waiting on a tween therefore resumes in the same frame the tween ends. A count of
    // zero does nothing.
    void Frame(int count = 1)
    {
        for (int k = 0; k < count; ++k) {
            harness.now += 16;
            UpdateTweens(harness.now);
            harness.core.Update(harness.now);
        }
    }
    int Status() { return harness.core.GetStatus(); }

    CHeadlessWindow window;
    std::shared_ptr<CDisplayObject> message = std::make_shared<CDisplayObject>();
    CCoreHarness harness;
};

}

// The first Frame runs the tag at 16 ms. The nine frames after it put the tween at t = 0, 16, ...
// 128. For example, t = 48 gives 10 + 100 × (48/128)² = 24.06, truncated to 24.
TEST(TweenTags, EasedValuesFrameByFrameWithASyncWait)
{
    CTweenGame game("[lytween id=a param=left from=10 to=110 time=128 ease=easein_quad sync=1]\n"
                    "[debugprint data=moved]\n");
    game.Frame();
    // The start value shows at once; the tween's first update comes with the next frame.
    EXPECT_EQ(game.Layer("a")->GetLeft(), 10);
    EXPECT_EQ(game.Status(), CVelmora::WAIT);
    std::vector<int32_t> lefts;
    for (int k = 0; k < 9; ++k) {
        game.Frame();
        lefts.push_back(game.Layer("a")->GetLeft());
        // Only the ninth frame, t = 128, ends the sync wait, so "moved" must be absent before it.
        EXPECT_EQ(game.harness.CountLog("debugprint moved"), k == 8 ? 1 : 0) << k;
    }
    // 10 + 100 (t / 128)^2 at t = 0, 16, ... 112, truncated; the end at 128 ends the wait.
    EXPECT_EQ(lefts, (std::vector<int32_t>{10, 11, 16, 24, 35, 49, 66, 86, 110}));
    EXPECT_EQ(game.Status(), CVelmora::EXIT);
    EXPECT_FALSE(game.Stage().IsBusy());
}

TEST(TweenTags, PropertiesDelaysAndCounts)
{
    struct CCase {
        const char* tag;
        // A pointer to the getter the case reads back after every frame.
        int32_t (IDisplayObject::*get)() const;
        std::vector<int32_t> values;   // after the tag's frame and each following frame
    };
    // Scales are percentages in 16.16 fixed point: 50 → 32768 and −150 → −98304. Alpha with
    // msec=32 halves to 127 at 16 ms. With both time=32 and msec=320, rotate gives 45 at t = 16,
    // so time sets the length. delay=16 holds 0 for one extra frame, while delay=−16 starts 16 ms
    // in. A single yoyo ends back at from; yoyo=3, loop=1 and repeat=1 end at to. A non-numeric
    // from reads as 0, an unknown ease is accepted, and a negative time acts as 0.
    const CCase cases[] = {
        {"[lytween id=a param=xscale from=50 to=150 time=32]", &IDisplayObject::GetXScale, {32768, 32768, 65536, 98304}},
        {"[lytween id=a param=yscale from=-150 to=0 time=16]", &IDisplayObject::GetYScale, {-98304, -98304, 0}},
        {"[lytween id=a param=alpha from=255 to=0 msec=32]", &IDisplayObject::GetAlpha, {255, 255, 127, 0}},
        {"[lytween id=a param=rotate from=0 to=90 time=32 msec=320]", &IDisplayObject::GetRotate, {0, 0, 45, 90}},
        {"[lytween id=a param=top from=0 to=32 time=32 delay=16]", &IDisplayObject::GetTop, {0, 0, 0, 16, 32}},
        {"[lytween id=a param=top from=0 to=16 time=16 loop=1 yoyo=3]", &IDisplayObject::GetTop, {0, 0, 16, 16, 16}},
        {"[lytween id=a param=top from=0 to=16 time=16 repeat=1]", &IDisplayObject::GetTop, {0, 0, 16, 16, 16}},
        {"[lytween id=a param=top from=0 to=16 time=16 yoyo=1]", &IDisplayObject::GetTop, {0, 0, 16, 0, 0}},
        {"[lytween id=! param=left from=5 to=7 time=0]", &IDisplayObject::GetLeft, {5, 5, 7}},
        {"[lytween id=a param=left from=x to=3 time=0 ease=nosuch]", &IDisplayObject::GetLeft, {0, 0, 3}},
        {"[lytween id=a param=left from=1 to=3 time=-50]", &IDisplayObject::GetLeft, {1, 1, 3, 3}},
        {"[lytween id=a param=left from=0 to=32 time=32 delay=-16]", &IDisplayObject::GetLeft, {0, 16, 32, 32}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.tag);
        CTweenGame game(c.tag);
        // "id=!" names the stage root, which is then read through the root itself rather than
        // Layer.
        const std::string path = std::string(c.tag).find("id=!") != std::string::npos ? "" : "a";
        std::vector<int32_t> values;
        for (size_t k = 0; k < c.values.size(); ++k) {
            game.Frame();
            const std::shared_ptr<IDisplayObject> object =
                path.empty() ? std::static_pointer_cast<IDisplayObject>(game.Stage().GetRoot()) : game.Layer(path);
            values.push_back((object.get()->*c.get)());
        }
        EXPECT_EQ(values, c.values);
        // Without sync the script runs to its end in the first frame.
        EXPECT_EQ(game.Status(), CVelmora::EXIT) << "no wait without sync";
    }
}

TEST(TweenTags, TheTweenMovesBothPagesAndBringsARedrawEachFrameItChangesSomething)
{
    CTweenGame game("[lytween id=a param=left from=0 to=3 time=48]\n");
    // A separate back page lets the final Flip show whether the tween wrote to both pages.
    std::dynamic_pointer_cast<CVelmoraLayer>(game.Layer("a"))->MakeBackDisplay();   // separate pages
    // Each Render clears the changed flag, so HasChanged reports only the frame just played.
    game.Stage().Render();
    std::vector<bool> redraws;
    for (int k = 0; k < 6; ++k) {
        game.Frame();
        redraws.push_back(game.Stage().HasChanged());
        game.Stage().Render();
    }
    // Values 0 (set by the tag, as it was), 0, 1, 2, 3, then still 3.
    EXPECT_EQ(redraws, (std::vector<bool>{false, false, true, true, true, false}));
    game.Stage().Flip();
    EXPECT_EQ(game.Layer("a")->GetLeft(), 3) << "the back page moved as well";
}

TEST(TweenTags, AQueueRunsItsTweensInOrderAndLytweendelCompletesIt)
{
    CTweenGame game("[tweenset]\n"
                    "[lytween id=a param=left from=100 to=132 time=32]\n"
                    "[lytween id=b param=left from=200 to=232 time=32 sync=1]\n"
                    "[/tweenset]\n"
                    "[debugprint data=after]\n");
    // Tweens inside tweenset start one after another, with the first starting a frame after the
    // tag.
    game.Frame();
    EXPECT_EQ(game.Layer("a")->GetLeft(), 0) << "a queued tween does not show its start at once";
    EXPECT_EQ(game.Status(), CVelmora::WAIT) << "a sync tween in a queue waits from /tweenset";
    std::vector<std::pair<int32_t, int32_t>> lefts;
    for (int k = 0; k < 5; ++k) {
        game.Frame();
        lefts.push_back({game.Layer("a")->GetLeft(), game.Layer("b")->GetLeft()});
    }
    // Tween a runs t = 0, 16, 32. Tween b starts at 200 in the very frame a reaches 132, then ends
    // at 232, and only then does debugprint run.
    EXPECT_EQ(lefts, (std::vector<std::pair<int32_t, int32_t>>{{100, 0}, {116, 0}, {132, 200}, {132, 216}, {132, 232}}));
    EXPECT_EQ(game.harness.CountLog("debugprint after"), 1);

    // Both layers report the whole queue; lytweendel on one of them completes all of it.
    CTweenGame stopped("[tweenset][lytween id=a param=top from=0 to=9 time=100]"
                       "[lytween id=b param=top from=0 to=8 time=100][/tweenset]\n"
                       "[wait time=32]\n[lytweendel id=b]\n[wait time=1000]\n");
    // After two frames a still runs, yet b already reports busy, because the queue is shared.
    stopped.Frame(2);
    EXPECT_TRUE(std::dynamic_pointer_cast<CVelmoraLayer>(stopped.Layer("b"))->IsBusy());
    // By then lytweendel on b has run. It set a and b to their end tops, 9 and 8, though only 32
    // ms of 100 had passed.
    stopped.Frame(3);
    EXPECT_EQ(stopped.Layer("a")->GetTop(), 9);
    EXPECT_EQ(stopped.Layer("b")->GetTop(), 8);
    stopped.Frame();
    EXPECT_FALSE(stopped.Stage().IsBusy());
}

TEST(TweenTags, CompletionActions)
{
    // lytweendel ends a sync wait at once; a delete tween removes its layer; a label jumps.
    CTweenGame sync("*top\n[lytween id=a param=left from=0 to=10 time=10000 sync=1]\n[debugprint data=free]\n");
    sync.Frame(3);
    EXPECT_EQ(sync.Status(), CVelmora::WAIT);
    CScriptBlock del("lytweendel", 0);
    del.Set("id", "a");
    // The tag is executed directly while the script waits, so the wait ends without any tween
    // reaching its end. The tween's end value, 10, is applied at once, and the script resumes on
    // the next frame.
    sync.harness.core.ExecuteTag(del, false);
    EXPECT_EQ(sync.Layer("a")->GetLeft(), 10);
    sync.Frame();
    EXPECT_EQ(sync.harness.CountLog("debugprint free"), 1);

    CTweenGame deleting("[lytween id=b param=alpha from=255 to=0 time=16 delete=1]\n[wait time=1000]\n");
    // After two frames the 16 ms alpha tween is at t = 0, so the layer still exists. The third
    // frame ends it and removes the layer.
    deleting.Frame(2);
    EXPECT_TRUE(deleting.Layer("b"));
    deleting.Frame();
    EXPECT_FALSE(deleting.Layer("b")) << "removed from the back page";

    CTweenGame jumping("[lytween id=a param=left from=0 to=1 time=16 label=done]\n[stop]\n*done\n[debugprint data=jumped]\n");
    // The jump to *done comes only when the tween completes, which carries the script past its
    // stop.
    jumping.Frame(2);
    EXPECT_EQ(jumping.harness.CountLog("debugprint jumped"), 0);
    jumping.Frame();
    EXPECT_EQ(jumping.harness.CountLog("debugprint jumped"), 1);
}

TEST(TweenTags, MessageLayersKeepTheirTweensOnTheStage)
{
    // "~msg" addresses the message layer. lytweendel gives even an endless tween its end alpha of
    // 200.
    CTweenGame game("[lytween id=~msg param=alpha from=0 to=200 time=1000 loop=-1]\n[lytweendel id=~msg]\n[wait time=1000]\n");
    game.Frame();
    EXPECT_EQ(game.message->GetAlpha(), 200) << "completed by lytweendel";
    ASSERT_EQ(game.Stage().GetMessageLayerTweens()["msg"].size(), 1u) << "the set is kept";
    const int32_t id = *game.Stage().GetMessageLayerTweens()["msg"].begin();

    CTweenGame restarted("[lytween id=~msg param=alpha from=0 to=200 time=1000]\n");
    restarted.Frame(2);
    const int32_t running = *restarted.Stage().GetMessageLayerTweens()["msg"].begin();
    EXPECT_NE(running, id);
    // Start clears the message layer tween sets. The tween itself is found inactive a frame later.
    ASSERT_FALSE(restarted.harness.core.Start());
    EXPECT_TRUE(restarted.Stage().GetMessageLayerTweens().empty());
    restarted.Frame();
    EXPECT_FALSE(IsTweenActive(running)) << "a restart stops the message layers' tweens";
}

TEST(TweenTags, WhatDoesNothing)
{
    // Only the two missing targets log, each with the same message naming its id. An unknown
    // param, a missing param, lytweendel on missing targets and a stray /tweenset pass silently.
    // None of the sync flags holds the script, since "through" logs in the first frame.
    CTweenGame game("[lytween id=missing param=left from=0 to=1 time=10 sync=1]\n"
                    "[lytween id=~nosuch param=left time=10]\n"
                    "[lytween id=missing param=width from=0 to=1 time=10 sync=1]\n"
                    "[lytween id=a from=5 to=1 time=10 sync=1]\n"
                    "[lytweendel id=missing][lytweendel id=~nosuch][/tweenset]\n"
                    "[debugprint data=through]\n");
    game.Frame();
    EXPECT_EQ(game.harness.log, (std::vector<std::string>{
                                    "main.iet(1): [lytween id=\"missing\"] 指定されたレイヤーが見つかりません。",
                                    "main.iet(2): [lytween id=\"~nosuch\"] 指定されたレイヤーが見つかりません。",
                                    "main.iet(6): debugprint through",
                                }));
    EXPECT_EQ(game.Layer("a")->GetLeft(), 0);
    // No tween was made at all.
    EXPECT_EQ(CountTweens(), 0u);
}

// loop=−1, yoyo=−1 or delete keep the lytween block to replay. Any other tween turns into lyprop
// with its end value. An odd yoyo count ends back at from, kept as the unevaluated "$x"; an even
// count, or any loop, ends at to.
TEST(TweenRecord, EndlessAndDeletingTweensRestartOthersLeaveTheirEndValue)
{
    CScriptBlock tween("lytween", 4);
    for (const auto& [key, value] : std::map<std::string, std::string>{
             {"id", "a.b"}, {"param", "left"}, {"from", "$x"}, {"to", "20"}, {"time", "100"}})
        tween.Set(key, value);
    struct CCase {
        int32_t loop, yoyo;
        bool deletes;
        bool restart;
        const char* value;
    };
    const CCase cases[] = {
        {-1, 0, false, true, nullptr}, {0, -1, false, true, nullptr}, {0, 0, true, true, nullptr},
        {0, 0, false, false, "20"},    {0, 1, false, false, "$x"},    {0, 2, false, false, "20"},
        {3, 0, false, false, "20"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loop << " " << c.yoyo << " " << c.deletes);
        const CTweenRecord record = MakeTweenRecord(tween, c.loop, c.yoyo, c.deletes);
        EXPECT_EQ(record.restart, c.restart);
        if (c.restart) {
            EXPECT_EQ(record.block.GetAttributes(), tween.GetAttributes());
            continue;
        }
        EXPECT_EQ(record.block.GetName(), "lyprop");
        EXPECT_EQ(record.block.GetAttributes(), (CScriptBlock::Attributes{{"id", "a.b"}, {"left", c.value}}));
    }
}

// What a loaded game will replay: a finite tween leaves the lyprop of its end value (merged with
// the layer's other properties), an endless one its own block, which lytweendel takes out again.
TEST(TweenTags, TweensKeepTheirPlaceInTheLayerRecord)
{
    // The record for c keeps lyc, one lyprop merging top=3 with the finite tween's end left=40,
    // then the endless alpha tween's own block.
    CTweenGame game("[lyc id=c color=ff0000 width=4 height=4]\n[lyprop id=c top=3]\n"
                    "[lytween id=c param=left from=0 to=40 time=100]\n"
                    "[lytween id=c param=alpha from=0 to=255 time=100 loop=-1]\n[@]\n");
    game.Frame();
    const CLayerRecord::CBlocks* blocks = game.harness.core.GetLayerRecord().Find("c");
    ASSERT_NE(blocks, nullptr);
    ASSERT_EQ(blocks->size(), 3u);
    EXPECT_EQ((*blocks)[0].GetName(), "lyc");
    EXPECT_EQ((*blocks)[1].GetName(), "lyprop");
    EXPECT_EQ((*blocks)[1].Get("top"), "3");
    EXPECT_EQ((*blocks)[1].Get("left"), "40");
    EXPECT_EQ((*blocks)[2].GetName(), "lytween");
    EXPECT_EQ((*blocks)[2].Get("param"), "alpha");

    // lytweendel takes the endless tween's block out of the record, leaving only lyc.
    CTweenGame deleted("[lyc id=c color=ff0000 width=4 height=4]\n"
                       "[lytween id=c param=alpha from=0 to=255 time=100 loop=-1]\n[lytweendel id=c]\n[@]\n");
    deleted.Frame();
    blocks = deleted.harness.core.GetLayerRecord().Find("c");
    ASSERT_NE(blocks, nullptr);
    ASSERT_EQ(blocks->size(), 1u);
    EXPECT_EQ((*blocks)[0].GetName(), "lyc");
}
