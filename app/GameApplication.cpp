// The event and frame loop.
#include "app/GameApplication.h"

#include "display/ChangeSignal.h"
#include "platform/IClock.h"
#include "platform/IWindow.h"

int CGameApplication::Run(IWindow& window)
{
    fps.SetSleeper([this, &window](uint32_t milliseconds) { Wait(window, milliseconds); });
    while (!quitting) {
        const uint64_t generation = CChangeSignal::GetGeneration();
        if (frameHook && !frameHook(frame)) break;
        TakeEvents(window);
        if (quitting) break;
        fps.Tick();
        if (quitting) break;   // an event taken while waiting ended the loop
        Update();
        if (!fps.IsLate()) Render();
        if (frameEndHook) frameEndHook(frame);
        ++frame;
        // A frame that changed the picture may set off a change in the next one (a layer
        // moved under the pointer fires its rollover then): only a frame that changed nothing
        // shows that the next ones would not either.
        if (restAllowed && !quitting && CChangeSignal::GetGeneration() == generation && IsAtRest())
            Rest(window, GetRestLimit());
    }
    fps.SetSleeper(nullptr);
    return 0;
}

void CGameApplication::TakeEvents(IWindow& window)
{
    CWindowEvent event;
    while (!quitting && window.PollEvent(event)) OnEvent(event);
}

void CGameApplication::Rest(IWindow& window, uint32_t limit)
{
    if (limit == 0) return;
    const uint32_t start = clock.GetMilliseconds();
    window.WaitEvent(limit);
    frame += static_cast<int>(fps.FramesIn(clock.GetMilliseconds() - start));
    fps.Restart();
}

void CGameApplication::Wait(IWindow& window, uint32_t milliseconds)
{
    const uint32_t start = clock.GetMilliseconds();
    while (!quitting) {
        const uint32_t spent = clock.GetMilliseconds() - start;
        if (spent >= milliseconds) return;
        if (!window.WaitEvent(milliseconds - spent)) {
            // Time is up, or the window cannot wait: the clock sleeps whatever is left.
            const uint32_t after = clock.GetMilliseconds() - start;
            if (after < milliseconds) clock.Sleep(milliseconds - after);
            return;
        }
        TakeEvents(window);
    }
}
