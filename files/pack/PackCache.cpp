// The archive index cache and the missing-path set.
#include "files/pack/PackCache.h"

CPackCache& CPackCache::Get()
{
    static CPackCache cache;
    return cache;
}

CPackIndex* CPackCache::FindArchive(const std::string& name)
{
    auto found = archives.find(name);
    return found == archives.end() ? nullptr : &found->second;
}

void CPackCache::Clear()
{
    archives.clear();
    missingPaths.clear();
}

void ClearFileCache()
{
    CPackCache::Get().Clear();
}
