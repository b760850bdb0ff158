// The headless backend: the virtual clock moves only by sleeping, and the input device and
// window hold exactly what the driver put there.
#include <gtest/gtest.h>

#include "platform/IPlatform.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/headless/HeadlessWindow.h"

TEST(Headless, VirtualClockAdvancesOnlyBySleeping)
{
    std::unique_ptr<IPlatform> platform = CreatePlatform("headless");
    ASSERT_NE(platform, nullptr);
    IClock& clock = platform->GetClock();
    uint32_t start = clock.GetMilliseconds();
    EXPECT_EQ(clock.GetMilliseconds(), start);
    clock.Sleep(17);
    EXPECT_EQ(clock.GetMilliseconds(), start + 17);
}

TEST(Headless, InputStateAndCursorBounds)
{
    CHeadlessInput input;
    input.SetClientSize(640, 480);
    input.SetKeyDown(13, true);
    EXPECT_TRUE(input.IsKeyDown(13));
    EXPECT_FALSE(input.IsKeyDown(14));
    EXPECT_FALSE(input.IsKeyDown(300));
    input.WarpCursor(640, 480);
    EXPECT_TRUE(input.IsCursorInClient());   // edges count as inside
    input.WarpCursor(641, 10);
    EXPECT_FALSE(input.IsCursorInClient());
}

TEST(Headless, WindowKeepsTheLastPicture)
{
    CHeadlessWindow window;
    const uint8_t pixels[2 * 8] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    window.Present(pixels, 1, 2, 8);   // one pixel a row, rows 8 bytes apart
    int width, height;
    const std::vector<uint8_t>& picture = window.GetPicture(width, height);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(picture, (std::vector<uint8_t>{1, 2, 3, 4, 9, 10, 11, 12}));
}
