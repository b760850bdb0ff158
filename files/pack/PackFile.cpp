// CPackFile: the lookup order of Open (loose file, main archive, folder archives), index
// loading with volumes, and reads, seeks and sizes limited to the open entry.
#include "files/pack/PackFile.h"

#include <algorithm>

#include "base/Charset.h"
#include "files/MainArchive.h"
#include "files/pack/PackCache.h"
#include "files/pack/PackIndexReader.h"
#include "files/pack/PackVolumes.h"
#include "save/Serializer.h"

namespace {
const char* const ARCHIVE_EXTENSION = ".pfs";

// Turns "/" into "\" and returns where the separators are, stepping over double-byte
// characters so a trail byte equal to "\" is not taken for one.
std::vector<size_t> NormalisePath(std::string& path)
{
    std::vector<size_t> separators;
    const int mode = CCharset::GetGameMode();
    for (size_t i = 0; i < path.size();) {
        size_t length = CCharset::CharLength(mode, path.data() + i, path.size() - i);
        if (length == 1 && (path[i] == '/' || path[i] == '\\')) {
            path[i] = '\\';
            separators.push_back(i);
        }
        i += length;
    }
    return separators;
}
}

void CPackFile::CHeader::Serialize(CSerializer& serializer) const
{
    serializer.WriteString(0, packName);
    serializer.WriteUnsigned(0, offset);
    serializer.WriteUnsigned(0, size);
}

void CPackFile::CHeader::Deserialize(CSerializer& serializer)
{
    serializer.ReadString(0, packName);
    serializer.ReadUnsigned(0, offset);
    serializer.ReadUnsigned(0, size);
}

CPackFile::~CPackFile() = default;

CFilePtr CPackFile::Clone(bool copyState) const
{
    auto copy = std::make_shared<CPackFile>();
    if (copyState) CopyPackStateTo(*copy);
    return copy;
}

void CPackFile::CopyPackStateTo(CPackFile& target) const
{
    CopyStateTo(target);
    target.header = header;
}

// ---- lookup ----

bool CPackFile::Open(const char* requested)
{
    Close();
    std::string path = requested ? requested : "";
    std::vector<size_t> separators = NormalisePath(path);

    if (!OpenPlain(path.c_str())) {
        int64_t size = CFile::GetSize();
        header = CHeader("", 0, static_cast<uint32_t>(std::clamp<int64_t>(size, 0, UINT32_MAX)));
        return false;
    }
    const std::string& mainArchive = GetMainArchive();
    if (!LoadIndex(mainArchive) && !OpenInArchive(mainArchive, path, path)) return false;

    CPackCache& cache = CPackCache::Get();
    if (separators.empty() || cache.IsMissing(path)) return true;
    if (!OpenInFolderArchives(path, separators)) return false;
    cache.AddMissing(path);
    return true;
}

// A path a\b\c may be the entry b\c of the archive "a" (or "a.pfs"), or c of "a\b" (or
// "a\b.pfs"). Archives already loaded are asked first, then each candidate is loaded.
bool CPackFile::OpenInFolderArchives(const std::string& path, const std::vector<size_t>& separators)
{
    CPackCache& cache = CPackCache::Get();
    for (size_t at : separators) {
        std::string prefix = path.substr(0, at), rest = path.substr(at + 1);
        std::string archive = cache.FindArchive(prefix) ? prefix : prefix + ARCHIVE_EXTENSION;
        if (cache.FindArchive(archive) && !OpenInArchive(archive, rest, path)) return false;
    }
    for (size_t at : separators) {
        std::string prefix = path.substr(0, at), rest = path.substr(at + 1);
        std::string archive = prefix;
        if (LoadIndex(archive)) {
            archive += ARCHIVE_EXTENSION;
            if (LoadIndex(archive)) continue;
        }
        if (!OpenInArchive(archive, rest, path)) return false;
    }
    return true;
}

// Opens `entry` of the loaded archive `archive`; the file then reports `requested` as its path.
bool CPackFile::OpenInArchive(const std::string& archive, const std::string& entry, const std::string& requested)
{
    const CPackIndex* index = CPackCache::Get().FindArchive(archive);
    if (!index) return true;
    auto found = index->find(entry);
    if (found == index->end()) return true;
    const CHeader& place = found->second;
    if (OpenPlain(place.packName.c_str())) return true;
    header = place;
    path = requested;
    CFile::Seek(place.offset, SEEK_SET);
    return false;
}

// ---- indexes ----

bool CPackFile::LoadIndex(const std::string& name, bool isVolume)
{
    CPackCache& cache = CPackCache::Get();
    if (cache.FindArchive(name)) return false;
    CFile file;
    if (file.Open(name.c_str())) return true;

    // From here on the archive counts as loaded, even when its index turns out to be damaged.
    CPackIndex& index = cache.AddArchive(name);
    CPackIndexReader reader;
    CPackIndexReader::STATUS status = reader.Read(file, name, index);
    if (status == CPackIndexReader::STATUS_NOT_ARCHIVE) return true;
    if (status == CPackIndexReader::STATUS_TRUNCATED && reader.GetVersion() == "pf0") return true;
    if (isVolume) return false;

    // Later volumes replace entries of the same name.
    for (const std::string& volume : FindPackVolumes(name)) {
        if (LoadIndex(volume, true)) continue;
        for (const auto& [entry, place] : *cache.FindArchive(volume)) index.insert_or_assign(entry, place);
    }
    return false;
}

bool CPackFile::ListEntries(const std::string& archive, std::vector<std::string>& names)
{
    if (LoadIndex(archive)) return true;
    names.clear();
    for (const auto& entry : *CPackCache::Get().FindArchive(archive)) names.push_back(entry.first);
    return false;
}

// ---- reading within the entry ----

int64_t CPackFile::Tell()
{
    int64_t position = CFile::Tell();
    if (position < header.offset || position - header.offset > header.size) return -1;
    return position - header.offset;
}

int CPackFile::Seek(int64_t offset, int origin)
{
    if (!handle) return -1;
    const int64_t start = header.offset, end = start + header.size;
    switch (origin) {
    case SEEK_SET:
        return CFile::Seek(start + offset, SEEK_SET);
    case SEEK_END:
        return CFile::Seek(end + offset, SEEK_SET);
    case SEEK_CUR: {
        // A relative move that would leave the entry is ignored.
        int64_t target = CFile::Tell() + offset;
        if (target < start || target > end) return 0;
        return CFile::Seek(target, SEEK_SET);
    }
    default:
        return -1;
    }
}

// Reads no further than the end of the entry, and nothing when an absolute seek left the
// position outside it.
uint32_t CPackFile::Read(void* destination, uint32_t size)
{
    int64_t position = Tell();
    if (position < 0) return 0;
    uint32_t left = header.size - static_cast<uint32_t>(position);
    return CFile::Read(destination, std::min(size, left));
}

int64_t CPackFile::GetSize()
{
    return handle ? static_cast<int64_t>(header.size) : -1;
}

int CPackFile::Close()
{
    header = CHeader();
    return CFile::Close();
}
