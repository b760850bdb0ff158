// Game folder and main archive probes.
#include "app/GameFolder.h"

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/File.h"
#include "files/FileName.h"

namespace {
bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Absolute(const std::string& path)
{
    char resolved[PATH_MAX];
    // When realpath fails the path is kept as given, possibly relative.
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

bool HoldsGameData(const std::string& folder)
{
    // Either named file, or any file ending in .pfs in any letter case, marks a game folder;
    // name.size() > 4 keeps a bare ".pfs" from counting.
    if (IsFile(folder + "/system.ini") || IsFile(folder + "/main.iet")) return true;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".pfs") == 0) found = true;
    }
    closedir(dir);
    return found;
}

}

bool ChooseGameFolder(const std::map<std::string, std::string>& arguments, const std::string& executablePath,
                      std::string& folder, std::string& reason)
{
    auto first = arguments.find("0");
    if (first != arguments.end()) {
        // A named folder that does not exist is an error (true); the other choices never fail.
        if (!IsFolder(first->second)) {
            reason = "game folder not found: " + first->second;
            return true;
        }
        folder = Absolute(first->second);
        return false;
    }
    std::string executableFolder = CFileName(executablePath, '/').GetDirectory();
    // An executable folder without game data falls through to the current folder, which is used
    // whatever it holds.
    if (!executableFolder.empty() && HoldsGameData(executableFolder)) {
        folder = executableFolder;
        return false;
    }
    folder = Absolute(".");
    return false;
}

std::string ChooseMainArchive(const std::string& executablePath, const std::string& folder)
{
    // Probed in order: the executable's base name plus .pfs in the game folder, then root.pfs;
    // when neither opens as a plain file the executable path itself is returned.
    std::string named = folder + "/" + CFileName(executablePath, '/').GetBaseName() + ".pfs";
    if (CFile::OpensAsPlainFile(named)) return named;
    std::string root = folder + "/root.pfs";
    if (CFile::OpensAsPlainFile(root)) return root;
    return executablePath;
}
