// CGameRun: the engine core driven frame by frame on the platform's clock, with the headless
// options: a frame limit (-frames N) and a drive file of scripted input (-drive FILE).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/DriveFile.h"

class CFileFactory;
class CVelmora;
class IPlatform;

class CGameRun {
public:
    CGameRun(IPlatform& platform, const CFileFactory& files);
    ~CGameRun();

    // Reads the run options; true on failure, with a one-line message.
    bool Configure(const std::map<std::string, std::string>& arguments, std::string& error);
    // Creates and starts the engine core; true when the boot script could not be loaded.
    bool Start();
    // Runs frames until the game ends; returns the exit status.
    int Run();

private:
    // Applies the drive file's events for `frame`; false when they end the run.
    bool ApplyDriveEvents(int frame);

    IPlatform& platform;
    const CFileFactory& files;
    std::unique_ptr<CVelmora> core;
    CDriveFile drive;
    int frameLimit = 0;   // 0: no limit
};
