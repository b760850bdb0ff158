// Scancode and virtual-key code pairs. Letters and digits follow their ASCII codes as on
// Windows; both Shift, Control and Alt keys map to the generic 16, 17 and 18.
#include "platform/sdl/SdlKeyMap.h"

#include <array>

namespace {
// One scancode and the code it gives; a code may appear with several scancodes.
struct CPair { SDL_Scancode scancode; int virtualKey; };

// Applied after the generated ranges; Return and keypad Enter both give 13, so ScancodesOf(13)
// lists two scancodes.
const CPair fixedPairs[] = {
    {SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_TAB, 9}, {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_LSHIFT, 16}, {SDL_SCANCODE_RSHIFT, 16}, {SDL_SCANCODE_LCTRL, 17}, {SDL_SCANCODE_RCTRL, 17},
    {SDL_SCANCODE_LALT, 18}, {SDL_SCANCODE_RALT, 18}, {SDL_SCANCODE_PAUSE, 19}, {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_SPACE, 32}, {SDL_SCANCODE_PAGEUP, 33}, {SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_END, 35}, {SDL_SCANCODE_HOME, 36}, {SDL_SCANCODE_LEFT, 37}, {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_RIGHT, 39}, {SDL_SCANCODE_DOWN, 40}, {SDL_SCANCODE_INSERT, 45}, {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_PLUS, 107}, {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_PERIOD, 110}, {SDL_SCANCODE_KP_DIVIDE, 111},
    {SDL_SCANCODE_SEMICOLON, 186}, {SDL_SCANCODE_EQUALS, 187}, {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, 189}, {SDL_SCANCODE_PERIOD, 190}, {SDL_SCANCODE_SLASH, 191}, {SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_LEFTBRACKET, 219}, {SDL_SCANCODE_BACKSLASH, 220}, {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_APOSTROPHE, 222},
};

// Keys that also answer to their side-specific code, as Windows reports both.
const CPair sidePairs[] = {
    {SDL_SCANCODE_LSHIFT, 160}, {SDL_SCANCODE_RSHIFT, 161}, {SDL_SCANCODE_LCTRL, 162},
    {SDL_SCANCODE_RCTRL, 163}, {SDL_SCANCODE_LALT, 164}, {SDL_SCANCODE_RALT, 165},
};

std::array<int, SDL_NUM_SCANCODES> BuildTable()
{
    std::array<int, SDL_NUM_SCANCODES> table{};
    // Scancodes A..Z are consecutive, so SDL_SCANCODE_C gets 'A' + 2 = 67.
    for (int k = 0; k < 26; ++k) table[SDL_SCANCODE_A + k] = 'A' + k;
    // SDL orders the digit row 1..9 then 0, so 0 is set alone and SDL_SCANCODE_5 gets '1' + 4 =
    // 53.
    table[SDL_SCANCODE_0] = '0';
    for (int k = 0; k < 9; ++k) table[SDL_SCANCODE_1 + k] = '1' + k;
    table[SDL_SCANCODE_KP_0] = 96;
    // The keypad has the same order: KP_0 is 96 and KP_3 gets 97 + 2 = 99.
    for (int k = 0; k < 9; ++k) table[SDL_SCANCODE_KP_1 + k] = 97 + k;
    // F1..F12 become 112..123; every scancode not set anywhere stays 0, meaning no code.
    for (int k = 0; k < 12; ++k) table[SDL_SCANCODE_F1 + k] = 112 + k;
    for (const CPair& pair : fixedPairs) table[pair.scancode] = pair.virtualKey;
    return table;
}

const std::array<int, SDL_NUM_SCANCODES>& Table()
{
    // Built once, on the first call; C++ makes this static's initialization thread-safe.
    static const std::array<int, SDL_NUM_SCANCODES> table = BuildTable();
    return table;
}
}

int ScancodeToVirtualKey(SDL_Scancode scancode)
{
    // A scancode out of range gives 0, the same as an unmapped one.
    return scancode >= 0 && scancode < SDL_NUM_SCANCODES ? Table()[scancode] : 0;
}

SDL_Scancode VirtualKeyToScancode(int virtualKey)
{
    const std::vector<SDL_Scancode>& scancodes = ScancodesOf(virtualKey);
    // The lists are filled by rising scancode, so front is the lowest one from the table: for 16
    // that is left Shift.
    return scancodes.empty() ? SDL_SCANCODE_UNKNOWN : scancodes.front();
}

const std::vector<SDL_Scancode>& ScancodesOf(int virtualKey)
{
    static const std::array<std::vector<SDL_Scancode>, 256> reverse = [] {
        std::array<std::vector<SDL_Scancode>, 256> built;
        // Every table code is under 256 (the largest is 222), so indexing built by it stays in
        // bounds.
        for (int k = 0; k < SDL_NUM_SCANCODES; ++k)
            if (int code = Table()[k]) built[code].push_back(static_cast<SDL_Scancode>(k));
        // Side codes are added only to this reverse map: left Shift still reads as 16 in events,
        // yet IsKeyDown(160) finds it.
        for (const CPair& pair : sidePairs) built[pair.virtualKey].push_back(pair.scancode);
        return built;
    }();
    static const std::vector<SDL_Scancode> none;
    // 0 and codes outside 1..255 share one empty list.
    return virtualKey > 0 && virtualKey < 256 ? reverse[virtualKey] : none;
}
