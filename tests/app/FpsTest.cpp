// Frame pacing against a scripted clock: steady frames, overruns that make frames late, stalls
// that reset the schedule, and fast mode that never sleeps.
#include <gtest/gtest.h>

#include <vector>

#include "app/Fps.h"
#include "platform/IClock.h"

namespace {
// A clock the test moves by hand; sleeping advances it by exactly the time asked.
class CScriptedClock : public IClock {
public:
    uint32_t GetMilliseconds() override { return now; }
    void Sleep(uint32_t ms) override { sleeps.push_back(ms); now += ms; }
    uint32_t now = 0;   // a clock may start at zero (the headless one does)
    std::vector<uint32_t> sleeps;
};
}

TEST(Fps, SixtyFramesTakeOneSecondWithoutDrift)
{
    CScriptedClock clock;
    CFps fps(clock);
    fps.Tick();   // the first frame starts the schedule
    uint32_t start = clock.now;
    for (int frame = 0; frame < 60; ++frame) {
        fps.Tick();
        EXPECT_FALSE(fps.IsLate());
    }
    // 60 periods of 17066/1024 ms: whole-millisecond sleeps, with the remainder carried.
    EXPECT_NEAR(static_cast<int>(clock.now - start), 1000, 1);
    EXPECT_EQ(fps.Now(), clock.now);
}

TEST(Fps, OverrunMakesFollowingFramesLateUntilCaughtUp)
{
    CScriptedClock clock;
    CFps fps(clock);
    fps.Tick();
    fps.Tick();                 // a normal frame
    clock.now += 50;            // this frame's work took three periods
    std::vector<bool> late;
    for (int frame = 0; frame < 5; ++frame) {
        size_t sleepsBefore = clock.sleeps.size();
        fps.Tick();
        late.push_back(fps.IsLate());
        if (fps.IsLate()) {
            EXPECT_EQ(clock.sleeps.size(), sleepsBefore);   // late frames never sleep
        }
    }
    // 50 ms are about three periods: the next frames are late, then the schedule is met again.
    EXPECT_EQ(late, (std::vector<bool>{true, true, false, false, false}));
}

TEST(Fps, StallOfMoreThanASecondResetsTheSchedule)
{
    CScriptedClock clock;
    CFps fps(clock);
    fps.Tick();
    clock.now += 1500;          // the window was dragged
    fps.Tick();
    EXPECT_FALSE(fps.IsLate());
    EXPECT_TRUE(clock.sleeps.empty());
    fps.Tick();                 // an ordinary frame follows, paced from the reset
    EXPECT_FALSE(fps.IsLate());
    EXPECT_EQ(clock.sleeps.size(), 1u);
}

TEST(Fps, FastModeNeverSleepsAndIsNeverLate)
{
    CScriptedClock clock;
    CFps fps(clock);
    fps.SetFast(true);
    for (int frame = 0; frame < 10; ++frame) {
        fps.Tick();
        EXPECT_FALSE(fps.IsLate());
    }
    EXPECT_TRUE(clock.sleeps.empty());
    fps.SetFast(false);
    fps.Tick();                 // starts a fresh schedule
    fps.Tick();
    EXPECT_EQ(clock.sleeps.size(), 1u);
}
