// IPointer: what image layers read of the input each update: the pointer in window and in game
// pixels and the left button. The input object implements it; tests use small fakes.
#pragma once

class IPointer {
public:
    virtual ~IPointer() = default;
    // The pointer in window (client) pixels; world matrices include the view, so hit tests use it.
    virtual void GetWindowPosition(int& x, int& y) = 0;
    // The pointer in game pixels; drags move layers by it.
    virtual void GetGamePosition(int& x, int& y) = 0;
    // The left button (as the player sees it, swapped buttons honoured) is held.
    virtual bool IsButtonDown() = 0;
    // The left button went down in this frame.
    virtual bool IsButtonPressed() = 0;
};
