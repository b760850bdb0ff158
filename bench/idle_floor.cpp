// velmora-idle-floor: the least a window can cost on this machine. A plain SDL program opens a
// 1280 x 720 window without OpenGL, presents one frame through the window surface and then
// waits for events for SECONDS seconds, then prints its CPU time and peak memory. With "frames"
// it wakes 60 times a second instead and takes the events waiting (as a frame loop that does
// nothing else would): the least a window that runs every frame can cost.
//     velmora-idle-floor [SECONDS [frames]]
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
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("velmora floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 32, 48, 64));
    SDL_UpdateWindowSurface(window);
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
    SDL_DestroyWindow(window);
    SDL_Quit();
    ReportUsage();
    return 0;
}
