// Making the save folder component by component, and the by-spelling containment test.
#include "app/StartupFolders.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

#include "base/Charset.h"
#include "files/NativePath.h"

namespace {
bool IsFolder(const std::string& native)
{
    struct stat info;
    return stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir of one component; an existing entry is left as it is.
bool MakeOne(const std::string& enginePrefix)
{
    std::string native = ResolveNativePath(enginePrefix);
    return mkdir(native.c_str(), 0777) != 0 && errno != EEXIST;
}
}

bool MakeFolders(const std::string& enginePath)
{
    std::string path = enginePath;
    for (char& c : path)
        if (c == '/') c = '\\';
    // Separators are found character by character: a Shift_JIS trail byte may equal "\".
    for (size_t i = 0; i < path.size();) {
        size_t length = CCharset::CharLength(CCharset::GetGameMode(), path.data() + i, path.size() - i);
        if (length == 1 && path[i] == '\\' && i > 0 && MakeOne(path.substr(0, i))) return true;
        i += length;
    }
    if (!path.empty() && path.back() != '\\' && MakeOne(path)) return true;
    return !IsFolder(ResolveNativePath(path));
}

bool LiesOutside(const std::string& folder, const std::string& base)
{
    namespace fs = std::filesystem;
    fs::path inner = fs::path(ToNativeSpelling(folder)).lexically_normal();
    fs::path outer = fs::path(ToNativeSpelling(base)).lexically_normal();
    fs::path relative = inner.lexically_relative(outer);
    return relative.empty() || *relative.begin() == "..";
}
