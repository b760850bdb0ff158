// ITextInput: the player's typing as the window delivers it to the input widget that has the
// keyboard: committed text and the input method's composition (both UTF-8), editing keys, and
// clicks.
#pragma once

#include <string>

class ITextInput {
public:
    virtual ~ITextInput() = default;
    // Text the player committed (typed directly or chosen in the input method).
    virtual void OnText(const std::string& utf8) = 0;
    // The text the input method is composing; empty when the composition ends.
    virtual void OnComposition(const std::string& utf8) = 0;
    // A key went down (Windows virtual-key code); shift tells whether Shift is held.
    virtual void OnKey(int virtualKey, bool shift) = 0;
    // The left button went down at window pixels (x, y).
    virtual void OnClick(int x, int y) = 0;
};
