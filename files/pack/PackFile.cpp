// CPackFile: the lookup order of Open (loose file, main archive, folder archives), index
// loading with volumes, and reads, seeks and sizes limited to the open entry.
#include "files/pack/PackFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/Charset.h"
#include "files/FileReport.h"
#include "files/MainArchive.h"
#include "files/NativePath.h"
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
    serializer.WriteString(0, GetPackName());
    serializer.WriteUnsigned(0, offset);
    serializer.WriteUnsigned(0, size);
}

void CPackFile::CHeader::Deserialize(CSerializer& serializer)
{
    std::string name;
    serializer.ReadString(0, name);
    packName = name.empty() ? nullptr : std::make_shared<const std::string>(std::move(name));
    serializer.ReadUnsigned(0, offset);
    serializer.ReadUnsigned(0, size);
}

const std::string& CPackFile::CHeader::GetPackName() const
{
    static const std::string none;
    return packName ? *packName : none;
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
    target.entry = entry;
}

// ---- lookup ----

bool CPackFile::Open(const char* requested)
{
    Close();
    std::string path = requested ? requested : "";
    std::vector<size_t> separators = NormalisePath(path);

    if (!OpenPlain(path.c_str())) {
        int64_t size = CFile::GetSize();
        header = CHeader(nullptr, 0, static_cast<uint32_t>(std::clamp<int64_t>(size, 0, UINT32_MAX)));
        return false;
    }
    CPackCache& cache = CPackCache::Get();
    const std::string& mainArchive = GetMainArchive();
    if (!LoadIndex(mainArchive)) {
        LOOKUP found = OpenInArchive(cache.FindArchive(mainArchive), path, path);
        if (found != ABSENT) return found == DAMAGED;
    }
    if (separators.empty() || cache.IsMissing(path)) return true;
    LOOKUP found = OpenInFolderArchives(path, separators);
    if (found == ABSENT) cache.AddMissing(path);
    return found != OPENED;
}

// A path a\b\c may be the entry b\c of the archive "a" (or "a.pfs"), or c of "a\b" (or
// "a\b.pfs"). Archives already loaded are asked first, then the candidates that exist on disk
// are loaded. Prefixes are looked at in place, never copied, so a path with thousands of
// separators costs time in proportion to its length.
CPackFile::LOOKUP CPackFile::OpenInFolderArchives(const std::string& path, const std::vector<size_t>& separators)
{
    CPackCache& cache = CPackCache::Get();
    const std::string_view whole = path;
    for (size_t at : separators) {
        std::string_view prefix = whole.substr(0, at), rest = whole.substr(at + 1);
        const CPackIndex* index = cache.FindArchive({prefix, {}});
        if (!index) index = cache.FindArchive({prefix, ARCHIVE_EXTENSION});
        LOOKUP found = OpenInArchive(index, rest, path);
        if (found != ABSENT) return found;
    }
    std::vector<CPrefixFile> candidates;
    if (FindFilePrefixes(path, separators.size(), ARCHIVE_EXTENSION, candidates)) {
        // A name that does not convert component by component: every prefix is a candidate.
        for (size_t k = 1; k <= separators.size(); ++k) candidates.push_back({k, true, true});
    }
    for (const CPrefixFile& candidate : candidates) {
        LOOKUP found = TryFolderArchive(path, separators[candidate.components - 1]);
        if (found != ABSENT) return found;
    }
    return ABSENT;
}

// Loads the archive that the text before `separator` stands for (itself, else with ".pfs") and
// opens the rest of the path in it.
CPackFile::LOOKUP CPackFile::TryFolderArchive(const std::string& path, size_t separator)
{
    std::string archive = path.substr(0, separator);
    if (LoadIndex(archive)) {
        archive += ARCHIVE_EXTENSION;
        if (LoadIndex(archive)) return ABSENT;
    }
    return OpenInArchive(CPackCache::Get().FindArchive(archive), std::string_view(path).substr(separator + 1), path);
}

// Opens `entryName` of a loaded archive's `index`; the file then reports `requested` as its
// path. An entry that the archive's end cuts short is reported and not opened: a reader would
// take the part for the whole (a script cut in two runs as a shorter script).
CPackFile::LOOKUP CPackFile::OpenInArchive(const CIndex* index, std::string_view entryName, const std::string& requested)
{
    if (!index) return ABSENT;
    auto found = index->find(entryName);
    if (found == index->end()) return ABSENT;
    const CHeader& place = found->second;
    if (place.cut) {
        ReportFileProblem(place.GetPackName() + ": the entry " + found->first +
                          " reaches past the end of the archive and cannot be read");
        return DAMAGED;
    }
    std::shared_ptr<const CArchiveFile> archive = CPackCache::Get().OpenArchiveFile(place.packName);
    if (!archive) return ABSENT;
    header = place;
    path = requested;
    entry = std::make_shared<CEntryStream>(CEntryStream{std::move(archive), place.offset});
    return OPENED;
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
        for (const auto& [entryName, place] : *cache.FindArchive(volume)) index.insert_or_assign(entryName, place);
    }
    return false;
}

bool CPackFile::ListEntries(const std::string& archive, std::vector<std::string>& names)
{
    if (LoadIndex(archive)) return true;
    names.clear();
    for (const auto& listed : *CPackCache::Get().FindArchive(archive)) names.push_back(listed.first);
    return false;
}

// ---- reading within the entry ----

// The position in the underlying file: the archive for an entry, the file itself when loose.
int64_t CPackFile::RawTell()
{
    return entry ? entry->position : CFile::Tell();
}

int CPackFile::RawSeek(int64_t position)
{
    if (!entry) return CFile::Seek(position, SEEK_SET);
    if (position < 0) return -1;
    entry->position = position;
    return 0;
}

// Entries are read with pread on the archive kept open, so any number of open entries share
// one descriptor and none of them costs an open of its own.
uint32_t CPackFile::RawRead(void* destination, uint32_t size)
{
    if (!entry) return CFile::Read(destination, size);
    uint32_t done = 0;
    while (done < size) {
        ssize_t got = pread(entry->archive->GetDescriptor(), static_cast<char*>(destination) + done, size - done,
                            static_cast<off_t>(entry->position));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<uint32_t>(got);
        entry->position += got;
    }
    return done;
}

int64_t CPackFile::Tell()
{
    int64_t position = RawTell();
    if (position < header.offset || position - header.offset > header.size) return -1;
    return position - header.offset;
}

int CPackFile::Seek(int64_t offset, int origin)
{
    if (!IsOpen()) return -1;
    const int64_t start = header.offset, end = start + header.size;
    switch (origin) {
    case SEEK_SET:
        return RawSeek(start + offset);
    case SEEK_END:
        return RawSeek(end + offset);
    case SEEK_CUR: {
        // A relative move that would leave the entry is ignored.
        int64_t target = RawTell() + offset;
        if (target < start || target > end) return 0;
        return RawSeek(target);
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
    if (position < 0 || size == 0) return 0;
    uint32_t left = header.size - static_cast<uint32_t>(position);
    return RawRead(destination, std::min(size, left));
}

int64_t CPackFile::GetSize()
{
    return IsOpen() ? static_cast<int64_t>(header.size) : -1;
}

int CPackFile::Close()
{
    header = CHeader();
    if (!entry) return CFile::Close();
    entry.reset();
    path.clear();
    return 0;
}
