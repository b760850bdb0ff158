// CMemoryFile: a file object over bytes in memory, for fuzz targets and benchmarks that feed
// decoders without touching the disk. Opening a name fails: it has no files besides its own.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/File.h"

class CMemoryFile : public CFile {
public:
    explicit CMemoryFile(std::string bytes = {}, std::string name = "memory")
        : bytes(std::move(bytes)), name(std::move(name)) {}

    CFilePtr Clone(bool) const override { return std::make_shared<CMemoryFile>(); }
    bool Open(const char*) override { return true; }
    uint32_t Read(void* destination, uint32_t size) override
    {
        size_t take = std::min<size_t>(size, bytes.size() - position);
        std::memcpy(destination, bytes.data() + position, take);
        position += take;
        return static_cast<uint32_t>(take);
    }
    int Seek(int64_t offset, int origin) override
    {
        int64_t base = origin == SEEK_CUR ? static_cast<int64_t>(position)
                     : origin == SEEK_END ? static_cast<int64_t>(bytes.size()) : 0;
        if (base + offset < 0) return -1;
        // Seeking past the end is allowed, as on disk; reads there deliver nothing.
        position = static_cast<size_t>(std::min<int64_t>(base + offset, static_cast<int64_t>(bytes.size())));
        return 0;
    }
    int64_t Tell() override { return static_cast<int64_t>(position); }
    int64_t GetSize() override { return static_cast<int64_t>(bytes.size()); }
    int Close() override { return 0; }
    const std::string& GetPath() const override { return name; }
    bool IsOpen() const override { return true; }

private:
    std::string bytes;
    std::string name;
    size_t position = 0;
};
