// The process-wide archive state shared by every CPackFile: the index of each archive loaded so
// far, and the paths known to exist nowhere. Main thread only, so there is no lock.
#pragma once

#include <map>
#include <string>
#include <unordered_set>

#include "files/pack/PackFile.h"

class CPackCache {
public:
    static CPackCache& Get();

    // The index loaded under `name` (the name given to LoadIndex), or null.
    CPackIndex* FindArchive(const std::string& name);
    // Records `name` with an empty index (or returns the one it has).
    CPackIndex& AddArchive(const std::string& name) { return archives[name]; }
    bool IsMissing(const std::string& path) const { return missingPaths.count(path) != 0; }
    void AddMissing(const std::string& path) { missingPaths.insert(path); }
    void Clear();

private:
    std::map<std::string, CPackIndex> archives;
    std::unordered_set<std::string> missingPaths;
};

// Forgets every loaded index and every path known to be missing.
void ClearFileCache();
