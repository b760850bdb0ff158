// The "_a"/"_b" pairing shared by the decoders: a file whose base name ends in "_a" goes on,
// without a gap, with the file of the same name ending in "_b".
#pragma once

#include <cstdint>
#include <string>

#include "files/File.h"
#include "sound/ISound.h"

namespace SoundContinuation {
// The "_b" name for `path`, or "" when the base name does not end in "_a".
std::string GetName(const std::string& path);
// Opens the "_b" file with a fresh object of `current`'s class; null when there is none.
CFilePtr Open(const CFile& current);
// Moves `sound` on to the "_b" file that follows `current` and reads up to `size` bytes from it;
// without one, or when it does not open, `sound` stays on `current` and nothing is read.
int ContinueWith(ISound& sound, CFilePtr current, char* destination, int size);
// The data size of the "_b" part that follows `current`, read by a decoder of type TSound
// (0 when there is none).
template <class TSound> int32_t MeasureLoopPart(const CFile* current)
{
    if (!current) return 0;
    CFilePtr next = Open(*current);
    TSound part;
    return next && !part.Open(next) ? static_cast<int32_t>(part.GetDataSize()) : 0;
}
}
