// Fuzzes archive index reading: the input is an archive file. Every entry the index promises
// must lie inside the file, and reading each one through CVelmoraPackFile must stay inside it.
// The target works in a private current folder: give libFuzzer the corpus by absolute path.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "files/MainArchive.h"
#include "files/pack/PackCache.h"
#include "files/pack/PackIndexReader.h"
#include "files/pack/VelmoraPackFile.h"

namespace {
// A CFile over the input bytes.
class CMemoryFile : public CFile {
public:
    bool OpenMemory(const uint8_t* data, size_t size)
    {
        FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        if (!stream) return true;
        handle.reset(stream, std::fclose);
        return false;
    }
};

// The archive file, alone in a private folder that becomes the current folder: volume scans
// and loose-file lookups see nothing but the input.
const char* ArchivePath()
{
    static bool entered = [] {
        char pattern[] = "/tmp/velmora-fuzz-pack-XXXXXX";
        return mkdtemp(pattern) && chdir(pattern) == 0;
    }();
    return entered ? "root.pfs" : nullptr;
}

void CheckReader(const uint8_t* data, size_t size)
{
    CMemoryFile file;
    if (size == 0 || file.OpenMemory(data, size)) return;
    CPackIndex index;
    CPackIndexReader().Read(file, "root.pfs", index);
    for (const auto& [name, header] : index)
        if (header.offset > size || header.size > size - header.offset) abort();
}

void CheckEntries(const uint8_t* data, size_t size)
{
    FILE* out = ArchivePath() ? std::fopen(ArchivePath(), "wb") : nullptr;
    if (!out) return;
    if (size) std::fwrite(data, 1, size, out);
    std::fclose(out);
    ClearFileCache();
    SetMainArchive(ArchivePath());
    std::vector<std::string> names;
    CVelmoraPackFile file;
    if (file.ListEntries(ArchivePath(), names)) return;
    char buffer[4096];
    for (size_t i = 0; i < names.size() && i < 64; ++i) {
        if (names[i].find('/') != std::string::npos || names[i].find('\\') != std::string::npos) continue;
        if (file.Open(names[i].c_str())) continue;  // names with a zero byte
        int64_t total = 0, expected = file.GetSize();
        while (uint32_t got = file.Read(buffer, sizeof buffer)) total += got;
        if (total != expected || expected > static_cast<int64_t>(size)) abort();
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckReader(data, size);
    CheckEntries(data, size);
    return 0;
}
