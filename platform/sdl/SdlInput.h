// The desktop input device: SDL's keyboard and mouse state, translated to virtual-key codes.
#pragma once

#include "platform/IInputDevice.h"

class CSdlInput : public IInputDevice {
public:
    bool IsKeyDown(int virtualKey) override;
    void GetCursor(int& x, int& y) override;
    bool IsCursorInClient() override;
    bool IsForeground() override;
    void WarpCursor(int x, int y) override;
};
