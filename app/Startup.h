// Start-up: everything decided before the window exists (arguments, folders, main archive,
// configuration, screen-saver requests, save folder) and the start-up failure boxes.
#pragma once

#include <string>

class CFileFactory;
class IPlatform;

class CStartup {
public:
    enum RESULT { CONTINUE, END_OK, END_FAILED };

    CStartup(IPlatform& platform, const CFileFactory& files) : platform(platform), files(files) {}

    // Runs the start-up steps over the joined command line. CONTINUE means the game may start;
    // the END results mean the process ends now (a screen-saver request, or a failure that was
    // already reported).
    RESULT Configure(const std::string& commandLine);
    // The boot failure text, built from the current configuration.
    std::string BuildBootFailureText() const;
    static const char* const failureCaption;
    static const char* const windowFailureText;

private:
    bool ChooseFolders();
    RESULT HandleScreenSaver();
    void FixSaveFolder();
    void Notice(const std::string& line) const;

    IPlatform& platform;
    const CFileFactory& files;
};
