// CVelmoraPackFile clones into its own class.
#include "files/pack/VelmoraPackFile.h"

CVelmoraPackFile::~CVelmoraPackFile() = default;

CFilePtr CVelmoraPackFile::Clone(bool copyState) const
{
    auto copy = std::make_shared<CVelmoraPackFile>();
    if (copyState) CopyPackStateTo(*copy);
    return copy;
}
