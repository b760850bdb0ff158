// Naming and opening the loop part of an intro file.
#include "sound/SoundContinuation.h"

#include <algorithm>

#include "files/FileName.h"

namespace SoundContinuation {

std::string GetName(const std::string& path)
{
    CFileName name(path);
    std::string stem = name.GetPathWithoutExtension();
    if (stem.size() < 2 || stem.compare(stem.size() - 2, 2, "_a") != 0) return {};
    // Example: "bgm/op_a.ogg" has the stem "bgm/op_a" and gives "bgm/op_b.ogg".
    return stem.substr(0, stem.size() - 2) + "_b." + name.GetExtension();
}

CFilePtr Open(const CFile& current)
{
    std::string next = GetName(current.GetPath());
    if (next.empty()) return nullptr;
    CFilePtr file = current.Clone(false);
    // A non-zero return from Open is taken as failure, as everywhere in this code.
    if (!file || file->Open(next.c_str())) return nullptr;
    return file;
}

}

int SoundContinuation::ContinueWith(ISound& sound, CFilePtr current, char* destination, int size)
{
    CFilePtr next = Open(*current);
    if (!next) return 0;
    // When the "_b" file will not decode, the decoder is reopened on `current`.
    if (sound.Open(next)) {
        sound.Open(current);
        return 0;
    }
    // A negative Read result is reported as 0 bytes.
    return size > 0 ? std::max(0, sound.Read(destination, size)) : 0;
}
