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
        if (!fps.IsLate()) Render();
        if (frameEndHook) frameEndHook(frame);
        ++frame;
    }
    return 0;
}
