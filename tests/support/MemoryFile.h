// A file object over bytes in memory, and a factory that serves one such file under one name,
// for feeding decoders bytes that never touch the disk (fuzz targets).
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/FileFactory.h"

class CMemoryFile : public CFile {
public:
    CMemoryFile(std::string name, const std::string* bytes) : name(std::move(name)), bytes(bytes) {}

    bool Open(const char* path) override
    {
        open = bytes && name == path;
        at = 0;
        return !open;
    }
    uint32_t Read(void* destination, uint32_t size) override
    {
        if (!open) return 0;
        const size_t count = std::min<size_t>(size, bytes->size() - at);
        std::memcpy(destination, bytes->data() + at, count);
        at += count;
        return static_cast<uint32_t>(count);
    }
    int Seek(int64_t offset, int origin) override
    {
        const int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? static_cast<int64_t>(at) : GetSize();
        if (!open || base + offset < 0) return -1;
        at = static_cast<size_t>(std::min<int64_t>(base + offset, GetSize()));
        return 0;
    }
    int64_t Tell() override { return open ? static_cast<int64_t>(at) : -1; }
    int64_t GetSize() override { return open ? static_cast<int64_t>(bytes->size()) : -1; }
    int Close() override
    {
        open = false;
        return 0;
    }

private:
    std::string name;
    const std::string* bytes;
    bool open = false;
    size_t at = 0;
};

class CMemoryFileFactory : public CFileFactory {
public:
    CMemoryFileFactory(std::string name, std::string bytes) : name(std::move(name)), bytes(std::move(bytes)) {}
    CFilePtr Create() const override { return std::make_shared<CMemoryFile>(name, &bytes); }

private:
    std::string name;
    std::string bytes;
};
