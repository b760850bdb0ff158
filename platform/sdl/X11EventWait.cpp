// The X11 display behind an SDL window and a poll on its connection.
#include "platform/sdl/X11EventWait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>

void CX11EventWait::Attach(SDL_Window* window)
{
    Detach();
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return;
    // SDL loaded Xlib for its X11 driver; the engine does not link it, it borrows SDL's copy.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    flush = reinterpret_cast<Flush>(dlsym(xlib, "XFlush"));
    queued = reinterpret_cast<Queued>(dlsym(xlib, "XEventsQueued"));
    dlclose(xlib);   // it stays loaded: SDL holds it
    if (!flush || !queued) return;
    display = info.info.x11.display;
    descriptor = ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
}

bool CX11EventWait::Wait(uint32_t milliseconds)
{
    // Events SDL queued itself (window changes it made, input it already translated).
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    // Requests still buffered go out first, as the server's answers may be what is awaited.
    flush(display);
    // Events Xlib read along with a reply are no longer on the connection.
    const int queuedAlready = 0;   // Xlib's QueuedAlready: count without reading
    if (queued(display, queuedAlready) > 0) return true;
    pollfd connection{descriptor, POLLIN, 0};
    // A signal (a termination request SDL turns into a quit event) ends the wait too.
    return poll(&connection, 1, static_cast<int>(milliseconds)) != 0;
}
