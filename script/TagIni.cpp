// Loads tag.ini through the engine's file access.
#include "script/TagIni.h"

#include <string>

#include "files/FileFactory.h"
#include "files/Ini.h"

// Open and ReadAll count as failed when they return nonzero; a missing file object, open or read
// failure yields nullptr, meaning no tag.ini.
std::shared_ptr<const CIni> LoadTagIni(const CFileFactory& files)
{
    CFilePtr file = files.Create();
    std::string text;
    if (!file || file->Open("tag.ini") || file->ReadAll(text)) return nullptr;
    auto ini = std::make_shared<CIni>();
    ini->Parse(text);
    return ini;
}
