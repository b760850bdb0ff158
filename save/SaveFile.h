// The save file container: "BOW", a kind byte, the format version and one serializer block.
// Files are replaced whole: written under a temporary name beside the old one, flushed to the
// disk and renamed over it, so a crash or a full disk never leaves a torn or empty save.
#pragma once

#include <cstdint>
#include <string>

#include "files/Memory.h"

namespace SaveFile {

enum KIND : uint8_t { GLOBAL = 'G', SYSTEM = 'X', SNAPSHOT = 'S' };
// The version every file is written with; files of 1000 to 1099 are read.
constexpr int32_t VERSION = 1000;
constexpr uint32_t HEADER_SIZE = 8;

struct CContents {
    uint8_t kind = 0;
    int32_t version = 0;
    CMemoryPtr block;   // the bytes after the header
};

enum READ_RESULT { READ_OK, READ_MISSING, READ_DAMAGED, READ_VERSION };
// Splits a whole file into header and block. READ_DAMAGED for fewer than 8 bytes or another
// magic, READ_VERSION for a version outside 1000 to 1099 (contents.version then tells which).
READ_RESULT Parse(CMemoryPtr bytes, CContents& contents);
// Reads the plain file `enginePath` (never an archive entry) and parses it; READ_MISSING when
// it cannot be opened.
READ_RESULT Read(const std::string& enginePath, CContents& contents);

// Writes header and block to `enginePath` through a temporary file in the same folder, making
// missing folders. True on failure, with the reason in `error`; the old file is then untouched.
bool Write(const std::string& enginePath, uint8_t kind, const CMemory& block, std::string& error);

}
