// SDL2 window, event translation (keys to virtual-key codes, one wheel event per notch) and
// presentation of 32-bit pictures; the OpenGL context of the hardware renderer.
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/sdl/SdlKeyMap.h"

namespace {
// With VELMORA_LOG_FIRST_PRESENT set, the wall-clock time of the first picture shown goes to
// standard error, so a benchmark can measure the time from launch to a picture.
void NoteFirstPresent()
{
    static bool noted = false;
    if (noted) return;
    noted = true;
    if (!std::getenv("VELMORA_LOG_FIRST_PRESENT")) return;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "velmora: first present at %lld.%06ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
}
}

CSdlWindow::CSdlWindow()
{
    // Closing the window is the engine's decision (a script may keep it open), not SDL's.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The window surface is the system's own (shared memory on X11), never a texture of an
    // accelerated renderer, which would load the OpenGL driver the software renderer avoids.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

CSdlWindow::~CSdlWindow()
{
    Destroy();
}

void CSdlWindow::GetDesktopSize(int& width, int& height)
{
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) SDL_GetDisplayBounds(0, &bounds);
    width = bounds.w;
    height = bounds.h;
}

void CSdlWindow::GetFrameSize(const CStyle& style, int& width, int& height)
{
    // Known only once a framed window exists; until then the frame counts as nothing.
    width = style.frameless ? 0 : frameWidth;
    height = style.frameless ? 0 : frameHeight;
}

bool CSdlWindow::Create(int x, int y, int clientWidth, int clientHeight, const CStyle& style, const std::string& caption)
{
    Destroy();
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (style.frameless) flags |= SDL_WINDOW_BORDERLESS;
    if (style.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // OpenGL-capable when asked and the system has OpenGL at all; otherwise a plain window,
    // which presents through its window surface.
    if (style.openGl) window = SDL_CreateWindow(caption.c_str(), x, y, clientWidth, clientHeight, flags | SDL_WINDOW_OPENGL);
    if (!window) window = SDL_CreateWindow(caption.c_str(), x, y, clientWidth, clientHeight, flags);
    if (!window) return true;
    SDL_ShowWindow(window);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
        frameWidth = left + right;
        frameHeight = top + bottom;
    }
    SDL_StartTextInput();
    x11Wait.Attach(window);
    return false;
}

void CSdlWindow::Destroy()
{
    DestroyGlContext();
    x11Wait.Detach();
    if (window) SDL_DestroyWindow(window);   // frees its window surface too
    window = nullptr;
}

void CSdlWindow::SetBounds(int x, int y, int clientWidth, int clientHeight)
{
    if (!window) return;
    SDL_SetWindowSize(window, clientWidth, clientHeight);
    SDL_SetWindowPosition(window, x, y);
}

void CSdlWindow::SetStyle(const CStyle& style)
{
    if (!window) return;
    SDL_SetWindowBordered(window, style.frameless ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(window, style.resizable ? SDL_TRUE : SDL_FALSE);
}

void CSdlWindow::GetPosition(int& x, int& y)
{
    x = y = 0;
    if (window) SDL_GetWindowPosition(window, &x, &y);
}

void CSdlWindow::GetClientSize(int& width, int& height)
{
    width = height = 0;
    if (window) SDL_GetWindowSize(window, &width, &height);
}

void CSdlWindow::SetFullScreen(bool on)
{
    if (window) SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void CSdlWindow::Restore()
{
    if (window) SDL_RestoreWindow(window);
}

void CSdlWindow::Minimize()
{
    if (window) SDL_MinimizeWindow(window);
}

void CSdlWindow::SetCaption(const std::string& utf8)
{
    if (window) SDL_SetWindowTitle(window, utf8.c_str());
}

bool CSdlWindow::PollEvent(CWindowEvent& event)
{
    SDL_Event raw;
    while (pending.empty() && SDL_PollEvent(&raw)) Translate(raw);
    if (pending.empty()) return false;
    event = std::move(pending.front());
    pending.pop_front();
    return true;
}

void CSdlWindow::Translate(const SDL_Event& raw)
{
    CWindowEvent event;
    switch (raw.type) {
    case SDL_QUIT:
        event.type = CWindowEvent::CLOSE;
        break;
    case SDL_WINDOWEVENT:
        switch (raw.window.event) {
        case SDL_WINDOWEVENT_CLOSE: event.type = CWindowEvent::CLOSE; break;
        case SDL_WINDOWEVENT_MINIMIZED: event.type = CWindowEvent::MINIMIZE; break;
        case SDL_WINDOWEVENT_MAXIMIZED: event.type = CWindowEvent::MAXIMIZE; break;
        case SDL_WINDOWEVENT_EXPOSED: event.type = CWindowEvent::EXPOSED; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            event.type = CWindowEvent::RESIZED;
            event.width = raw.window.data1;
            event.height = raw.window.data2;
            break;
        default: return;
        }
        break;
    case SDL_KEYDOWN:
        event.type = CWindowEvent::KEY_DOWN;
        event.virtualKey = ScancodeToVirtualKey(raw.key.keysym.scancode);
        event.alt = (raw.key.keysym.mod & KMOD_ALT) != 0;
        event.shift = (raw.key.keysym.mod & KMOD_SHIFT) != 0;
        event.repeat = raw.key.repeat != 0;
        break;
    case SDL_MOUSEBUTTONDOWN:
        event.type = CWindowEvent::BUTTON_DOWN;
        event.virtualKey = raw.button.button == SDL_BUTTON_LEFT ? 1 : raw.button.button == SDL_BUTTON_RIGHT ? 2 : 4;
        break;
    case SDL_MOUSEMOTION:
        event.type = CWindowEvent::MOUSE_MOVE;
        event.x = raw.motion.x;
        event.y = raw.motion.y;
        break;
    case SDL_MOUSEWHEEL: {
        // One event per notch, as a wheel message reports them.
        int notches = raw.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -raw.wheel.y : raw.wheel.y;
        for (int k = 0; k < (notches < 0 ? -notches : notches); ++k) {
            CWindowEvent notch;
            notch.type = CWindowEvent::WHEEL;
            notch.delta = notches > 0 ? 120 : -120;
            pending.push_back(notch);
        }
        return;
    }
    case SDL_TEXTINPUT:
        event.type = CWindowEvent::TEXT;
        event.text = raw.text.text;
        break;
    case SDL_TEXTEDITING:
        event.type = CWindowEvent::EDITING;
        event.text = raw.edit.text;
        break;
    default:
        return;
    }
    pending.push_back(std::move(event));
}

bool CSdlWindow::WaitEvent(uint32_t milliseconds)
{
    if (!pending.empty()) return true;
    // The frame loop pumps SDL's queue every frame: on X11 a wait needs only the connection.
    if (x11Wait.Ready()) return x11Wait.Wait(milliseconds);
    // With no event to fill in, the event stays queued for PollEvent.
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds)) == 1;
}

void CSdlWindow::PresentArea(const uint8_t* pixels, int width, int height, int pitch, const CArea& area)
{
    PresentAreas(pixels, width, height, pitch, {area});
}

// Copies the changed areas into the window surface and shows those parts of the window.
void CSdlWindow::PresentAreas(const uint8_t* pixels, int width, int height, int pitch, const std::vector<CArea>& areas)
{
    if (!window || glContext) return;   // the OpenGL renderer owns the picture
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    if (surface->w != width || surface->h != height) {
        PresentScaled(pixels, width, height, pitch);
        return;
    }
    if (SDL_LockSurface(surface) != 0) return;
    std::vector<SDL_Rect> rects;
    rects.reserve(areas.size());
    for (const CArea& area : areas) {
        const uint8_t* from = pixels + static_cast<ptrdiff_t>(area.y) * pitch + area.x * 4;
        uint8_t* into = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(area.y) * surface->pitch +
                        area.x * surface->format->BytesPerPixel;
        SDL_ConvertPixels(area.width, area.height, SDL_PIXELFORMAT_ARGB8888, from, pitch, surface->format->format, into,
                          surface->pitch);
        rects.push_back({area.x, area.y, area.width, area.height});
    }
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
    NoteFirstPresent();
}

void CSdlWindow::PresentScaled(const uint8_t* pixels, int width, int height, int pitch)
{
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), width, height, 32, pitch,
                                                              SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (picture && surface) {
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(picture, nullptr, surface, nullptr);
        SDL_UpdateWindowSurface(window);
        NoteFirstPresent();
    }
    if (picture) SDL_FreeSurface(picture);
}

bool CSdlWindow::CreateGlContext()
{
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) return true;
    if (glContext) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    glContext = SDL_GL_CreateContext(window);
    if (!glContext) return true;
    if (SDL_GL_MakeCurrent(window, glContext) != 0) {
        DestroyGlContext();
        return true;
    }
    // Vertical sync paces the frame loop; a display that cannot sync still draws.
    SDL_GL_SetSwapInterval(1);
    return false;
}

void CSdlWindow::DestroyGlContext()
{
    if (!glContext) return;
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(glContext);
    glContext = nullptr;
}

void CSdlWindow::SwapGl()
{
    if (!window || !glContext) return;
    SDL_GL_SwapWindow(window);
    NoteFirstPresent();
}

void CSdlWindow::GetGlDrawableSize(int& width, int& height)
{
    width = height = 0;
    if (window) SDL_GL_GetDrawableSize(window, &width, &height);
}
