// velmora-idle-floor: the least a window can cost on this machine. A plain SDL program opens a
// 1280 x 720 window without OpenGL, presents one frame through the window surface and then
// waits for events for SECONDS seconds, then prints its CPU time and peak memory. With "frames"
// it wakes 60 times a second instead and takes the events waiting (as a frame loop that does
// nothing else would): the least a window that runs every frame can cost. With "opengl" the
// window has an OpenGL 3.3 context instead, cleared and swapped once: the least an OpenGL
// window can cost (the driver's start-up).
//     velmora-idle-floor [SECONDS [frames|opengl]]
// VELMORA_LOG_FIRST_PRESENT=1 logs its first picture as the engine does.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "bench/IdleUsage.h"

int main(int argc, char** argv)
{
    const Uint32 seconds = argc > 1 ? static_cast<Uint32>(std::atoi(argv[1])) : 10;
    const bool opengl = argc > 2 && std::strcmp(argv[2], "opengl") == 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("velmora floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          opengl ? SDL_WINDOW_OPENGL : 0);
    if (!window) return 1;
    SDL_GLContext context = nullptr;
    if (opengl) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        context = SDL_GL_CreateContext(window);
        // Taken from the driver SDL loaded: the program links no OpenGL library itself.
        using Clear = void (*)(unsigned);
        using ClearColor = void (*)(float, float, float, float);
        auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
        auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
        if (!context || !clearColor || !clear) return 1;
        clearColor(32 / 255.0f, 48 / 255.0f, 64 / 255.0f, 1.0f);
        clear(0x00004000u);   // the colour buffer
        SDL_GL_SwapWindow(window);
    } else {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return 1;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 32, 48, 64));
        SDL_UpdateWindowSurface(window);
    }
    if (std::getenv("VELMORA_LOG_FIRST_PRESENT")) {
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(stderr, "velmora: first present at %lld.%06ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
    }
    const bool frames = argc > 2 && std::strcmp(argv[2], "frames") == 0;
    const Uint32 end = SDL_GetTicks() + seconds * 1000;
    for (Uint32 next = SDL_GetTicks() + 16; frames && next < end; next += 16) {
        SDL_Event event;
        const Uint32 now = SDL_GetTicks();
        if (now < next) SDL_WaitEventTimeout(nullptr, static_cast<int>(next - now));
        while (SDL_PollEvent(&event)) {
        }
    }
    for (Uint32 now = SDL_GetTicks(); now < end; now = SDL_GetTicks()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(end - now)) && event.type == SDL_QUIT) break;
    }
    if (context) SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    ReportUsage();
    return 0;
}
