// Waiting for window events on X11 without SDL's event pump. SDL's own wait pumps the event
// queue before and after it sleeps; the frame loop pumps once a frame anyway, so a still frame
// needs no more than one look at the display connection.
#pragma once

#include <cstdint>

struct SDL_Window;

class CX11EventWait {
public:
    // Finds the window's X11 display; on another video driver Ready() stays false.
    void Attach(SDL_Window* window);
    void Detach() { display = nullptr; }
    bool Ready() const { return display != nullptr; }
    // Sleeps until the display connection has something to read, SDL or Xlib already holds an
    // event, a signal arrives, or `milliseconds` pass. True unless the time simply ran out
    // (the caller pumps SDL's queue then).
    bool Wait(uint32_t milliseconds);

private:
    using Flush = int (*)(void*);
    using Queued = int (*)(void*, int);

    void* display = nullptr;   // Display*
    int descriptor = -1;
    Flush flush = nullptr;
    Queued queued = nullptr;
};
