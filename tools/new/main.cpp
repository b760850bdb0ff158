// velmora-new: writes a small game folder that runs at once, the start of a new game:
// system.ini (every key explained), main.iet (a background, a line of text, a choice through
// links) and bg.png (drawn here).
//   velmora-new DIR
// Exit status: 0 written; 1 DIR exists and is not an empty folder, or a file cannot be written;
// 2 usage.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "tools/new/GameFiles.h"
#include "tools/new/GradientPng.h"

namespace fs = std::filesystem;

namespace {
enum STATUS { WRITTEN = 0, REFUSED = 1, USAGE = 2 };

int Usage()
{
    std::fprintf(stderr, "usage: velmora-new DIR\n(writes a new game into DIR, which must not exist or be empty)\n");
    return USAGE;
}

// Whether DIR may take the new game: it does not exist yet, or it is an empty folder. An
// existing game, or any other file, is never written over.
bool Refuse(const fs::path& folder)
{
    std::error_code error;
    fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status)) return false;
    if (!fs::is_directory(status)) {
        std::fprintf(stderr, "velmora-new: %s exists and is not a folder\n", folder.c_str());
        return true;
    }
    if (!fs::is_empty(folder, error) || error) {
        std::fprintf(stderr, "velmora-new: %s is not empty; name a new folder\n", folder.c_str());
        return true;
    }
    return false;
}

// Writes `text` as the file `path`; true on failure.
bool WriteText(const fs::path& path, const char* text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    return !out;
}

bool WriteGame(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "velmora-new: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return true;
    }
    struct {
        const char* name;
        bool (*write)(const fs::path&);
    } files[] = {
        {"system.ini", [](const fs::path& p) { return WriteText(p, NEW_GAME_SYSTEM_INI); }},
        {"main.iet", [](const fs::path& p) { return WriteText(p, NEW_GAME_MAIN_IET); }},
        {"bg.png", [](const fs::path& p) { return WriteGradientPng(p.string(), NEW_GAME_WIDTH, NEW_GAME_HEIGHT); }},
    };
    for (const auto& file : files) {
        if (file.write(folder / file.name)) {
            std::fprintf(stderr, "velmora-new: cannot write %s\n", (folder / file.name).c_str());
            return true;
        }
    }
    return false;
}
}

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') return Usage();
    fs::path folder = argv[1];
    if (Refuse(folder)) return REFUSED;
    if (WriteGame(folder)) return REFUSED;
    std::printf("velmora-new: wrote %s (system.ini, main.iet, bg.png)\nplay it with: velmora %s\n", folder.c_str(),
        folder.c_str());
    return WRITTEN;
}
