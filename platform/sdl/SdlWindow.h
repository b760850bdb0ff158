// The desktop window on SDL2: creation and style, borderless desktop full screen, events as
// CWindowEvent, and pictures presented through the window surface (no OpenGL involved) or
// an OpenGL context.
#pragma once

#include <deque>

#include "platform/IWindow.h"
#include "platform/sdl/X11EventWait.h"

struct SDL_Window;
union SDL_Event;

class CSdlWindow : public IWindow {
public:
    CSdlWindow();
    ~CSdlWindow() override;

    void GetDesktopSize(int& width, int& height) override;
    void GetFrameSize(const CStyle& style, int& width, int& height) override;
    bool Create(int x, int y, int clientWidth, int clientHeight, const CStyle& style, const std::string& caption) override;
    bool Exists() const override { return window != nullptr; }
    void Destroy() override;
    void SetBounds(int x, int y, int clientWidth, int clientHeight) override;
    void SetStyle(const CStyle& style) override;
    void GetPosition(int& x, int& y) override;
    void GetClientSize(int& width, int& height) override;
    void SetFullScreen(bool on) override;
    void Restore() override;
    void Minimize() override;
    void SetCaption(const std::string& utf8) override;
    bool PollEvent(CWindowEvent& event) override;
    bool WaitEvent(uint32_t milliseconds) override;
    void PresentArea(const uint8_t* pixels, int width, int height, int pitch, const CArea& area) override;
    void PresentAreas(const uint8_t* pixels, int width, int height, int pitch, const std::vector<CArea>& areas) override;
    bool CreateGlContext() override;
    void DestroyGlContext() override;
    void SwapGl() override;
    void GetGlDrawableSize(int& width, int& height) override;

private:
    void Translate(const SDL_Event& event);
    // A picture of another size than the window, scaled onto the whole window surface.
    void PresentScaled(const uint8_t* pixels, int width, int height, int pitch);

    SDL_Window* window = nullptr;
    void* glContext = nullptr;   // SDL_GLContext
    int frameWidth = 0, frameHeight = 0;
    std::deque<CWindowEvent> pending;
    CX11EventWait x11Wait;   // ready on an X11 display
};
