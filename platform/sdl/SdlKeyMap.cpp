// Scancode and virtual-key code pairs. Letters and digits follow their ASCII codes as on
// Windows; both Shift, Control and Alt keys map to the generic 16, 17 and 18.
#include "platform/sdl/SdlKeyMap.h"

#include <array>

namespace {
struct CPair { SDL_Scancode scancode; int virtualKey; };

const CPair fixedPairs[] = {
    {SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_TAB, 9}, {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_LSHIFT, 16}, {SDL_SCANCODE_RSHIFT, 16}, {SDL_SCANCODE_LCTRL, 17}, {SDL_SCANCODE_RCTRL, 17},
    {SDL_SCANCODE_LALT, 18}, {SDL_SCANCODE_RALT, 18}, {SDL_SCANCODE_PAUSE, 19}, {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_SPACE, 32}, {SDL_SCANCODE_PAGEUP, 33}, {SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_END, 35}, {SDL_SCANCODE_HOME, 36}, {SDL_SCANCODE_LEFT, 37}, {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_RIGHT, 39}, {SDL_SCANCODE_DOWN, 40}, {SDL_SCANCODE_INSERT, 45}, {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_PLUS, 107}, {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_PERIOD, 110}, {SDL_SCANCODE_KP_DIVIDE, 111},
};

std::array<int, SDL_NUM_SCANCODES> BuildTable()
{
    std::array<int, SDL_NUM_SCANCODES> table{};
    for (int k = 0; k < 26; ++k) table[SDL_SCANCODE_A + k] = 'A' + k;
    table[SDL_SCANCODE_0] = '0';
    for (int k = 0; k < 9; ++k) table[SDL_SCANCODE_1 + k] = '1' + k;
    table[SDL_SCANCODE_KP_0] = 96;
    for (int k = 0; k < 9; ++k) table[SDL_SCANCODE_KP_1 + k] = 97 + k;
    for (int k = 0; k < 12; ++k) table[SDL_SCANCODE_F1 + k] = 112 + k;
    for (const CPair& pair : fixedPairs) table[pair.scancode] = pair.virtualKey;
    return table;
}

const std::array<int, SDL_NUM_SCANCODES>& Table()
{
    static const std::array<int, SDL_NUM_SCANCODES> table = BuildTable();
    return table;
}
}

int ScancodeToVirtualKey(SDL_Scancode scancode)
{
    return scancode >= 0 && scancode < SDL_NUM_SCANCODES ? Table()[scancode] : 0;
}

SDL_Scancode VirtualKeyToScancode(int virtualKey)
{
    for (int k = 0; k < SDL_NUM_SCANCODES; ++k)
        if (Table()[k] == virtualKey) return static_cast<SDL_Scancode>(k);
    return SDL_SCANCODE_UNKNOWN;
}
