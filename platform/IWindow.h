// IWindow: the game's one top-level window as the platform offers it: creation at a place and
// client size, the style switches, borderless desktop full screen, events, and presenting a
// finished 32-bit picture, or an OpenGL context for the hardware renderer. The headless backend
// keeps the same state without a screen (and has no OpenGL).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CWindowEvent {
    enum TYPE {
        CLOSE,          // the close button (or Alt+F4)
        MINIMIZE,       // the minimise button
        MAXIMIZE,       // the maximise button
        RESIZED,        // the client size changed (the user dragged an edge); width, height
        KEY_DOWN,       // virtualKey, alt and shift (held with them), repeat (the key's auto-repeat)
        BUTTON_DOWN,    // virtualKey 1, 2 or 4
        MOUSE_MOVE,     // x, y in client pixels
        WHEEL,          // delta: +120 one notch up, -120 one notch down
        TEXT,           // committed text input, UTF-8
        EDITING,        // text being composed by the input method, UTF-8
        EXPOSED,        // the system lost what the window showed: it must be presented again
    };
    TYPE type = CLOSE;
    int virtualKey = 0;
    bool alt = false;
    bool shift = false;
    bool repeat = false;
    int x = 0, y = 0;
    int width = 0, height = 0;
    int delta = 0;
    std::string text;
};

class IWindow {
public:
    struct CStyle {
        bool frameless = false;
        bool resizable = false;
        // Whether the window may carry an OpenGL context. Without it no OpenGL driver is
        // loaded, and pictures go to the window through the system's own window surface.
        bool openGl = true;
    };
    // A part of a presented picture, in its pixels.
    struct CArea {
        int x = 0, y = 0, width = 0, height = 0;
    };

    virtual ~IWindow() = default;
    // The desktop's size in pixels.
    virtual void GetDesktopSize(int& width, int& height) = 0;
    // The size the frame (border and caption) adds to a client area of this style.
    virtual void GetFrameSize(const CStyle& style, int& width, int& height) = 0;
    // Creates the window with its client area at (x, y) of the desktop; true on failure.
    virtual bool Create(int x, int y, int clientWidth, int clientHeight, const CStyle& style, const std::string& caption) = 0;
    virtual bool Exists() const = 0;
    virtual void Destroy() = 0;
    virtual void SetBounds(int x, int y, int clientWidth, int clientHeight) = 0;
    virtual void SetStyle(const CStyle& style) = 0;
    virtual void GetPosition(int& x, int& y) = 0;
    virtual void GetClientSize(int& width, int& height) = 0;
    // Borderless full screen over the desktop, or back; the display mode never changes.
    virtual void SetFullScreen(bool on) = 0;
    // Brings the window back from minimised or maximised.
    virtual void Restore() = 0;
    virtual void Minimize() = 0;
    virtual void SetCaption(const std::string& utf8) = 0;
    // Takes the next waiting event; false when none waits.
    virtual bool PollEvent(CWindowEvent& event) = 0;
    // Sleeps until an event waits (it stays queued) or `milliseconds` have passed; true when an
    // event waits. A window that cannot wait for events returns false at once.
    virtual bool WaitEvent(uint32_t milliseconds) = 0;
    // Shows a picture of blue, green, red, alpha bytes (the alpha is not shown), scaled to the
    // client area. Only `area` changed since the last picture of the same size.
    virtual void PresentArea(const uint8_t* pixels, int width, int height, int pitch, const CArea& area) = 0;
    // As PresentArea, when only the listed areas changed (apart from each other): one picture.
    virtual void PresentAreas(const uint8_t* pixels, int width, int height, int pitch, const std::vector<CArea>& areas)
    {
        for (const CArea& area : areas) PresentArea(pixels, width, height, pitch, area);
    }
    // Shows a whole new picture.
    void Present(const uint8_t* pixels, int width, int height, int pitch)
    {
        PresentArea(pixels, width, height, pitch, {0, 0, width, height});
    }

    // OpenGL for the hardware renderer: a 3.3 core context made current on this window, swap
    // interval 1; true on failure. While the context exists, Present shows nothing (the
    // renderer swaps instead). A window without OpenGL keeps these defaults.
    virtual bool CreateGlContext() { return true; }
    virtual void DestroyGlContext() {}
    // Shows the default framebuffer's back buffer.
    virtual void SwapGl() {}
    // The default framebuffer's size in pixels (the client size unless the display scales).
    virtual void GetGlDrawableSize(int& width, int& height) { GetClientSize(width, height); }
};
