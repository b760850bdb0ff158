// File creation with folder making, the current folder, and file removal.
#include "files/FileSystem.h"

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "base/Charset.h"
#include "files/NativePath.h"

bool CreateFileForWrite(const std::string& path, FILE** stream)
{
    // "/" becomes "\" so both separators count as folder boundaries in the loop below.
    std::string copy = path;
    for (char& c : copy)
        if (c == '/') c = '\\';
    // Make each folder on the way; existing ones simply fail to be made again.
    for (size_t i = 0; i < copy.size();) {
        size_t length = CCharset::CharLength(CCharset::GetGameMode(), copy.data() + i, copy.size() - i);
        // Only a single-byte "\" ends a folder, so a double-byte trail byte never splits a name.
        // The test i > 0 skips the empty name before a leading separator, and mkdir's result is
        // ignored. For "save\a\f.dat" it makes "save" and then "save\a".
        if (length == 1 && copy[i] == '\\' && i > 0) mkdir(ResolveNativePath(copy.substr(0, i)).c_str(), 0777);
        i += length;
    }
    FILE* opened = CreateNativeFile(copy);
    // The return is true on failure, as in the other functions here.
    if (!opened) return true;
    if (stream) *stream = opened;
    else std::fclose(opened);
    return false;
}

bool SetCurrentFolder(const std::string& path)
{
    return chdir(ResolveNativePath(path).c_str()) != 0;
}

bool LeavesFolder(const std::string& relativePath)
{
    const std::filesystem::path path(ToNativeSpelling(relativePath));
    // A root name or root directory makes the path absolute, so it escapes whatever folder it is
    // taken relative to.
    if (path.has_root_name() || path.has_root_directory()) return true;
    for (const std::filesystem::path& component : path)
        if (component == "..") return true;
    return false;
}

bool DeleteFileAt(const std::string& path)
{
    return unlink(ResolveNativePath(path).c_str()) != 0;
}
