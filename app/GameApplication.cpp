// The event and frame loop.
#include "app/GameApplication.h"

#include "platform/IWindow.h"

int CGameApplication::Run(IWindow& window)
{
    while (!quitting) {
        if (frameHook && !frameHook(frame)) break;
        CWindowEvent event;
        while (!quitting && window.PollEvent(event)) OnEvent(event);
        if (quitting) break;
        fps.Tick();
        Update();
        ++frame;
        if (!fps.IsLate()) Render();
    }
    return 0;
}
