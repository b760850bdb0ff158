// CMemoryFile: a file object over bytes in memory, and CMemoryFileFactory, which serves one such
// file under one name, for fuzz targets and benchmarks that feed decoders without touching the
// disk. A memory file starts open over its bytes; opening succeeds only under its own name.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "files/FileFactory.h"

class CMemoryFile : public CFile {
public:
    explicit CMemoryFile(std::string bytes = {}, std::string name = "memory", bool open = true)
        : bytes(std::make_shared<const std::string>(std::move(bytes))), name(std::move(name)), open(open) {}

    // A closed copy opens only under the same name; with `copyState` it stays open where this is.
    CFilePtr Clone(bool copyState) const override
    {
        auto copy = std::make_shared<CMemoryFile>(*this);
        if (!copyState) copy->Close();
        return copy;
    }
    bool Open(const char* path) override
    {
        open = name == path;
        position = 0;
        return !open;
    }
    uint32_t Read(void* destination, uint32_t size) override
    {
        if (!open) return 0;
        size_t take = std::min<size_t>(size, bytes->size() - position);
        std::memcpy(destination, bytes->data() + position, take);
        position += take;
        return static_cast<uint32_t>(take);
    }
    int Seek(int64_t offset, int origin) override
    {
        int64_t base = origin == SEEK_CUR ? static_cast<int64_t>(position)
                     : origin == SEEK_END ? static_cast<int64_t>(bytes->size()) : 0;
        if (!open || base + offset < 0) return -1;
        // Seeking past the end stops at the end; reads there deliver nothing.
        position = static_cast<size_t>(std::min<int64_t>(base + offset, static_cast<int64_t>(bytes->size())));
        return 0;
    }
    int64_t Tell() override { return open ? static_cast<int64_t>(position) : -1; }
    int64_t GetSize() override { return open ? static_cast<int64_t>(bytes->size()) : -1; }
    int Close() override
    {
        open = false;
        return 0;
    }
    const std::string& GetPath() const override { return name; }
    bool IsOpen() const override { return open; }

private:
    std::shared_ptr<const std::string> bytes;
    std::string name;
    bool open;
    size_t position = 0;
};

class CMemoryFileFactory : public CFileFactory {
public:
    CMemoryFileFactory(std::string name, std::string bytes) : name(std::move(name)), bytes(std::move(bytes)) {}
    CFilePtr Create() const override { return std::make_shared<CMemoryFile>(bytes, name, false); }

private:
    std::string name;
    std::string bytes;
};
