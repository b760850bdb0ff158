// CGameApplication: the loop that alternates window events and paced frames. Whenever no event
// waits, one frame runs: pace (waiting for events meanwhile), Update, and Render unless the
// frame is late.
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

protected:
    virtual void OnEvent(const CWindowEvent& event) = 0;
    virtual void Update() = 0;
    virtual void Render() = 0;

    CFps fps;

private:
    // Dispatches every waiting event (until one ends the loop).
    void TakeEvents(IWindow& window);
    // Spends the time until the next frame in the window's event wait, taking events as they
    // come, so the loop neither spins nor keeps input waiting.
    void Wait(IWindow& window, uint32_t milliseconds);

    IClock& clock;
    std::function<bool(int)> frameHook;
    std::function<void(int)> frameEndHook;
    bool quitting = false;
    int frame = 0;
};
