// Key sampling, the key queries and the cursor mapping of CInput.
#include "input/Input.h"

#include <cmath>
#include <limits>

#include "platform/IInputDevice.h"

namespace {
// States must stay below 32 to fit the mask.
constexpr unsigned Bit(int state) { return 1u << state; }

// floor(value) as an int, saturating, so a degenerate view (scale 0) cannot overflow.
int FloorToInt(double value)
{
    // NaN would make the casts below undefined, so it maps to 0.
    if (std::isnan(value)) return 0;
    value = std::floor(value);
    if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

bool IsWheelKey(int key) { return key == CInput::KEY_WHEEL_UP || key == CInput::KEY_WHEEL_DOWN; }
}

CInput::CInput(IInputDevice& device) : device(device) {}

// Wheel keys are skipped: only Wheel sets them and only a consuming query clears them. Clearing
// cursorRead makes the next cursor query read the device once for the new frame.
void CInput::Update(uint32_t now)
{
    for (int key = 0; key < KEY_COUNT; ++key)
        if (!IsWheelKey(key)) SampleKey(key, now);
    cursorRead = false;
}

void CInput::Settle(uint32_t now)
{
    // A key already down becomes HELD with a fresh press time, so it is not reported as a new
    // press and its repeat delay starts again. A key that is up becomes UP at once, skipping
    // RELEASED.
    for (int key = 0; key < KEY_COUNT; ++key) {
        if (IsWheelKey(key)) continue;
        uint8_t& s = state[key];
        if (!device.IsKeyDown(key)) {
            s = STATE_UP;
        } else if (s == STATE_UP || s == STATE_RELEASED || s == STATE_PRESSED) {
            s = STATE_HELD;
            pressTime[key] = now;
        }
    }
    cursorRead = false;
}

void CInput::SampleKey(int key, uint32_t now)
{
    uint8_t& s = state[key];
    if (device.IsKeyDown(key)) {
        if (s == STATE_UP || s == STATE_RELEASED) {
            s = STATE_PRESSED;
            pressTime[key] = now;
        } else {
            // Measured as a difference so the comparison survives the clock wrapping around.
            s = now - pressTime[key] > REPEAT_DELAY ? STATE_REPEATING : STATE_HELD;
        }
    } else {
        // Releasing gives RELEASED for exactly one frame, then UP.
        s = s == STATE_UP || s == STATE_RELEASED ? STATE_UP : STATE_RELEASED;
    }
}

void CInput::Wheel(bool up)
{
    // The notch stays PRESSED until a consuming query sees it, however many frames pass.
    state[up ? KEY_WHEEL_UP : KEY_WHEEL_DOWN] = STATE_PRESSED;
}

bool CInput::IsDownEdge(int key) { return Query(key, Bit(STATE_PRESSED), true); }
// Wheel keys are never RELEASED, so IsUpEdge is always false for them.
bool CInput::IsUpEdge(int key) { return Query(key, Bit(STATE_RELEASED), false); }
bool CInput::IsDown(int key) { return Query(key, Bit(STATE_PRESSED) | Bit(STATE_HELD) | Bit(STATE_REPEATING), true); }
bool CInput::IsPush(int key) { return Query(key, Bit(STATE_PRESSED) | Bit(STATE_REPEATING), true); }

int CInput::GetState(int key) const
{
    // Out-of-range keys read as UP.
    return key >= 0 && key < KEY_COUNT ? int(state[key]) : int(STATE_UP);
}

bool CInput::IsIdle() const
{
    for (int key = 0; key < KEY_COUNT; ++key)
        if (state[key] != STATE_UP && !IsWheelKey(key)) return false;
    return true;
}

bool CInput::Query(int key, unsigned stateMask, bool consumeWheel)
{
    // While the window is in the background, every query is false.
    if (key < 0 || key >= KEY_COUNT || !device.IsForeground()) return false;
    if (key == KEY_LBUTTON || key == KEY_RBUTTON) {
        // A click on the caption or outside the window is not a click in the game.
        if (!device.IsCursorInClient()) return false;
        // With swapped mouse buttons, asking for the left button reads the right one's state, and
        // the reverse.
        if (device.AreButtonsSwapped()) key = key == KEY_LBUTTON ? KEY_RBUTTON : KEY_LBUTTON;
    }
    if ((Bit(state[key]) & stateMask) == 0) return false;
    // One wheel notch is seen by one query only.
    if (consumeWheel && IsWheelKey(key)) state[key] = STATE_UP;
    return true;
}

CInput::CPoint CInput::ClientCursor()
{
    ReadCursor();
    return clientCursor;
}

CInput::CPoint CInput::LogicalCursor()
{
    ReadCursor();
    return logicalCursor;
}

void CInput::GetWindowPosition(int& x, int& y)
{
    ReadCursor();
    x = clientCursor.x;
    y = clientCursor.y;
}

void CInput::GetGamePosition(int& x, int& y)
{
    ReadCursor();
    x = logicalCursor.x;
    y = logicalCursor.y;
}

bool CInput::IsCursorInClient()
{
    return device.IsCursorInClient();
}

// The device is read at most once per frame. The game position is (client − offset) × scale
// rounded to nearest: client 131, offset 10, scale 0.5 gives 121 × 0.5 + 0.5 = 61.
void CInput::ReadCursor()
{
    if (cursorRead) return;
    cursorRead = true;
    device.GetCursor(clientCursor.x, clientCursor.y);
    logicalCursor.x = FloorToInt((clientCursor.x - double(viewOffsetX)) * viewScale + 0.5);
    logicalCursor.y = FloorToInt((clientCursor.y - double(viewOffsetY)) * viewScale + 0.5);
}

void CInput::SetCursor(int x, int y)
{
    // A view without a scale has no game coordinates to map from; the cursor goes to the offset.
    double scale = viewScale;
    // The inverse mapping floors without rounding: game 61, scale 0.5, offset 10 gives 61 / 0.5 +
    // 10 = 132.
    auto toClient = [scale](int v, float offset) { return FloorToInt((scale != 0 ? v / scale : 0.0) + offset); };
    device.WarpCursor(toClient(x, viewOffsetX), toClient(y, viewOffsetY));
}
