// One scan of the archive's folder finds its numbered volumes; names match ignoring case, as
// every engine path does on disk.
#include "files/pack/PackVolumes.h"

#include <dirent.h>
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <set>

#include "files/NativePath.h"

namespace {
// The volume number of `entry` when it is `base` + "." + three digits, else -1.
int VolumeNumber(const std::string& entry, const std::string& base)
{
    if (entry.size() != base.size() + 4 || strncasecmp(entry.c_str(), base.c_str(), base.size()) != 0) return -1;
    const char* tail = entry.c_str() + base.size();
    if (tail[0] != '.') return -1;
    for (int i = 1; i <= 3; ++i)
        if (!std::isdigit(static_cast<unsigned char>(tail[i]))) return -1;
    return (tail[1] - '0') * 100 + (tail[2] - '0') * 10 + (tail[3] - '0');
}
}

std::vector<std::string> FindPackVolumes(const std::string& archive)
{
    std::string native = ResolveNativePath(archive);
    size_t slash = native.rfind('/');
    std::string folder = slash == std::string::npos ? "." : native.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? native : native.substr(slash + 1);

    std::set<int> numbers;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            int number = VolumeNumber(entry->d_name, base);
            if (number >= 0) numbers.insert(number);
        }
        closedir(dir);
    }
    std::vector<std::string> names;
    char suffix[8];
    for (int number : numbers) {
        std::snprintf(suffix, sizeof suffix, ".%03d", number);
        names.push_back(archive + suffix);
    }
    return names;
}
