// velmora-pack create, list and extract. Archives are read with the engine's own index reader,
// and only archives whose index is whole and whose entries lie inside the file are accepted.
#include "tools/pack/PackCommands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "files/pack/PackIndexReader.h"
#include "tools/pack/Descriptor.h"
#include "tools/pack/EntryPath.h"
#include "tools/pack/NativeFile.h"
#include "tools/pack/PackWriter.h"

namespace fs = std::filesystem;

namespace {
int Fail(const std::string& message)
{
    std::fprintf(stderr, "velmora-pack: %s\n", message.c_str());
    return 1;
}

// Opens `archive` and reads its index; true (after a message) unless the index is sound.
bool LoadArchive(const std::string& archive, CNativeFile& file, CPackIndex& index)
{
    if (file.OpenNative(archive)) {
        Fail("cannot open " + archive + ": " + (errno == EINVAL ? "not a regular file" : std::strerror(errno)));
        return true;
    }
    CPackIndexReader reader;
    switch (reader.Read(file, archive, index)) {
    case CPackIndexReader::STATUS_NOT_ARCHIVE:
        Fail(archive + ": not a pack archive (no \"pf0\" to \"pf3\" magic)");
        return true;
    case CPackIndexReader::STATUS_TRUNCATED:
        Fail(archive + ": the " + reader.GetVersion() + " index is truncated or corrupt");
        return true;
    case CPackIndexReader::STATUS_OK:
        break;
    }
    if (!reader.GetOutOfRange().empty()) {
        Fail(archive + ": entry " + EntryNameForDisplay(reader.GetOutOfRange().front(), false) + " points past the end of the file");
        return true;
    }
    return false;
}

// Copies the entry's bytes to the open descriptor `out`; true on failure.
bool CopyEntry(CFile& file, const CPackFile::CHeader& header, int out)
{
    if (file.Seek(header.offset, SEEK_SET) != 0) return true;
    char buffer[65536];
    for (uint32_t left = header.size; left > 0;) {
        uint32_t part = file.Read(buffer, std::min<uint32_t>(left, sizeof buffer));
        if (part == 0) return true;
        for (uint32_t done = 0; done < part;) {
            ssize_t written = write(out, buffer + done, part - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return true;
            done += static_cast<uint32_t>(written);
        }
        left -= part;
    }
    return false;
}

// Writes one entry below the target folder `root`. Every folder on the way is made or entered
// without following symbolic links, so neither a link planted in the target nor an earlier
// entry can lead a write outside it; the file is written under a temporary name and renamed
// into place, so it never writes through an existing name (a link, or the archive itself).
// True, with the reason in `error`, when the entry is refused or cannot be written.
bool WriteEntry(int root, const std::string& relative, CFile& archive, const struct stat& archiveInfo,
    const CPackFile::CHeader& header, std::string& error)
{
    CDescriptor folder(dup(root));
    size_t from = 0;
    for (size_t slash; (slash = relative.find('/', from)) != std::string::npos; from = slash + 1) {
        std::string part = relative.substr(from, slash - from);
        if (part.empty() || part == ".") continue;
        if (mkdirat(folder.Get(), part.c_str(), 0777) != 0 && errno != EEXIST) {
            error = "cannot make the folder " + relative.substr(0, slash) + ": " + std::strerror(errno);
            return true;
        }
        CDescriptor next(openat(folder.Get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.Get() < 0) {
            error = relative.substr(0, slash) + " is a symbolic link or no folder";
            return true;
        }
        folder = std::move(next);
    }
    std::string name = relative.substr(from);
    struct stat existing;
    if (fstatat(folder.Get(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (existing.st_dev == archiveInfo.st_dev && existing.st_ino == archiveInfo.st_ino) {
            error = "it would overwrite the archive being read";
            return true;
        }
        if (!S_ISREG(existing.st_mode)) {
            error = relative + " exists and is a symbolic link or no regular file";
            return true;
        }
    }
    std::string temporary = ".velmora-pack-" + std::to_string(getpid()) + ".tmp";
    CDescriptor out(openat(folder.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (out.Get() < 0) {
        error = "cannot write " + relative + ": " + std::strerror(errno);
        return true;
    }
    bool failed = CopyEntry(archive, header, out.Get());
    failed = out.Close() || failed;
    if (failed || renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) != 0) {
        error = "cannot write " + relative + (failed ? "" : std::string(": ") + std::strerror(errno));
        unlinkat(folder.Get(), temporary.c_str(), 0);
        return true;
    }
    return false;
}
}

int CreateArchive(const std::string& archive, const std::string& folder, const std::string& version, bool utf8)
{
    std::error_code error;
    if (!fs::is_directory(folder, error)) return Fail(folder + ": not a folder");
    std::vector<CPackSource> entries;
    fs::recursive_directory_iterator walk(folder, error), end;
    for (; !error && walk != end; walk.increment(error)) {
        if (!walk->is_regular_file(error)) continue;
        std::error_code same;
        if (fs::equivalent(walk->path(), archive, same)) continue;  // the archive being written
        std::string relative = walk->path().lexically_relative(folder).generic_string();
        CPackSource entry;
        if (ToEntryName(relative, utf8, entry.name))
            return Fail(relative + ": the name has no Shift_JIS spelling (use -utf8 to keep UTF-8 names)");
        entry.diskPath = walk->path().string();
        entries.push_back(std::move(entry));
    }
    if (error) return Fail(folder + ": " + error.message());

    std::string message;
    if (CPackWriter().WriteFile(archive, version, std::move(entries), message)) return Fail(message);
    return 0;
}

int ListArchive(const std::string& archive, bool utf8)
{
    CNativeFile file;
    CPackIndex index;
    if (LoadArchive(archive, file, index)) return 1;
    for (const auto& [name, header] : index)
        std::printf("%s\t%u\t%u\n", EntryNameForDisplay(name, utf8).c_str(), header.offset, header.size);
    return 0;
}

int ExtractArchive(const std::string& archive, const std::string& folder, bool utf8)
{
    CNativeFile file;
    CPackIndex index;
    if (LoadArchive(archive, file, index)) return 1;
    // Every name is checked before anything is written.
    std::vector<std::pair<std::string, const CPackFile::CHeader*>> targets;
    for (const auto& [name, header] : index) {
        std::string relative, reason;
        if (SafeExtractPath(name, utf8, relative, reason))
            return Fail("refusing to extract entry " + EntryNameForDisplay(name, utf8) + ": " + reason);
        targets.emplace_back(relative, &header);
    }
    std::error_code made;
    fs::create_directories(folder, made);
    CDescriptor root(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat archiveInfo;
    if (root.Get() < 0) return Fail("cannot open the folder " + folder + ": " + std::strerror(errno));
    if (fstat(file.GetDescriptor(), &archiveInfo) != 0) return Fail("cannot read " + archive);
    int status = 0;
    for (const auto& [relative, header] : targets) {
        std::string reason;
        if (WriteEntry(root.Get(), relative, file, archiveInfo, *header, reason))
            status = Fail("refusing to extract entry " + EntryNameForDisplay(relative, true) + ": " + reason);
    }
    return status;
}
