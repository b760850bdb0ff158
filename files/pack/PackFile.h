// CPackFile: a file that is either a loose file on disk or one entry of a pack archive (".pfs"),
// and behaves like a file limited to that entry. Open looks a path up as a loose file first,
// then in the main archive (with its volumes), then in archives standing for its folders.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/File.h"
#include "save/ISerializable.h"

class CArchiveFile;

class CPackFile : public CFile {
public:
    // Where the bytes of one entry lie: the archive file, and offset and size within it.
    class CHeader : public ISerializable {
    public:
        CHeader() = default;
        CHeader(std::shared_ptr<const std::string> packName, uint32_t offset, uint32_t size)
            : packName(std::move(packName)), offset(offset), size(size) {}
        void Serialize(CSerializer& serializer) const override;
        void Deserialize(CSerializer& serializer) override;
        // The archive file, "" for a loose file.
        const std::string& GetPackName() const;

        // Shared by every entry of one archive: an index holds millions of entries, one path.
        std::shared_ptr<const std::string> packName;
        uint32_t offset = 0;   // absolute, in `packName`
        uint32_t size = 0;
        bool cut = false;      // the index promised more bytes than the archive holds
    };
    // An archive's index: entry name (compared byte for byte) to header.
    using CIndex = std::map<std::string, CHeader, std::less<>>;

    CPackFile() = default;
    ~CPackFile() override;

    CFilePtr Clone(bool copyState) const override;
    bool Open(const char* path) override;
    uint32_t Read(void* destination, uint32_t size) override;
    int Seek(int64_t offset, int origin) override;
    int64_t Tell() override;
    int64_t GetSize() override;
    int Close() override;
    bool IsOpen() const override { return handle || entry; }

    // The archive holding the open entry, "" for a loose file.
    virtual std::string GetPackName() const { return header.GetPackName(); }
    // Every entry name of `archive`, in byte order; true when the archive cannot be loaded.
    virtual bool ListEntries(const std::string& archive, std::vector<std::string>& names);
    // Loads the index of `name` (and, unless it is itself a volume, of its volumes "%s.%03d")
    // into the process-wide cache; true on failure.
    virtual bool LoadIndex(const std::string& name, bool isVolume);
    virtual bool LoadIndex(const std::string& name) { return LoadIndex(name, false); }

    const CHeader& GetHeader() const { return header; }

protected:
    void CopyPackStateTo(CPackFile& target) const;

private:
    // An open entry: the archive file, read with pread, and the position in it. Clones made
    // with copyState share it, as loose files share their stream.
    struct CEntryStream {
        std::shared_ptr<const CArchiveFile> archive;
        int64_t position = 0;
    };
    enum LOOKUP { OPENED, ABSENT, DAMAGED };

    LOOKUP OpenInArchive(const CIndex* index, std::string_view entryName, const std::string& requested);
    LOOKUP OpenInFolderArchives(const std::string& requested, const std::vector<size_t>& separators);
    LOOKUP TryFolderArchive(const std::string& requested, size_t separator);
    int64_t RawTell();
    int RawSeek(int64_t position);
    uint32_t RawRead(void* destination, uint32_t size);

    CHeader header;
    std::shared_ptr<CEntryStream> entry;
};

using CPackIndex = CPackFile::CIndex;
