// The archive index cache, the open archive files and the missing-path set.
#include "files/pack/PackCache.h"

#include <unistd.h>

#include <algorithm>

#include "files/FolderListing.h"
#include "files/NativePath.h"

CArchiveFile::~CArchiveFile()
{
    // The descriptor stays open while `openFiles` or any reader holds the shared pointer.
    close(fd);
}

CPackCache& CPackCache::Get()
{
    static CPackCache cache;
    return cache;
}

int CPackCache::CNameOrder::Compare(std::string_view stored, CJoinedName name)
{
    // Stored "data.pfs" against head "data" and tail ".pfs": the first four bytes match, then the
    // remainder ".pfs" equals the tail, so the result is 0. A stored name that is a proper prefix
    // of the head orders first.
    size_t common = std::min(stored.size(), name.head.size());
    if (int order = stored.substr(0, common).compare(name.head.substr(0, common))) return order;
    if (stored.size() < name.head.size()) return -1;
    return stored.substr(name.head.size()).compare(name.tail);
}

CPackIndex* CPackCache::FindArchive(CJoinedName name)
{
    // The transparent comparator lets the lookup take the two parts without building the joined
    // string.
    auto found = archives.find(name);
    return found == archives.end() ? nullptr : &found->second;
}

std::shared_ptr<const CArchiveFile> CPackCache::OpenArchiveFile(const std::shared_ptr<const std::string>& packName)
{
    if (!packName) return nullptr;
    auto found = openFiles.find(*packName);
    if (found != openFiles.end()) return found->second;
    int fd = OpenNativeForRead(*packName);
    // A failed open is not recorded, so the next call tries again.
    if (fd < 0) return nullptr;
    auto file = std::make_shared<const CArchiveFile>(fd);
    openFiles.emplace(*packName, file);
    return file;
}

void CPackCache::Clear()
{
    archives.clear();
    openFiles.clear();
    missingPaths.clear();
    // Folder listings are dropped too, so lookups after Clear read the folders again.
    ClearFolderListings();
}

void ClearFileCache()
{
    CPackCache::Get().Clear();
}
