// CInput: the keyboard and mouse buttons sampled once per frame into a small state machine per
// virtual-key code (pressed, held, held past the repeat delay, released), the wheel as two pseudo
// keys, and the cursor mapped between window client pixels and game coordinates.
#pragma once

#include <array>
#include <cstdint>

#include "display/IPointer.h"

class IInputDevice;

class CInput : public IPointer {
public:
    // Per-key states.
    enum STATE { STATE_UP = 0, STATE_PRESSED = 1, STATE_HELD = 2, STATE_REPEATING = 3, STATE_RELEASED = 4 };
    // Virtual-key codes the engine itself names; scripts may use any code 0 to 255.
    enum KEY {
        KEY_LBUTTON = 1, KEY_RBUTTON = 2, KEY_RETURN = 13, KEY_SHIFT = 16, KEY_CONTROL = 17, KEY_ALT = 18,
        KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_UP = 38, KEY_DOWN = 40, KEY_A = 65,
        KEY_WHEEL_UP = 136, KEY_WHEEL_DOWN = 137,   // fed by Wheel, never sampled
    };
    static constexpr int KEY_COUNT = 256;
    static constexpr uint32_t REPEAT_DELAY = 500;   // ms from a press to the auto-repeat

    struct CPoint {
        int x = 0;
        int y = 0;
    };

    explicit CInput(IInputDevice& device);

    // Samples every key at frame time `now` (ms) and forgets this frame's cursor.
    void Update(uint32_t now);
    // Samples like Update, but a key found down counts as held and one found up as up: what
    // went down or up meanwhile (while a dialog had the keyboard) is no press or release.
    void Settle(uint32_t now);
    // One wheel notch: wheel up (true) or down (false) counts as a press of its pseudo key until
    // the first query that sees it.
    void Wheel(bool up);

    // Key queries. All answer false while the window is in the background, and for the mouse
    // buttons while the cursor is outside the client area; codes outside 0 to 255 are never down.
    bool IsDownEdge(int key);   // went down this frame
    bool IsUpEdge(int key);     // went up this frame
    bool IsDown(int key);       // held, this frame's press included
    bool IsPush(int key);       // the press, then every frame after the repeat delay
    // The raw state of a key (STATE), without any of the checks above.
    int GetState(int key) const;
    // Whether every key and button was up at the last sample. A wheel notch waiting for its
    // query does not count: nothing but a query, made in a frame, takes it.
    bool IsIdle() const;

    // The cursor, read at most once per frame.
    CPoint ClientCursor();
    CPoint LogicalCursor();
    bool IsCursorInClient();
    // Moves the cursor to game coordinates.
    void SetCursor(int x, int y);

    // The pointer as image layers read it: the cursor and the left button.
    void GetWindowPosition(int& x, int& y) override;
    void GetGamePosition(int& x, int& y) override;
    bool IsButtonDown() override { return IsDown(KEY_LBUTTON); }
    bool IsButtonPressed() override { return IsDownEdge(KEY_LBUTTON); }

    // The view: game x = (client x - offset x) * scale; set by the stage when the view changes.
    void SetViewScale(float value) { viewScale = value; }
    void SetViewOffsetX(float value) { viewOffsetX = value; }
    void SetViewOffsetY(float value) { viewOffsetY = value; }

private:
    bool Query(int key, unsigned stateMask, bool consumeWheel);
    void SampleKey(int key, uint32_t now);
    void ReadCursor();

    IInputDevice& device;
    std::array<uint8_t, KEY_COUNT> state{};
    std::array<uint32_t, KEY_COUNT> pressTime{};
    bool cursorRead = false;
    CPoint clientCursor, logicalCursor;
    float viewScale = 1.0f;
    float viewOffsetX = 0.0f, viewOffsetY = 0.0f;
};
