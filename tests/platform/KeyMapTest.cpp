// The scancode to virtual-key table: the codes scripts rely on.
#include <gtest/gtest.h>

#include "platform/sdl/SdlKeyMap.h"

TEST(KeyMap, CodesScriptsUse)
{
    const std::pair<SDL_Scancode, int> pairs[] = {
        {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_SPACE, 32}, {SDL_SCANCODE_A, 65},
        {SDL_SCANCODE_Z, 90}, {SDL_SCANCODE_0, 48}, {SDL_SCANCODE_9, 57}, {SDL_SCANCODE_F5, 116},
        {SDL_SCANCODE_UP, 38}, {SDL_SCANCODE_DOWN, 40}, {SDL_SCANCODE_LSHIFT, 16}, {SDL_SCANCODE_RCTRL, 17},
        {SDL_SCANCODE_LALT, 18},
    };
    for (const auto& [scancode, code] : pairs) {
        EXPECT_EQ(ScancodeToVirtualKey(scancode), code) << SDL_GetScancodeName(scancode);
        EXPECT_EQ(ScancodeToVirtualKey(VirtualKeyToScancode(code)), code);
    }
    EXPECT_EQ(ScancodeToVirtualKey(SDL_SCANCODE_UNKNOWN), 0);
    // Unmapped keys answer to no code, not even to 0.
    EXPECT_TRUE(ScancodesOf(0).empty());
    EXPECT_EQ(ScancodesOf(16).size(), 2u);               // both Shift keys
    EXPECT_EQ(ScancodesOf(160).front(), SDL_SCANCODE_LSHIFT);
}
