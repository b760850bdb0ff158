// The engine at rest: whenever it says so, a pause up to the next change on the clock followed
// by a frame changes nothing (no log line, no change raised, the same status); a script that
// waits on the clock or a tween keeps it from resting until it is over; an animation lets it
// rest until its next frame is due.
#include <gtest/gtest.h>

#include "display/ChangeSignal.h"
#include "display/Stage.h"
#include "display/TimeDriven.h"
#include "tests/core/CoreHarness.h"
#include "tests/support/ImageFixture.h"

namespace {
class CRestGame {
public:
    explicit CRestGame(const std::string& script)
        : harness({{"main.iet", script}, {"a.png", ImageFixture("rgb8.png")}, {"b.png", ImageFixture("rgba8.png")}},
                  1, 1, [this](CVelmora& core) {
                      window.Create(0, 0, 64, 48, {}, "");
                      core.CreateStage(window, true);
                  })
    {
    }
    ~CRestGame() { DeleteAllTweens(); }

    // One frame `elapsed` ms after the last, drawn as the frame loop draws it, with `roles`
    // triggered in it.
    void Frame(uint32_t elapsed = 16, std::set<int> roles = {})
    {
        harness.input.roles = std::move(roles);
        harness.now += elapsed;
        UpdateTweens(harness.now);
        harness.core.Update(harness.now);
        harness.core.GetStage()->Render();
        harness.input.roles.clear();
    }
    bool AtRest() { return CountTweens() == 0 && harness.core.IsAtRest(); }

    CHeadlessWindow window;
    CCoreHarness harness;
};
}

TEST(Rest, RestsOnlyWhenAPauseUpToTheNextChangeOnTheClockWouldChangeNothing)
{
    const uint32_t NEVER = CTimeDriven::NEVER;
    struct Case {
        const char* script;
        int firstFrom, firstTo;   // the first frame at rest lies in this range
        uint32_t change;          // the time to the next change on the clock then
    };
    const Case cases[] = {
        {"[@]", 1, 1, NEVER},
        {"[stop]", 1, 1, NEVER},
        {"[debugprint data=a][@][debugprint data=b]", 1, 1, NEVER},
        // A timed wait, a wait a click may also end, a tween: rest comes once they are over.
        {"[wait time=500][debugprint data=done][@]", 32, 33, NEVER},
        {"[wait time=500 input=1][debugprint data=done][@]", 32, 33, NEVER},
        {"[lyc id=img file=a.png][lytween id=img param=left from=0 to=40 time=300][@]", 19, 21, NEVER},
        // An animation rests until its next frame is due: a looping one for ever, one without
        // an end marker until its last frame shows, and one removed again not at all.
        {"[anime mode=init id=x file=a.png][anime mode=add id=x file=b.png time=100]"
         "[anime mode=end id=x time=200][flip][@]",
         1, 1, 100},
        {"[anime mode=init id=x file=a.png][anime mode=add id=x file=b.png time=100][flip][@]", 1, 1, 100},
        {"[anime mode=init id=x file=a.png][anime mode=add id=x file=b.png time=100][animedel id=x][@]", 1, 1,
         NEVER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        CRestGame game(c.script);
        int first = -1;
        for (int frame = 1; frame <= 120 && first < 0; ++frame) {
            game.Frame();
            if (game.AtRest()) first = frame;
        }
        EXPECT_GE(first, c.firstFrom);
        EXPECT_LE(first, c.firstTo);
        // The animations started in the first frame, whose time is their start.
        EXPECT_EQ(CTimeDriven::GetTimeToNextChange(), c.change);
        const uint64_t generation = CChangeSignal::GetGeneration();
        const size_t lines = game.harness.log.size();
        const int status = game.harness.core.GetStatus();
        game.Frame(c.change == NEVER ? 5000 : c.change - 1);
        EXPECT_EQ(CChangeSignal::GetGeneration(), generation);
        EXPECT_EQ(game.harness.log.size(), lines);
        EXPECT_EQ(game.harness.core.GetStatus(), status);
        EXPECT_TRUE(game.AtRest());
        if (c.change == NEVER) continue;
        game.Frame(1);   // the change is due
        EXPECT_NE(CChangeSignal::GetGeneration(), generation);
    }
}

TEST(Rest, ReadingModesKeepTheFramesRunning)
{
    const int AUTO_ON = 9, CONTROL_SKIP = 14;
    // Automode turns the page on the clock.
    CRestGame automode("[automode][@][debugprint data=turned][@]");
    automode.Frame();
    automode.Frame();
    ASSERT_TRUE(automode.AtRest());
    automode.Frame(16, {AUTO_ON});
    EXPECT_FALSE(automode.AtRest());
    for (int k = 0; k < 600 && automode.harness.CountLog("turned") == 0; ++k) automode.Frame();
    EXPECT_EQ(automode.harness.CountLog("turned"), 1);

    // A held skip key runs through the text.
    CRestGame skipping("[@][debugprint data=skipped][@]");
    skipping.Frame();
    skipping.Frame();
    ASSERT_TRUE(skipping.AtRest());
    skipping.harness.input.held.insert(CONTROL_SKIP);
    skipping.Frame();
    EXPECT_FALSE(skipping.AtRest());
}
