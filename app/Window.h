// CWindow: the engine's view of its top-level window: the requested place and client size,
// the style bits, the desktop and frame sizes, and creation that refuses a window larger than
// the desktop. The platform window underneath is an IWindow.
#pragma once

#include <cstdint>
#include <string>

#include "platform/IWindow.h"

class CWindow {
public:
    // Style bits as system.ini's switches choose them.
    static constexpr uint32_t WS_POPUP = 0x80000000u;
    static constexpr uint32_t WS_CLIPCHILDREN = 0x02000000u;
    static constexpr uint32_t WS_THICKFRAME = 0x00040000u;
    static constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000u;
    // x or y with this value centres the window on the desktop.
    static constexpr int CENTRE = 2147483647;

    explicit CWindow(IWindow& window) : window(window) {}
    virtual ~CWindow();

    // Creates the window; true on failure (too large for the desktop, or the system refused).
    virtual bool Create(int x, int y, int clientWidth, int clientHeight, const std::string& caption, uint32_t style);
    void SetBounds(int x, int y, int clientWidth, int clientHeight, uint32_t style);
    void Close();

    virtual int GetX() const { return x; }
    virtual int GetY() const { return y; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    double GetAspect() const { return aspect; }
    uint32_t GetStyle() const { return style; }
    int GetScreenWidth() const { return screenWidth; }
    int GetScreenHeight() const { return screenHeight; }
    bool HasHandle() const { return window.Exists(); }
    IWindow& GetPlatformWindow() { return window; }

    static IWindow::CStyle ToPlatformStyle(uint32_t style);
    // Whether the window is made able to carry OpenGL (set before Create; on by default).
    void SetOpenGl(bool value) { openGl = value; }

protected:
    IWindow& window;
    int x = 0, y = 0, width = 0, height = 0;
    double aspect = 1.0;
    uint32_t style = 0;
    int screenWidth = 0, screenHeight = 0;
    int frameWidth = 0, frameHeight = 0;
    bool openGl = true;
};
