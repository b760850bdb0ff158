// CRenderedFontFile: a prerendered font file (".rft") seen through one glyph entry. Opened with
// a character code, it behaves as a file holding exactly that glyph's image bytes, so the
// ordinary image decoders read the glyph from it.
#pragma once

#include <memory>
#include <string>

#include "files/File.h"

class CFileFactory;

class CRenderedFontFile : public CFile {
public:
    explicit CRenderedFontFile(std::shared_ptr<const CFileFactory> files);

    std::shared_ptr<CFile> Clone(bool copyState) const override;
    // A rendered font file is only ever opened on one entry: this always fails.
    bool Open(const char* path) override;
    // Opens the entry of `code` in the file `name` (or `name` + ".rft"); true on failure
    // (no file, an unknown signature or a code with no entry).
    bool Open(const std::string& name, int code);
    uint32_t Read(void* destination, uint32_t size) override;
    int Seek(int64_t offset, int origin) override;
    int64_t Tell() override;
    int64_t GetSize() override { return entrySize; }
    int Close() override;
    bool IsOpen() const override { return file != nullptr; }

    // 0 for "rft0", 1 for "rft1" and "rft2", 3 for "rft3".
    int GetVersion() const { return version; }
    // Whether glyph images are 32-bit colour pictures by the signature ("rft2").
    bool Is32Bit() const { return color32; }

    // Index of `code` among the entries of a version (for "rft3", `utf8` picks the Unicode
    // ranges); -1 when the code has no entry.
    static int EntryIndex(int version, bool utf8, int code);

private:
    // Reads the "rft3" header of the open file and tells whether its charset is UTF-8.
    bool ReadHeaderCharsetIsUtf8();
    // Reads the offset and size of entry `index`; true on failure.
    bool ReadIndexEntry(int index, uint32_t& offset, uint32_t& size);
    // Positions the underlying file at `position` inside the entry.
    void MoveTo(int64_t position);

    std::shared_ptr<const CFileFactory> files;
    CFilePtr file;
    int64_t entryStart = 0;
    int64_t entrySize = 0;
    int64_t at = 0;
    int version = 0;
    bool color32 = false;
};
