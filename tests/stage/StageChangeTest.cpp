// Drawing only on change: a still stage presents one picture and then nothing; each kind of
// change brings exactly one new picture; the software renderer composes and presents only the
// changed area, and that gives the bytes of a whole frame.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "bench/scene/ReferenceScene.h"
#include "display/ChangeSignal.h"
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "graphics/MemorySurface.h"
#include "tests/stage/StageTestUtil.h"

namespace {
// A stage showing a background and a half-transparent dot, past the first frames, which are
// drawn whole (two from a cleared screen, then the first drawn over the last picture).
struct CStillStage {
    CSoftwareScreen screen{16, 12};
    CStage stage{screen.renderer, true, {16, 12, false}};
    std::shared_ptr<ILayer> dot = SolidLayer(*screen.renderer, 3, 3, 2, 2, 0x80FF8000u);

    CStillStage()
    {
        stage.GetRoot()->Set("0", SolidLayer(*screen.renderer, 0, 0, 16, 12, 0xFF203040u));
        stage.GetRoot()->Set("1", dot);
        stage.Flip();
        for (int i = 0; i < 3; ++i) {
            stage.Invalidate();
            Frames(1);
        }
    }
    // Runs frames as the frame loop does; returns how many pictures were presented.
    int Frames(int count)
    {
        const int before = screen.window.GetPresentCount();
        for (int i = 0; i < count; ++i) {
            stage.Update();
            stage.Render();
        }
        return screen.window.GetPresentCount() - before;
    }
    std::shared_ptr<ILayer> White() { return SolidLayer(*screen.renderer, 0, 0, 1, 1, 0xFFFFFFFFu); }
};
}

TEST(StageChange, StillSceneIsPresentedOnceThenNothing)
{
    CSoftwareScreen screen{16, 12};
    CStage stage{screen.renderer, true, {16, 12, false}};
    stage.GetRoot()->Set("scene", BuildReferenceScene(screen.renderer, 16, 12));
    stage.Flip();
    for (int frame = 0; frame < 30; ++frame) {
        stage.Update();
        stage.Render();
    }
    EXPECT_EQ(screen.window.GetPresentCount(), 1);
    EXPECT_FALSE(stage.HasChanged());
}

TEST(StageChange, EachKindOfChangeBringsExactlyOnePicture)
{
    const std::pair<const char*, std::function<void(CStillStage&)>> changes[] = {
        {"move", [](CStillStage& s) { s.dot->SetLeft(5); }},
        {"fade", [](CStillStage& s) { s.dot->SetAlpha(40); }},
        {"hide", [](CStillStage& s) { s.dot->SetVisible(false); }},
        {"turn", [](CStillStage& s) { s.dot->SetRotate(45); }},
        {"blend mode", [](CStillStage& s) { s.dot->SetLayerMode(IDisplayObject::MODE_ADD); }},
        {"new picture", [](CStillStage& s) { s.dot->SetSurface(SolidSurface(3, 3, 0xFF00FF00u)); }},
        {"flip", [](CStillStage& s) {
             s.stage.GetRoot()->Set("2", s.White());
             s.stage.Flip();
         }},
        {"layer removed", [](CStillStage& s) {
             std::set<std::string> removed;
             s.stage.RemoveLayer("1", removed);
             s.stage.Flip();
         }},
        {"overlay", [](CStillStage& s) { s.stage.GetOverlays()["slider"] = s.White(); }},
        {"message layer", [](CStillStage& s) { s.stage.GetMessageLayers()["text"] = {s.White(), false}; }},
        {"transition", [](CStillStage& s) { s.stage.SetTransitionState(CStage::TRANSITION_FADE); }},
        {"expose", [](CStillStage& s) { s.stage.Invalidate(); }},
        {"side picture", [](CStillStage& s) { s.stage.SetSidePicture(SolidSurface(2, 2, 0xFF0000FFu)); }},
        {"pixels edited in place", [](CStillStage&) { CChangeSignal::RaiseWhole(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        CStillStage still;
        ASSERT_EQ(still.Frames(3), 0);
        change(still);
        EXPECT_TRUE(still.stage.HasChanged());
        EXPECT_EQ(still.Frames(5), 1);
    }
}

// A running transition brings a picture for each step of its fade or sweep that changes a
// pixel and none while it stands still; the flip at its end brings the last one.
TEST(StageChange, TransitionDrawsEachStepAndStopsWithItsEnd)
{
    CStillStage still;
    CSurface rule;
    ASSERT_FALSE(rule.Create(16, 12, ISurface::BITS_8, 0));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) rule.GetLine(y)[x] = static_cast<uint8_t>(16 * x);
    ASSERT_FALSE(still.stage.SetRule(rule));
    still.stage.GetRoot()->Set("2", still.White());
    still.stage.SetTransitionState(CStage::TRANSITION_FADE);
    EXPECT_EQ(still.Frames(3), 1);
    still.stage.GetTransitionLayer()->SetAlpha(100);
    EXPECT_EQ(still.Frames(3), 1);
    still.stage.GetTransitionLayer()->SetAlpha(255);
    still.stage.SetTransitionState(CStage::TRANSITION_RULE);
    EXPECT_EQ(still.Frames(3), 1);
    EXPECT_TRUE(still.stage.GetTransitionLayer()->GetMask());
    // The rule's levels are multiples of 16: each of these steps turns a column.
    for (int position : {20, 40, 50}) {
        still.stage.SetTransitionPosition(position);
        EXPECT_EQ(still.Frames(3), 1) << position;
    }
    still.stage.SetTransitionPosition(50);
    EXPECT_EQ(still.Frames(3), 0);
    // A step that turns no pixel leaves the picture as it is: nothing to present.
    still.stage.SetTransitionPosition(55);
    EXPECT_EQ(still.Frames(3), 0);
    still.stage.Flip();
    EXPECT_EQ(still.Frames(5), 1);
    EXPECT_FALSE(still.stage.GetTransitionLayer()->GetMask());
    EXPECT_FALSE(still.stage.HasChanged());
}

TEST(StageChange, ChangesThatShowNothingNewPresentNothing)
{
    CStillStage still;
    // A change on the back page only, and a setter that keeps the value.
    still.stage.GetRoot()->Set("9", still.White());
    still.dot->SetLeft(still.dot->GetLeft());
    EXPECT_EQ(still.Frames(3), 0);
    // Moving away and back within one frame leaves the picture as it was.
    still.dot->SetLeft(7);
    still.dot->SetLeft(3);
    EXPECT_EQ(still.Frames(3), 0);
}

TEST(StageChange, OnlyTheChangedAreaIsPresented)
{
    CStillStage still;
    still.dot->SetLeft(6);   // from (3, 3) to (6, 3), 2 x 2
    ASSERT_EQ(still.Frames(1), 1);
    const IWindow::CArea& area = still.screen.window.GetLastArea();
    EXPECT_EQ(area.x, 3);
    EXPECT_EQ(area.y, 3);
    EXPECT_EQ(area.width, 5);
    EXPECT_EQ(area.height, 2);
}

TEST(StageChange, ChangedAreasGiveTheBytesOfWholeFrames)
{
    const int width = 160, height = 120;
    CSoftwareScreen partial(width, height), whole(width, height);
    whole.renderer->SetPartialFrames(false);
    CStage partialStage{partial.renderer, true, {width, height, false}};
    CStage wholeStage{whole.renderer, true, {width, height, false}};
    auto partialScene = BuildReferenceScene(partial.renderer, width, height);
    auto wholeScene = BuildReferenceScene(whole.renderer, width, height);
    partialStage.GetRoot()->Set("scene", partialScene);
    wholeStage.GetRoot()->Set("scene", wholeScene);
    partialStage.Flip();
    wholeStage.Flip();
    int smaller = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        // Every other frame stands still; every fifth hides the turning arrow.
        if (frame % 2) {
            AnimateReferenceScene(*partialScene, frame);
            AnimateReferenceScene(*wholeScene, frame);
        }
        partialScene->Find("12")->SetVisible(frame % 5 != 0);
        wholeScene->Find("12")->SetVisible(frame % 5 != 0);
        for (CStage* stage : {&partialStage, &wholeStage}) {
            stage->Update();
            stage->Render();
        }
        int w = 0, h = 0;
        ASSERT_EQ(partial.window.GetPicture(w, h), whole.window.GetPicture(w, h)) << "frame " << frame;
        const IWindow::CArea& area = partial.window.GetLastArea();
        if (area.width * area.height < width * height) ++smaller;
    }
    EXPECT_GT(smaller, 10);   // most changes were composed in part
}

// A rule transition from the reference scene to a page where a picture moves for a while (as
// under a tween): the software renderer keeps the old picture and draws only the pixels a step
// turns, yet every frame must give the bytes of a renderer that composes each one whole, and
// the moving picture must show at its new place in each frame.
TEST(StageChange, RuleTransitionFramesGiveTheBytesOfWholeFrames)
{
    const int width = 160, height = 120;
    CSoftwareScreen partial(width, height), whole(width, height);
    whole.renderer->SetPartialFrames(false);
    CSurface rule;
    ASSERT_FALSE(rule.Create(width, height, ISurface::BITS_8, 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rule.GetLine(y)[x] = static_cast<uint8_t>((x + y) * 255 / (width + height) ^ (x & 7));
    bool moving = false;
    const auto start = [&](CSoftwareScreen& screen, CStage& stage) {
        stage.GetRoot()->Set("scene", BuildReferenceScene(screen.renderer, width, height));
        stage.Flip();
        stage.GetRoot()->Set("scene", SolidLayer(*screen.renderer, 0, 0, width, height, 0xFF2050A0u));
        auto sprite = std::make_shared<CVelmoraLayer>(screen.renderer, CLayerSet::KIND_LAYER,
            SolidLayer(*screen.renderer, 0, 0, 30, 20, 0xFFF0E020u), nullptr);
        sprite->AddTween(1);
        stage.GetRoot()->Set("sprite", sprite);
        stage.SetTweenQuery([&](int32_t) { return moving; });
        stage.SetRule(rule);
        stage.SetVague(24);
        stage.SetTransitionState(CStage::TRANSITION_RULE);
        return sprite;
    };
    CStage partialStage{partial.renderer, true, {width, height, false}};
    CStage wholeStage{whole.renderer, true, {width, height, false}};
    auto partialSprite = start(partial, partialStage);
    auto wholeSprite = start(whole, wholeStage);
    int smaller = 0;
    for (int frame = 0; frame < 60; ++frame) {
        moving = frame >= 20 && frame < 35;
        for (const auto& sprite : {partialSprite, wholeSprite})
            if (moving) sprite->GetBackDisplay()->SetLeft((frame - 20) * 2);
        for (CStage* stage : {&partialStage, &wholeStage}) {
            if (frame % 7 != 6) stage->SetTransitionPosition(frame * 5 - 24);   // now and then a frame stands still
            stage->Update();
            stage->Render();
        }
        int w = 0, h = 0;
        ASSERT_EQ(partial.window.GetPicture(w, h), whole.window.GetPicture(w, h)) << "frame " << frame;
        const IWindow::CArea& area = partial.window.GetLastArea();
        if (area.width * area.height < width * height) ++smaller;
        if (moving) {
            // The top left corner is swept by now: the picture shows at this frame's place and
            // nothing of it stays at the last one.
            const int left = (frame - 20) * 2;
            EXPECT_EQ(partial.Presented(left + 1, 5) & 0xFFFFFFu, 0xF0E020u) << "frame " << frame;
            if (left > 0) {
                EXPECT_EQ(partial.Presented(left - 1, 5) & 0xFFFFFFu, 0x2050A0u) << "frame " << frame;
            }
        }
    }
    EXPECT_GT(smaller, 20);   // most steps drew only the pixels they turned
}

TEST(StageChange, PixelsNothingCoversShowBlackAfterChanges)
{
    // No background: a half-transparent dot moving a pixel a frame must leave nothing behind
    // and must not blend over its former self where old and new places overlap.
    const auto build = [](CSoftwareScreen& screen, CStage& stage, int dotLeft) {
        std::shared_ptr<ILayer> dot = SolidLayer(*screen.renderer, dotLeft, 3, 3, 2, 0x80FF8000u);
        stage.GetRoot()->Set("1", dot);
        stage.GetRoot()->Set("2", SolidLayer(*screen.renderer, 12, 8, 2, 2, 0xFF00FF00u));
        stage.Flip();
        return dot;
    };
    CSoftwareScreen moved{16, 12};
    CStage movedStage{moved.renderer, true, {16, 12, false}};
    std::shared_ptr<ILayer> dot = build(moved, movedStage, 1);
    for (int frame = 0; frame < 8; ++frame) {
        if (frame >= 4) dot->SetLeft(frame - 2);   // past the first frames, drawn whole
        movedStage.Update();
        movedStage.Render();
    }
    CSoftwareScreen fresh{16, 12};
    CStage freshStage{fresh.renderer, true, {16, 12, false}};
    build(fresh, freshStage, 5);
    freshStage.Update();
    freshStage.Render();
    int w = 0, h = 0;
    EXPECT_EQ(moved.window.GetPicture(w, h), fresh.window.GetPicture(w, h));
}

// With the window twice the game's size the transition shows the back page through a resampled
// copy: a picture moving on the back page must show at its new place in every frame of a fade
// and of a rule transition, and nothing of it may stay at the old one.
TEST(StageChange, ScaledViewShowsTheBackPageAsItChanges)
{
    for (int state : {CStage::TRANSITION_FADE, CStage::TRANSITION_RULE}) {
        SCOPED_TRACE(state);
        CSoftwareScreen screen{32, 24};
        CStage stage{screen.renderer, true, {16, 12, false}};
        ASSERT_FLOAT_EQ(stage.GetViewScale(), 2.0f);
        stage.GetRoot()->Set("bg", SolidLayer(*screen.renderer, 0, 0, 16, 12, 0xFF102030u));
        stage.Flip();
        stage.GetRoot()->Set("bg", SolidLayer(*screen.renderer, 0, 0, 16, 12, 0xFF2050A0u));
        auto sprite = std::make_shared<CVelmoraLayer>(screen.renderer, CLayerSet::KIND_LAYER,
            SolidLayer(*screen.renderer, 0, 0, 4, 4, 0xFFF0E020u), nullptr);
        sprite->AddTween(1);
        stage.GetRoot()->Set("sprite", sprite);
        stage.SetTweenQuery([](int32_t) { return true; });
        CSurface rule;
        ASSERT_FALSE(rule.Create(16, 12, ISurface::BITS_8, 0));
        rule.Fill(0);
        ASSERT_FALSE(stage.SetRule(rule));
        stage.SetTransitionPosition(255);   // every pixel shows the back page
        stage.SetTransitionState(state);
        for (int left = 0; left <= 10; left += 2) {
            sprite->GetBackDisplay()->SetLeft(left);
            stage.Update();
            stage.Render();
            // Game pixel (left + 1, 1) in the window (the filter blurs the colours a little).
            EXPECT_TRUE(Near(screen.Presented(2 * left + 3, 3) & 0xFFFFFFu, 0xF0E020u, 4)) << "left " << left;
            if (left > 0) {
                EXPECT_TRUE(Near(screen.Presented(2 * left - 3, 3) & 0xFFFFFFu, 0x2050A0u, 4)) << "left " << left;
            }
        }
    }
}

// Transitions one after another, each over a back page where a picture moves, appears and goes
// away: the software renderer keeps each page and redraws only what changed on it, and every
// frame must still give the bytes of a renderer that draws each page and frame whole.
TEST(StageChange, SuccessiveTransitionPagesGiveTheBytesOfWholeFrames)
{
    const int width = 96, height = 64;
    CSoftwareScreen partial(width, height), whole(width, height);
    whole.renderer->SetPartialFrames(false);
    CStage partialStage{partial.renderer, true, {width, height, false}};
    CStage wholeStage{whole.renderer, true, {width, height, false}};
    CSurface rule;
    ASSERT_FALSE(rule.Create(width, height, ISurface::BITS_8, 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rule.GetLine(y)[x] = static_cast<uint8_t>((x * 2 + y) ^ (y & 3));
    std::map<CStage*, std::shared_ptr<CVelmoraLayer>> sprites;
    for (auto [screen, stage] : {std::pair{&partial, &partialStage}, std::pair{&whole, &wholeStage}}) {
        stage->SetRule(rule);
        stage->SetVague(16);
        stage->SetTweenQuery([](int32_t) { return true; });
        stage->GetRoot()->Set("bg", SolidLayer(*screen->renderer, 0, 0, width, height, 0xFF304050u));
        stage->Flip();
    }
    const uint32_t pages[] = {0xFF2050A0u, 0xFFA05020u, 0xFF20A050u};
    for (int transition = 0; transition < 3; ++transition) {
        for (auto [screen, stage] : {std::pair{&partial, &partialStage}, std::pair{&whole, &wholeStage}}) {
            stage->GetRoot()->Set("bg", SolidLayer(*screen->renderer, 0, 0, width, height, pages[transition]));
            sprites[stage] = std::make_shared<CVelmoraLayer>(screen->renderer, CLayerSet::KIND_LAYER,
                SolidLayer(*screen->renderer, 0, 0, 20, 12, 0x80F0E020u), nullptr);
            sprites[stage]->AddTween(1);
            stage->GetRoot()->Set("sprite" + std::to_string(transition), sprites[stage]);
            stage->SetTransitionState(CStage::TRANSITION_RULE);
        }
        for (int frame = 0; frame < 24; ++frame) {
            for (CStage* stage : {&partialStage, &wholeStage}) {
                sprites[stage]->GetBackDisplay()->SetLeft(frame * 3 + transition * 5);
                sprites[stage]->GetBackDisplay()->SetVisible(frame % 8 != 5);
                stage->SetTransitionPosition(frame * 13 - 16);
                stage->Update();
                stage->Render();
            }
            int w = 0, h = 0;
            ASSERT_EQ(partial.window.GetPicture(w, h), whole.window.GetPicture(w, h))
                << "transition " << transition << " frame " << frame;
        }
        for (CStage* stage : {&partialStage, &wholeStage}) {
            stage->Flip();
            stage->Update();
            stage->Render();
        }
    }
}
