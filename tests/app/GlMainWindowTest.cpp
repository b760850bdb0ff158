// The main window on a real display: the OpenGL renderer is chosen, full screen and resizing
// give the stage a back buffer of the new size, and "fsr" forces the software renderer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/DynamicVariables.h"
#include "app/MainWindow.h"
#include "display/Stage.h"
#include "files/FileFactory.h"
#include "graphics/IGraphicsRenderer.h"
#include "platform/IPlatform.h"
#include "script/core/Velmora.h"
#include "tests/support/TempFolder.h"

namespace {
// Window events are fed in directly: a real display delivers its own at its own pace.
class CTestWindow : public CMainWindow {
public:
    using CMainWindow::CMainWindow;
    using CMainWindow::OnEvent;
};

class CGlWindowFixture : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        game.Write("main.iet", "[@]");
        CDynamicVariables& config = CDynamicVariables::GetInstance();
        config.SetString("ini.Boot", "main.iet");
        config.SetString("ini.Charset", "utf-8");
        config.SetBool("ini.ScreenSaver", false);
        config.SetBool("ini.ForceSoftwareRender", false);
        config.SetInt("ini.Width", 320);
        config.SetInt("ini.Height", 240);
        platform = CreatePlatform("sdl");
        ASSERT_TRUE(platform);
        main = std::make_unique<CTestWindow>(*platform, files);
    }
    void TearDown() override { CDynamicVariables::GetInstance().SetStringMap("ApplicationArguments", {}); }

    void RunFrames(int frames)
    {
        main->SetFrameHook([frames](int frame) { return frame < frames; });
        main->Run();
    }

    CTempFolder game;
    CCurrentFolder here{game.Path()};
    CFileFactory files;
    std::unique_ptr<IPlatform> platform;
    std::unique_ptr<CTestWindow> main;
};
}

TEST_F(CGlWindowFixture, FullScreenGivesTheStageTheWindowsSize)
{
    ASSERT_FALSE(main->CreateMain(CWindow::CENTRE, CWindow::CENTRE, 320, 240, "", 0x00CA0000u));
    CStage& stage = *main->GetEngine().GetStage();
    ASSERT_FALSE(stage.IsSoftware());
    CWindowEvent altReturn;
    altReturn.type = CWindowEvent::KEY_DOWN;
    altReturn.alt = true;
    altReturn.virtualKey = 13;
    main->OnEvent(altReturn);
    RunFrames(5);
    ASSERT_TRUE(main->IsFullScreen());
    int width = 0, height = 0;
    platform->GetWindow().GetClientSize(width, height);
    EXPECT_EQ(stage.GetRenderer()->GetWidth(), width);
    EXPECT_EQ(stage.GetRenderer()->GetHeight(), height);
    // The game keeps its aspect inside the desktop.
    EXPECT_FLOAT_EQ(stage.GetViewScale(), std::min(width / 320.0f, height / 240.0f));
}

TEST_F(CGlWindowFixture, FsrForcesTheSoftwareRenderer)
{
    CDynamicVariables::GetInstance().SetStringMap("ApplicationArguments", {{"fsr", ""}});
    ASSERT_FALSE(main->CreateMain(CWindow::CENTRE, CWindow::CENTRE, 320, 240, "", 0x00CA0000u));
    EXPECT_TRUE(main->GetEngine().GetStage()->IsSoftware());
}
