// CGameApplication: the loop that alternates window events and paced frames. Whenever no event
// waits, one frame runs: pace (waiting for events meanwhile), Update, and Render unless the
// frame is late. Where resting is allowed, a frame that changed nothing and left the game at
// rest is followed by a sleep in the window's event wait instead of more such frames: the
// frames slept through count as run, and the first event (or the rest limit) ends the sleep.
#pragma once

#include <functional>

#include "app/Fps.h"

class IClock;
class IWindow;
struct CWindowEvent;

class CGameApplication {
public:
    explicit CGameApplication(IClock& clock) : fps(clock), clock(clock) {}
    virtual ~CGameApplication() = default;

    // Runs until Quit; returns the exit status.
    virtual int Run(IWindow& window);
    // Ends the loop after the current pass.
    void Quit() { quitting = true; }
    bool IsQuitting() const { return quitting; }
    // Called before each frame's events are taken (the drive file feeds input here); returns
    // false to end the run.
    void SetFrameHook(std::function<bool(int frame)> hook) { frameHook = std::move(hook); }
    // Called when a frame is finished (after its picture was presented, if it was drawn).
    void SetFrameEndHook(std::function<void(int frame)> hook) { frameEndHook = std::move(hook); }
    // Frames run so far.
    int GetFrame() const { return frame; }
    // Lets the loop rest (off by default: runs that play input by frame number keep every
    // frame).
    void SetRestAllowed(bool allowed) { restAllowed = allowed; }
    // The longest rest: anything that wakes the game without a window event is seen this late.
    static constexpr uint32_t restLimit = 500;

protected:
    virtual void OnEvent(const CWindowEvent& event) = 0;
    virtual void Update() = 0;
    virtual void Render() = 0;
    // Whether the frames to come would change nothing until an event arrives or the time
    // that GetRestLimit gives has passed.
    virtual bool IsAtRest() { return false; }
    // How long a rest may last from now (0: a change is due, no rest).
    virtual uint32_t GetRestLimit() { return restLimit; }

    CFps fps;

private:
    // Dispatches every waiting event (until one ends the loop).
    void TakeEvents(IWindow& window);
    // Spends the time until the next frame in the window's event wait, taking events as they
    // come, so the loop neither spins nor keeps input waiting.
    void Wait(IWindow& window, uint32_t milliseconds);
    // Sleeps in the event wait for up to `limit` ms; the frames of that time count as run and
    // the pace starts afresh.
    void Rest(IWindow& window, uint32_t limit);

    IClock& clock;
    std::function<bool(int)> frameHook;
    std::function<void(int)> frameEndHook;
    bool quitting = false;
    bool restAllowed = false;
    int frame = 0;
};
