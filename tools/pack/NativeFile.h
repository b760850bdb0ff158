// CNativeFile: a CFile opened by its native (UTF-8, "/") path as given on the command line,
// without the engine's game-charset name conversion.
#pragma once

#include <cstdio>

#include "files/File.h"

class CNativeFile : public CFile {
public:
    // True on failure.
    bool OpenNative(const std::string& nativePath)
    {
        Close();
        FILE* stream = std::fopen(nativePath.c_str(), "rb");
        if (!stream) return true;
        handle.reset(stream, std::fclose);
        path = nativePath;
        return false;
    }
};
