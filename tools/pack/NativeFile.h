// CNativeFile: a CFile opened by its native (UTF-8, "/") path as given on the command line,
// without the engine's game-charset name conversion. Only regular files open, without blocking.
#pragma once

#include <unistd.h>

#include <cstdio>

#include "files/File.h"
#include "files/NativePath.h"

class CNativeFile : public CFile {
public:
    // True on failure (errno tells why; EINVAL for something that is not a regular file).
    bool OpenNative(const std::string& nativePath)
    {
        Close();
        int fd = OpenRegularFile(nativePath);
        if (fd < 0) return true;
        FILE* stream = fdopen(fd, "rb");
        if (!stream) {
            close(fd);
            return true;
        }
        handle.reset(stream, std::fclose);
        path = nativePath;
        return false;
    }
    // The descriptor of the open file, -1 when closed.
    int GetDescriptor() const { return handle ? fileno(handle.get()) : -1; }
};
