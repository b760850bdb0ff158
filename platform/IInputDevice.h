// IInputDevice: the keyboard and mouse as the engine samples them once per frame, by Windows
// virtual-key code (1 left button, 2 right button, 4 middle button, 13 Return, 27 Escape, ...),
// plus the cursor in window client pixels. The desktop backend reads SDL's state; the headless
// backend holds whatever a drive file put there.
#pragma once

class IInputDevice {
public:
    virtual ~IInputDevice() = default;
    // Whether the key or button with this virtual-key code is down right now.
    virtual bool IsKeyDown(int virtualKey) = 0;
    // The cursor in client pixels (it may lie outside the client area).
    virtual void GetCursor(int& x, int& y) = 0;
    // Whether the cursor lies inside the client area, edges included.
    virtual bool IsCursorInClient() = 0;
    // Whether the engine's window has the input focus.
    virtual bool IsForeground() = 0;
    // Moves the cursor to client pixels.
    virtual void WarpCursor(int x, int y) = 0;
    // Whether the user swapped the left and right buttons.
    virtual bool AreButtonsSwapped() { return false; }
};
