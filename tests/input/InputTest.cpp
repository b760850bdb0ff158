// CInput: the per-key state machine (and sampling without presses), wheel notches, foreground
// and client-area checks, swapped buttons and the cursor mapping.
#include <cstdint>

#include "tests/input/InputFixture.h"

namespace {
using Input = InputFixture;

TEST_F(Input, HeldKeyGoesThroughPressHoldRepeatAndRelease)
{
    struct Step { uint32_t elapsed; bool down; int state; bool push; };
    const Step steps[] = {
        {16, true, CInput::STATE_PRESSED, true},      // pressed at t0
        {16, true, CInput::STATE_HELD, false},
        {484, true, CInput::STATE_HELD, false},       // t0 + 500: not yet past the delay
        {1, true, CInput::STATE_REPEATING, true},     // t0 + 501
        {16, true, CInput::STATE_REPEATING, true},
        {16, false, CInput::STATE_RELEASED, false},
        {16, false, CInput::STATE_UP, false},
        {16, true, CInput::STATE_PRESSED, true},
        {16, false, CInput::STATE_RELEASED, false},
        {16, true, CInput::STATE_PRESSED, true},      // pressed again straight from released
        {600, true, CInput::STATE_REPEATING, true},   // measured from the new press
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        device.SetKeyDown(CInput::KEY_A, step.down);
        Frame(step.elapsed);
        EXPECT_EQ(input.GetState(CInput::KEY_A), step.state);
        EXPECT_EQ(input.IsPush(CInput::KEY_A), step.push);
        EXPECT_EQ(input.IsDownEdge(CInput::KEY_A), step.state == CInput::STATE_PRESSED);
        EXPECT_EQ(input.IsDown(CInput::KEY_A), step.state >= 1 && step.state <= 3);
        EXPECT_EQ(input.IsUpEdge(CInput::KEY_A), step.state == CInput::STATE_RELEASED);
        EXPECT_EQ(input.IsIdle(), step.state == CInput::STATE_UP);   // a release is seen first
    }
}

// What went down while a dialog had the keyboard is held, never pressed: the key that answered
// the dialog cannot also answer the game when sampling goes on.
TEST_F(Input, SettledKeysAreHeldWithoutAnEdge)
{
    Press(CInput::KEY_A);
    device.SetKeyDown(CInput::KEY_RETURN, true);
    device.SetKeyDown(CInput::KEY_A, false);
    now += 16;
    input.Settle(now);
    EXPECT_EQ(input.GetState(CInput::KEY_RETURN), CInput::STATE_HELD);
    EXPECT_EQ(input.GetState(CInput::KEY_A), CInput::STATE_UP);
    Frame();
    EXPECT_FALSE(input.IsDownEdge(CInput::KEY_RETURN));
    EXPECT_TRUE(input.IsDown(CInput::KEY_RETURN));
    EXPECT_FALSE(input.IsUpEdge(CInput::KEY_A));
}

TEST_F(Input, RepeatDelayHoldsAcrossClockWrap)
{
    now = 0xFFFFFE00u - 16;
    Press(CInput::KEY_A);   // at 0xFFFFFE00
    Frame(300);
    EXPECT_EQ(input.GetState(CInput::KEY_A), CInput::STATE_HELD);
    Frame(300);             // 600 ms after the press, past the wrap
    EXPECT_EQ(input.GetState(CInput::KEY_A), CInput::STATE_REPEATING);
}

TEST_F(Input, WheelNotchIsSeenByOneQueryOnly)
{
    input.Wheel(false);
    Frame();
    Frame();                // a notch waits for a query across frames
    EXPECT_TRUE(input.IsIdle());   // but only a query takes it: nothing to wait for
    EXPECT_FALSE(input.IsDown(CInput::KEY_WHEEL_UP));
    EXPECT_FALSE(input.IsUpEdge(CInput::KEY_WHEEL_DOWN));
    EXPECT_TRUE(input.IsDown(CInput::KEY_WHEEL_DOWN));
    EXPECT_FALSE(input.IsDown(CInput::KEY_WHEEL_DOWN));

    input.Wheel(true);
    EXPECT_TRUE(input.IsPush(CInput::KEY_WHEEL_UP));
    EXPECT_FALSE(input.IsDownEdge(CInput::KEY_WHEEL_UP));

    // The pseudo keys are never read from the device.
    Press(CInput::KEY_WHEEL_DOWN);
    EXPECT_FALSE(input.IsDown(CInput::KEY_WHEEL_DOWN));
}

TEST_F(Input, BackgroundWindowSeesNothingButKeepsSampling)
{
    device.SetForeground(false);
    Press(CInput::KEY_RETURN);
    input.Wheel(false);
    EXPECT_FALSE(input.IsDownEdge(CInput::KEY_RETURN));
    EXPECT_FALSE(input.IsDown(CInput::KEY_RETURN));
    EXPECT_FALSE(input.IsDown(CInput::KEY_WHEEL_DOWN));
    EXPECT_FALSE(keys.IsRoleTriggered(CVelmoraKeyConfig::ROLE_DECIDE));

    device.SetForeground(true);
    EXPECT_TRUE(input.IsDownEdge(CInput::KEY_RETURN));
    EXPECT_TRUE(input.IsDown(CInput::KEY_WHEEL_DOWN));   // the background query left the notch
}

TEST_F(Input, ButtonsCountOnlyInsideTheClientArea)
{
    device.SetClientSize(800, 600);
    device.WarpCursor(400, -12);   // on the caption
    device.SetKeyDown(CInput::KEY_LBUTTON, true);
    device.SetKeyDown(CInput::KEY_RBUTTON, true);
    Press(CInput::KEY_RETURN);
    EXPECT_FALSE(input.IsDownEdge(CInput::KEY_LBUTTON));
    EXPECT_FALSE(input.IsDown(CInput::KEY_RBUTTON));
    EXPECT_TRUE(input.IsDownEdge(CInput::KEY_RETURN));   // the keyboard does not care

    device.WarpCursor(800, 600);   // the edge belongs to the client area
    EXPECT_TRUE(input.IsDownEdge(CInput::KEY_LBUTTON));
    EXPECT_TRUE(input.IsDownEdge(CInput::KEY_RBUTTON));
}

TEST_F(Input, SwappedButtonsReadEachOther)
{
    struct CSwapped : CHeadlessInput {
        bool AreButtonsSwapped() override { return true; }
    } swapped;
    CInput swappedInput(swapped);
    swapped.SetKeyDown(CInput::KEY_RBUTTON, true);
    swappedInput.Update(16);
    EXPECT_TRUE(swappedInput.IsDownEdge(CInput::KEY_LBUTTON));
    EXPECT_FALSE(swappedInput.IsDown(CInput::KEY_RBUTTON));
}

TEST_F(Input, CodesOutsideTheTableAreNeverDown)
{
    for (int key : {-1, 256, 1000}) {
        EXPECT_FALSE(input.IsDown(key)) << key;
        EXPECT_FALSE(input.IsPush(key)) << key;
        EXPECT_FALSE(input.IsUpEdge(key)) << key;
        EXPECT_EQ(input.GetState(key), CInput::STATE_UP) << key;
    }
}

struct CView { float scale, offsetX, offsetY; };

TEST_F(Input, ClientCursorMapsToGameCoordinates)
{
    struct Case { CView view; CInput::CPoint client, logical; };
    const Case cases[] = {
        {{1, 0, 0}, {10, 20}, {10, 20}},
        {{0.5f, 0, 0}, {301, 200}, {151, 100}},        // halves round up
        {{0.5f, 40, 0}, {38, 0}, {-1, 0}},             // left of the picture: floor, not truncation
        {{1.5f, 10.5f, 20}, {110, 50}, {149, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client.x);
        input.SetViewScale(c.view.scale);
        input.SetViewOffsetX(c.view.offsetX);
        input.SetViewOffsetY(c.view.offsetY);
        device.WarpCursor(c.client.x, c.client.y);
        Frame();
        EXPECT_EQ(input.ClientCursor().x, c.client.x);
        EXPECT_EQ(input.LogicalCursor().x, c.logical.x);
        EXPECT_EQ(input.LogicalCursor().y, c.logical.y);
    }
}

TEST_F(Input, SetCursorMapsGameCoordinatesToTheWindow)
{
    struct Case { CView view; CInput::CPoint logical, client; };
    const Case cases[] = {
        {{0.5f, 40, 20}, {100, 50}, {240, 120}},
        {{1.5f, 10.5f, 0}, {149, 45}, {109, 30}},
        {{0, 10.5f, 3}, {100, 50}, {10, 3}},           // no scale: the offset, without overflow
        {{1e-30f, 0, 0}, {100, -50}, {INT32_MAX, INT32_MIN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logical.x);
        input.SetViewScale(c.view.scale);
        input.SetViewOffsetX(c.view.offsetX);
        input.SetViewOffsetY(c.view.offsetY);
        input.SetCursor(c.logical.x, c.logical.y);
        int x = 0, y = 0;
        device.GetCursor(x, y);
        EXPECT_EQ(x, c.client.x);
        EXPECT_EQ(y, c.client.y);
    }

    // Where the window has two pixels per game pixel, every game position comes back.
    input.SetViewScale(0.5f);
    input.SetViewOffsetX(13.5f);
    for (int x = -5; x < 40; ++x) {
        input.SetCursor(x, 7);
        Frame();
        EXPECT_EQ(input.LogicalCursor().x, x);
    }
}

TEST_F(Input, CursorIsSampledOncePerFrame)
{
    device.WarpCursor(10, 10);
    Frame();
    EXPECT_EQ(input.LogicalCursor().x, 10);
    device.WarpCursor(30, 30);
    EXPECT_EQ(input.LogicalCursor().x, 10);
    EXPECT_EQ(input.ClientCursor().x, 10);
    Frame();
    EXPECT_EQ(input.ClientCursor().x, 30);
}
}
