// Process-wide name of the main pack archive.
#include "files/MainArchive.h"

namespace {
std::string& MainArchive()
{
    static std::string name = "root.pfs";
    return name;
}
}

const std::string& GetMainArchive() { return MainArchive(); }
void SetMainArchive(const std::string& path) { MainArchive() = path; }
