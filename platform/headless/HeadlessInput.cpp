// Headless key and cursor state.
#include "platform/headless/HeadlessInput.h"

bool CHeadlessInput::IsKeyDown(int virtualKey)
{
    // Codes outside 0..255 read as up and never reach the bitset, whose test would throw for them.
    return virtualKey >= 0 && virtualKey < 256 && keys.test(static_cast<size_t>(virtualKey));
}

void CHeadlessInput::SetKeyDown(int virtualKey, bool down)
{
    if (virtualKey >= 0 && virtualKey < 256) keys.set(static_cast<size_t>(virtualKey), down);
}

bool CHeadlessInput::IsCursorInClient()
{
    // Edges count as inside: with the default 800x600 client, a cursor at (800, 600) is in it.
    return cursorX >= 0 && cursorY >= 0 && cursorX <= clientWidth && cursorY <= clientHeight;
}
