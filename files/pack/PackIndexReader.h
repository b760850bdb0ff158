// CPackIndexReader: reads the index of one archive file of version "pf0" to "pf3", behind an
// optional executable prefix. Damaged indexes keep what was read before the damage, and no
// count or length in the file can make it read or allocate more than the file holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/pack/PackFile.h"

class CPackIndexReader {
public:
    enum STATUS {
        STATUS_OK,
        STATUS_NOT_ARCHIVE,  // no known magic
        STATUS_TRUNCATED,    // the index ends before its counts say
    };

    // Reads the index of the archive open in `file` into `index`; each header names `packName`.
    // Entries reaching past the end of the file are cut to it, marked `cut` and listed in
    // GetOutOfRange.
    STATUS Read(CFile& file, const std::string& packName, CPackIndex& index);

    // "pf0" to "pf3" once the magic was read.
    const std::string& GetVersion() const { return version; }
    // Where the archive starts (non-zero behind an executable prefix).
    uint32_t GetBase() const { return base; }
    const std::vector<std::string>& GetOutOfRange() const { return outOfRange; }

private:
    bool ReadMagic(CFile& file);
    STATUS ReadRecords(CFile& file, CPackIndex& index);
    STATUS ReadBlock(CFile& file, CPackIndex& index);
    void Clip(const std::string& name, CPackFile::CHeader& header, uint64_t offset);
    void Store(CPackIndex& index, const std::string& name, CPackFile::CHeader header, uint64_t offset);

    std::string version;
    uint32_t base = 0;
    int64_t fileSize = 0;
    std::vector<std::string> outOfRange;
    std::shared_ptr<const std::string> shared;  // the archive name every header points to
};
