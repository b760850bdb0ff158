// The "_a"/"_b" pairing shared by the decoders: a file whose base name ends in "_a" goes on,
// without a gap, with the file of the same name ending in "_b".
#pragma once

#include <string>

#include "files/File.h"

namespace SoundContinuation {
// The "_b" name for `path`, or "" when the base name does not end in "_a".
std::string GetName(const std::string& path);
// Opens the "_b" file with a fresh object of `current`'s class; null when there is none.
CFilePtr Open(const CFile& current);
}
