// The process-wide archive state shared by every CPackFile: the index of each archive loaded so
// far, the archive files kept open for reading entries, and the paths known to exist nowhere.
// Main thread only, so there is no lock.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "files/pack/PackFile.h"

// An archive file open for reading entries with pread; closed when the last user lets go.
class CArchiveFile {
public:
    explicit CArchiveFile(int fd) : fd(fd) {}
    ~CArchiveFile();
    CArchiveFile(const CArchiveFile&) = delete;
    CArchiveFile& operator=(const CArchiveFile&) = delete;
    int GetDescriptor() const { return fd; }

private:
    int fd;
};

class CPackCache {
public:
    // A name made of two parts, looked up without joining them (a candidate folder archive is a
    // prefix of the requested path, possibly followed by ".pfs").
    struct CJoinedName {
        std::string_view head, tail;
    };

    static CPackCache& Get();

    // The index loaded under `name` (the name given to LoadIndex), or null.
    CPackIndex* FindArchive(const std::string& name) { return FindArchive(CJoinedName{name, {}}); }
    CPackIndex* FindArchive(CJoinedName name);
    // Records `name` with an empty index (or returns the one it has).
    CPackIndex& AddArchive(const std::string& name) { return archives[name]; }
    // The archive file `packName`, opened on first use and kept open; null when it cannot be opened.
    std::shared_ptr<const CArchiveFile> OpenArchiveFile(const std::shared_ptr<const std::string>& packName);
    bool IsMissing(const std::string& path) const { return missingPaths.count(path) != 0; }
    void AddMissing(const std::string& path) { missingPaths.insert(path); }
    void Clear();

private:
    // Orders names byte-wise; a joined name compares as its concatenation. Comparing with a
    // stored name stops within that name, so a long candidate costs no more than a short one.
    struct CNameOrder {
        using is_transparent = void;
        static int Compare(std::string_view stored, CJoinedName name);
        bool operator()(const std::string& a, const std::string& b) const { return a < b; }
        bool operator()(const std::string& a, CJoinedName b) const { return Compare(a, b) < 0; }
        bool operator()(CJoinedName a, const std::string& b) const { return Compare(b, a) > 0; }
    };

    std::map<std::string, CPackIndex, CNameOrder> archives;
    // Open archive files by name; only a handful of archives exist, so none is ever closed early.
    std::map<std::string, std::shared_ptr<const CArchiveFile>> openFiles;
    std::unordered_set<std::string> missingPaths;
};

// Forgets every loaded index, open archive file, folder listing and path known to be missing.
void ClearFileCache();
