// The game window on the headless platform: shrink-to-fit creation, the aspect kept while
// resizing, centring, full screen and back.
#include <gtest/gtest.h>

#include "app/GameWindow.h"
#include "platform/headless/HeadlessWindow.h"

TEST(GameWindow, ShrinksToTheLargestFitKeepingTheAspect)
{
    CHeadlessWindow platform;
    platform.SetDesktopSize(1280, 1024);
    CGameWindow window(platform);
    ASSERT_FALSE(window.Create(CWindow::CENTRE, CWindow::CENTRE, 1920, 1080, "", 0x00CA0000u));
    int width, height, x, y;
    platform.GetClientSize(width, height);
    platform.GetPosition(x, y);
    // The desktop less the frame (8 by 31 here) is 1272 by 993: the width limits a 16:9 picture.
    EXPECT_EQ(width, 1272);
    EXPECT_EQ(height, 716);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, (1024 - 716) / 2);
}

TEST(GameWindow, FitFollowsWhicheverSideLimits)
{
    // A tall picture on a wide desktop is limited by the height and centred horizontally.
    CGameWindow::CFit fit = CGameWindow::FitIntoDesktop(600, 800, 1280, 720, 0, 0);
    EXPECT_EQ(fit.height, 720);
    EXPECT_EQ(fit.width, 540);
    EXPECT_EQ(fit.x, (1280 - 540) / 2);
    EXPECT_EQ(fit.y, 0);
}

TEST(GameWindow, CentresAndKeepsAFittingWindowAsAsked)
{
    CHeadlessWindow platform;
    CGameWindow window(platform);
    ASSERT_FALSE(window.Create(CWindow::CENTRE, CWindow::CENTRE, 800, 600, "", CWindow::WS_POPUP));
    int x, y;
    platform.GetPosition(x, y);
    EXPECT_EQ(x, (1920 - 800) / 2);
    EXPECT_EQ(y, (1080 - 600) / 2);
    EXPECT_TRUE(platform.GetStyle().frameless);
}

TEST(GameWindow, FixedAspectFollowsTheDraggedSide)
{
    struct Case { int newWidth, newHeight; bool byHeightBefore; int width, height; bool byHeightAfter; };
    const Case cases[] = {
        {1000, 600, false, 1000, 750, false},   // right edge: the height follows
        {800, 900, false, 1200, 900, true},     // bottom edge: the width follows
        {1000, 700, true, 933, 700, true},      // a corner keeps following the last side
        {1000, 700, false, 1000, 750, false},
    };
    for (const Case& c : cases) {
        int width = c.newWidth, height = c.newHeight;
        bool byHeight = c.byHeightBefore;
        CGameWindow::CorrectAspect(800, 600, width, height, 800.0 / 600.0, byHeight);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(byHeight, c.byHeightAfter);
    }
}

TEST(GameWindow, FullScreenAndBackToThePreviousPlace)
{
    CHeadlessWindow platform;
    CGameWindow window(platform);
    ASSERT_FALSE(window.Create(100, 50, 640, 480, "", 0x00CA0000u));
    window.ToggleFullScreen();
    int x, y, width, height;
    platform.GetClientSize(width, height);
    EXPECT_TRUE(window.IsFullScreen());
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(window.GetX(), 0);
    window.ToggleFullScreen();
    platform.GetPosition(x, y);
    platform.GetClientSize(width, height);
    EXPECT_FALSE(platform.IsFullScreen());
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
}
