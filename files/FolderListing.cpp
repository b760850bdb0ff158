// The kept folder listings behind the case-insensitive lookup.
#include "files/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <map>
#include <unordered_map>
#include <utility>

namespace {
// File systems stamp changes with a coarse clock (down to whole seconds on some, two on FAT):
// a listing read sooner than this after the folder's last change may miss a change made in
// the same tick, and is read again on every lookup until the folder is old enough.
const time_t TRUST_AFTER_SECONDS = 2;

struct CListing {
    timespec changed{};
    bool trusted = false;
    std::unordered_map<std::string, std::string> byLowerName;  // first spelling in folder order
};

std::map<std::pair<dev_t, ino_t>, CListing>& Listings()
{
    static std::map<std::pair<dev_t, ino_t>, CListing> listings;
    return listings;
}

std::string Lower(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool ReadListing(int folder, CListing& listing)
{
    int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return true;
    }
    listing.byLowerName.clear();
    while (dirent* entry = readdir(dir)) listing.byLowerName.emplace(Lower(entry->d_name), entry->d_name);
    closedir(dir);
    return false;
}
}

bool FindInFolderIgnoringCase(int folder, const std::string& name, std::string& match)
{
    struct stat info;
    if (fstatat(folder, ".", &info, 0) != 0) return true;
    CListing& listing = Listings()[{info.st_dev, info.st_ino}];
    if (!listing.trusted || !SameTime(listing.changed, info.st_mtim)) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        if (ReadListing(folder, listing)) {
            Listings().erase({info.st_dev, info.st_ino});
            return true;
        }
        listing.changed = info.st_mtim;
        listing.trusted = now.tv_sec - info.st_mtim.tv_sec > TRUST_AFTER_SECONDS;
    }
    auto found = listing.byLowerName.find(Lower(name));
    if (found == listing.byLowerName.end()) return true;
    match = found->second;
    return false;
}

void ClearFolderListings()
{
    Listings().clear();
}
