// Start-up: everything decided before the window exists (arguments, folders, main archive,
// configuration, screen-saver requests, save folder) and the start-up failure boxes.
#pragma once

#include <map>
#include <string>
#include <vector>

class CFileFactory;
class IPlatform;

class CStartup {
public:
    enum RESULT { CONTINUE, END_OK, END_FAILED };

    CStartup(IPlatform& platform, const CFileFactory& files) : platform(platform), files(files) {}

    // Runs the start-up steps over the argument map. CONTINUE means the game may start; the
    // END results mean the process ends now (a screen-saver request, or a failure that was
    // already reported).
    RESULT Configure(const std::map<std::string, std::string>& arguments);
    // The boot failure text, built from the current configuration.
    std::string BuildBootFailureText() const;
    static const char* const failureCaption;
    static const char* const windowFailureText;
    // The current folder the process was started in (native path); paths on the command line
    // are relative to it, although the game folder is current once start-up has run.
    const std::string& GetLaunchFolder() const { return launchFolder; }
    // Lines for the engine log at level 1, gathered before the engine exists.
    const std::vector<std::string>& GetLogLines() const { return logLines; }

private:
    bool ChooseFolders();
    RESULT HandleScreenSaver();
    void FixSaveFolder();
    void Notice(const std::string& line) const;

    IPlatform& platform;
    const CFileFactory& files;
    std::string launchFolder;
    std::vector<std::string> logLines;
};
