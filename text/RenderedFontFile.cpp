// Prerendered font files: the signature, the dense index over fixed code ranges and reading
// one entry.
#include "text/RenderedFontFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "files/FileFactory.h"
#include "files/Ini.h"

namespace {
struct CRange {
    int first;
    int last;
};

// Code ranges per layout, in search order; each covers every value between its ends.
const CRange shiftJis0[] = {{0x21, 0x7E}, {0xA1, 0xDF}, {0x8141, 0x9FFC}, {0xE040, 0xEAA4}, {0xF040, 0xF9FC}};
// Differs from version 0 only in the third range starting one code lower: 0x8140 has index 94 + 63
// = 157 here, while in version 0 it has no entry and 0x8141 takes 157.
const CRange shiftJis1[] = {{0x21, 0x7E}, {0xA1, 0xDF}, {0x8140, 0x9FFC}, {0xE040, 0xEAA4}, {0xF040, 0xF9FC}};
// The leading range gives code 0 index 0, the header entry, so every glyph is one index further
// on: 0x21 is 1, not 0.
const CRange shiftJis3[] = {{0x0000, 0x0000}, {0x21, 0x7E}, {0xA1, 0xDF}, {0x8140, 0x9FFC}, {0xE040, 0xEAA4}, {0xF040, 0xF9FC}};
const CRange unicode3[] = {{0x0000, 0x0000}, {0x21, 0x7E}, {0x80, 0xD7FF}, {0xE000, 0xFFFF}};

template <size_t N>
int Find(const CRange (&ranges)[N], int code)
{
    int before = 0;
    for (const CRange& range : ranges) {
        // Entries are counted across ranges: 0xA1 in the version 1 ranges gives 94, after the 94
        // codes of the first range.
        if (code >= range.first && code <= range.last) return before + code - range.first;
        before += range.last - range.first + 1;
    }
    return -1;
}

// Whether each "rft3" file (by the name it was opened with) uses the Unicode ranges; read once.
std::map<std::string, bool>& CharsetTable()
{
    // Keyed by the name exactly as passed to Open, so "x" and "x.rft" are looked up separately.
    static std::map<std::string, bool> table;
    return table;
}

uint32_t ReadLittle32(const uint8_t* p)
{
    return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The header is a short ini text; anything longer is not one.
constexpr uint32_t maxHeaderSize = 64 * 1024;
}

CRenderedFontFile::CRenderedFontFile(std::shared_ptr<const CFileFactory> files) : files(std::move(files)) {}

// Without `copyState`, or for a closed file, the copy is closed and shares only the file factory.
std::shared_ptr<CFile> CRenderedFontFile::Clone(bool copyState) const
{
    auto copy = std::make_shared<CRenderedFontFile>(files);
    if (copyState && file) {
        copy->file = file->Clone(true);
        copy->entryStart = entryStart;
        copy->entrySize = entrySize;
        copy->at = at;
        copy->version = version;
        copy->color32 = color32;
    }
    return copy;
}

bool CRenderedFontFile::Open(const char*)
{
    return true;
}

int CRenderedFontFile::EntryIndex(int version, bool utf8, int code)
{
    switch (version) {
    case 0: return Find(shiftJis0, code);
    case 1: return Find(shiftJis1, code);
    case 3: return utf8 ? Find(unicode3, code) : Find(shiftJis3, code);
    default: return -1;
    }
}

bool CRenderedFontFile::ReadIndexEntry(int index, uint32_t& offset, uint32_t& size)
{
    uint8_t raw[8];
    // The index starts after the 4-byte signature, 8 bytes per entry: entry 157 is at byte 4 +
    // 1256 = 1260. The 64-bit product keeps large indexes from overflowing.
    if (file->Seek(4 + 8 * static_cast<int64_t>(index), SEEK_SET) != 0 || file->Read(raw, 8) != 8) return true;
    offset = ReadLittle32(raw);
    size = ReadLittle32(raw + 4);
    return false;
}

bool CRenderedFontFile::ReadHeaderCharsetIsUtf8()
{
    uint32_t offset = 0, size = 0;
    // A missing entry, an oversized header or a failed seek all count as not UTF-8, so the
    // Shift_JIS ranges are used.
    if (ReadIndexEntry(0, offset, size) || size > maxHeaderSize || file->Seek(offset, SEEK_SET) != 0) return false;
    std::string text(size, '\0');
    text.resize(file->Read(text.data(), size));
    CIni ini;
    ini.Parse(text);
    return ini.GetString("FONT", "CHARSET") == "UTF-8";
}

bool CRenderedFontFile::Open(const std::string& name, int code)
{
    // Closing first drops the previous entry's bounds when the same object is reopened.
    Close();
    file = files ? files->Create() : nullptr;
    // Each Open reports failure with true, so the file fails only when both the name and the name
    // with ".rft" fail.
    if (!file || (file->Open(name.c_str()) && file->Open((name + ".rft").c_str()))) {
        file.reset();
        return true;
    }
    char signature[4];
    bool utf8 = false;
    // The comma operator closes the file and then returns true.
    if (file->Read(signature, 4) != 4 || std::memcmp(signature, "rft", 3) != 0) return Close(), true;
    switch (signature[3]) {
    case '0': version = 0; color32 = false; break;
    case '1': version = 1; color32 = false; break;
    // "rft2" keeps the "rft1" index layout and only changes the picture depth.
    case '2': version = 1; color32 = true; break;
    case '3': {
        version = 3;
        color32 = false;
        auto known = CharsetTable().find(name);
        // The header is read on the first open of a name only; the seek for the index entry below
        // repositions the file afterwards anyway.
        if (known == CharsetTable().end()) known = CharsetTable().emplace(name, ReadHeaderCharsetIsUtf8()).first;
        utf8 = known->second;
        break;
    }
    default: return Close(), true;
    }
    const int index = EntryIndex(version, utf8, code);
    uint32_t offset = 0, size = 0;
    if (index < 0 || ReadIndexEntry(index, offset, size)) return Close(), true;
    // An entry reaching past the end of the file is cut at the end: nothing outside is read.
    const int64_t fileSize = std::max<int64_t>(file->GetSize(), 0);
    // Bounds are cut to the file: with 1000 bytes, offset 900 and size 300 become start 900, size
    // 100; offset 1200 becomes start 1000, size 0.
    entryStart = std::min<int64_t>(offset, fileSize);
    entrySize = std::min<int64_t>(size, fileSize - entryStart);
    MoveTo(0);
    return false;
}

void CRenderedFontFile::MoveTo(int64_t position)
{
    at = position;
    file->Seek(entryStart + position, SEEK_SET);
}

uint32_t CRenderedFontFile::Read(void* destination, uint32_t size)
{
    if (!file || at >= entrySize) return 0;
    // Reads stop at the entry's end: with 100 bytes, position 80 and 50 asked, 20 are read.
    const auto count = static_cast<uint32_t>(std::min<int64_t>(size, entrySize - at));
    const uint32_t read = file->Read(destination, count);
    at += read;
    return read;
}

int CRenderedFontFile::Seek(int64_t offset, int origin)
{
    if (!file) return -1;
    int64_t target = 0;
    // Absolute and end-relative targets are clamped into the entry rather than refused: SEEK_SET
    // -5 goes to 0, SEEK_END +10 on 100 bytes goes to 100.
    if (origin == SEEK_SET) target = offset;
    else if (origin == SEEK_END) target = entrySize + offset;
    else {
        target = at + offset;
        if (target < 0 || target > entrySize) return 0;  // refused: nothing moves
    }
    MoveTo(std::clamp<int64_t>(target, 0, entrySize));
    return 0;
}

int64_t CRenderedFontFile::Tell()
{
    if (!file) return -1;
    // A position outside the entry reads as -1.
    return at >= 0 && at <= entrySize ? at : -1;
}

int CRenderedFontFile::Close()
{
    const bool wasOpen = file != nullptr;
    if (file) file->Close();
    file.reset();
    entryStart = entrySize = at = 0;
    // 0 when a file was open, -1 when it was already closed.
    return wasOpen ? 0 : -1;
}
