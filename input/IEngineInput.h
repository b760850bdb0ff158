// IEngineInput: what the interpreter asks of the player's input each frame, in terms of the
// key configuration's roles (0 decide, 1 right-click menu, ...) and raw key codes.
#pragma once

class IEngineInput {
public:
    virtual ~IEngineInput() = default;
    // The role's key or button went down this frame.
    virtual bool IsRoleTriggered(int role) = 0;
    // The role's key or button is held.
    virtual bool IsRoleHeld(int role) = 0;
    // The key with this virtual-key code went down this frame.
    virtual bool IsKeyPressed(int code) = 0;
};
