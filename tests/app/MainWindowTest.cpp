// The main window on the headless platform: the close button with and without a script
// handler, Alt+Enter, and the frame loop's end when the script exits.
#include <gtest/gtest.h>

#include "app/DynamicVariables.h"
#include "app/MainWindow.h"
#include "files/FileFactory.h"
#include "platform/IPlatform.h"
#include "platform/headless/HeadlessWindow.h"
#include "script/core/Velmora.h"
#include "script/variables/VelmoraVariables.h"
#include "tests/support/TempFolder.h"

namespace {
class CMainWindowFixture : public testing::Test {
protected:
    void SetUp() override
    {
        game.Write("main.iet", "[@]\n*closing\n[var name=handled data=1][@]\n");
        CDynamicVariables& config = CDynamicVariables::GetInstance();
        config.SetString("ini.Boot", "main.iet");
        config.SetString("ini.Charset", "utf-8");
        config.SetInt("ini.DebugMode", 0);
        config.SetBool("ini.ScreenSaver", false);
        ASSERT_FALSE(main.CreateMain(CWindow::CENTRE, CWindow::CENTRE, 320, 240, "", 0x00CA0000u));
    }

    // Runs up to `frames` frames with `event` waiting before the first; returns the frames run.
    int RunWith(CWindowEvent::TYPE type, int frames, bool alt = false, int key = 0)
    {
        CWindowEvent event;
        event.type = type;
        event.alt = alt;
        event.virtualKey = key;
        window().PushEvent(event);
        main.SetFrameHook([frames](int frame) { return frame < frames; });
        main.Run();
        return main.GetFrame();
    }

    CHeadlessWindow& window() { return static_cast<CHeadlessWindow&>(platform->GetWindow()); }

    CTempFolder game;
    CCurrentFolder here{game.Path()};
    std::unique_ptr<IPlatform> platform = CreatePlatform("headless");
    CFileFactory files;
    CMainWindow main{*platform, files};
};
}

TEST_F(CMainWindowFixture, CloseWithoutHandlerEndsAtOnce)
{
    EXPECT_EQ(RunWith(CWindowEvent::CLOSE, 10), 0);
    EXPECT_TRUE(main.IsQuitting());
}

TEST_F(CMainWindowFixture, CloseWithHandlerKeepsRunningTheHandler)
{
    main.GetEngine().SetSystemEvent(CVelmora::WINDOW_BUTTON, CScriptBlock("", {{"label", "closing"}}, 0));
    EXPECT_EQ(RunWith(CWindowEvent::CLOSE, 10), 10);
    EXPECT_EQ(main.GetEngine().GetVariables().GetString("handled"), "1");
}

TEST_F(CMainWindowFixture, AltReturnTogglesFullScreen)
{
    RunWith(CWindowEvent::KEY_DOWN, 2, true, 13);
    EXPECT_TRUE(window().IsFullScreen());
    RunWith(CWindowEvent::KEY_DOWN, 4, true, 13);
    EXPECT_FALSE(window().IsFullScreen());
    int width, height;
    window().GetClientSize(width, height);
    EXPECT_EQ(width, 320);
}
