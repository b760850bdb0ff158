// Keyboard and mouse state from SDL, read as Windows virtual-key codes.
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include "platform/sdl/SdlKeyMap.h"

namespace {
Uint32 ButtonMask(int virtualKey)
{
    // Codes 1, 2, 4, 5 and 6 are mouse buttons; any other code, 3 included, gets 0 and is looked
    // up on the keyboard.
    switch (virtualKey) {
    case 1: return SDL_BUTTON_LMASK;
    case 2: return SDL_BUTTON_RMASK;
    case 4: return SDL_BUTTON_MMASK;
    case 5: return SDL_BUTTON_X1MASK;
    case 6: return SDL_BUTTON_X2MASK;
    default: return 0;
    }
}
}

bool CSdlInput::IsKeyDown(int virtualKey)
{
    // A button code is answered from the mouse state alone and never reaches the key table.
    if (Uint32 mask = ButtonMask(virtualKey)) return (SDL_GetMouseState(nullptr, nullptr) & mask) != 0;
    int count = 0;
    // count bounds the returned array; scancodes at or past it are skipped.
    const Uint8* keys = SDL_GetKeyboardState(&count);
    // Several scancodes share a code (both Shift keys, Return and keypad Enter).
    for (SDL_Scancode scancode : ScancodesOf(virtualKey))
        if (scancode < count && keys[scancode]) return true;
    return false;
}

void CSdlInput::GetCursor(int& x, int& y)
{
    SDL_GetMouseState(&x, &y);
}

bool CSdlInput::IsCursorInClient()
{
    SDL_Window* window = SDL_GetMouseFocus();
    // With no window holding mouse focus the cursor is outside, whatever its coordinates.
    if (!window) return false;
    int x, y, width, height;
    SDL_GetMouseState(&x, &y);
    SDL_GetWindowSize(window, &width, &height);
    // Edges count as inside, as in the headless device.
    return x >= 0 && y >= 0 && x <= width && y <= height;
}

bool CSdlInput::IsForeground()
{
    // Foreground means some SDL window has keyboard focus.
    return SDL_GetKeyboardFocus() != nullptr;
}

void CSdlInput::WarpCursor(int x, int y)
{
    // Without keyboard focus the warp is skipped.
    if (SDL_Window* window = SDL_GetKeyboardFocus()) SDL_WarpMouseInWindow(window, x, y);
}
