// A headless device under CInput and the engine's key configuration, advanced frame by frame.
#pragma once

#include <gtest/gtest.h>

#include "input/Input.h"
#include "input/VelmoraKeyConfig.h"
#include "platform/headless/HeadlessInput.h"

struct InputFixture : ::testing::Test {
    CHeadlessInput device;
    CInput input{device};
    CVelmoraKeyConfig keys{input};
    uint32_t now = 1000;

    // Samples the next frame, `elapsed` ms after the last.
    void Frame(uint32_t elapsed = 16)
    {
        now += elapsed;
        input.Update(now);
    }
    // Holds (or releases) a key and samples a frame.
    void Press(int key, bool down = true)
    {
        device.SetKeyDown(key, down);
        Frame();
    }
};
