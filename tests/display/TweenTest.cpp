// Tweens of an integer property: their runs frame by frame (delay, end, truncation, loops and
// yoyo turns, ends reached early), Stop and Complete, queues, and the registry's ids and order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "display/Tween.h"
#include "display/TweenQueue.h"
#include "display/TweenRegistry.h"

namespace {

// Every value a tween sets, and how often its completion ran.
struct CProbe {
    // Holds every value the setter received, in order, repeats included, so a tween showing its
    // start value on two frames leaves two entries.
    std::vector<int32_t> values;
    int completions = 0;

    // The setter and the completion both capture this probe, so the probe must outlive the
    // returned tween and any queue or registry that holds it.
    std::unique_ptr<TTween<int32_t>> Make(int32_t from, int32_t to, int32_t duration, int32_t delay = 0)
    {
        auto tween = std::make_unique<TTween<int32_t>>([this](int32_t v) { values.push_back(v); }, from, to, duration, delay);
        tween->SetCompletion([this] { ++completions; });
        return tween;
    }
};

// Updates at each of `times`; the update results.
std::vector<bool> Advance(ITween& tween, const std::vector<uint32_t>& times)
{
    std::vector<bool> done;
    // Keeps calling Update after one returns true, so a case can check that a finished tween still
    // reports its end and sets no further value.
    for (uint32_t now : times) done.push_back(tween.Update(now));
    return done;
}

class TweenRegistryTest : public testing::Test {
protected:
    // The registry is global, so clearing it after each test keeps one test's tweens from being
    // updated, counted or found by the next.
    void TearDown() override { DeleteAllTweens(); }
};

}

TEST(Tween, RunsFromItsFirstUpdatePlusTheDelayToItsEnd)
{
    CProbe probe;
    // Trace: 1000 sets 0, 1050 is the end of the delay and still 0, 1083 is 33 of 100 ms in,
    // giving -330, 1149 gives -990, and 1150 ends at -1000; 1200 returns true but adds no value,
    // hence five values for six updates.
    auto tween = probe.Make(0, -1000, 100, 50);
    // Started at 1000: the change runs from 1050 to 1150; values truncate towards zero.
    EXPECT_EQ(Advance(*tween, {1000, 1050, 1083, 1149, 1150, 1200}),
              (std::vector<bool>{false, false, false, false, true, true}));
    EXPECT_EQ(probe.values, (std::vector<int32_t>{0, 0, -330, -990, -1000}));
    EXPECT_EQ(probe.completions, 1);
}

TEST(Tween, EdgeRuns)
{
    struct CCase {
        const char* name;
        int32_t from, to, duration, loop, yoyo;
        std::vector<uint32_t> times;
        std::vector<int32_t> values;
        // 0 stands for a tween that never reports its end within the given times.
        int updatesToFinish;   // updates until Update reports the end
    };
    // In the loop case each boundary shows to before the next run starts: 10 shows 10, 15 shows 5
    // of the second run, and 30 ends the third run, the seventh update; the endless case shows 10
    // at every boundary.
    const CCase cases[] = {
        {"from equal to to ends at once", 5, 5, 100, 0, 0, {0}, {5}, 1},
        {"zero duration: from, then to", 0, 10, 0, 0, 0, {0, 16}, {0, 10}, 2},
        {"a clock reading 0 starts the run", 0, 10, 10, 0, 0, {0, 5, 10}, {0, 5, 10}, 3},
        {"loop 2 runs three times", 0, 10, 10, 2, 0, {0, 5, 10, 15, 20, 25, 30},
         {0, 5, 10, 5, 10, 5, 10}, 7},
        {"yoyo 1 runs there and back, resting at from", 0, 10, 10, 0, 1, {0, 10, 15, 20}, {0, 10, 5, 0}, 4},
        {"yoyo 2 rests at to", 0, 10, 10, 0, 2, {0, 10, 20, 25, 30}, {0, 10, 0, 5, 10}, 5},
        {"endless loop never ends", 0, 10, 10, -1, 0, {0, 10, 20, 30, 40}, {0, 10, 10, 10, 10}, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CProbe probe;
        auto tween = probe.Make(c.from, c.to, c.duration);
        tween->SetLoopCount(c.loop);
        tween->SetYoyoCount(c.yoyo);
        int updates = 0;
        bool done = false;
        for (uint32_t now : c.times) {
            // Each case's times must stop at the update that ends the tween; an extra time would
            // fail here.
            ASSERT_FALSE(done) << "updated after its end";
            done = tween->Update(now);
            ++updates;
        }
        EXPECT_EQ(probe.values, c.values);
        // A tween that never finished compares as 0, matching the endless case.
        EXPECT_EQ(done ? updates : 0, c.updatesToFinish);
        // The completion runs exactly once at the end, and never while the tween still runs.
        EXPECT_EQ(probe.completions, done ? 1 : 0);
    }
}

TEST(Tween, YoyoTurnsRunBackAndFlagIt)
{
    CProbe probe;
    auto tween = probe.Make(0, 100, 100);
    // A yoyo count of -1 turns forever, so the tween never ends and the direction flag alternates
    // with each run.
    tween->SetYoyoCount(-1);
    tween->SetEase(Easing::FindEase("easein_quad"));
    Advance(*tween, {0, 100, 150});
    // The way back eases in from 100: 100 - 100 * 0.5^2.
    EXPECT_EQ(probe.values.back(), 75);
    EXPECT_TRUE(tween->IsReversed());
    // 250 is halfway through the third run, which goes forward again, so easing in gives 100 *
    // 0.5^2 = 25.
    Advance(*tween, {200, 250});
    EXPECT_EQ(probe.values.back(), 25);
    EXPECT_FALSE(tween->IsReversed());
}

TEST(Tween, ACurveTouchingTheEndEarlyEndsThere)
{
    // easeout_back with overshoot 1 reaches its end value exactly at half time, then overshoots.
    CProbe probe;
    auto tween = probe.Make(0, 1000, 1000);
    tween->SetEase(Easing::FindEase("easeout_back"));
    tween->SetShape({1.0, 0.0});
    // The duration is 1000, yet the update at 500 already reports the end, because the curve
    // reached to there.
    EXPECT_EQ(Advance(*tween, {0, 250, 500}), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(probe.values, (std::vector<int32_t>{0, 718, 1000}));
}

TEST(Tween, StopAndComplete)
{
    struct CCase {
        const char* name;
        int32_t loop, yoyo;
        bool complete;
        std::vector<int32_t> values;   // after one update at the start and the end call
    };
    // Completing rests where the yoyo runs would end: an odd count ends back at from, an even or
    // endless count at to, like the EdgeRuns yoyo cases.
    const CCase cases[] = {
        {"stop sets nothing and runs nothing", 0, 0, false, {0}},
        {"complete sets to", 0, 0, true, {0, 10}},
        {"odd yoyo count: from", 0, 3, true, {0, 0}},
        {"even yoyo count: to", 0, 2, true, {0, 10}},
        {"endless yoyo: to", 0, -1, true, {0, 10}},
        {"a loop count is not looked at", 4, 0, true, {0, 10}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CProbe probe;
        auto tween = probe.Make(0, 10, 100);
        tween->SetLoopCount(c.loop);
        tween->SetYoyoCount(c.yoyo);
        tween->Update(0);
        // The first update has already set from, so only the end call can add a second value.
        c.complete ? tween->Complete() : tween->Stop();
        tween->Complete();   // a finished tween completes no more
        EXPECT_EQ(probe.values, c.values);
        EXPECT_EQ(probe.completions, c.complete ? 1 : 0);
        // After either end, Update reports the end at once and sets nothing.
        EXPECT_TRUE(tween->Update(50));
        EXPECT_EQ(probe.values.size(), c.values.size()) << "no value after the end";
    }
}

TEST(TweenQueue, RunsItsMembersInOrderEachStartingInTheFrameTheLastEnded)
{
    CProbe first, second;
    CTweenQueue queue;
    queue.Push(first.Make(0, 10, 10));
    // The second member's delay of 5 begins only when it first runs, in the frame the first member
    // ends.
    queue.Push(second.Make(100, 200, 10, 5));
    // The queue reports its end only with its last member's end at 25.
    EXPECT_EQ(Advance(queue, {0, 5, 10, 15, 20, 25}), (std::vector<bool>{false, false, false, false, false, true}));
    EXPECT_EQ(first.values, (std::vector<int32_t>{0, 5, 10}));
    // The second started at 10 (showing its start value in the same frame), changed from 15.
    EXPECT_EQ(second.values, (std::vector<int32_t>{100, 100, 150, 200}));
    EXPECT_TRUE(CTweenQueue().Update(0)) << "an empty queue is done";
}

TEST(TweenQueue, CompleteEndsEveryMemberInOrderAndStopEndsThemQuietly)
{
    // Complete runs every member to its end, the unstarted ones too, while Stop runs nothing
    // further.
    for (bool complete : {true, false}) {
        std::vector<int32_t> values;
        CTweenQueue queue;
        for (int32_t to : {1, 2, 3}) {
            auto tween = std::make_unique<TTween<int32_t>>([&values](int32_t v) { values.push_back(v); }, 0, to, 10, 0);
            tween->SetCompletion([&values, to] { values.push_back(-to); });
            queue.Push(std::move(tween));
        }
        queue.Update(0);
        complete ? queue.Complete() : queue.Stop();
        EXPECT_TRUE(queue.Update(5));
        // A negative entry marks a member's completion, so the complete case shows each member
        // setting its to and then completing, in push order; the stop case shows only the first
        // update's 0.
        const std::vector<int32_t> expected = complete ? std::vector<int32_t>{0, 1, -1, 2, -2, 3, -3} : std::vector<int32_t>{0};
        EXPECT_EQ(values, expected);
    }
}

TEST(TweenQueue, AMemberEndingItsOwnQueueIsSafe)
{
    // A completion that stops the queue running it (as deleting the queue's layer does).
    CProbe probe;
    auto queue = std::make_unique<CTweenQueue>();
    CTweenQueue* running = queue.get();
    auto first = probe.Make(0, 10, 10);
    // A raw pointer is enough because the unique_ptr keeps the queue alive until the test ends.
    first->SetCompletion([running] { running->Stop(); });
    queue->Push(std::move(first));
    queue->Push(probe.Make(20, 30, 10));
    // The first member's completion stops the queue within its own Update, so the queue ends at 10
    // and the second member never sets a value.
    EXPECT_EQ(Advance(*queue, {0, 10}), (std::vector<bool>{false, true}));
    EXPECT_EQ(probe.values, (std::vector<int32_t>{0, 10}));
}

TEST_F(TweenRegistryTest, IdsGrowAndTheFirstUpdateComesWithTheNextFrame)
{
    CProbe probe;
    const int32_t a = RegisterTween(probe.Make(0, 10, 10));
    const int32_t b = RegisterTween(probe.Make(0, 10, 10));
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);
    // Registering does not update a tween; its run starts at the next UpdateTweens.
    EXPECT_TRUE(probe.values.empty());
    UpdateTweens(100);
    // Both tweens start at 100; at 110 both reach their end and the registry drops them.
    EXPECT_EQ(probe.values, (std::vector<int32_t>{0, 0}));
    UpdateTweens(110);
    EXPECT_FALSE(IsTweenActive(a));
    EXPECT_FALSE(IsTweenActive(b));
    EXPECT_EQ(CountTweens(), 0u);
    EXPECT_GT(RegisterTween(probe.Make(0, 1, 1)), b) << "ids are never reused";
}

// The registry updates tweens in registration order, so when two setters write one property the
// later one's value stays.
TEST_F(TweenRegistryTest, TheLaterTweenOnAPropertyWinsEveryFrame)
{
    int32_t property = 0;
    auto set = [&property](int32_t v) { property = v; };
    RegisterTween(std::make_unique<TTween<int32_t>>(set, 0, 100, 100, 0));
    RegisterTween(std::make_unique<TTween<int32_t>>(set, 500, 600, 50, 0));
    UpdateTweens(0);
    UpdateTweens(25);
    // At 25 the first sets 25 and the second then sets 550 over it.
    EXPECT_EQ(property, 550);
    UpdateTweens(50);
    // At 50 the second ends at 600, hiding the first tween's 50.
    EXPECT_EQ(property, 600);
    UpdateTweens(75);
    EXPECT_EQ(property, 75) << "the first runs on alone";
}

TEST_F(TweenRegistryTest, StoppedAndCompletedTweensCountUntilTheNextUpdate)
{
    CProbe probe;
    const int32_t stopped = RegisterTween(probe.Make(0, 10, 100));
    const int32_t completed = RegisterTween(probe.Make(0, 20, 100));
    UpdateTweens(0);
    StopTween(stopped);
    CompleteTween(completed);
    // Stop sets no value, while Complete sets 20 at once and runs the completion.
    EXPECT_EQ(probe.values, (std::vector<int32_t>{0, 0, 20}));
    EXPECT_EQ(probe.completions, 1);
    // Both stay in the registry until the next update removes them.
    EXPECT_TRUE(IsTweenActive(stopped));
    EXPECT_TRUE(IsTweenActive(completed));
    UpdateTweens(16);
    EXPECT_FALSE(IsTweenActive(stopped));
    EXPECT_FALSE(IsTweenActive(completed));
    // Ids without a tween: nothing happens.
    for (int32_t id : {0, -1, stopped, completed + 1000}) {
        StopTween(id);
        CompleteTween(id);
        EXPECT_FALSE(IsTweenActive(id));
    }
    EXPECT_EQ(probe.completions, 1);
}

TEST_F(TweenRegistryTest, CompletionsMayRegisterStopAndCompleteTweens)
{
    CProbe probe, later;
    int32_t victim = 0, spawned = 0;
    // With duration 0 the first tween sets from at its first update and reaches to at the next,
    // which runs the completion during UpdateTweens(16).
    auto first = probe.Make(0, 1, 0);
    first->SetCompletion([&] {
        spawned = RegisterTween(later.Make(7, 8, 10));
        StopTween(victim);
        CompleteTween(spawned);
    });
    RegisterTween(std::move(first));
    victim = RegisterTween(probe.Make(50, 60, 10));
    UpdateTweens(0);
    UpdateTweens(16);   // the first ends; the victim is stopped before its own update
    // Entries are first 0 and victim 50 at 0, then first 1 at 16; the victim, stopped earlier in
    // that same update, adds nothing.
    EXPECT_EQ(probe.values, (std::vector<int32_t>{0, 50, 1}));
    EXPECT_TRUE(IsTweenActive(spawned)) << "registered while updating: waits in the pending map";
    EXPECT_EQ(later.values, (std::vector<int32_t>{8})) << "completed before its first update";
    UpdateTweens(32);
    EXPECT_FALSE(IsTweenActive(spawned));
    EXPECT_FALSE(IsTweenActive(victim));
    // The spawned tween was completed before its first update, so the update at 32 sets nothing
    // and only drops it.
    EXPECT_EQ(later.values.size(), 1u);
}
