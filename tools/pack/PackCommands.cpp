// velmora-pack create, list and extract. Archives are read with the engine's own index reader,
// and only archives whose index is whole and whose entries lie inside the file are accepted.
#include "tools/pack/PackCommands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "files/pack/PackIndexReader.h"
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
        Fail("cannot open " + archive + ": " + std::strerror(errno));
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

bool CopyEntry(CFile& file, const CPackFile::CHeader& header, const fs::path& target)
{
    FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) return true;
    bool failed = file.Seek(header.offset, SEEK_SET) != 0;
    char buffer[65536];
    for (uint32_t left = header.size; !failed && left > 0;) {
        uint32_t part = file.Read(buffer, std::min<uint32_t>(left, sizeof buffer));
        failed = part == 0 || std::fwrite(buffer, 1, part, out) != part;
        left -= part;
    }
    return std::fclose(out) != 0 || failed;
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
    for (const auto& [relative, header] : targets) {
        fs::path target = fs::path(folder) / relative;
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        if (CopyEntry(file, *header, target)) return Fail("cannot write " + target.string());
    }
    return 0;
}
