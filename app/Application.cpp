// Process lifecycle: backend choice, start-up, boot script, shutdown.
#include "app/Application.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "app/DynamicVariables.h"
#include "app/Startup.h"
#include "files/FileFactory.h"
#include "platform/IPlatform.h"

int RunApplication(int argc, const char* const* argv)
{
    std::string commandLine = JoinArguments(argc, argv);
    bool headless = ParseCommandLine(commandLine).count("headless") != 0;
    std::unique_ptr<IPlatform> platform = CreatePlatform(headless ? "headless" : "");
    if (!platform) {
        std::fprintf(stderr, "velmora: no platform backend could start\n");
        return 1;
    }
    CFileFactory files;
    CStartup startup(*platform, files);
    int status = 0;
    switch (startup.Configure(commandLine)) {
    case CStartup::END_OK: break;
    case CStartup::END_FAILED: status = 1; break;
    case CStartup::CONTINUE:
        // The window and the engine core take over from here once they exist; for now a
        // successful start ends after the boot script has been found.
        if (startup.OpenBootScript()) status = 1;
        break;
    }
    CDynamicVariables::Release();
    return status;
}
