// Archive writing: entries in byte order of their names, the index ("pf0" records or a
// serializer block, hidden by the index key in "pf3"), then the entries' bytes in that order.
#include "tools/pack/PackWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <algorithm>
#include <cstring>
#include <map>

#include "files/pack/PackFile.h"
#include "files/pack/PackFormat.h"
#include "files/pack/PackIndexKey.h"
#include "save/Serializer.h"

namespace {
void AppendU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

bool FileSize(const std::string& path, uint64_t& size)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
    size = static_cast<uint64_t>(info.st_size);
    return false;
}
}

// Sorts the entries, checks their names and sizes, and notes each size.
bool CPackWriter::Prepare(const std::string& version, std::vector<CPackSource>& entries, std::string& error)
{
    if (version != "pf0" && version != "pf1" && version != "pf2" && version != "pf3") {
        error = "unknown archive version \"" + version + "\" (pf0, pf1, pf2 or pf3)";
        return true;
    }
    std::sort(entries.begin(), entries.end(), [](const CPackSource& a, const CPackSource& b) { return a.name < b.name; });
    sizes.clear();
    names.clear();
    uint64_t total = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const CPackSource& entry = entries[i];
        if (entry.name.empty() || entry.name.find('\0') != std::string::npos) {
            error = "an entry name is empty or holds a zero byte";
            return true;
        }
        if (i > 0 && entry.name == entries[i - 1].name) {
            error = "two entries are named " + entry.name;
            return true;
        }
        if (version == "pf0" && entry.name.size() >= PF0_NAME_SIZE) {
            error = "entry name longer than 259 bytes, too long for pf0: " + entry.name;
            return true;
        }
        uint64_t size = entry.data.size();
        if (!entry.diskPath.empty() && FileSize(entry.diskPath, size)) {
            error = "cannot read " + entry.diskPath;
            return true;
        }
        total += size + entry.name.size() + PF0_RECORD_SIZE;
        if (total > UINT32_MAX) {
            error = "the archive would exceed 4 GiB, more than 32-bit offsets can address";
            return true;
        }
        sizes.push_back(static_cast<uint32_t>(size));
        names.push_back(entry.name);
    }
    return false;
}

// The index that follows the magic, for entries whose data starts at `dataStart` (an offset
// from the archive's start for "pf0", from the file's start otherwise).
std::string CPackWriter::BuildIndex(const std::string& version, uint32_t dataStart)
{
    std::string out;
    uint32_t offset = dataStart;
    if (version == "pf0") {
        AppendU32(out, static_cast<uint32_t>(names.size()));
        for (size_t i = 0; i < names.size(); ++i) {
            std::string name = names[i];
            name.resize(PF0_NAME_SIZE, '\0');
            out += name;
            AppendU32(out, offset);
            AppendU32(out, sizes[i]);
            offset += sizes[i];
        }
        return out;
    }
    CSerializer serializer;
    if (version == "pf1") {
        std::map<std::string, std::pair<uint32_t, uint32_t>> index;
        for (size_t i = 0; i < names.size(); offset += sizes[i], ++i) index[names[i]] = {offset, sizes[i]};
        serializer.Write(0, index);
    } else {
        CPackIndex index;
        for (size_t i = 0; i < names.size(); offset += sizes[i], ++i) index[names[i]] = CPackFile::CHeader(nullptr, offset, sizes[i]);
        serializer.Write(0, index);
    }
    CMemoryPtr block = serializer.GetBlock();
    if (version == "pf3") ApplyPackIndexKey(block->GetData(), block->GetSize());
    AppendU32(out, block->GetSize());
    out.append(reinterpret_cast<const char*>(block->GetData()), block->GetSize());
    return out;
}

bool CPackWriter::Write(FILE* out, const std::string& version, std::vector<CPackSource> entries, uint32_t base, std::string& error)
{
    if (Prepare(version, entries, error)) return true;
    // The index length does not depend on the offsets in it: measure it, then build it for real.
    uint32_t indexSize = static_cast<uint32_t>(BuildIndex(version, 0).size());
    uint32_t dataStart = 3 + indexSize + (version == "pf0" ? 0 : base);
    std::string head = version + BuildIndex(version, dataStart);
    if (std::fwrite(head.data(), 1, head.size(), out) != head.size()) {
        error = "write error";
        return true;
    }
    for (size_t i = 0; i < entries.size(); ++i)
        if (WriteData(out, entries[i], sizes[i], error)) return true;
    return false;
}

bool CPackWriter::WriteData(FILE* out, const CPackSource& entry, uint32_t size, std::string& error)
{
    if (entry.diskPath.empty()) {
        if (std::fwrite(entry.data.data(), 1, size, out) == size) return false;
        error = "write error";
        return true;
    }
    FILE* in = std::fopen(entry.diskPath.c_str(), "rb");
    if (!in) {
        error = "cannot read " + entry.diskPath;
        return true;
    }
    char buffer[65536];
    uint32_t left = size;
    while (left > 0) {
        size_t part = std::fread(buffer, 1, std::min<size_t>(left, sizeof buffer), in);
        if (part == 0 || std::fwrite(buffer, 1, part, out) != part) break;
        left -= static_cast<uint32_t>(part);
    }
    std::fclose(in);
    if (left == 0) return false;
    error = "cannot copy " + entry.diskPath + " (it changed while being packed?)";
    return true;
}

// The archive is checked in full, then written to a temporary file beside `path` that replaces
// it only once complete: a failed run leaves an existing archive as it was.
bool CPackWriter::WriteFile(const std::string& path, const std::string& version, std::vector<CPackSource> entries, std::string& error)
{
    if (Prepare(version, entries, error)) return true;
    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    FILE* out = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (!out) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        if (fd >= 0) {
            close(fd);
            unlink(temporary.c_str());
        }
        return true;
    }
    // mkstemp makes the file private; an archive gets the permissions of any new file.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    bool failed = Write(out, version, std::move(entries), 0, error);
    if (std::fclose(out) != 0 && !failed) {
        error = "write error on " + path;
        failed = true;
    }
    if (!failed && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        failed = true;
    }
    if (failed) unlink(temporary.c_str());
    return failed;
}
