// CFileFactory: the one place that hands out file objects, so the whole engine reads game data
// the same way (loose files and, once archives are mounted, archive entries alike).
#pragma once

#include "files/File.h"

class CFileFactory {
public:
    virtual ~CFileFactory() = default;
    // A new, closed file object.
    virtual CFilePtr Create() const { return std::make_shared<CFile>(); }
};
