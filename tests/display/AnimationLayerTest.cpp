// Animation layers on a clock the test sets: which frame shows at a given time with and without
// a loop, replaced and missing first frames, copies running in step, the change signal only
// when another frame is due, the time until then, and what the frame is drawn with.
#include <gtest/gtest.h>

#include <cstdint>

#include "display/AnimationLayer.h"
#include "display/ChangeSignal.h"
#include "display/Quad.h"
#include "tests/display/DisplayTestUtil.h"

namespace {

class AnimationLayerTest : public testing::Test {
protected:
    std::shared_ptr<CFakeLayer> Frame(const std::string& name, int32_t size = 8)
    {
        return std::make_shared<CFakeLayer>(name, log, size, size);
    }
    // "a" from 0, "b" from 100, "c" from 200, started at `start`.
    std::shared_ptr<CAnimationLayer> ThreeFrames(uint32_t start)
    {
        now = start;
        auto animation = std::make_shared<CAnimationLayer>([this] { return now; });
        animation->InitFrames(Frame("a"));
        animation->AddFrame(100, Frame("b"));
        animation->AddFrame(200, Frame("c"));
        return animation;
    }
    // The name of the frame drawn at `time` ("" for none).
    std::string DrawnAt(CAnimationLayer& animation, uint32_t time)
    {
        now = time;
        log->clear();
        animation.Draw(CMatrix2D(), 255.0f);
        const std::vector<std::string> drawn = VisitedNames(*log, true);
        return drawn.empty() ? "" : drawn.front();
    }

    uint32_t now = 0;
    std::shared_ptr<CVisitLog> log = std::make_shared<CVisitLog>();
};

}

TEST_F(AnimationLayerTest, EachFrameShowsUntilTheNextOneAndAnEndMarkerRepeats)
{
    struct CCase {
        uint32_t start;
        bool loop;          // with an end marker at 300 ms
        uint32_t elapsed;
        const char* shown;
    };
    const CCase cases[] = {
        {0, false, 0, "a"},        {0, false, 99, "a"},     {0, false, 100, "b"},   {0, false, 199, "b"},
        // Without an end marker the last frame only ends the one before it.
        {0, false, 200, ""},       {0, false, 5000, ""},
        {0, true, 200, "c"},       {0, true, 299, "c"},     {0, true, 300, "a"},    {0, true, 450, "b"},
        {0, true, 899, "c"},
        // Very many loops later (one hour and 50 ms), still in step.
        {0, true, 3600050, "a"},
        // Times are differences of the clock: a start just before the clock wraps round.
        {0xFFFFFF9Cu, false, 150, "b"}, {0xFFFFFF9Cu, true, 350, "a"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << (c.loop ? " loop " : " once ") << c.elapsed);
        std::shared_ptr<CAnimationLayer> animation = ThreeFrames(c.start);
        if (c.loop) animation->AddFrame(300, nullptr);
        EXPECT_EQ(DrawnAt(*animation, c.start + c.elapsed), c.shown);
    }
}

TEST_F(AnimationLayerTest, TheStartTimeMovesOnByWholeLoops)
{
    std::shared_ptr<CAnimationLayer> animation = ThreeFrames(1000);
    animation->AddFrame(300, nullptr);
    EXPECT_EQ(DrawnAt(*animation, 1000 + 3 * 300 + 120), "b");
    EXPECT_EQ(animation->GetStartTime(), 1900u);
    // A copy made now keeps the start time and the frames, and runs in step.
    auto copy = std::dynamic_pointer_cast<CAnimationLayer>(animation->Clone(true));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetStartTime(), 1900u);
    EXPECT_EQ(DrawnAt(*copy, 2250), "a");
    // Frames added to the copy (a back page) leave the original as it was.
    copy->AddFrame(50, Frame("d"));
    EXPECT_EQ(DrawnAt(*copy, 2260), "d");
    EXPECT_EQ(DrawnAt(*animation, 2260), "a");
    EXPECT_TRUE(std::dynamic_pointer_cast<CAnimationLayer>(animation->Clone(false))->GetFrames().empty());
}

TEST_F(AnimationLayerTest, TheFirstFrameGivesTheSizeAndCanBeReplaced)
{
    std::shared_ptr<CAnimationLayer> animation = ThreeFrames(0);
    EXPECT_EQ(animation->GetWidth(), 8);
    animation->AddFrame(0, Frame("z", 12));
    EXPECT_EQ(DrawnAt(*animation, 50), "z");
    EXPECT_EQ(animation->GetWidth(), 12);
    EXPECT_EQ(animation->GetHeight(), 12);

    // An end marker at 0 takes the first frame's place: a loop of no length shows nothing (and
    // does not hang), and the animation has no size.
    animation->AddFrame(0, nullptr);
    EXPECT_EQ(DrawnAt(*animation, 150), "");
    EXPECT_EQ(animation->GetWidth(), 0);
}

TEST_F(AnimationLayerTest, TheChangeSignalRisesOnlyWhenAnotherFrameIsDue)
{
    std::shared_ptr<CAnimationLayer> animation = ThreeFrames(0);
    animation->AddFrame(300, nullptr);
    DrawnAt(*animation, 0);   // the first draw clears the new object's dirty bits
    std::vector<uint32_t> raisedAt;
    for (uint32_t time = 16; time <= 640; time += 16) {
        now = time;
        const uint64_t before = CChangeSignal::GetGeneration();
        animation->Update(CMatrix2D(), 255.0f);
        if (CChangeSignal::GetGeneration() == before) continue;
        raisedAt.push_back(time);
        // Stale for an offscreen picture of a container holding it; the draw clears it.
        EXPECT_TRUE(animation->GetDirtyFlags() & IDisplayObject::DIRTY_SHAPE);
        animation->Draw(CMatrix2D(), 255.0f);
        EXPECT_EQ(animation->GetDirtyFlags(), 0);
    }
    EXPECT_EQ(raisedAt, (std::vector<uint32_t>{112, 208, 304, 400, 512, 608}));

    // A single frame never changes: nothing is raised however long it shows.
    auto still = std::make_shared<CAnimationLayer>([this] { return now; });
    still->InitFrames(Frame("s"));
    DrawnAt(*still, 0);
    const uint64_t before = CChangeSignal::GetGeneration();
    for (now = 0; now < 5000; now += 16) still->Update(CMatrix2D(), 255.0f);
    EXPECT_EQ(CChangeSignal::GetGeneration(), before);
}

TEST_F(AnimationLayerTest, TheTimeToChangeRunsToTheNextFrameAndRoundTheLoop)
{
    struct Step { uint32_t at; uint32_t change; };
    std::shared_ptr<CAnimationLayer> once = ThreeFrames(1000);   // stays on "c" from 1200
    const Step onceSteps[] = {{1000, 100}, {1099, 1}, {1100, 100}, {1199, 1}, {1200, CTimeDriven::NEVER}};
    for (const Step& step : onceSteps) {
        now = step.at;
        EXPECT_EQ(once->GetTimeToChange(), step.change) << step.at;
    }
    std::shared_ptr<CAnimationLayer> looping = ThreeFrames(1000);
    looping->AddFrame(300, nullptr);   // the sequence starts again every 300 ms
    const Step loopSteps[] = {{1250, 50}, {1299, 1}, {1300, 100}, {5250, 50}, {5390, 10}};
    for (const Step& step : loopSteps) {
        now = step.at;
        EXPECT_EQ(looping->GetTimeToChange(), step.change) << step.at;
    }
    std::shared_ptr<CAnimationLayer> empty = ThreeFrames(1000);
    empty->AddFrame(0, nullptr);   // a loop of no length shows nothing, ever
    EXPECT_EQ(empty->GetTimeToChange(), CTimeDriven::NEVER);
    // Every animation alive counts in the least time to change.
    now = 1250;
    EXPECT_EQ(CTimeDriven::GetTimeToNextChange(), 50u);
    looping.reset();
    EXPECT_EQ(CTimeDriven::GetTimeToNextChange(), CTimeDriven::NEVER);
}

TEST_F(AnimationLayerTest, FramesAreDrawnWithTheAnimationsPlaceAndOpacity)
{
    std::shared_ptr<CAnimationLayer> animation = ThreeFrames(0);
    animation->SetLeft(10);
    animation->SetAlpha(128);
    animation->Draw(CMatrix2D(), 255.0f);
    ASSERT_EQ(log->size(), 1u);
    EXPECT_FLOAT_EQ((*log)[0].world.tx, 10.0f);
    EXPECT_FLOAT_EQ((*log)[0].alpha, 128.0f);

    // Its bounds are those of every frame, where each is placed inside the animation.
    animation->AddFrame(100, Frame("wide", 20));
    std::vector<CQuad> quads;
    animation->CollectBounds(quads, CMatrix2D(), false);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[1].corner[2].x, 10.0f + 19.0f);
}
