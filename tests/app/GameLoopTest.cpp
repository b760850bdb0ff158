// The frame loop spends the time between frames in the window's event wait: events that
// arrive meanwhile are taken at once, and the frames keep their pace. At rest it sleeps there
// instead of running frames that would change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "display/ChangeSignal.h"
#include "platform/IClock.h"
#include "platform/headless/HeadlessWindow.h"

namespace {
class CScriptedClock : public IClock {
public:
    uint32_t GetMilliseconds() override { return now; }
    void Sleep(uint32_t ms) override { now += ms; slept += ms; }
    uint32_t now = 1000;
    uint32_t slept = 0;
};

// A window whose event wait passes the clock's time; one key press arrives `arrival`
// milliseconds into the wait before the frame with index `frame`.
class CWaitingWindow : public CHeadlessWindow {
public:
    explicit CWaitingWindow(CScriptedClock& clock) : clock(clock) {}
    bool WaitEvent(uint32_t milliseconds) override
    {
        ++waits;
        asked.push_back(milliseconds);
        if (pressPending && milliseconds > arrival) {
            pressPending = false;
            clock.now += arrival;
            CWindowEvent press;
            press.type = CWindowEvent::KEY_DOWN;
            PushEvent(press);
            return true;
        }
        clock.now += milliseconds;
        return false;
    }
    CScriptedClock& clock;
    bool pressPending = false;
    uint32_t arrival = 5;
    int waits = 0;
    std::vector<uint32_t> asked;
};

class CLoggingLoop : public CGameApplication {
public:
    using CGameApplication::CGameApplication;
    std::vector<std::string> log;

protected:
    void OnEvent(const CWindowEvent&) override { log.push_back("event"); }
    void Update() override { log.push_back("update " + std::to_string(fps.Now())); }
    void Render() override {}
};

// A loop whose game is at rest or not, and whose updates may raise the change signal.
class CRestingLoop : public CLoggingLoop {
public:
    using CLoggingLoop::CLoggingLoop;
    bool atRest = true;
    bool raises = false;
    uint32_t limit = restLimit;

protected:
    void Update() override
    {
        CLoggingLoop::Update();
        if (raises) CChangeSignal::Raise();
    }
    bool IsAtRest() override { return atRest; }
    uint32_t GetRestLimit() override { return limit; }
};
}

TEST(GameLoop, WaitsForEventsBetweenFramesAndKeepsThePace)
{
    CScriptedClock clock;
    CWaitingWindow window(clock);
    CLoggingLoop loop(clock);
    loop.SetFrameHook([&](int frame) {
        window.pressPending = frame == 2;
        return frame < 4;
    });
    loop.Run(window);
    // Frames 17 or 16 ms apart as without events; the press is taken inside the wait before
    // the third update, not a frame later.
    const std::vector<std::string> expected{"update 1000", "update 1016", "event", "update 1033", "update 1049"};
    EXPECT_EQ(loop.log, expected);
    EXPECT_GE(window.waits, 4);
    EXPECT_EQ(clock.slept, 0u);   // all the time went to the event wait
}

TEST(GameLoop, RestsInTheEventWaitOnlyAfterAFrameThatChangedNothing)
{
    const uint32_t LIMIT = CGameApplication::restLimit;
    struct Case {
        const char* name;
        bool allowed, atRest, raises;
        uint32_t limit;                // what the game gives as its rest limit
        std::vector<int> hooked;       // the frame numbers the hook sees (empty: every one)
    };
    const Case cases[] = {
        // A second of frames either way: resting counts the 30 frames of each half second.
        {"at rest", true, true, false, LIMIT, {0, 31, 62}},
        {"resting not allowed", false, true, false, LIMIT, {}},
        {"not at rest", true, false, false, LIMIT, {}},
        {"the frame raised a change", true, true, true, LIMIT, {}},
        {"a change due now", true, true, false, 0, {}},
        {"a change due in 250 ms", true, true, false, 250, {0, 16, 32, 48, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedClock clock;
        CWaitingWindow window(clock);
        CRestingLoop loop(clock);
        loop.atRest = c.atRest;
        loop.raises = c.raises;
        loop.limit = c.limit;
        loop.SetRestAllowed(c.allowed);
        std::vector<int> hooked;
        loop.SetFrameHook([&](int frame) {
            hooked.push_back(frame);
            return frame < 62;
        });
        loop.Run(window);
        const bool rested = c.limit != 0 && std::count(window.asked.begin(), window.asked.end(), c.limit) > 0;
        EXPECT_EQ(rested, !c.hooked.empty());
        if (!c.hooked.empty()) {
            EXPECT_EQ(hooked, c.hooked);
        } else {
            EXPECT_EQ(hooked.size(), 63u);
        }
    }
}

TEST(GameLoop, AnEventEndsTheRestAndTheNextFrameRunsAtOnce)
{
    CScriptedClock clock;
    CWaitingWindow window(clock);
    CRestingLoop loop(clock);
    loop.SetRestAllowed(true);
    window.arrival = 40;
    window.pressPending = true;   // the first wait is the rest after the first frame
    loop.SetFrameHook([&](int) { return loop.log.size() < 3; });
    loop.Run(window);
    const std::vector<std::string> expected{"update 1000", "event", "update 1040"};
    EXPECT_EQ(loop.log, expected);
}
