// Process lifecycle: backend choice, start-up, the engine run, shutdown.
#include "app/Application.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "base/DynamicVariables.h"
#include "app/GameRun.h"
#include "app/Startup.h"
#include "files/pack/VelmoraPackFile.h"
#include "platform/IPlatform.h"

namespace {
// Status for a run whose options (such as the drive file) could not be read.
const int BAD_OPTIONS = 2;

int RunGame(IPlatform& platform, const CFileFactory& files, CStartup& startup)
{
    CGameRun run(platform, files);
    std::string error;
    if (run.Configure(CDynamicVariables::GetInstance().GetStringMap("ApplicationArguments"), startup.GetLaunchFolder(),
                      error)) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return BAD_OPTIONS;
    }
    return run.Run(startup);
}
}

int RunApplication(int argc, const char* const* argv)
{
    std::map<std::string, std::string> arguments = ParseArguments(std::vector<std::string>(argv + (argc > 0), argv + argc));
    bool headless = arguments.count("headless") != 0;
    std::unique_ptr<IPlatform> platform = CreatePlatform(headless ? "headless" : "");
    if (!platform) {
        std::fprintf(stderr, "velmora: no platform backend could start\n");
        return 1;
    }
    // Every read of game data, system.ini included, sees loose files and archives alike.
    CVelmoraPackFileFactory files;
    CStartup startup(*platform, files);
    int status = 0;
    switch (startup.Configure(arguments)) {
    case CStartup::END_OK: break;
    case CStartup::END_FAILED: status = 1; break;
    case CStartup::CONTINUE: status = RunGame(*platform, files, startup); break;
    }
    CDynamicVariables::Release();
    return status;
}
