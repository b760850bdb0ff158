// CVelmoraPackFile: the file class the whole engine reads game data with (loose files and
// archive entries alike), and the factory that hands it out.
#pragma once

#include "files/FileFactory.h"
#include "files/pack/PackFile.h"

class CVelmoraPackFile : public CPackFile {
public:
    CVelmoraPackFile() = default;
    ~CVelmoraPackFile() override;
    CFilePtr Clone(bool copyState) const override;
};

class CVelmoraPackFileFactory : public CFileFactory {
public:
    CFilePtr Create() const override { return std::make_shared<CVelmoraPackFile>(); }
};
