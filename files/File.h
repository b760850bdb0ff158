// CFile: a read-only binary file on disk, and the base of the archive-aware file classes.
// Open returns true on failure, as every fallible engine operation does.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class CFile {
public:
    CFile() = default;
    virtual ~CFile();

    // A new closed object of the same class; with `copyState` it shares this one's open stream.
    virtual std::shared_ptr<CFile> Clone(bool copyState) const;
    virtual bool Open(const char* path);
    virtual uint32_t Read(void* destination, uint32_t size);
    virtual int Seek(int64_t offset, int origin);
    virtual int64_t Tell();
    virtual int64_t GetSize();
    virtual int Close();
    virtual const std::string& GetPath() const { return path; }

    virtual bool IsOpen() const { return handle != nullptr; }
    // Whether `name` opens as a plain file on disk (archives are not consulted).
    static bool OpensAsPlainFile(const std::string& name);
    // Reads the whole file into `out`; true on failure (not open or short read).
    bool ReadAll(std::string& out);

protected:
    // The shared stream: clones made with copyState read the same stream, and the last
    // object to let go closes it.
    std::shared_ptr<FILE> handle;
    std::string path;

    // Opens `name` as a plain file on disk; true on failure.
    bool OpenPlain(const char* name);
    void CopyStateTo(CFile& target) const;
};

using CFilePtr = std::shared_ptr<CFile>;
