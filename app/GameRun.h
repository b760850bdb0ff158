// CGameRun: the game from the window's creation to its end, with the headless options: a frame
// limit (-frames N), a drive file of scripted input (-drive FILE) and the sound capture
// (-audio-out FILE.wav).
#pragma once

#include <map>
#include <string>

#include "app/DriveFile.h"

class CDrivePlayer;
class CFileFactory;
class CStartup;
class IPlatform;

class CGameRun {
public:
    CGameRun(IPlatform& platform, const CFileFactory& files) : platform(platform), files(files) {}

    // Reads the run options; true on failure, with a one-line message. A relative drive file
    // path is taken from `launchFolder`, the folder the engine was started in.
    bool Configure(const std::map<std::string, std::string>& arguments, const std::string& launchFolder,
                   std::string& error);
    // Creates the window and the engine, runs the game and returns the exit status; start-up
    // failures are shown with the start-up boxes.
    int Run(const CStartup& startup);

    // The window style system.ini asks for.
    static uint32_t ComputeStyle();

private:
    // Tells about drive events the run ended before; true when one of them was a screenshot,
    // a picture the drive file asked for and did not get.
    // -audio-out FILE: the headless run writes its mixed sound to FILE; true on failure.
    bool ConfigureAudioOut(const std::map<std::string, std::string>& arguments, const std::string& launchFolder,
                           std::string& error);
    static bool ReportUnplayed(const CDrivePlayer& player, int framesRun);

    IPlatform& platform;
    const CFileFactory& files;
    CDriveFile drive;
    bool driven = false;
    int frameLimit = 0;   // 0: no limit
};
