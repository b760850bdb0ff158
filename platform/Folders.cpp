// XDG base and user folders standing in for Windows shell folders.
#include "platform/Folders.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {
std::string Home()
{
    // An unset HOME gives an empty string, so every path built on it starts at "/", e.g. DataHome
    // then yields "/.local/share".
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

std::string DataHome()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME counts; an empty or relative value falls back to the home
    // default.
    if (data && *data == '/') return data;
    return Home() + "/.local/share";
}

// Reads XDG_<NAME>_DIR from the user-dirs file, as xdg-user-dir does.
std::string UserDir(const std::string& name, const std::string& fallback)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string file = (config && *config == '/') ? std::string(config) : Home() + "/.config";
    std::ifstream in(file + "/user-dirs.dirs");
    std::string line, key = "XDG_" + name + "_DIR=";
    while (std::getline(in, line)) {
        // A line counts only when it starts with the exact key, so indented or commented-out
        // entries are skipped.
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // A line XDG_DOCUMENTS_DIR="$HOME/Docs" loses its quotes, then "$HOME" is replaced, giving
        // Home() + "/Docs".
        if (value.compare(0, 5, "$HOME") == 0) value = Home() + value.substr(5);
        // A value that is still not absolute is ignored, and later lines are searched; the first
        // absolute match wins.
        if (!value.empty() && value[0] == '/') return value;
    }
    // A missing file or no usable entry gives the home folder plus the fallback name.
    return Home() + "/" + fallback;
}
}

std::string GetSpecialFolder(int csidl)
{
    switch (csidl) {
    case 0x05: return UserDir("DOCUMENTS", "Documents");
    case 0x00:
    case 0x10: return UserDir("DESKTOP", "Desktop");
    default: return DataHome();   // 0x1a, 0x1c, 0x23 and every other id
    }
}

std::string GetExecutablePath()
{
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // An unreadable link gives an empty path, which callers treat as having no executable folder.
    if (length <= 0) return {};
    return std::string(buffer, static_cast<size_t>(length));
}
