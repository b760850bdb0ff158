// Engine path to file-system path: separators, charset and case-insensitive component lookup.
#include "files/NativePath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include "base/Charset.h"

namespace {
bool IsAscii(const std::string& s)
{
    for (unsigned char c : s)
        if (c & 0x80) return false;
    return true;
}

bool Exists(const std::string& native)
{
    struct stat info;
    return lstat(native.c_str(), &info) == 0;
}

// Finds `name` in `folder` ignoring ASCII case; empty when there is no such entry.
std::string FindIgnoringCase(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string found;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}
}

std::string ToNativeSpelling(const std::string& enginePath)
{
    std::string converted = IsAscii(enginePath) ? enginePath : CCharset::GameToUtf8(enginePath);
    for (char& c : converted)
        if (c == '\\') c = '/';
    return converted;
}

std::string FromNativePath(const std::string& nativePath)
{
    return IsAscii(nativePath) ? nativePath : CCharset::Utf8ToGame(nativePath);
}

std::string ResolveNativePath(const std::string& enginePath)
{
    std::string native = ToNativeSpelling(enginePath);
    if (native.empty() || Exists(native)) return native;

    // Walk the components; once one exists in no spelling, the rest cannot exist either.
    std::string resolved = native[0] == '/' ? "/" : "";
    size_t start = native[0] == '/' ? 1 : 0;
    bool searching = true;
    while (start <= native.size()) {
        size_t end = native.find('/', start);
        if (end == std::string::npos) end = native.size();
        std::string part = native.substr(start, end - start);
        std::string folder = resolved;
        if (searching && !part.empty() && part != "." && part != ".." && !Exists(folder + part)) {
            std::string match = FindIgnoringCase(folder.empty() ? "." : folder, part);
            if (match.empty()) searching = false;
            else part = match;
        }
        resolved += part;
        if (end < native.size()) resolved += '/';
        start = end + 1;
    }
    return resolved;
}

FILE* OpenNativeFile(const std::string& enginePath, const char* mode)
{
    std::string native = ResolveNativePath(enginePath);
    if (native.empty()) return nullptr;
    // Folders open as streams on Linux; the engine only ever wants regular files.
    struct stat info;
    if (stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return nullptr;
    return std::fopen(native.c_str(), mode);
}
