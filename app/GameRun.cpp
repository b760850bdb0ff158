// Window creation with the start-up failure boxes, and the frame limit and drive file hooked
// into the main loop.
#include "app/GameRun.h"

#include <cstdlib>

#include "app/DrivePlayer.h"
#include "base/DynamicVariables.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "platform/IPlatform.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/headless/HeadlessWindow.h"

uint32_t CGameRun::ComputeStyle()
{
    CDynamicVariables& config = CDynamicVariables::GetInstance();
    if (config.GetBool("ini.Frameless")) return CWindow::WS_POPUP;
    return config.GetBool("ini.Resizable") ? 0x00CF0000u : 0x00CA0000u;
}

bool CGameRun::Configure(const std::map<std::string, std::string>& arguments, std::string& error)
{
    auto frames = arguments.find("frames");
    if (frames != arguments.end()) {
        frameLimit = std::atoi(frames->second.c_str());
        if (frameLimit <= 0) {
            error = "-frames needs a positive number of frames";
            return true;
        }
    }
    auto path = arguments.find("drive");
    if (path == arguments.end()) return false;
    if (!arguments.count("headless")) {
        error = "-drive needs -headless";
        return true;
    }
    if (drive.Load(path->second, error)) return true;
    for (const auto& [frame, event] : drive.GetEvents())
        if (CDrivePlayer::Check(event, error)) return true;
    driven = true;
    return false;
}

int CGameRun::Run(const CStartup& startup)
{
    CDynamicVariables& config = CDynamicVariables::GetInstance();
    CMainWindow game(platform, files);
    if (game.CreateMain(CWindow::CENTRE, CWindow::CENTRE, config.GetInt("ini.Width"), config.GetInt("ini.Height"), "",
                        ComputeStyle())) {
        std::string text = game.HasHandle() ? startup.BuildBootFailureText() : CStartup::windowFailureText;
        platform.GetMessageBox().Show(CStartup::failureCaption, text, IMessageBox::ICON_ERROR);
        return 1;
    }
    auto* input = dynamic_cast<CHeadlessInput*>(&platform.GetInputDevice());
    auto* window = dynamic_cast<CHeadlessWindow*>(&platform.GetWindow());
    if (input && window) input->SetClientSize(game.GetWidth(), game.GetHeight());
    std::unique_ptr<CDrivePlayer> player;
    if (driven && input && window) player = std::make_unique<CDrivePlayer>(drive, *input, *window, game);
    bool shotFailed = false;
    game.SetFrameHook([this, &player, &shotFailed](int frame) {
        if (shotFailed || (frameLimit > 0 && frame >= frameLimit)) return false;
        return !player || player->Apply(frame);
    });
    game.SetFrameEndHook([&player, &shotFailed](int frame) {
        if (player && !player->EndFrame(frame)) shotFailed = true;
    });
    int status = game.Run();
    return shotFailed ? 2 : status;
}
