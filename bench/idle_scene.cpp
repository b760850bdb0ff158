// velmora-idle-scene: the engine's window and frame loop showing the reference scene at
// 1280 x 720, for the idle benchmark (bench/idle). Run in a game folder whose boot script waits
// for a click:
//     velmora-idle-scene GAME_DIR still|moving software|opengl SECONDS
// "still" leaves the scene as it is; "moving" animates it every frame. The run ends after
// SECONDS seconds of frames (60 a second) and prints the CPU time and peak memory of the run.
// VELMORA_LOG_FIRST_PRESENT=1 logs the first picture.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/MainWindow.h"
#include "base/DynamicVariables.h"
#include "bench/IdleUsage.h"
#include "bench/scene/ReferenceScene.h"
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "files/FileFactory.h"
#include "platform/IPlatform.h"
#include "script/core/Velmora.h"

namespace {
const int WIDTH = 1280;
const int HEIGHT = 720;

}

int main(int argc, char** argv)
{
    if (argc != 5 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: velmora-idle-scene GAME_DIR still|moving software|opengl SECONDS\n");
        return 2;
    }
    const bool moving = std::string(argv[2]) == "moving";
    const bool software = std::string(argv[3]) == "software";
    const int frames = std::atoi(argv[4]) * 60;
    std::unique_ptr<IPlatform> platform = CreatePlatform("sdl");
    if (!platform) return 1;
    CDynamicVariables& config = CDynamicVariables::GetInstance();
    config.SetString("ini.Boot", "main.iet");
    config.SetString("ini.Charset", "utf-8");
    config.SetInt("ini.Width", WIDTH);
    config.SetInt("ini.Height", HEIGHT);
    config.SetBool("ini.ForceSoftwareRender", software);
    CFileFactory files;
    {
        CMainWindow game(*platform, files);
        if (game.CreateMain(CWindow::CENTRE, CWindow::CENTRE, WIDTH, HEIGHT, "velmora idle", 0x00CA0000u)) return 1;
        CStage& stage = *game.GetEngine().GetStage();
        std::shared_ptr<CVelmoraLayer> scene = BuildReferenceScene(stage.GetRenderer(), WIDTH, HEIGHT);
        stage.GetRoot()->Set("scene", scene);
        stage.Flip();
        game.SetRestAllowed(true);
        game.SetFrameHook([&](int frame) {
            if (moving) AnimateReferenceScene(*scene, frame + 1);
            return frame < frames;
        });
        game.Run();
    }
    CDynamicVariables::Release();
    ReportUsage();
    return 0;
}
