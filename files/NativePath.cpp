// Engine path to file-system path: separators, charset and case-insensitive component lookup.
#include "files/NativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/Charset.h"
#include "files/FolderListing.h"

namespace {
bool IsAscii(const std::string& s)
{
    for (unsigned char c : s)
        if (c & 0x80) return false;
    return true;
}

// A descriptor of the folder reached so far in a walk down a path (AT_FDCWD at the start).
class CFolderWalk {
public:
    explicit CFolderWalk(bool absolute) : fd(absolute ? open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD) {}
    ~CFolderWalk() { Release(); }
    CFolderWalk(const CFolderWalk&) = delete;
    CFolderWalk& operator=(const CFolderWalk&) = delete;

    int Get() const { return fd; }
    // Steps into the sub-folder `name`; true when it cannot be entered.
    bool Enter(const std::string& name)
    {
        int next = openat(fd, name.empty() ? "." : name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        Release();
        fd = next;
        return fd < 0;
    }

private:
    void Release()
    {
        if (fd >= 0) close(fd);
    }
    int fd;
};

// Resolves each component relative to the folder reached so far, so every step costs the
// length of its own component, not of the whole path. `missing` tells that some component
// exists in no spelling (the path names nothing on disk).
std::string Resolve(const std::string& native, bool& missing)
{
    missing = false;
    bool absolute = native[0] == '/';
    std::string resolved = absolute ? "/" : "";
    CFolderWalk folder(absolute);
    if (absolute && folder.Get() < 0) missing = true;
    size_t start = absolute ? 1 : 0;
    while (start <= native.size()) {
        size_t end = native.find('/', start);
        if (end == std::string::npos) end = native.size();
        std::string part = native.substr(start, end - start);
        struct stat info;
        if (!missing && !part.empty() && part != "." && part != ".." &&
            fstatat(folder.Get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            std::string match;
            if (FindInFolderIgnoringCase(folder.Get(), part, match)) missing = true;
            else part = match;
        }
        resolved += part;
        if (end < native.size()) {
            resolved += '/';
            if (!missing && folder.Enter(part)) missing = true;
        }
        start = end + 1;
    }
    return resolved;
}

// Whether `name` in `folder` is a regular file, in its own spelling or another case.
bool IsRegularFileIn(int folder, const std::string& name)
{
    struct stat info;
    if (fstatat(folder, name.c_str(), &info, 0) == 0) return S_ISREG(info.st_mode);
    std::string match;
    return !FindInFolderIgnoringCase(folder, name, match) && fstatat(folder, match.c_str(), &info, 0) == 0 &&
           S_ISREG(info.st_mode);
}

bool ResolveForOpen(const std::string& enginePath, std::string& native)
{
    native = ToNativeSpelling(enginePath);
    if (native.empty()) return true;
    struct stat info;
    if (lstat(native.c_str(), &info) == 0) return false;
    bool missing = false;
    native = Resolve(native, missing);
    return missing;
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
    std::string native;
    ResolveForOpen(enginePath, native);
    return native;
}

int OpenRegularFile(const std::string& nativePath)
{
    // O_NONBLOCK makes opening a FIFO without a writer return at once; for a regular file it
    // changes nothing, and anything else is closed again unread.
    int fd = open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int OpenNativeForRead(const std::string& enginePath)
{
    std::string native;
    if (ResolveForOpen(enginePath, native)) return -1;
    return OpenRegularFile(native);
}

FILE* OpenNativeFile(const std::string& enginePath)
{
    int fd = OpenNativeForRead(enginePath);
    if (fd < 0) return nullptr;
    FILE* stream = fdopen(fd, "rb");
    if (!stream) close(fd);
    return stream;
}

FILE* CreateNativeFile(const std::string& enginePath)
{
    std::string native = ResolveNativePath(enginePath);
    if (native.empty()) return nullptr;
    // A FIFO or device in the place of a save file or screenshot would block or swallow it.
    int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ftruncate(fd, 0) != 0) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* stream = fdopen(fd, "wb");
    if (!stream) close(fd);
    return stream;
}

bool FindFilePrefixes(const std::string& enginePath, size_t separators, const std::string& extension,
    std::vector<CPrefixFile>& found)
{
    found.clear();
    std::string native = ToNativeSpelling(enginePath);
    if (static_cast<size_t>(std::count(native.begin(), native.end(), '/')) != separators) return true;
    // The first component of an absolute path is empty: its prefix is "" (and extension alone,
    // in the current folder), and entering it leads to the root.
    bool absolute = !native.empty() && native[0] == '/';
    CFolderWalk folder(false);
    size_t start = 0;
    for (size_t k = 1; k <= separators; ++k) {
        size_t end = native.find('/', start);
        std::string part = native.substr(start, end - start);
        start = end + 1;
        bool plain = !part.empty() && IsRegularFileIn(folder.Get(), part);
        bool withExtension = IsRegularFileIn(folder.Get(), part + extension);
        if (plain || withExtension) found.push_back({k, plain, withExtension});
        if (plain) break;  // a file has no sub-folders
        if (part != "." && part != ".." && !part.empty()) {
            struct stat info;
            std::string match;
            if (fstatat(folder.Get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 &&
                !FindInFolderIgnoringCase(folder.Get(), part, match))
                part = match;
        }
        if (folder.Enter(k == 1 && absolute ? "/" : part)) break;
    }
    return false;
}
