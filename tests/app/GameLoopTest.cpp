// The frame loop spends the time between frames in the window's event wait: events that
// arrive meanwhile are taken at once, and the frames keep their pace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApplication.h"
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
