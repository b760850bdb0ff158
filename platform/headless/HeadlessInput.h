// The headless input device: key, button and cursor state set by whoever drives the run (a
// drive file or a test), read back by the engine exactly like the desktop's.
#pragma once

#include <bitset>

#include "platform/IInputDevice.h"

class CHeadlessInput : public IInputDevice {
public:
    bool IsKeyDown(int virtualKey) override;
    void GetCursor(int& x, int& y) override { x = cursorX; y = cursorY; }
    bool IsCursorInClient() override;
    bool IsForeground() override { return foreground; }
    void WarpCursor(int x, int y) override { cursorX = x; cursorY = y; }

    void SetKeyDown(int virtualKey, bool down);
    void SetClientSize(int width, int height) { clientWidth = width; clientHeight = height; }
    void SetForeground(bool value) { foreground = value; }

private:
    std::bitset<256> keys;
    int cursorX = 0, cursorY = 0;
    int clientWidth = 800, clientHeight = 600;
    bool foreground = true;
};
