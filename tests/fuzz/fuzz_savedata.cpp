// Fuzz target: any bytes as a save file, loaded into a running headless engine (software stage,
// a game with a call, message text, layers and variables). The load either refuses the file
// or rebuilds a game that then runs some frames; the engine lives on across inputs, as a
// player's game would across loads.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "base/DynamicVariables.h"
#include "display/TweenRegistry.h"
#include "files/FileFactory.h"
#include "platform/headless/HeadlessWindow.h"
#include "script/core/SaveData.h"
#include "script/core/Velmora.h"

namespace {

const char* const GAME =
    "[var name=slot data=1][var name=g.global data=2][var name=s.system data=3]\n"
    "[lyc id=box color=ff0000 width=4 height=4][lyprop id=box left=3]\n"
    "[scetween type=in param=alpha diff=-255 time=100][font size=12 rubysize=6 width=96 height=40]\n"
    "[call file=sub.iet]\n"
    "[stop]\n";
const char* const SUB = "あい[ruby text=る]字[/ruby][save file=seed.dat][@]\n[return]\n";

class CFuzzEngine {
public:
    CFuzzEngine()
    {
        folder = std::filesystem::temp_directory_path() / ("velmora-fuzz-save-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        std::ofstream("main.iet") << GAME;
        std::ofstream("sub.iet") << SUB;
        CDynamicVariables& config = CDynamicVariables::GetInstance();
        config.SetString("ini.Boot", "main.iet");
        config.SetString("ini.Charset", "utf-8");
        config.SetString("SaveDataPath", "");
        window.Create(0, 0, 96, 40, {}, "");
        core = std::make_unique<CVelmora>(files, nullptr);
        core->CreateStage(window, true);
        core->Start();
        Frames(2);
    }
    ~CFuzzEngine()
    {
        core.reset();
        DeleteAllTweens();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void Load(const uint8_t* data, size_t size)
    {
        std::ofstream("fuzz.dat", std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        core->GetSaveData().Load("fuzz.dat");
        Frames(3);
        // A game that ended comes back for the next input.
        if (core->GetStatus() == CVelmora::EXIT) core->Start();
    }

private:
    void Frames(int count)
    {
        for (int k = 0; k < count; ++k) {
            now += 16;
            UpdateTweens(now);
            core->Update(now);
        }
    }

    std::filesystem::path folder;
    CFileFactory files;
    CHeadlessWindow window;
    std::unique_ptr<CVelmora> core;
    uint32_t now = 1000;
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFuzzEngine engine;
    engine.Load(data, size);
    return 0;
}
