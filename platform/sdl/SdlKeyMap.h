// The one table between SDL scancodes and Windows virtual-key codes (the numbers scripts use).
#pragma once

#include <SDL.h>
#include <vector>

// The virtual-key code of a scancode, or 0 when it has none.
int ScancodeToVirtualKey(SDL_Scancode scancode);
// The scancode of a virtual-key code, or SDL_SCANCODE_UNKNOWN.
SDL_Scancode VirtualKeyToScancode(int virtualKey);
// Every scancode that answers to a virtual-key code (empty for 0 and unknown codes).
const std::vector<SDL_Scancode>& ScancodesOf(int virtualKey);
