// Naming and opening the loop part of an intro file.
#include "sound/SoundContinuation.h"

#include "files/FileName.h"

namespace SoundContinuation {

std::string GetName(const std::string& path)
{
    CFileName name(path);
    std::string stem = name.GetPathWithoutExtension();
    if (stem.size() < 2 || stem.compare(stem.size() - 2, 2, "_a") != 0) return {};
    return stem.substr(0, stem.size() - 2) + "_b." + name.GetExtension();
}

CFilePtr Open(const CFile& current)
{
    std::string next = GetName(current.GetPath());
    if (next.empty()) return nullptr;
    CFilePtr file = current.Clone(false);
    if (!file || file->Open(next.c_str())) return nullptr;
    return file;
}

}
